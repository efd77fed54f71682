// TeraTerm's known-hosts file read as TeraTerm reads it, and PuTTY's keys merged into it.

#include "teraterm/known_hosts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// PuTTY's example key, and the key as its line writes it.
constexpr const char* kEd25519Data =
    "0x71713f58db65394aa30b36ee41b08a93c0fed5984571c1c7e7c945aaab140b56,"
    "0x73f675299baa91f4ae27b3f6f62e7dfe025eaa28b15384b7a5bbbe35bf89775b";
// Merged output is compared byte for byte with lines built from this text, so it must be exactly
// what the merge writes for kEd25519Data.
constexpr const char* kEd25519 =
    "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIFt3ib81vrult4RTsSiqXgL+fS729rMnrvSRqpspdfZz";
// Another valid Ed25519 key.
constexpr const char* kOtherEd25519 =
    "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIAexCO7Ld4ZU+TXfuX1jZ6Q/WZgYR5OfmNXMJTKXW2Gn";
// A short RSA key; box's cache data in TwoKeys is expected to come out as this text.
constexpr const char* kRsa = "ssh-rsa AAAAB3NzaC1yc2EAAAACAIAAAAACf/8=";

// Reads one cache value by name and data and carries it into known-hosts form. A value that is not
// carried fails the test without stopping it, and its key is still returned.
HostKey Key(const std::string& valueName, const std::string& data = kEd25519Data) {
  CacheEntry entry = CarryToKnownHosts(ReadCacheValue(valueName, true, data));
  EXPECT_TRUE(entry.carried) << valueName;
  return entry.key;
}

// [server.example]:2222 with the example key, and box (port 22) with an RSA key.
std::vector<HostKey> TwoKeys() {
  // Order matters: the server key comes first, so a merge into a file holding neither appends
  // kServerLine and then kBoxLine.
  return {Key("ssh-ed25519@2222:server.example"), Key("rsa2@22:box", "0x80,0x7fff")};
}

// A port other than 22 is written with the host in brackets and port 22 as the bare host, and each
// line ends in CR LF.
const std::string kServerLine = std::string("[server.example]:2222 ") + kEd25519 + "\r\n";
const std::string kBoxLine = std::string("box ") + kRsa + "\r\n";

// One merge into an existing file. added counts keys appended, and present counts keys whose host,
// port and type already hold the same key. differing names each host and type found only with
// another key.
struct MergeCase {
  const char* name;
  std::string file;
  std::string appended;  // after the old bytes
  std::size_t added;
  std::size_t present;
  std::vector<std::string> differing;
  friend std::ostream& operator<<(std::ostream& out, const MergeCase& c) { return out << c.name; }
};

