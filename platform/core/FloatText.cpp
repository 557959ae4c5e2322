#include "platform/core/FloatText.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

namespace Platform {

namespace {

float ReadBack(const char* text, float) {
  return std::strtof(text, nullptr);
}
double ReadBack(const char* text, double) {
  return std::strtod(text, nullptr);
}

template <class T>
std::string Shortest(T value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  std::string sign = std::signbit(value) ? "-" : "";
  if (std::isinf(value)) return sign + "inf";
  if (value == 0) return sign + "0";
  // The fewest significant digits whose correctly rounded text reads back
  // as the same value.
  const T magnitude = std::fabs(value);
  char text[64];
  constexpr int kMost = std::numeric_limits<T>::max_digits10;
  for (int digits = 1; digits <= kMost; ++digits) {
    std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(magnitude));
    if (ReadBack(text, T()) == magnitude || digits == kMost) break;
  }
  // "d.ddde±XX": the digits without the point, and the exponent.
  const std::string scientific = text;
  const std::size_t e = scientific.find('e');
  std::string mantissa = scientific.substr(0, 1);
  if (e > 2) mantissa += scientific.substr(2, e - 2);
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
  const int exponent = std::atoi(scientific.c_str() + e + 1);

  std::string sci = mantissa.substr(0, 1);
  if (mantissa.size() > 1) sci += "." + mantissa.substr(1);
  const int shown = exponent < 0 ? -exponent : exponent;
  sci += std::string("e") + (exponent < 0 ? "-" : "+") + (shown < 10 ? "0" : "") +
         std::to_string(shown);

  std::string fixed;
  const int count = static_cast<int>(mantissa.size());
  if (exponent < 0) {
    fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
  } else if (count <= exponent + 1) {
    // A whole number is written with all its digits, exactly (as to_chars
    // does), not the shortest digits padded with zeros.
    std::vector<char> whole(static_cast<std::size_t>(exponent) + 8);
    std::snprintf(whole.data(), whole.size(), "%.0f", static_cast<double>(magnitude));
    fixed = whole.data();
  } else {
    fixed = mantissa.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
            mantissa.substr(static_cast<std::size_t>(exponent + 1));
  }
  return sign + (fixed.size() <= sci.size() ? fixed : sci);
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether [p, last) starts with `word`, in any case.
bool StartsWith(const char* p, const char* last, const char* word) {
  for (; *word; ++word, ++p)
    if (p == last || Lower(*p) != *word) return false;
  return true;
}

// The end of the number's text at `first` (first when there is none), and
// whether it is a finite decimal number.
const char* NumberEnd(const char* first, const char* last, bool& finite) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  finite = false;
  if (StartsWith(p, last, "infinity")) return p + 8;
  if (StartsWith(p, last, "inf")) return p + 3;
  if (StartsWith(p, last, "nan")) {
    const char* q = p + 3;
    // nan(chars): letters, digits and '_' in brackets.
    if (q != last && *q == '(') {
      const char* r = q + 1;
      while (r != last && (IsDigit(*r) || (Lower(*r) >= 'a' && Lower(*r) <= 'z') || *r == '_')) ++r;
      if (r != last && *r == ')') return r + 1;
    }
    return q;
  }
  bool digits = false;
  while (p != last && IsDigit(*p)) ++p, digits = true;
  if (p != last && *p == '.') {
    ++p;
    while (p != last && IsDigit(*p)) ++p, digits = true;
  }
  if (!digits) return first;
  finite = true;
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    if (q != last && IsDigit(*q)) {
      while (q != last && IsDigit(*q)) ++q;
      p = q;
    }
  }
  return p;
}

template <class T>
std::from_chars_result Read(const char* first, const char* last, T& value) {
  bool finite = false;
  const char* end = NumberEnd(first, last, finite);
  if (end == first) return {first, std::errc::invalid_argument};
  const std::string text(first, end);
  errno = 0;
  const T read = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(text.c_str(), nullptr))
                                            : static_cast<T>(std::strtod(text.c_str(), nullptr));
  // Beyond the range: an overflow to infinity, or a nonzero number that
  // reads as zero. A subnormal result is in range.
  if (finite && errno == ERANGE && (std::isinf(read) || read == 0))
    return {end, std::errc::result_out_of_range};
  value = read;
  return {end, std::errc()};
}

}  // namespace

std::string FloatText(float value) {
  return Shortest(value);
}
std::string FloatText(double value) {
  return Shortest(value);
}

std::from_chars_result ReadFloatText(const char* first, const char* last, float& value) {
  return Read(first, last, value);
}

std::from_chars_result ReadFloatText(const char* first, const char* last, double& value) {
  return Read(first, last, value);
}

}  // namespace Platform
