// Readable names for table-driven test cases: "75 into 100, done" shows in the test list and in
// a failing CI log as PayIn/75Into100Done instead of a dump of the case's bytes.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

namespace grocer::testing {

// Words joined in CamelCase, everything but letters, digits and decimal points dropped (test names
// allow no more).
inline std::string CaseName(std::string_view what) {
  std::string name;
  bool wordStart = true;
  for (size_t i = 0; i < what.size(); ++i) {
    char c = what[i];
    auto u = static_cast<unsigned char>(c);
    if (!std::isalnum(u)) {
      // A decimal point stays visible: "r 0.6" is R0_6, not R06.
      if (c == '.' && !name.empty() && std::isdigit(static_cast<unsigned char>(name.back())) && i + 1 < what.size() &&
          std::isdigit(static_cast<unsigned char>(what[i + 1])))
        name += '_';
      wordStart = true;
      continue;
    }
    name += wordStart ? static_cast<char>(std::toupper(u)) : c;
    wordStart = false;
  }
  return name.empty() ? "Unnamed" : name;
}

// A number as a name part: 1.5 -> "1_5", -3 -> "Minus3", 2.5e6 -> "2500000", 1e18 -> "1e18".
inline std::string NumberName(double value) {
  char text[64];
  double size = std::fabs(value);
  bool whole = size < 1e15 && size == std::floor(size);
  std::snprintf(text, sizeof text, whole ? "%.0f" : "%.6g", size);
  std::string name = value < 0 ? "Minus" : "";
  for (const char* p = text; *p; ++p) {
    if (*p == '.') name += '_';
    else if (*p == '-') name += 'm';  // a negative exponent
    else if (*p != '+') name += *p;
  }
  return name;
}

// Name generator for cases that describe themselves in a `what` field.
struct NameFromWhat {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return CaseName(info.param.what);
  }
};

}  // namespace grocer::testing