// Each row accounts for both keys once: added plus present plus the count of differing is 2. A
// line with the same key anywhere counts as present even beside a differing one. A port written
// 02222 still matches 2222, but a host in other letter case does not. When the old file ends
// without a line end, the append first finishes that line with CR LF, or with only LF after a lone
// CR.
const MergeCase kMergeCases[] = {
    {"EmptyFile", "", kServerLine + kBoxLine, 2, 0, {}},
    {"BothThere", kBoxLine + kServerLine, "", 0, 2, {}},
    {"OneThere", "# mine\r\n" + kServerLine, kBoxLine, 1, 1, {}},
    {"ThereWithLfOnlyAndComment",
     std::string("[server.example]:2222\t") + kEd25519 + " user@pc\nbox " + kRsa + "\n", "", 0, 2,
     {}},
    {"ThereInAHostList", std::string("a.example,[server.example]:2222,[b]:1 ") + kEd25519 + "\r\n",
     kBoxLine, 1, 1, {}},
    // TeraTerm's line stays; the host is named.
    {"Differs", std::string("[server.example]:2222 ") + kOtherEd25519 + "\r\n", kBoxLine, 1, 0,
     {"[server.example]:2222 ssh-ed25519"}},
    {"DiffersOnOneLineSameOnAnother",
     std::string("[server.example]:2222 ") + kOtherEd25519 + "\r\n" + kServerLine, kBoxLine, 1, 1,
     {}},
    // Another port, letter case, another type: another entry.
    {"Port22IsNotPort2222", std::string("server.example ") + kOtherEd25519 + "\r\n",
     kServerLine + kBoxLine, 2, 0, {}},
    {"LetterCaseCounts", std::string("[SERVER.example]:2222 ") + kOtherEd25519 + "\r\n",
     kServerLine + kBoxLine, 2, 0, {}},
    {"OtherTypeSameHost", std::string("[server.example]:2222 ") + kRsa + "\r\n",
     kServerLine + kBoxLine, 2, 0, {}},
    {"PortWrittenWithLeadingZero", std::string("[server.example]:02222 ") + kEd25519 + "\r\n",
     kBoxLine, 1, 1, {}},
    // Lines TeraTerm does not match hosts against are not matched here either.
    {"Comment", std::string("#[server.example]:2222 ") + kOtherEd25519 + "\r\n",
     kServerLine + kBoxLine, 2, 0, {}},
    {"Wildcard", std::string("[server.example]:2222,*.example ") + kOtherEd25519 + "\r\n",
     kServerLine + kBoxLine, 2, 0, {}},
    {"QuestionMark", std::string("bo? ") + kOtherEd25519 + "\r\n", kServerLine + kBoxLine, 2, 0,
     {}},
    {"Negation", std::string("!box,[server.example]:2222 ") + kOtherEd25519 + "\r\n",
     kServerLine + kBoxLine, 2, 0, {}},
    {"KeyNotBase64", "[server.example]:2222 ssh-ed25519 AAAA*AAA\r\n", kServerLine + kBoxLine, 2,
     0, {}},
    {"TooFewFields", "[server.example]:2222 ssh-ed25519\r\n", kServerLine + kBoxLine, 2, 0, {}},
    {"BadPort", std::string("[server.example]:x ") + kOtherEd25519 + "\r\n", kServerLine + kBoxLine,
     2, 0, {}},
    {"EmptyHostInList", std::string("a,,[server.example]:2222 ") + kOtherEd25519 + "\r\n",
     kServerLine + kBoxLine, 2, 0, {}},
    {"NulInLine", std::string("[server.example]:2222 ") + kOtherEd25519 + std::string("\0\r\n", 3),
     kServerLine + kBoxLine, 2, 0, {}},
    // The old last line stays whole.
    {"NoLineEndAtTheEnd", std::string("x.example ") + kRsa, "\r\n" + kServerLine + kBoxLine, 2, 0,
     {}},
    {"LoneCrAtTheEnd", std::string("x.example ") + kRsa + "\r", "\n" + kServerLine + kBoxLine, 2,
     0, {}},
    {"ThereOnTheLastLineWithoutLineEnd", std::string("[server.example]:2222 ") + kEd25519,
     "\r\n" + kBoxLine, 1, 1, {}},
    {"NothingNewAndNoLineEnd", kServerLine + "box " + kRsa, "", 0, 2, {}},
};

class MergeTest : public testing::TestWithParam<MergeCase> {};

// Comparing with c.file + c.appended checks that the old bytes are kept unchanged and only
// appended to.
TEST_P(MergeTest, AppendsOnlyWhatIsNew) {
  const MergeCase& c = GetParam();
  const MergeOutcome outcome = MergeKnownHosts(c.file, TwoKeys());
  EXPECT_EQ(outcome.file, c.file + c.appended);
  EXPECT_EQ(outcome.added, c.added);
  EXPECT_EQ(outcome.present, c.present);
  EXPECT_EQ(outcome.differing, c.differing);
}

// Merging the first result again must append nothing, since the new lines now count as present. A
// differing host is reported again because its line is left as it was.
TEST_P(MergeTest, SecondRunAddsNothing) {
  const MergeOutcome first = MergeKnownHosts(GetParam().file, TwoKeys());
  const MergeOutcome second = MergeKnownHosts(first.file, TwoKeys());
  EXPECT_EQ(second.file, first.file);
  EXPECT_EQ(second.added, 0u);
  EXPECT_EQ(second.differing, first.differing);
}

