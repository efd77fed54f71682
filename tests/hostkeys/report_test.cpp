// The run's exit code and the message box's text.

#include "hostkeys/report.h"

#include <gtest/gtest.h>

#include <string>

#include "base/characters.h"

namespace {

// Every double-byte character of code page 932 is whole: a lead byte followed by a valid
// second byte. A hex escape run into a following letter would break this.
bool IsWholeCp932(const std::string& text) {
  // Walks the text byte by byte; a lead byte takes the next byte as its trail, which must lie in
  // 0x40 to 0xFC but not be 0x7F, and a lead byte in the final position fails the check.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsCp932LeadByte(static_cast<unsigned char>(text[i]))) continue;
    if (i + 1 == text.size()) return false;
    const auto trail = static_cast<unsigned char>(text[++i]);
    if (trail < 0x40 || trail == 0x7F || trail > 0xFC) return false;
  }
  return true;
}

// The skipped counts are indexed by the reason's enum value, so exactly one reason carries a count
// of one and every other field stays at its default.
Report Skipping(SkipReason reason) {
  Report report;
  report.skipped[static_cast<std::size_t>(reason)] = 1;
  return report;
}

struct ExitCase {
  const char* name;
  Report report;
  int code;
  friend std::ostream& operator<<(std::ostream& out, const ExitCase& c) { return out << c.name; }
};

// The added count defaults to zero, so the file-state cases that pass no count report no keys
// added.
Report WithFile(FileState state, std::size_t added = 0) {
  Report report;
  report.file = state;
  report.added = added;
  return report;
}

Report Differing() {
  Report report = WithFile(FileState::Written, 1);
  report.differing = {"a ssh-rsa"};
  return report;
}

// Code 0 covers nothing to do, keys written or all present; any skip reason or differing host
// gives 1; a file state other than Written gives 2, whatever the added count.
const ExitCase kExitCases[] = {
    {"NothingAtAll", Report{}, 0},
    {"Written", WithFile(FileState::Written, 3), 0},
    {"AllPresent", [] { Report r; r.present = 4; return r; }(), 0},
    {"NotText", Skipping(SkipReason::NotText), 1},
    {"NameUnreadable", Skipping(SkipReason::NameUnreadable), 1},
    {"HostNotPlain", Skipping(SkipReason::HostNotPlain), 1},
    {"TypeNotCarried", Skipping(SkipReason::TypeNotCarried), 1},
    {"DataUnreadable", Skipping(SkipReason::DataUnreadable), 1},
    {"Differing", Differing(), 1},
    {"CacheUnreadable", WithFile(FileState::CacheUnreadable), 2},
    {"NotLocated", WithFile(FileState::NotLocated, 1), 2},
    {"Unreadable", WithFile(FileState::Unreadable, 1), 2},
    {"NotWritten", WithFile(FileState::NotWritten, 1), 2},
};

class ExitCodeTest : public testing::TestWithParam<ExitCase> {};

// The same table also checks that each message is whole code page 932 text, so every exit case's
// wording is covered.
TEST_P(ExitCodeTest, IsZeroOnlyWhenEveryKeyIsThere) {
  EXPECT_EQ(ExitCode(GetParam().report), GetParam().code);
  EXPECT_TRUE(IsWholeCp932(ReportMessage(GetParam().report)));
}

INSTANTIATE_TEST_SUITE_P(Table, ExitCodeTest, testing::ValuesIn(kExitCases),
                         [](const auto& info) { return std::string(info.param.name); });

constexpr const char* kItems = " \x8C\x8F";  // "件"

TEST(ReportMessageTest, TellsCountsHostsReasonsAndFile) {
  Report report;
  report.added = 3;
  report.present = 2;
  report.differing = {"[a.example]:2222 ssh-ed25519", "b.example ssh-rsa"};
  report.skipped[static_cast<std::size_t>(SkipReason::HostNotPlain)] = 4;
  report.skipped[static_cast<std::size_t>(SkipReason::TypeNotCarried)] = 1;
  report.file = FileState::Written;
  report.path = "C:\\TT\\ssh_known_hosts";
  const std::string text = ReportMessage(report);

  EXPECT_TRUE(IsWholeCp932(text));
  // Added, already there, in that order, then the hosts, the skipped and the file.
  const std::size_t added = text.find(std::string(": 3") + kItems + "\n");
  const std::size_t present = text.find(std::string(": 2") + kItems + "\n");
  const std::size_t hostA = text.find("\n  [a.example]:2222 ssh-ed25519\n");
  const std::size_t hostB = text.find("\n  b.example ssh-rsa\n");
  // The skipped total is the sum over reasons: 4 not plain plus 1 not carried gives 5, and it must
  // come before both per-reason lines.
  const std::size_t skipped = text.find(std::string(": 5") + kItems + "\n");
  const std::size_t notPlain = text.find(std::string(": 4") + kItems + "\n");
  // The per-reason line for TypeNotCarried is located by the "ssh-ed448 " text the test expects in
  // the message, not by a count.
  const std::size_t notCarried = text.find(std::string("ssh-ed448 "));
  ASSERT_NE(added, std::string::npos) << text;
  EXPECT_LT(added, present);
  EXPECT_LT(present, hostA);
  EXPECT_LT(hostA, hostB);
  EXPECT_LT(hostB, skipped);
  EXPECT_LT(skipped, notPlain);
  EXPECT_LT(notPlain, notCarried);
  EXPECT_NE(notCarried, std::string::npos);
  EXPECT_EQ(text.find("REG_SZ"), std::string::npos) << "a reason with no value is listed";
  // The message must end with a colon, a space and the path; the offset backs up the path's length
  // plus those two characters.
  EXPECT_EQ(text.substr(text.size() - report.path.size() - 2), ": " + report.path);
}

TEST(ReportMessageTest, ListsAtMostFifteenHostsAndCountsTheRest) {
  Report report;
  // Twenty hosts, h0 to h19: h0 to h14 are listed, h15 onward are left out, and the remaining 5
  // are counted in a trailing line.
  for (int i = 0; i < 20; ++i) report.differing.push_back("h" + std::to_string(i) + " ssh-rsa");
  const std::string text = ReportMessage(report);
  EXPECT_NE(text.find("\n  h14 ssh-rsa\n"), std::string::npos);
  EXPECT_EQ(text.find("h15 ssh-rsa"), std::string::npos);
  // "and 5 more"
  EXPECT_NE(text.find(std::string("\x82\xD9\x82\xA9 5") + kItems), std::string::npos);
}

TEST(ReportMessageTest, AFailureSaysTheKeysWereNotAdded) {
  Report written = WithFile(FileState::Written, 1);
  Report failed = WithFile(FileState::NotWritten, 1);
  written.path = failed.path = "C:\\TT\\known";
  const std::string writtenText = ReportMessage(written);
  const std::string failedText = ReportMessage(failed);
  // Only the text before the first colon is compared, so the two messages must differ in that
  // opening wording and not just in the later lines.
  EXPECT_NE(writtenText.substr(0, writtenText.find(':')),
            failedText.substr(0, failedText.find(':')));
  EXPECT_NE(failedText.find("C:\\TT\\known"), std::string::npos);
}

}  // namespace
