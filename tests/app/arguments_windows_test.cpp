// Windows hands the program its arguments as UTF-16, which may hold what no UTF-8 text
// can: such an argument is refused as a bad command line is.

#include <gtest/gtest.h>

#include "test_support/run_program.hpp"

namespace nivolt {
namespace {

TEST(WideArguments, AnUnpairedSurrogateIsRefusedWithStatus2) {
  for (const std::wstring& bad : {std::wstring(L"\xD800"), std::wstring(L"a\xDC00z"), std::wstring(L"\xDBFF")}) {
    const ProgramRun run = run_nivolt_wide({L"--where", bad});
    EXPECT_EQ(run.err, "nivolt: argument 2 is not valid UTF-16 text\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.status, 2);
  }
}

TEST(WideArguments, LettersBeyondTheBasicPlaneArriveWhole) {
  // U+1F9CA as a surrogate pair: an unknown argument, told back in UTF-8.
  const ProgramRun run = run_nivolt_wide({L"--\xD83E\xDDCA"});
  EXPECT_EQ(run.err, "unknown argument --\xF0\x9F\xA7\x8A\n");
  EXPECT_EQ(run.status, 2);
}

}  // namespace
}  // namespace nivolt
