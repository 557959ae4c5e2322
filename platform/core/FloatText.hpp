#pragma once
// Float and double to and from text for standard libraries that lack the
// floating-point std::to_chars/std::from_chars (the browser build's libc++):
// the same results, built on printf/strtod. The shortest text is the one
// std::to_chars gives without a format: the fewest significant digits that
// read back as the same value, written fixed or in scientific form,
// whichever is shorter (fixed on a tie): "0.1", "100", "1e+30", "-inf",
// "nan". Reading takes what std::from_chars takes in its general format: an
// optional '-', digits with an optional point and exponent, or inf, infinity
// and nan in any case; no '+', spaces or hex prefix.
#include <charconv>
#include <string>

namespace Platform {

std::string FloatText(float value);
std::string FloatText(double value);

// Reads the longest number at the start of [first, last): ptr is past it and
// ec is errc() when read, invalid_argument with ptr == first when no number
// starts there, result_out_of_range when it is beyond the type's range.
std::from_chars_result ReadFloatText(const char* first, const char* last, float& value);
std::from_chars_result ReadFloatText(const char* first, const char* last, double& value);

}  // namespace Platform