INSTANTIATE_TEST_SUITE_P(Table, MergeTest, testing::ValuesIn(kMergeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A cache can name one host twice ("%61" and "a"): the first key is written, the second is
// checked against it.
TEST(MergeKeysTest, LaterKeyOfTheSameHostIsCheckedAgainstTheFirst) {
  // A second data value for host a, so the third key below differs from the first.
  const std::string other =
      "0x39397640060c4fd633b75364910ba58228a5f9f1a1d64694f57b51fd90de99a1,"
      "0x27615b973225ccd5989f93471898593fa467637db9df35f9548677cbee08b107";
  // The first key is written. The second is the same key under the other form of the name and
  // counts as present. The third holds other data and is reported as differing.
  const std::vector<HostKey> keys = {Key("ssh-ed25519@22:a"), Key("ssh-ed25519@22:%61"),
                                     Key("ssh-ed25519@22:%61", other)};
  const MergeOutcome outcome = MergeKnownHosts("", keys);
  EXPECT_EQ(outcome.file, std::string("a ") + kEd25519 + "\r\n");
  EXPECT_EQ(outcome.added, 1u);
  EXPECT_EQ(outcome.present, 1u);
  EXPECT_EQ(outcome.differing, std::vector<std::string>{"a ssh-ed25519"});
}

// A file and the host names read from it, flattened across entries.
struct ReadCase {
  const char* name;
  std::string file;
  std::vector<std::string> hosts;  // of every entry read, "host|port|type"
  friend std::ostream& operator<<(std::ostream& out, const ReadCase& c) { return out << c.name; }
};

// A bare host means port 22, and a bracketed one needs a port from 1 to 65535. One bad name in a
// list drops the whole line. The key type is taken as written, known or not. The key text must be
// valid base64: padding is optional, but a five-character text like AAAAB is refused. A comment
// after the key is ignored, and a CR inside a line spoils it.
const ReadCase kReadCases[] = {
    {"Plain", std::string("a ") + kRsa + "\r\n", {"a|22|ssh-rsa"}},
    {"PortAndList", std::string("[a]:2222,b,[c]:22 ") + kRsa + " a comment\r\n",
     {"a|2222|ssh-rsa", "b|22|ssh-rsa", "c|22|ssh-rsa"}},
    {"LeadingBlanksAndTabs", std::string(" \t a\t\t") + kRsa, {"a|22|ssh-rsa"}},
    {"Ipv6", std::string("[fe80::1]:2022,::1 ") + kRsa, {"fe80::1|2022|ssh-rsa", "::1|22|ssh-rsa"}},
    {"UnknownTypeIsReadToo", "a ssh-ed448 AAAA\n", {"a|22|ssh-ed448"}},
    {"UnpaddedBase64", "a ssh-rsa AAAAB3NzaC1yc2EAAAACAIAAAAACf/8\n", {"a|22|ssh-rsa"}},
    {"Several", std::string("a ") + kRsa + "\n\n# c\r\nb " + kRsa + "\r\n",
     {"a|22|ssh-rsa", "b|22|ssh-rsa"}},
    {"CommentAfterBlanks", std::string("  #a ") + kRsa, {}},
    {"WildcardLine", std::string("a,b* ") + kRsa, {}},
    {"NegatedLine", std::string("!a,b ") + kRsa, {}},
    {"BracketsWithoutPort", std::string("[a] ") + kRsa, {}},
    {"PortZero", std::string("[a]:0 ") + kRsa, {}},
    {"PortTooLarge", std::string("[a]:65536 ") + kRsa, {}},
    {"EmptyBrackets", std::string("[]:22 ") + kRsa, {}},
    {"TrailingComma", std::string("a, ") + kRsa, {}},
    {"BadBase64Length", "a ssh-rsa AAAAB\n", {}},
    {"Base64ExtraBits", "a ssh-rsa Zh==\n", {}},
    {"TwoFields", "a ssh-rsa\n", {}},
    {"CrInsideALine", std::string("a ") + kRsa + "\rb " + kRsa + "\n", {}},
};

class ReadKnownHostsTest : public testing::TestWithParam<ReadCase> {};

// Flattening in file order checks both the order of entries and the order of names within one
// line.
TEST_P(ReadKnownHostsTest, ReadsTheLinesTeraTermMatches) {
  std::vector<std::string> hosts;
  for (const KnownHostsEntry& entry : ReadKnownHosts(GetParam().file)) {
    for (const KnownHostName& name : entry.hosts) {
      hosts.push_back(name.host + "|" + std::to_string(name.port) + "|" + entry.type);
    }
  }
  EXPECT_EQ(hosts, GetParam().hosts);
}

INSTANTIATE_TEST_SUITE_P(Table, ReadKnownHostsTest, testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
