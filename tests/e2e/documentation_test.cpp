// The manual page and the manual keep up with the program: every option that
// --help lists is described in both.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <set>
#include <string>

#include "support/shell.h"
#include "support/test_sim.h"

namespace zolmer {
namespace {

std::string HelpText() {
  const testing::Outcome run = testing::Shell("'" ZOLMER_BINARY "' --help");
  EXPECT_EQ(run.status, 0) << run.output;
  return run.output;
}

std::set<std::string> Options(const std::string& help) {
  std::set<std::string> options;
  const std::regex option("^  (--[a-z-]+)", std::regex::multiline);
  for (auto it = std::sregex_iterator(help.begin(), help.end(), option); it != std::sregex_iterator(); ++it) {
    options.insert((*it)[1]);
  }
  return options;
}

TEST(Documentation, EveryOptionIsInTheManualPageAndTheManual) {
  const std::set<std::string> options = Options(HelpText());
  ASSERT_GE(options.size(), 10U) << "the option list of --help was not understood";
  // roff writes a minus of an option as \-.
  std::string page = testing::ReadFile(ZOLMER_TEST_DATA "/../docs/zolmer.6");
  page = std::regex_replace(page, std::regex(R"(\\-)"), "-");
  const std::string manual = testing::ReadFile(ZOLMER_TEST_DATA "/../docs/manual.md");
  ASSERT_FALSE(page.empty());
  ASSERT_FALSE(manual.empty());
  for (const std::string& o : options) {
    EXPECT_NE(page.find(o), std::string::npos) << o << " is not in docs/zolmer.6";
    EXPECT_NE(manual.find(o), std::string::npos) << o << " is not in docs/manual.md";
  }
}

}  // namespace
}  // namespace zolmer
