// The tests read the launcher's output back with this reader, so it must read as the terminal
// does: a reader that splits or dequotes more kindly than the terminal would hide exactly the
// faults those tests are there to find.

#include "tests/support/terminal_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct ReadCase {
  const char* name;
  std::string line;
  std::vector<std::string> words;  // program path first
};

std::ostream& operator<<(std::ostream& out, const ReadCase& c) { return out << c.name; }

const std::string kLong(600, 'x');

const ReadCase kReadCases[] = {
    {"BlankAndTabSplit", "P a\tb  c \t d", {"P", "a", "b", "c", "d"}},
    {"QuotedValue", "P /passwd=\"a b\"", {"P", "/passwd=a b"}},
    {"QuotedWord", "P \"/passwd=a b\"", {"P", "/passwd=a b"}},
    {"QuotesMidWord", "P /passwd=a\" \"b", {"P", "/passwd=a b"}},
    {"QuotedTab", "P /W=\"a\tb\"", {"P", "/W=a\tb"}},
    {"DoubledQuoteInsideQuotes", "P /W=\"a\"\"b\" c", {"P", "/W=a\"b", "c"}},
    {"DoubledQuoteOutsideQuotes", "P /W=a\"\"b", {"P", "/W=ab"}},
    {"EmptyQuotesAreNoWord", "P \"\" x", {"P", "x"}},
    {"UnclosedQuoteRunsToTheEnd", "P /W=\"a b ; /M=x", {"P", "/W=a b ; /M=x"}},
    {"BackslashIsOrdinary", "P /passwd=\"a\\\"b c\"", {"P", "/passwd=a\\b", "c"}},
    {"BackslashBeforeBlank", "P C:\\a\\ b", {"P", "C:\\a\\", "b"}},
    {"SemicolonEndsTheLine", "P box:22 /ssh;x /M=x.ttl", {"P", "box:22", "/ssh"}},
    {"SemicolonAloneEndsTheLine", "P a ; /M=x.ttl", {"P", "a"}},
    {"QuotedSemicolonStays", "P /W=\"a;b\" c", {"P", "/W=a;b", "c"}},
    {"QuotedProgramPath", "\"C:\\Program Files\\T\\ttermpro.exe\" box:22",
     {"C:\\Program Files\\T\\ttermpro.exe", "box:22"}},
    {"LongWordCut", "P " + kLong + " y", {"P", std::string(511, 'x'), "y"}},
    // The limit counts what is left after the quotes go.
    {"DoubledQuotesCountOnce", "P \"" + std::string(800, '"') + "\"", {"P", std::string(400, '"')}},
    {"WordOfExactlyTheLimit", "P /W=" + std::string(508, 'x'),
     {"P", "/W=" + std::string(508, 'x')}},
    {"LongQuotedWordCut", "P \"/W=" + kLong + "\"", {"P", "/W=" + std::string(508, 'x')}},
};

class TerminalReaderTest : public testing::TestWithParam<ReadCase> {};

TEST_P(TerminalReaderTest, ReadsWordsAsTheTerminalDoes) {
  EXPECT_EQ(ReadTerminalArguments(GetParam().line), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(Rules, TerminalReaderTest, testing::ValuesIn(kReadCases),
                         [](const testing::TestParamInfo<ReadCase>& info) {
                           return std::string(info.param.name);
                         });

struct SortCase {
  const char* name;
  std::string line;
  std::optional<std::string> host;
  std::vector<std::string> options;
};

std::ostream& operator<<(std::ostream& out, const SortCase& c) { return out << c.name; }

const SortCase kSortCases[] = {
    // Quotes go before a word is looked at: quoting does not keep a value from being an option.
    {"QuotedMacroIsAnOption", "P box:22 \"/M=x.ttl\"", "box:22", {"/M=x.ttl"}},
    {"QuotedPluginOptionIsAnOption", "P \"-ssh-f=FILE\" box:22", "box:22", {"-ssh-f=FILE"}},
    {"QuoteMidOptionIsAnOption", "P /M\"=x y\"", std::nullopt, {"/M=x y"}},
    {"LaterHostReplacesEarlier", "P a:22 /ssh b:23", "b:23", {"/ssh"}},
    {"NoHost", "P /C=3 /BAUD=9600", std::nullopt, {"/C=3", "/BAUD=9600"}},
    {"HostAfterSemicolonIsNone", "P /ssh ;box:22", std::nullopt, {"/ssh"}},
    {"QuotedBlankValueIsOneOption", "P box:22 /user=\"a /M=x\"", "box:22", {"/user=a /M=x"}},
};

class TerminalReadingTest : public testing::TestWithParam<SortCase> {};

TEST_P(TerminalReadingTest, SortsHostAndOptions) {
  const TerminalReading reading = ReadTerminalCommandLine(GetParam().line);
  EXPECT_EQ(reading.program, "P");
  EXPECT_EQ(reading.host, GetParam().host);
  EXPECT_EQ(reading.options, GetParam().options);
}

INSTANTIATE_TEST_SUITE_P(Rules, TerminalReadingTest, testing::ValuesIn(kSortCases),
                         [](const testing::TestParamInfo<SortCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(FindTerminalOptionTest, GivesTheFirstValueOfThatName) {
  const std::vector<std::string> options = {"/ssh", "/user=a", "/user=b", "/passwd="};
  EXPECT_EQ(FindTerminalOption(options, "/user="), "a");
  EXPECT_EQ(FindTerminalOption(options, "/passwd="), "");
  EXPECT_EQ(FindTerminalOption(options, "/W="), std::nullopt);
}

}  // namespace
