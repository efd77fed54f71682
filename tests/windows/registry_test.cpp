// Registry access and the saved-session lookup against real values in the test's Wine prefix.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmdline/options.h"
#include "registry/registry_key.h"
#include "registry/session.h"
#include "registry_fixture.h"

namespace {

constexpr const char* kUntouched = "untouched";

struct QueryCase {
  const char* name;
  std::vector<StoredValue> stored;  // one value named "v", or none
  bool result;
  std::string target;
  friend std::ostream& operator<<(std::ostream& out, const QueryCase& c) { return out << c.name; }
};

const QueryCase kQueryCases[] = {
    {"Text", {{"v", REG_SZ, Text("abc")}}, true, "abc"},
    {"ExpandableTextIsNotExpanded", {{"v", REG_EXPAND_SZ, Text("%SystemRoot%\\x")}}, true,
     "%SystemRoot%\\x"},
    {"MultiTextKeepsItsZeros", {{"v", REG_MULTI_SZ, std::string("one\0two\0\0", 9)}}, true,
     std::string("one\0two\0", 8)},
    {"TextWithoutItsZeroKeepsItsLastCharacter", {{"v", REG_SZ, "abc"}}, true, "abc"},
    {"EmptyData", {{"v", REG_SZ, ""}}, true, ""},
    {"NumberIsNoText", {{"v", REG_DWORD, Dword(0x01020304)}}, false, "\x04\x03\x02\x01"},
    {"NumberEndingInZero", {{"v", REG_DWORD, Dword(22)}}, false, std::string("\x16\0\0", 3)},
    {"DoubleByteText", {{"v", REG_SZ, Text("\x95\x5C\x82\xA0")}}, true, "\x95\x5C\x82\xA0"},
    {"MissingValue", {}, false, kUntouched},
};

class QueryStringTest : public testing::TestWithParam<QueryCase> {};

TEST_P(QueryStringTest, ReadsTheValueAsText) {
  WriteSession("query", GetParam().stored);
  RegistryKey key;
  ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, (std::string(kStoreSubkey) + "\\query").c_str()));
  std::string target = kUntouched;
  EXPECT_EQ(key.QueryString("v", target), GetParam().result);
  EXPECT_EQ(target, GetParam().target);
}

INSTANTIATE_TEST_SUITE_P(Table, QueryStringTest, testing::ValuesIn(kQueryCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RegistryKey, RecordWithoutKeyReadsNothing) {
  RegistryKey key;
  std::string target = kUntouched;
  EXPECT_FALSE(key.QueryString("v", target));
  EXPECT_EQ(target, kUntouched);
  EXPECT_NE(key.status(), ERROR_SUCCESS);
}

TEST(RegistryKey, FailedOpenLeavesTheRecordEmpty) {
  RegistryKey key;
  EXPECT_FALSE(key.Open(HKEY_CURRENT_USER, "Software\\Brackenfold\\No\\Such\\Key"));
  EXPECT_EQ(key.handle(), nullptr);
  EXPECT_EQ(key.status(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(key.Open(nullptr, "Software"));
  EXPECT_EQ(key.handle(), nullptr);
}

TEST(RegistryKey, CloseReleasesTheKeyOnce) {
  WriteSession("close", {});
  RegistryKey key;
  ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, kStoreSubkey));
  const HKEY opened = key.handle();
  key.Close();
  EXPECT_EQ(key.handle(), nullptr);
  EXPECT_EQ(key.status(), ERROR_SUCCESS);
  key.Close();  // nothing left to close; the destructor closes nothing either
  EXPECT_EQ(key.status(), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(opened), ERROR_INVALID_HANDLE) << "the key was still open";
}

struct SessionCase {
  const char* name;
  const char* keyName;                // the key written below the store
  std::vector<StoredValue> stored;
  const char* sessionName;            // as "-load" gives it, before escaping
  bool found;
  SessionSettings expected;
  friend std::ostream& operator<<(std::ostream& out, const SessionCase& c) {
    return out << c.name;
  }
};

SessionSettings Settings(std::string protocol, std::string host, std::string user, int port) {
  return {std::move(protocol), std::move(host), std::move(user), port};
}

// Settings that the lookup must leave alone when it reads nothing.
const SessionSettings kBefore = Settings("before", "before", "before", 7);

const SessionCase kSessionCases[] = {
    {"Typical", "Lab%20Router",
     {{"Protocol", REG_SZ, Text("ssh")},
      {"HostName", REG_SZ, Text("box.example")},
      {"UserName", REG_SZ, Text("ops")},
      {"PortNumber", REG_DWORD, Dword(22)},
      {"TerminalType", REG_SZ, Text("xterm")}},
     "Lab Router", true, Settings("ssh", "box.example", "ops", 22)},
    {"HostNameOnly", "hostonly", {{"HostName", REG_SZ, Text("box")}}, "hostonly", true,
     Settings("before", "box", "before", 7)},
    {"PortAllOnes", "port1", {{"PortNumber", REG_DWORD, Dword(0xFFFFFFFF)}}, "port1", true,
     Settings("before", "before", "before", -1)},
    {"PortAsText", "port2", {{"PortNumber", REG_SZ, Text("22")}}, "port2", true,
     Settings("before", "before", "before", 12850)},
    {"PortOfTwoBytes", "port3", {{"PortNumber", REG_BINARY, std::string("\x16\0", 2)}}, "port3",
     true, Settings("before", "before", "before", 22)},
    {"PortTooLong", "port4", {{"PortNumber", REG_BINARY, std::string(8, '\x01')}}, "port4", true,
     kBefore},
    {"HostNameAsNumber", "hostnum", {{"HostName", REG_DWORD, Dword(0x00786F62)}}, "hostnum",
     true, Settings("before", "box", "before", 7)},
    {"BackslashGoesALevelDown", "group\\inner", {{"HostName", REG_SZ, Text("deep")}},
     "group\\inner", true, Settings("before", "deep", "before", 7)},
    {"NotFound", "other", {{"HostName", REG_SZ, Text("box")}}, "missing", false, kBefore},
    {"UnescapedNameIsNotLookedUp", "two words", {{"HostName", REG_SZ, Text("box")}},
     "two words", false, kBefore},
};

class ReadSessionSettingsTest : public testing::TestWithParam<SessionCase> {};

TEST_P(ReadSessionSettingsTest, FillsWhatTheSessionHolds) {
  const SessionCase& c = GetParam();
  DeleteStore();
  WriteSession(c.keyName, c.stored);
  SessionSettings settings = kBefore;
  EXPECT_EQ(ReadSessionSettings(EscapeSessionName(c.sessionName), settings), c.found);
  EXPECT_EQ(settings.protocol, c.expected.protocol);
  EXPECT_EQ(settings.hostName, c.expected.hostName);
  EXPECT_EQ(settings.userName, c.expected.userName);
  EXPECT_EQ(settings.port, c.expected.port);
}

INSTANTIATE_TEST_SUITE_P(Table, ReadSessionSettingsTest, testing::ValuesIn(kSessionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadSessionSettings, NoStoreAtAllIsNotFound) {
  DeleteStore();
  SessionSettings settings = kBefore;
  EXPECT_FALSE(ReadSessionSettings("Lab%20Router", settings));
  EXPECT_EQ(settings.hostName, "before");
  EXPECT_EQ(settings.port, 7);
}

}  // namespace
