#pragma once
// Text from outside the program (level names, input-script lines, JSON member
// names, file paths) made safe to print on a terminal or into a log: control
// characters and stray bytes would otherwise move the cursor, recolour the
// screen or forge lines. Printable ASCII and well-formed UTF-8 pass unchanged;
// a control character becomes a C-style escape ("\n", "\t", "\x1b"), and a
// byte that does not begin a valid UTF-8 sequence becomes "\xNN". A backslash
// is doubled, so an escape in the output always means an escaped character.
// The result is cut at `maxBytes` (an ellipsis "..." marks the cut), so one
// hostile line can never flood a report.
#include <cstddef>
#include <string>
#include <string_view>

namespace Platform {

std::string PrintableText(std::string_view text, std::size_t maxBytes = 200);

}  // namespace Platform
