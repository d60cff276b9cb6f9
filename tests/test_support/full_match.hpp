#pragma once
// A matcher for a whole line against an ECMAScript regular expression, the same on
// every system: GoogleTest's own MatchesRegex knows only a few operators on Windows.

#include <gmock/gmock.h>

#include <regex>
#include <string>

namespace nivolt::test {

MATCHER_P(FullyMatches, pattern, "matches the regular expression " + ::testing::PrintToString(std::string(pattern))) {
  return std::regex_match(std::string(arg), std::regex(std::string(pattern)));
}

}  // namespace nivolt::test
