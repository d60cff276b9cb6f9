// --help and --version of the real program, and the manual page kept in step with the parser.

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "app/help.hpp"
#include "app/options.hpp"
#include "test_support/run_program.hpp"
#include "util/files.hpp"

namespace nivolt {
namespace {

// Every option-like word in a text: one or two dashes and a letter, not inside another word.
std::set<std::string> option_words(const std::string& text) {
  static const std::regex word(R"((^|[^A-Za-z0-9_.-])(--?[a-z][a-z0-9-]*[a-z0-9]|--?[a-z]))");
  std::set<std::string> words;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator(); ++it) {
    words.insert((*it)[2]);
  }
  return words;
}

// The manual page as it reads: escaped dashes plain, font changes dropped.
std::string manual_page_text() {
  const auto file = read_file(std::string(NIVOLT_TEST_SOURCE_DIR) + "/docs/nivolt.6");
  if (!file) return {};
  std::string text(file->begin(), file->end());
  text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
  return std::regex_replace(text, std::regex(R"(\\f[BIRP])"), "");
}

std::set<std::string> parser_options() {
  std::set<std::string> names;
  for (std::string_view name : option_names()) names.emplace(name);
  return names;
}

TEST(Help, HelpAndManualPageNameExactlyTheParsersOptions) {
  const std::set<std::string> parser = parser_options();
  const std::string manual = manual_page_text();
  ASSERT_FALSE(manual.empty());
  EXPECT_EQ(option_words(help_text()), parser) << "the help and the parser's table differ";
  EXPECT_EQ(option_words(manual), parser) << "docs/nivolt.6 and the parser's table differ";
}

TEST(Help, EveryHelpLineNamesOnlyParserOptions) {
  const std::set<std::string> parser = parser_options();
  for (const HelpLine& line : help_lines()) {
    const std::set<std::string> named = option_words(std::string(line.options));
    EXPECT_FALSE(named.empty()) << line.options;
    for (const std::string& name : named) EXPECT_TRUE(parser.contains(name)) << name;
  }
}

TEST(HelpBinary, HelpAndVersionAnswerFirstOnStandardOutput) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const std::vector<Case> cases = {
      {{"--help"}, help_text()},
      {{"-h"}, help_text()},
      {{"--version"}, version_text()},
      // Nothing else runs: no --fps line, no search for the game files, no look at what follows.
      {{"--fps", "20", "--help"}, help_text()},
      {{"--where", "--version", "--bogus"}, version_text()},
      {{"--version", "--help"}, version_text()},
  };
  for (const Case& c : cases) {
    const ProgramRun run = run_nivolt(c.args, {.changes = {{"HOME", std::nullopt}}, .working_folder = {}});
    EXPECT_EQ(run.out, c.out) << c.args.front();
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
  }
}

TEST(HelpBinary, VersionIsANumberedRelease) {
  EXPECT_TRUE(std::regex_match(version_text(), std::regex(R"(nivolt [0-9]+\.[0-9]+\.[0-9]+\n)"))) << version_text();
}

}  // namespace
}  // namespace nivolt
