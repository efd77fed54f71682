// Registry access and the saved-session lookup against real values in the test's Wine prefix.

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "windows/registry_key.h"
#include "windows/root_keys.h"
#include "windows/session_store.h"
#include "registry_fixture.h"
#include "putty/settings.h"

namespace {

constexpr const char* kUntouched = "untouched";
constexpr std::uint32_t kUntouchedNumber = 0xDEADBEEF;

// Opens the session "query" after writing values into it.
void OpenQuerySession(RegistryKey& key, const std::vector<RegistryValue>& values) {
  WriteSession("query", values);
  ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, (std::string(kStoreSubkey) + "\\query").c_str()));
}

struct QueryCase {
  const char* name;
  std::vector<RegistryValue> stored;  // one value named "v", or none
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
  RegistryKey key;
  ASSERT_NO_FATAL_FAILURE(OpenQuerySession(key, GetParam().stored));
  std::string target = kUntouched;
  EXPECT_EQ(key.QueryString("v", target), GetParam().result);
  EXPECT_EQ(target, GetParam().target);
}

INSTANTIATE_TEST_SUITE_P(Table, QueryStringTest, testing::ValuesIn(kQueryCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct NumberCase {
  const char* name;
  std::vector<RegistryValue> stored;  // one value named "v", or none
  std::optional<std::uint32_t> number;  // nullopt: false, and the target left as it was
  friend std::ostream& operator<<(std::ostream& out, const NumberCase& c) { return out << c.name; }
};

// PuTTY's rule: a number is a REG_DWORD of exactly 4 bytes, and nothing else is.
const NumberCase kNumberCases[] = {
    {"Dword", {{"v", REG_DWORD, Dword(22)}}, 22u},
    {"DwordAllOnes", {{"v", REG_DWORD, Dword(0xFFFFFFFF)}}, 0xFFFFFFFFu},
    {"DwordZero", {{"v", REG_DWORD, Dword(0)}}, 0u},
    {"TextOfDigits", {{"v", REG_SZ, Text("22")}}, std::nullopt},
    {"TextOfFourBytes", {{"v", REG_SZ, "22\0\0"}}, std::nullopt},
    {"BinaryOfFourBytes", {{"v", REG_BINARY, Dword(22)}}, std::nullopt},
    {"Qword", {{"v", REG_QWORD, Qword(22)}}, std::nullopt},
    {"BigEndianDword", {{"v", REG_DWORD_BIG_ENDIAN, Dword(0x16000000)}}, std::nullopt},
    {"DwordOfTwoBytes", {{"v", REG_DWORD, std::string("\x16\0", 2)}}, std::nullopt},
    {"DwordOfEightBytes", {{"v", REG_DWORD, Qword(22)}}, std::nullopt},
    {"NoType", {{"v", REG_NONE, Dword(22)}}, std::nullopt},
    {"MissingValue", {}, std::nullopt},
};

class QueryNumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(QueryNumberTest, ReadsOnlyAFourByteDword) {
  RegistryKey key;
  ASSERT_NO_FATAL_FAILURE(OpenQuerySession(key, GetParam().stored));
  std::uint32_t target = kUntouchedNumber;
  EXPECT_EQ(key.QueryNumber("v", target), GetParam().number.has_value());
  EXPECT_EQ(target, GetParam().number.value_or(kUntouchedNumber));
}

INSTANTIATE_TEST_SUITE_P(Table, QueryNumberTest, testing::ValuesIn(kNumberCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RegistryKey, RecordWithoutKeyReadsNothing) {
  RegistryKey key;
  std::string target = kUntouched;
  EXPECT_FALSE(key.QueryString("v", target));
  EXPECT_EQ(target, kUntouched);
  EXPECT_NE(key.status(), ERROR_SUCCESS);
  std::uint32_t number = kUntouchedNumber;
  EXPECT_FALSE(key.QueryNumber("v", number));
  EXPECT_EQ(number, kUntouchedNumber);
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

// The path the launcher reads from is the one the tests write to.
TEST(ResolveRegistryPath, SessionStoreIsBelowTheCurrentUser) {
  const char* subkey = nullptr;
  const RootKeyValue root = ResolveRegistryPath(kSessionsKeyPath, subkey);
  EXPECT_EQ(RootKeyHandle(root), HKEY_CURRENT_USER);
  ASSERT_NE(subkey, nullptr);
  EXPECT_STREQ(subkey, kStoreSubkey);
}

std::size_t Slot(SessionValue value) { return static_cast<std::size_t>(value); }

std::optional<std::string> StoredHost(const StoredSession& stored) {
  const auto& slot = stored[Slot(SessionValue::kHostName)];
  if (!slot) return std::nullopt;
  return slot->text;
}

struct LookupCase {
  const char* name;
  // Keys written below the store, each with a HostName that tells it apart.
  std::vector<std::pair<std::string, std::string>> keys;
  std::string sessionName;           // as "-load" or "@NAME" gives it
  std::optional<std::string> found;  // the HostName of the key read; nullopt: not found
  friend std::ostream& operator<<(std::ostream& out, const LookupCase& c) {
    return out << c.name;
  }
};

// Names in code page 932 bytes, as the launcher receives them.
const LookupCase kLookupCases[] = {
    {"BlankEscaped", {{"Lab%20Router", "lab"}}, "Lab Router", "lab"},
    // 日本: each byte above '~' escaped, the trail byte '{' kept.
    {"DoubleByteName", {{"%93%FA%96{", "nihon"}}, "\x93\xFA\x96\x7B", "nihon"},
    // 表: a trail byte that is '\' is escaped like any other, and so does not reach a level down.
    {"DoubleByteWithBackslashTrail", {{"%95%5C", "hyou"}}, "\x95\x5C", "hyou"},
    // ... and its blanks-only form is tried too, as for any other name.
    {"DoubleByteWithBackslashTrailBlanksOnly", {{"\x95\x5C%20x", "hyou-x"}}, "\x95\x5C x",
     "hyou-x"},
    {"GivenAlreadyEscaped", {{"My%20Session", "given"}}, "My%20Session", "given"},
    {"GivenPlain", {{"My%20Session", "plain"}}, "My Session", "plain"},
    // PuTTY's own key name comes first when both exist.
    {"EscapedFormWinsOverGivenForm",
     {{"My%2520Session", "putty"}, {"My%20Session", "given"}}, "My%20Session", "putty"},
    {"PercentAndBlank", {{"100%25%20lab", "pct"}}, "100% lab", "pct"},
    {"LeadingDot", {{"%2Ehidden", "dot"}}, ".hidden", "dot"},
    {"WildcardsAndBackslash", {{"a%2Ab%3Fc%5Cd", "wild"}}, "a*b?c\\d", "wild"},
    {"EmptyNameIsDefaultSettings", {{"Default%20Settings", "defaults"}}, "", "defaults"},
    {"NotFound", {{"other", "box"}}, "missing", std::nullopt},
    {"UnescapedKeyIsNotLookedUp", {{"two words", "box"}}, "two words", std::nullopt},
    {"CaseIsIgnoredAsByTheRegistry", {{"Lab%20Router", "lab"}}, "LAB ROUTER", "lab"},
    // A backslash never takes the lookup a level down, in either form tried.
    {"BackslashDoesNotReachBelow", {{"group\\inner", "deep"}}, "group\\inner", std::nullopt},
    {"EscapedBackslashGivenDoesNotReachBelow", {{"group\\in%20ner", "deep"}},
     "group\\in ner", std::nullopt},
};

class ReadStoredSessionLookupTest : public testing::TestWithParam<LookupCase> {};

TEST_P(ReadStoredSessionLookupTest, FindsTheKeyPuttyWouldRead) {
  const LookupCase& c = GetParam();
  DeleteStore();
  for (const auto& [keyName, host] : c.keys) {
    WriteSession(keyName, {{"HostName", REG_SZ, Text(host)}});
  }
  const std::optional<StoredSession> stored = ReadStoredSession(c.sessionName);
  ASSERT_EQ(stored.has_value(), c.found.has_value());
  if (stored) {
    EXPECT_EQ(StoredHost(*stored), c.found);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ReadStoredSessionLookupTest, testing::ValuesIn(kLookupCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadStoredSession, NoStoreAtAllIsNotFound) {
  DeleteStore();
  EXPECT_FALSE(ReadStoredSession("Lab Router"));
  EXPECT_FALSE(ReadStoredSession(""));
}

TEST(ReadStoredSession, EmptySessionIsFoundWithEveryValueMissing) {
  DeleteStore();
  WriteSession("empty", {});
  const std::optional<StoredSession> stored = ReadStoredSession("empty");
  ASSERT_TRUE(stored);
  for (std::size_t i = 0; i < stored->size(); ++i) {
    EXPECT_FALSE((*stored)[i]) << kSessionValues[i].name;
  }
}

struct TypeCase {
  const char* name;
  RegistryValue value;                 // stored alone in a session
  std::optional<std::string> text;     // for a text value: what counts; nullopt: missing
  std::optional<std::uint32_t> number;  // for a number value: what counts; nullopt: missing
  friend std::ostream& operator<<(std::ostream& out, const TypeCase& c) { return out << c.name; }
};

const TypeCase kTypeCases[] = {
    {"TextAsSz", {"HostName", REG_SZ, Text("box")}, "box", std::nullopt},
    {"TextAsExpandSzIsNotExpanded", {"HostName", REG_EXPAND_SZ, Text("%USERPROFILE%\\box")},
     "%USERPROFILE%\\box", std::nullopt},
    {"TextAsMultiSz", {"HostName", REG_MULTI_SZ, std::string("box\0gw\0\0", 8)},
     std::string("box\0gw\0", 7), std::nullopt},
    {"TextAsDword", {"HostName", REG_DWORD, Dword(0x00786F62)}, std::nullopt, std::nullopt},
    {"TextAsBinary", {"HostName", REG_BINARY, Text("box")}, std::nullopt, std::nullopt},
    {"TextAsNone", {"HostName", REG_NONE, Text("box")}, std::nullopt, std::nullopt},
    {"NumberAsDword", {"PortNumber", REG_DWORD, Dword(2222)}, std::nullopt, 2222u},
    {"NumberAsSz", {"PortNumber", REG_SZ, Text("22")}, std::nullopt, std::nullopt},
    {"NumberAsBinaryOfFourBytes", {"PortNumber", REG_BINARY, Dword(22)}, std::nullopt,
     std::nullopt},
    {"NumberAsQword", {"PortNumber", REG_QWORD, Qword(22)}, std::nullopt, std::nullopt},
    {"NumberAsDwordOfTwoBytes", {"PortNumber", REG_DWORD, std::string("\x16\0", 2)},
     std::nullopt, std::nullopt},
    {"UnknownValueIsNotRead", {"TerminalType", REG_SZ, Text("xterm")}, std::nullopt,
     std::nullopt},
};

class ReadStoredSessionTypeTest : public testing::TestWithParam<TypeCase> {};

TEST_P(ReadStoredSessionTypeTest, CountsOnlyTheTypesPuttyReads) {
  const TypeCase& c = GetParam();
  DeleteStore();
  WriteSession("types", {c.value});
  const std::optional<StoredSession> stored = ReadStoredSession("types");
  ASSERT_TRUE(stored);
  for (std::size_t i = 0; i < stored->size(); ++i) {
    const std::optional<StoredValue>& slot = (*stored)[i];
    if (c.value.name != kSessionValues[i].name) {
      EXPECT_FALSE(slot) << kSessionValues[i].name << " was not stored";
      continue;
    }
    if (kSessionValues[i].kind == ValueKind::kText) {
      ASSERT_EQ(slot.has_value(), c.text.has_value());
      if (slot) {
        EXPECT_EQ(slot->text, *c.text);
      }
    } else {
      ASSERT_EQ(slot.has_value(), c.number.has_value());
      if (slot) {
        EXPECT_EQ(slot->number, *c.number);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ReadStoredSessionTypeTest, testing::ValuesIn(kTypeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Read and loaded as the launcher does: a port stored as text is PuTTY's default (22, also for
// telnet), not the number its bytes would make ("22" read raw is 12850); a host stored as a
// number is no host.
TEST(ReadStoredSession, ValuesOfTheWrongTypeLoadAsDefaults) {
  DeleteStore();
  WriteSession("wrongtypes", {{"Protocol", REG_SZ, Text("telnet")},
                              {"HostName", REG_DWORD, Dword(0x00786F62)},
                              {"PortNumber", REG_SZ, Text("22")},
                              {"UserName", REG_EXPAND_SZ, Text("%USERNAME%")},
                              {"SerialSpeed", REG_QWORD, Qword(115200)}});
  const std::optional<StoredSession> stored = ReadStoredSession("wrongtypes");
  ASSERT_TRUE(stored);
  const SessionSettings settings = LoadSettings(*stored);
  EXPECT_EQ(settings.protocol, Protocol::kTelnet);
  EXPECT_EQ(settings.hostName, "");
  EXPECT_EQ(settings.port, 22);
  EXPECT_EQ(settings.userName, "%USERNAME%");
  EXPECT_EQ(settings.serialSpeed, 9600);
}

// Every value of the table is read from its own name, and with its own kind.
TEST(ReadStoredSession, ReadsEveryValueOfTheTable) {
  DeleteStore();
  std::vector<RegistryValue> values;
  for (std::size_t i = 0; i < kSessionValues.size(); ++i) {
    const SessionValueRow& row = kSessionValues[i];
    values.push_back(row.kind == ValueKind::kText
                         ? RegistryValue{row.name, REG_SZ, Text("t" + std::to_string(i))}
                         : RegistryValue{row.name, REG_DWORD, Dword(1000 + i)});
  }
  WriteSession("everything", values);
  const std::optional<StoredSession> stored = ReadStoredSession("everything");
  ASSERT_TRUE(stored);
  for (std::size_t i = 0; i < kSessionValues.size(); ++i) {
    const std::optional<StoredValue>& slot = (*stored)[i];
    ASSERT_TRUE(slot) << kSessionValues[i].name;
    if (kSessionValues[i].kind == ValueKind::kText) {
      EXPECT_EQ(slot->text, "t" + std::to_string(i)) << kSessionValues[i].name;
    } else {
      EXPECT_EQ(slot->number, 1000 + i) << kSessionValues[i].name;
    }
  }
}

}  // namespace
