#include "platform/core/PrintableText.hpp"

#include <cstdint>

namespace Platform {

namespace {

// The length of the well-formed UTF-8 sequence that starts `text` at `at`,
// or 0 when the bytes there are not one (overlong forms, surrogates and
// code points above U+10FFFF are refused as the UTF-8 rules ask).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[at + i]); };
  const std::uint8_t lead = byte(0);
  std::size_t length = 0;
  std::uint8_t low = 0x80, high = 0xBF;  // the allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

void AppendEscaped(std::string& out, std::uint8_t c) {
  switch (c) {
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    case '\\':
      out += "\\\\";
      return;
    default:
      break;
  }
  constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[c >> 4];
  out += kHex[c & 0xF];
}

}  // namespace

std::string PrintableText(std::string_view text, std::size_t maxBytes) {
  std::string out;
  out.reserve(text.size() < maxBytes ? text.size() : maxBytes);
  for (std::size_t at = 0; at < text.size();) {
    std::string piece;
    const auto c = static_cast<std::uint8_t>(text[at]);
    std::size_t consumed = 1;
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      piece.assign(1, static_cast<char>(c));
    } else if (c >= 0x80) {
      consumed = Utf8SequenceLength(text, at);
      // U+0080..U+009F are the C1 controls: a terminal may act on them too.
      const bool c1Control =
          consumed == 2 && c == 0xC2 && static_cast<std::uint8_t>(text[at + 1]) < 0xA0;
      if (consumed == 0 || c1Control) {
        consumed = 1;
        AppendEscaped(piece, c);
      } else {
        piece.assign(text.substr(at, consumed));
      }
    } else {
      AppendEscaped(piece, c);
    }
    if (out.size() + piece.size() > maxBytes) {
      out += "...";
      break;
    }
    out += piece;
    at += consumed;
  }
  return out;
}

}  // namespace Platform
