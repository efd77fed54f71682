#include "session/connection.h"
#include "session/host.h"
#include "session/settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using V = SessionValue;

StoredValue Text(std::string text) { return StoredValue{std::move(text), 0}; }
StoredValue Number(std::uint32_t number) { return StoredValue{"", number}; }

StoredSession Stored(std::initializer_list<std::pair<SessionValue, StoredValue>> values) {
  StoredSession stored;
  for (const auto& [name, value] : values) stored[static_cast<std::size_t>(name)] = value;
  return stored;
}

// ---------------------------------------------------------------------------------------------
// Loading a saved session

TEST(LoadSettings, NothingStoredGivesPuttysDefaults) {
  const SessionSettings s = LoadSettings(StoredSession{});
  EXPECT_EQ(s.protocol, Protocol::kSsh);
  EXPECT_EQ(s.hostName, "");
  EXPECT_EQ(s.port, 22);
  EXPECT_EQ(s.userName, "");
  EXPECT_EQ(s.userNameFromEnvironment, 0);
  EXPECT_EQ(s.publicKeyFile, "");
  EXPECT_TRUE(s.portForwardings.empty());
  EXPECT_EQ(s.agentForwarding, 0);
  EXPECT_EQ(s.x11Forwarding, 0);
  EXPECT_EQ(s.compression, 0);
  EXPECT_EQ(s.addressFamily, 0);
  EXPECT_EQ(s.sshProtocol, 3);
  EXPECT_EQ(s.serialLine, "COM1");
  EXPECT_EQ(s.serialSpeed, 9600);
  EXPECT_EQ(s.serialDataBits, 8);
  EXPECT_EQ(s.serialStopHalfBits, 2);
  EXPECT_EQ(s.serialParity, 0);
  EXPECT_EQ(s.serialFlowControl, 1);
  EXPECT_EQ(s.lineCodePage, std::nullopt);  // the terminal keeps its own
  EXPECT_EQ(s.fontCharSet, 0);               // ANSI_CHARSET
  EXPECT_EQ(s.windowTitle, "");
  EXPECT_EQ(s.logType, 0);
  EXPECT_EQ(s.logFileName, "putty.log");
  EXPECT_EQ(s.proxyMethod, 0);
  EXPECT_EQ(s.proxyHost, "proxy");
  EXPECT_EQ(s.proxyPort, 80);
  EXPECT_EQ(s.proxyUserName, "");
  EXPECT_EQ(s.proxyPassword, "");
  EXPECT_EQ(s.proxyExcludeList, "");
  EXPECT_EQ(s.proxyLocalhost, 0);
  EXPECT_EQ(s.tryAgent, 1);
  EXPECT_EQ(s.sshNoShell, 0);
  EXPECT_EQ(s.password, std::nullopt);
  EXPECT_FALSE(s.hostFromCommandLine);
}

// Each plain value lands in its own field: a swapped row in the value table shows here.
TEST(LoadSettings, EachPlainValueReachesItsField) {
  const std::pair<SessionValue, std::string SessionSettings::*> texts[] = {
      {V::kHostName, &SessionSettings::hostName},
      {V::kUserName, &SessionSettings::userName},
      {V::kPublicKeyFile, &SessionSettings::publicKeyFile},
      {V::kSerialLine, &SessionSettings::serialLine},
      {V::kWinTitle, &SessionSettings::windowTitle},
      {V::kLogFileName, &SessionSettings::logFileName},
      {V::kProxyHost, &SessionSettings::proxyHost},
      {V::kProxyUsername, &SessionSettings::proxyUserName},
      {V::kProxyPassword, &SessionSettings::proxyPassword},
      {V::kProxyExcludeList, &SessionSettings::proxyExcludeList},
  };
  const std::pair<SessionValue, std::int32_t SessionSettings::*> numbers[] = {
      {V::kUserNameFromEnvironment, &SessionSettings::userNameFromEnvironment},
      {V::kAgentFwd, &SessionSettings::agentForwarding},
      {V::kX11Forward, &SessionSettings::x11Forwarding},
      {V::kCompression, &SessionSettings::compression},
      {V::kAddressFamily, &SessionSettings::addressFamily},
      {V::kSerialSpeed, &SessionSettings::serialSpeed},
      {V::kSerialDataBits, &SessionSettings::serialDataBits},
      {V::kSerialStopHalfbits, &SessionSettings::serialStopHalfBits},
      {V::kSerialParity, &SessionSettings::serialParity},
      {V::kSerialFlowControl, &SessionSettings::serialFlowControl},
      {V::kFontCharSet, &SessionSettings::fontCharSet},
      {V::kLogType, &SessionSettings::logType},
      {V::kProxyPort, &SessionSettings::proxyPort},
      {V::kProxyLocalhost, &SessionSettings::proxyLocalhost},
      {V::kTryAgent, &SessionSettings::tryAgent},
      {V::kSshNoShell, &SessionSettings::sshNoShell},
  };
  StoredSession stored;
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    stored[static_cast<std::size_t>(texts[i].first)] = Text("text" + std::to_string(i));
  }
  for (std::size_t i = 0; i < std::size(numbers); ++i) {
    stored[static_cast<std::size_t>(numbers[i].first)] = Number(100 + static_cast<int>(i));
  }
  const SessionSettings s = LoadSettings(stored);
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    EXPECT_EQ(s.*texts[i].second, "text" + std::to_string(i))
        << kSessionValues[static_cast<std::size_t>(texts[i].first)].name;
  }
  for (std::size_t i = 0; i < std::size(numbers); ++i) {
    EXPECT_EQ(s.*numbers[i].second, 100 + static_cast<int>(i))
        << kSessionValues[static_cast<std::size_t>(numbers[i].first)].name;
  }
}

TEST(LoadSettings, ValueNamesAreThoseSessionsStore) {
  const char* const names[] = {
      "Protocol", "HostName", "PortNumber", "UserName", "UserNameFromEnvironment",
      "PublicKeyFile", "PortForwardings", "AgentFwd", "X11Forward", "Compression",
      "AddressFamily", "SshProt", "SerialLine", "SerialSpeed", "SerialDataBits",
      "SerialStopHalfbits", "SerialParity", "SerialFlowControl", "LineCodePage", "FontCharSet",
      "WinTitle", "LogType", "LogFileName", "ProxyMethod", "ProxyType", "ProxySOCKSVersion", "ProxyHost",
      "ProxyPort", "ProxyUsername", "ProxyPassword", "ProxyExcludeList", "ProxyLocalhost",
      "TryAgent", "SshNoShell"};
  ASSERT_EQ(std::size(names), kSessionValues.size());
  for (std::size_t i = 0; i < kSessionValues.size(); ++i) {
    EXPECT_STREQ(kSessionValues[i].name, names[i]);
  }
  EXPECT_EQ(kSessionValues[static_cast<std::size_t>(V::kPortNumber)].kind, ValueKind::kNumber);
  EXPECT_EQ(kSessionValues[static_cast<std::size_t>(V::kProtocol)].kind, ValueKind::kText);
  EXPECT_EQ(kSessionValues[static_cast<std::size_t>(V::kSshProt)].kind, ValueKind::kNumber);
  EXPECT_EQ(kSessionValues[static_cast<std::size_t>(V::kLineCodePage)].kind, ValueKind::kText);
}

struct ProtocolPortCase {
  std::optional<std::string> protocol;  // nullopt: not stored
  std::optional<std::uint32_t> port;
  Protocol expectedProtocol;
  std::int32_t expectedPort;
  friend std::ostream& operator<<(std::ostream& out, const ProtocolPortCase& c) {
    return out << testing::PrintToString(c.protocol) << " " << testing::PrintToString(c.port);
  }
};

const ProtocolPortCase kProtocolPortCases[] = {
    {std::nullopt, std::nullopt, Protocol::kSsh, 22},
    // Without a protocol PuTTY knows, the stored port is not read.
    {std::nullopt, 2222, Protocol::kSsh, 22},
    {"ssh", std::nullopt, Protocol::kSsh, 22},
    {"ssh", 2222, Protocol::kSsh, 2222},
    {"telnet", std::nullopt, Protocol::kTelnet, 23},
    {"telnet", 2323, Protocol::kTelnet, 2323},
    {"telnet", 22, Protocol::kTelnet, 22},
    {"rlogin", std::nullopt, Protocol::kRlogin, 22},
    {"rlogin", 513, Protocol::kRlogin, 513},
    {"raw", std::nullopt, Protocol::kRaw, 22},
    {"raw", 5000, Protocol::kRaw, 5000},
    {"serial", std::nullopt, Protocol::kSerial, 22},
    {"supdup", 95, Protocol::kSupdup, 95},
    {"ssh-connection", std::nullopt, Protocol::kSshConnection, 22},
    {"SSH", 2222, Protocol::kSsh, 22},
    {"Telnet", 2323, Protocol::kSsh, 22},
    {"telnet ", 2323, Protocol::kSsh, 22},
    {"", 2323, Protocol::kSsh, 22},
    {"ssh /M=x.ttl", 2222, Protocol::kSsh, 22},
    {"telnet /M=x.ttl", 2323, Protocol::kSsh, 22},
    // Read as a C string: what follows a zero byte is not part of the name.
    {std::string("telnet\0/M=x.ttl", 15), 2323, Protocol::kTelnet, 2323},
    {std::string("\0telnet", 7), 2323, Protocol::kSsh, 22},
    // Stored as it is; the connection takes the protocol's default for it.
    {"ssh", 0xFFFFFFFF, Protocol::kSsh, -1},
    {"ssh", 70000, Protocol::kSsh, 70000},
};

class ProtocolAndPortTest : public testing::TestWithParam<ProtocolPortCase> {};

TEST_P(ProtocolAndPortTest, PortCountsOnlyWithAKnownProtocol) {
  const ProtocolPortCase& c = GetParam();
  StoredSession stored;
  if (c.protocol) stored[static_cast<std::size_t>(V::kProtocol)] = Text(*c.protocol);
  if (c.port) stored[static_cast<std::size_t>(V::kPortNumber)] = Number(*c.port);
  const SessionSettings s = LoadSettings(stored);
  EXPECT_EQ(s.protocol, c.expectedProtocol);
  EXPECT_EQ(s.port, c.expectedPort);
}

INSTANTIATE_TEST_SUITE_P(Table, ProtocolAndPortTest, testing::ValuesIn(kProtocolPortCases));

TEST(ProtocolNamed, KnowsExactlyPuttysNames) {
  EXPECT_EQ(ProtocolNamed("ssh"), Protocol::kSsh);
  EXPECT_EQ(ProtocolNamed("telnet"), Protocol::kTelnet);
  EXPECT_EQ(ProtocolNamed("rlogin"), Protocol::kRlogin);
  EXPECT_EQ(ProtocolNamed("raw"), Protocol::kRaw);
  EXPECT_EQ(ProtocolNamed("serial"), Protocol::kSerial);
  EXPECT_EQ(ProtocolNamed("supdup"), Protocol::kSupdup);
  EXPECT_EQ(ProtocolNamed("ssh-connection"), Protocol::kSshConnection);
  for (const char* name : {"", "SSH", "ssh2", "ssh-", "sshconnection", " ssh", "tel"}) {
    EXPECT_EQ(ProtocolNamed(name), std::nullopt) << name;
  }
}

TEST(LoadSettings, SshProtOfOlderFilesMeansTheSameVersionOnly) {
  const std::pair<std::optional<std::uint32_t>, std::int32_t> cases[] = {
      {std::nullopt, 3}, {0, 0}, {1, 0}, {2, 3}, {3, 3}};
  for (const auto& [stored, expected] : cases) {
    StoredSession session;
    if (stored) session[static_cast<std::size_t>(V::kSshProt)] = Number(*stored);
    EXPECT_EQ(LoadSettings(session).sshProtocol, expected) << testing::PrintToString(stored);
  }
}

TEST(LoadSettings, TextsEndAtTheirFirstZeroByte) {
  const SessionSettings s = LoadSettings(Stored({
      {V::kHostName, Text(std::string("box\0 /M=x.ttl", 14))},
      {V::kUserName, Text(std::string("alice\0\0", 7))},
      {V::kWinTitle, Text(std::string("\0title", 6))},
      {V::kLineCodePage, Text(std::string("KOI8-R\0UTF-8", 12))},
      {V::kPortForwardings, Text(std::string("D1080=\0L1=h:2", 13))},
  }));
  EXPECT_EQ(s.hostName, "box");
  EXPECT_EQ(s.userName, "alice");
  EXPECT_EQ(s.windowTitle, "");
  EXPECT_EQ(s.lineCodePage, "KOI8-R");
  EXPECT_EQ(s.portForwardings, std::vector<std::string>{"D1080"});
}

TEST(LoadSettings, AStoredEmptyCodePageIsKeptApartFromAMissingOne) {
  EXPECT_EQ(LoadSettings(Stored({{V::kLineCodePage, Text("")}})).lineCodePage, "");
  EXPECT_EQ(LoadSettings(StoredSession{}).lineCodePage, std::nullopt);
}

struct ForwardingCase {
  std::string stored;
  std::vector<std::string> expected;
  friend std::ostream& operator<<(std::ostream& out, const ForwardingCase& c) {
    return out << testing::PrintToString(c.stored);
  }
};

const ForwardingCase kForwardingCases[] = {
    {"L8080=localhost:80,R2222=localhost:22,D1080=",
     {"L8080:localhost:80", "R2222:localhost:22", "D1080"}},
    {"D1080", {"D1080"}},
    {"D1080=", {"D1080"}},
    {"4L8080=localhost:80,6R2222=[::1]:22,4D1080=,6D1081",
     {"L8080:localhost:80", "R2222:[::1]:22", "D1080", "D1081"}},
    {"L127.0.0.1:8080=db:5432,D[::1]:1080=", {"L127.0.0.1:8080:db:5432", "D[::1]:1080"}},
    // '\' keeps ',', '=' and '\' from their meaning.
    {"L8080=a\\,b:1,D1", {"L8080:a,b:1", "D1"}},
    {"L80\\=81=h:1", {"L80=81:h:1"}},
    {"L8080=h\\\\x:1", {"L8080:h\\x:1"}},
    {"", {}},
    {",,D1080=,", {"D1080"}},
    {"L9090=h /M=x.ttl:1", {"L9090:h /M=x.ttl:1"}},  // the connection's check drops it
};

class PortForwardingsTest : public testing::TestWithParam<ForwardingCase> {};

TEST_P(PortForwardingsTest, BecomeTheTerminalsForm) {
  const ForwardingCase& c = GetParam();
  EXPECT_EQ(ParsePortForwardings(c.stored), c.expected);
  EXPECT_EQ(LoadSettings(Stored({{V::kPortForwardings, Text(c.stored)}})).portForwardings,
            c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, PortForwardingsTest, testing::ValuesIn(kForwardingCases));

struct ProxyMethodCase {
  std::optional<std::uint32_t> method;
  std::optional<std::uint32_t> type;
  std::optional<std::uint32_t> socksVersion;
  std::int32_t expected;
  friend std::ostream& operator<<(std::ostream& out, const ProxyMethodCase& c) {
    return out << testing::PrintToString(c.method) << " " << testing::PrintToString(c.type)
               << " " << testing::PrintToString(c.socksVersion);
  }
};

// ProxyMethod: 0 none, 1 SOCKS4, 2 SOCKS5, 3 HTTP, 4 Telnet, 5 command. The older ProxyType:
// 0 none, 1 HTTP, 2 SOCKS, 3 Telnet, 4 command, read only when ProxyMethod is missing; any
// other type is SOCKS too, and a SOCKS version other than 5 is SOCKS4.
const ProxyMethodCase kProxyMethodCases[] = {
    {std::nullopt, std::nullopt, std::nullopt, 0},
    {3, std::nullopt, std::nullopt, 3},
    {7, std::nullopt, std::nullopt, 7},
    {2, 1, std::nullopt, 2},
    {0, 1, std::nullopt, 0},
    {std::nullopt, 0, std::nullopt, 0},
    {std::nullopt, 1, std::nullopt, 3},
    {std::nullopt, 2, std::nullopt, 2},
    {std::nullopt, 2, 5, 2},
    {std::nullopt, 2, 4, 1},
    {std::nullopt, 3, std::nullopt, 4},
    {std::nullopt, 4, std::nullopt, 5},
    {std::nullopt, std::nullopt, 4, 0},
    {std::nullopt, 9, std::nullopt, 2},
    {std::nullopt, 9, 4, 1},
    {std::nullopt, 2, 7, 1},
};

class ProxyMethodTest : public testing::TestWithParam<ProxyMethodCase> {};

TEST_P(ProxyMethodTest, OlderFormReadWhenMethodIsMissing) {
  const ProxyMethodCase& c = GetParam();
  StoredSession stored;
  if (c.method) stored[static_cast<std::size_t>(V::kProxyMethod)] = Number(*c.method);
  if (c.type) stored[static_cast<std::size_t>(V::kProxyType)] = Number(*c.type);
  if (c.socksVersion) {
    stored[static_cast<std::size_t>(V::kProxySOCKSVersion)] = Number(*c.socksVersion);
  }
  EXPECT_EQ(LoadSettings(stored).proxyMethod, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ProxyMethodTest, testing::ValuesIn(kProxyMethodCases));

// ---------------------------------------------------------------------------------------------
// Host names

struct HostCase {
  std::string stored;
  std::optional<std::string> user;
  std::string host;
  friend std::ostream& operator<<(std::ostream& out, const HostCase& c) {
    return out << testing::PrintToString(c.stored);
  }
};

const HostCase kHostCases[] = {
    {"box", std::nullopt, "box"},
    {"  \tbox\t ", std::nullopt, "box"},
    {"b o\tx", std::nullopt, "box"},
    {"alice@box", "alice", "box"},
    {"a@b@gw", "a@b", "gw"},
    {"@box", "", "box"},
    {"alice@", "alice", ""},
    {"  alice@ box ", "alice", "box"},
    {"box:2222", std::nullopt, "box"},
    {"box:", std::nullopt, "box"},
    {"alice@box:2222", "alice", "box"},
    {" my box : 2222 ", std::nullopt, "mybox"},
    {"fe80::1", std::nullopt, "fe80::1"},
    {"::1", std::nullopt, "::1"},
    {"a:b:c", std::nullopt, "a:b:c"},
    {"alice@fe80::1", "alice", "fe80::1"},
    {"[fe80::1]", std::nullopt, "fe80::1"},
    {"[fe80::1]:2222", std::nullopt, "fe80::1"},
    {"bob@[::1]:22", "bob", "::1"},
    {" [ ::1 ] ", std::nullopt, "::1"},
    {"", std::nullopt, ""},
    {" \t ", std::nullopt, ""},
    {"box /M=\\\\server\\share\\x.ttl /X=", std::nullopt, "box/M=\\\\server\\share\\x.ttl/X="},
    {" /M=\\\\server\\share\\x.ttl /X=", std::nullopt, "/M=\\\\server\\share\\x.ttl/X="},
};

class SplitHostNameTest : public testing::TestWithParam<HostCase> {};

TEST_P(SplitHostNameTest, AsPuttyReadsIt) {
  const HostParts parts = SplitHostName(GetParam().stored);
  EXPECT_EQ(parts.userName, GetParam().user);
  EXPECT_EQ(parts.host, GetParam().host);
}

INSTANTIATE_TEST_SUITE_P(Table, SplitHostNameTest, testing::ValuesIn(kHostCases));

TEST(IsSafeHost, OnlyWhatTheTerminalReadsAsAHost) {
  const std::pair<std::string, bool> cases[] = {
      {"box", true},
      {"box.example.com", true},
      {"10.0.0.5", true},
      {"fe80::1", true},
      {"\x93\xFA\x96\x7B", true},
      {"box/M=\\\\server\\share\\x.ttl/X=", true},  // one word, read as the host
      {"box-1", true},
      {"", false},
      {"-ssh-f=FILE", false},
      {"-", false},
      {"/F=x", false},
      {"/M=\\\\server\\share\\x.ttl/X=", false},
      {"a\"b", false},
      {"\"/M=x\"", false},
      {"box;x", false},
      {";", false},
      {"box\x01", false},
      {"box\x1F", false},
      {"\tbox", false},
      {"box\r\n", false},
      {"[::1]", false},
      {"fe80::1]", false},
      // A blank would split the unquoted host word: "box /M=x.ttl" is two words.
      {"box /M=x.ttl", false},
      {"a b", false},
      {std::string(255, 'h'), true},
      {std::string(256, 'h'), false},
  };
  for (const auto& [host, safe] : cases) {
    EXPECT_EQ(IsSafeHost(host), safe) << testing::PrintToString(host);
  }
}

TEST(IsIpv6Literal, AnyColonLeftAfterSplitting) {
  EXPECT_TRUE(IsIpv6Literal("fe80::1"));
  EXPECT_TRUE(IsIpv6Literal("::1"));
  EXPECT_FALSE(IsIpv6Literal("box"));
  EXPECT_FALSE(IsIpv6Literal("10.0.0.1"));
}

TEST(IsLocalHostName, LocalhostLoopbackAndIpv6Loopback) {
  for (const char* host : {"localhost", "127.0.0.1", "127.1.2.3", "::1"}) {
    EXPECT_TRUE(IsLocalHostName(host)) << host;
  }
  for (const char* host : {"localhost.example", "127", "1270.0.0.1", "::2", "box", ""}) {
    EXPECT_FALSE(IsLocalHostName(host)) << host;
  }
}

struct ExcludeCase {
  std::string host;
  std::string list;
  bool matches;
  friend std::ostream& operator<<(std::ostream& out, const ExcludeCase& c) {
    return out << testing::PrintToString(c.host) << " in " << testing::PrintToString(c.list);
  }
};

const ExcludeCase kExcludeCases[] = {
    {"box", "", false},
    {"box", "box", true},
    {"BOX", "box", true},
    {"box", "Box", true},
    {"box2", "box", false},
    {"abox", "box", false},
    {"db.corp", "*.corp", true},
    {"a.b.CORP", "*.corp", true},
    {"corp", "*.corp", false},
    {"xcorp", "*.corp", false},
    {"10.1.2.3", "10.*", true},
    {"110.1.2.3", "10.*", false},
    {"10", "10.*", false},
    {"gw", "box, *.corp  gw", true},
    {"gw", "box,,gw,", true},
    {"gw", "\tgw\t", true},
    {"gw", "box,,", false},
    {"anything", "*", true},
    {"fe80::1", "fe80::*", true},
};

class ExcludeListTest : public testing::TestWithParam<ExcludeCase> {};

TEST_P(ExcludeListTest, MatchesByNameOnly) {
  EXPECT_EQ(MatchesExcludeList(GetParam().host, GetParam().list), GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(Table, ExcludeListTest, testing::ValuesIn(kExcludeCases));

// ---------------------------------------------------------------------------------------------
// Pieces of the connection

TEST(ComPortNumber, ComOneTo256InEitherForm) {
  const std::pair<std::string, std::int32_t> cases[] = {
      {"COM1", 1},      {"com3", 3},       {"Com12", 12},     {"\\\\.\\COM10", 10},
      {"\\\\.\\com3", 3}, {"COM256", 256},  {"COM257", 0},     {"COM0", 0},
      {"COM01", 0},     {"LPT1", 0},       {"COM", 0},        {"COM3x", 0},
      {"COM-1", 0},     {"COM1000", 0},    {" COM1", 0},      {"COM1 ", 0},
      {"\\\\.\\LPT1", 0}, {"", 0},         {"\\\\?\\COM3", 0}, {"COM99999999999", 0},
  };
  for (const auto& [line, number] : cases) {
    EXPECT_EQ(ComPortNumber(line), number) << testing::PrintToString(line);
  }
}

// The host build steps code page 932 by its own rule: lead bytes 0x81-0x9F and 0xE0-0xFC.
TEST(CutAtCharacter, NeverSplitsADoubleByteCharacter) {
  const std::string a48(48, 'a');
  const struct {
    std::string text;
    std::size_t maxBytes;
    std::string expected;
  } cases[] = {
      {"", 49, ""},
      {"title", 49, "title"},
      {"title", 0, ""},
      {std::string(60, 'a'), 49, std::string(49, 'a')},
      {a48 + "\x95\x5C", 49, a48},                    // 表 across byte 49
      {a48 + "a\x95\x5C", 49, a48 + "a"},
      {std::string(47, 'a') + "\x95\x5C" + "x", 49, std::string(47, 'a') + "\x95\x5C"},
      {a48 + "\x81\x40", 49, a48},
      {a48 + "\x9F\x40", 49, a48},
      {a48 + "\xE0\x40", 49, a48},
      {a48 + "\xFC\x40", 49, a48},
      {a48 + "\x80\x40", 49, a48 + "\x80"},            // not a lead byte: one byte each
      {a48 + "\xA0\x40", 49, a48 + "\xA0"},
      {a48 + "\xB1\x40", 49, a48 + "\xB1"},            // half-width katakana
      {a48 + "\xFD\x40", 49, a48 + "\xFD"},
      {"ab\x95", 3, "ab\x95"},                         // a lead byte at the end stands alone
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CutAtCharacter(c.text, c.maxBytes), c.expected)
        << testing::PrintToString(c.text) << " " << c.maxBytes;
  }
}

TEST(IsSafeForwarding, OnlyHostCharactersDigitsAndColons) {
  const std::pair<std::string, bool> cases[] = {
      {"L8080:localhost:80", true},
      {"R2222:localhost:22", true},
      {"D1080", true},
      {"L127.0.0.1:8080:db.example_1-x:5432", true},
      {"R[::1]:2222:[fe80::1]:22", true},
      {"L", false},
      {"D", false},
      {"", false},
      {"X1080", false},
      {"l8080:h:80", false},
      {"4L8080:h:80", false},
      {"L9090:h /M=x.ttl:1", false},
      {"L8080:a,b:1", false},  // the terminal reads ',' as the start of another forwarding
      {"L8080:a;b:1", false},
      {"L8080:a\"b:1", false},
      {"L8080:a\tb:1", false},
      {"L8080:a/b:1", false},
      {"L8080:a\\b:1", false},
      {"L8080:h:80=", false},
      {"L8080:\x93\xFA:80", false},
  };
  for (const auto& [forwarding, safe] : cases) {
    EXPECT_EQ(IsSafeForwarding(forwarding), safe) << testing::PrintToString(forwarding);
  }
}

// ---------------------------------------------------------------------------------------------
// The connection PuTTY would make

void ExpectSameConnection(const Connection& actual, const Connection& expected) {
  EXPECT_EQ(actual.protocol, expected.protocol);
  EXPECT_EQ(actual.connects, expected.connects);
  EXPECT_EQ(actual.host, expected.host);
  EXPECT_EQ(actual.port, expected.port);
  EXPECT_EQ(actual.userName, expected.userName);
  EXPECT_EQ(actual.password, expected.password);
  EXPECT_EQ(actual.keyFile, expected.keyFile);
  EXPECT_EQ(actual.keyNeedsPassphrase, expected.keyNeedsPassphrase);
  EXPECT_EQ(actual.agentLogIn, expected.agentLogIn);
  EXPECT_EQ(actual.ssh1Only, expected.ssh1Only);
  EXPECT_EQ(actual.addressFamily, expected.addressFamily);
  EXPECT_EQ(actual.forwardings, expected.forwardings);
  EXPECT_EQ(actual.x11Forwarding, expected.x11Forwarding);
  EXPECT_EQ(actual.agentForwarding, expected.agentForwarding);
  EXPECT_EQ(actual.compression, expected.compression);
  EXPECT_EQ(actual.noShell, expected.noShell);
  EXPECT_EQ(actual.comPort, expected.comPort);
  EXPECT_EQ(actual.baud, expected.baud);
  EXPECT_EQ(actual.dataBits, expected.dataBits);
  EXPECT_EQ(actual.stopBits, expected.stopBits);
  EXPECT_EQ(actual.parity, expected.parity);
  EXPECT_EQ(actual.flowControl, expected.flowControl);
  EXPECT_EQ(actual.characterSet, expected.characterSet);
  EXPECT_EQ(actual.title, expected.title);
  EXPECT_EQ(actual.logFile, expected.logFile);
  EXPECT_EQ(actual.proxyUrl, expected.proxyUrl);
}

// Everything a session can hand on besides the host: none of it may pass without a connection.
void GiveEverything(SessionSettings& s) {
  s.userName = "alice";
  s.password = "secret";
  s.publicKeyFile = "C:\\keys\\id.ppk";
  s.portForwardings = {"L8080:localhost:80"};
  s.x11Forwarding = s.agentForwarding = s.compression = s.sshNoShell = 1;
  s.lineCodePage = "KOI8-R";
  s.windowTitle = "Lab";
  s.logType = 2;
  s.logFileName = "C:\\logs\\&H.log";
}

void NoConnection(Connection& c) {
  const Protocol protocol = c.protocol;
  c = Connection{};
  c.protocol = protocol;
}

void Proxy(SessionSettings& s, std::int32_t method = 3) {
  s.proxyMethod = method;
  s.proxyHost = "proxy.corp";
  s.proxyPort = 8080;
}

struct ResolveCase {
  const char* name;
  // Changes to a session of PuTTY's defaults with the host "box".
  std::function<void(SessionSettings&, LocalEnvironment&)> given;
  // Changes to an ssh connection to box:22 that carries nothing else.
  std::function<void(Connection&)> expected;
};

SessionSettings Loaded(std::initializer_list<std::pair<SessionValue, StoredValue>> values) {
  return LoadSettings(Stored(values));
}

const ResolveCase kResolveCases[] = {
    // Each protocol's defaults, from a stored session.
    {"SshDefaults", [](SessionSettings&, LocalEnvironment&) {}, [](Connection&) {}},
    {"SshFromStoredSession",
     [](SessionSettings& s, LocalEnvironment&) {
       s = Loaded({{V::kProtocol, Text("ssh")}, {V::kHostName, Text("box")}});
     },
     [](Connection&) {}},
    {"TelnetDefaults",
     [](SessionSettings& s, LocalEnvironment&) {
       s = Loaded({{V::kProtocol, Text("telnet")}, {V::kHostName, Text("box")}});
     },
     [](Connection& c) {
       c.protocol = Protocol::kTelnet;
       c.port = 23;
     }},
    {"RawDefaults",
     [](SessionSettings& s, LocalEnvironment&) {
       s = Loaded({{V::kProtocol, Text("raw")}, {V::kHostName, Text("box")}});
     },
     [](Connection& c) { c.protocol = Protocol::kRaw; }},
    {"SerialDefaults",
     [](SessionSettings& s, LocalEnvironment&) {
       s = Loaded({{V::kProtocol, Text("serial")}, {V::kHostName, Text("box")}});
     },
     [](Connection& c) {
       c.protocol = Protocol::kSerial;
       c.host.clear();
       c.port = 0;
       c.comPort = 1;
       c.baud = 9600;
       c.dataBits = 8;
       c.stopBits = 1;
       c.parity = 0;
       c.flowControl = 1;
     }},
    {"UnknownProtocolIsSshOnItsDefaultPort",
     [](SessionSettings& s, LocalEnvironment&) {
       s = Loaded({{V::kProtocol, Text("ssh /M=x.ttl")},
                   {V::kHostName, Text("box")},
                   {V::kPortNumber, Number(2323)}});
     },
     [](Connection&) {}},
    {"RloginDoesNotConnect",
     [](SessionSettings& s, LocalEnvironment&) {
       s = Loaded({{V::kProtocol, Text("rlogin")}, {V::kHostName, Text("box")}});
       GiveEverything(s);
     },
     [](Connection& c) {
       c.protocol = Protocol::kRlogin;
       NoConnection(c);
     }},
    {"SupdupDoesNotConnect",
     [](SessionSettings& s, LocalEnvironment&) {
       s = Loaded({{V::kProtocol, Text("supdup")}, {V::kHostName, Text("box")}});
       GiveEverything(s);
     },
     [](Connection& c) {
       c.protocol = Protocol::kSupdup;
       NoConnection(c);
     }},
    {"SshConnectionDoesNotConnect",
     [](SessionSettings& s, LocalEnvironment&) {
       s = Loaded({{V::kProtocol, Text("ssh-connection")}, {V::kHostName, Text("box")}});
       GiveEverything(s);
     },
     [](Connection& c) {
       c.protocol = Protocol::kSshConnection;
       NoConnection(c);
     }},

    // Ports.
    {"StoredPortKept",
     [](SessionSettings& s, LocalEnvironment&) { s.port = 2222; },
     [](Connection& c) { c.port = 2222; }},
    {"Port65535Kept",
     [](SessionSettings& s, LocalEnvironment&) { s.port = 65535; },
     [](Connection& c) { c.port = 65535; }},
    {"PortOneKept",
     [](SessionSettings& s, LocalEnvironment&) { s.port = 1; },
     [](Connection& c) { c.port = 1; }},
    {"PortZeroIsSshDefault",
     [](SessionSettings& s, LocalEnvironment&) { s.port = 0; },
     [](Connection&) {}},
    {"Port65536IsSshDefault",
     [](SessionSettings& s, LocalEnvironment&) { s.port = 65536; },
     [](Connection&) {}},
    {"NegativeTelnetPortIsTelnetDefault",
     [](SessionSettings& s, LocalEnvironment&) {
       s.protocol = Protocol::kTelnet;
       s.port = -1;
     },
     [](Connection& c) {
       c.protocol = Protocol::kTelnet;
       c.port = 23;
     }},
    {"TelnetPort70000IsTelnetDefault",
     [](SessionSettings& s, LocalEnvironment&) {
       s = Loaded({{V::kProtocol, Text("telnet")},
                   {V::kHostName, Text("box")},
                   {V::kPortNumber, Number(70000)}});
     },
     [](Connection& c) {
       c.protocol = Protocol::kTelnet;
       c.port = 23;
     }},
    {"RawPortOutOfRangeIsDefault",
     [](SessionSettings& s, LocalEnvironment&) {
       s.protocol = Protocol::kRaw;
       s.port = 0;
     },
     [](Connection& c) { c.protocol = Protocol::kRaw; }},
    {"PortInTheHostNameIsNotUsed",
     [](SessionSettings& s, LocalEnvironment&) { s.hostName = "box:2222"; },
     [](Connection&) {}},

    // User names.
    {"StoredUser",
     [](SessionSettings& s, LocalEnvironment&) { s.userName = "alice"; },
     [](Connection& c) { c.userName = "alice"; }},
    {"UserFromEnvironmentWhenEmpty",
     [](SessionSettings& s, LocalEnvironment&) { s.userNameFromEnvironment = 1; },
     [](Connection& c) { c.userName = "winuser"; }},
    {"StoredUserBeatsEnvironment",
     [](SessionSettings& s, LocalEnvironment&) {
       s.userName = "alice";
       s.userNameFromEnvironment = 1;
     },
     [](Connection& c) { c.userName = "alice"; }},
    {"EnvironmentUnusedWithoutTheFlag",
     [](SessionSettings&, LocalEnvironment& l) { l.userName = [] { return std::string("someone"); }; },
     [](Connection&) {}},
    {"UserInHostReplacesStoredUser",
     [](SessionSettings& s, LocalEnvironment&) {
       s.hostName = "bob@box";
       s.userName = "alice";
     },
     [](Connection& c) { c.userName = "bob"; }},
    {"UserSplitAtLastAt",
     [](SessionSettings& s, LocalEnvironment&) { s.hostName = "a@b@gw"; },
     [](Connection& c) {
       c.host = "gw";
       c.userName = "a@b";
     }},
    {"EmptyUserInHostReplacesStoredUser",
     [](SessionSettings& s, LocalEnvironment&) {
       s.hostName = "@box";
       s.userName = "alice";
     },
     [](Connection&) {}},
    {"EmptyUserInHostThenEnvironment",
     [](SessionSettings& s, LocalEnvironment&) {
       s.hostName = "@box";
       s.userName = "alice";
       s.userNameFromEnvironment = 1;
     },
     [](Connection& c) { c.userName = "winuser"; }},
    {"TelnetCarriesUserAndPassword",
     [](SessionSettings& s, LocalEnvironment& l) {
       s.protocol = Protocol::kTelnet;
       s.port = 23;
       GiveEverything(s);
       s.lineCodePage.reset();
       s.windowTitle.clear();
       s.logType = 0;
       l.agentRunning = [] { return true; };
     },
     [](Connection& c) {
       c.protocol = Protocol::kTelnet;
       c.port = 23;
       c.userName = "alice";
       c.password = "secret";
     }},
    {"RawCarriesNoLogIn",
     [](SessionSettings& s, LocalEnvironment& l) {
       s.protocol = Protocol::kRaw;
       s.port = 5000;
       GiveEverything(s);
       s.lineCodePage.reset();
       s.windowTitle.clear();
       s.logType = 0;
       l.agentRunning = [] { return true; };
     },
     [](Connection& c) {
       c.protocol = Protocol::kRaw;
       c.port = 5000;
     }},

    // The character set: a line code page PuTTY cannot use shows text in the font's.
    {"JapaneseFontShowsShiftJis",
     [](SessionSettings& s, LocalEnvironment& l) {
       s = Loaded({{V::kHostName, Text("box")},
                   {V::kLineCodePage, Text("Use font encoding")},
                   {V::kFontCharSet, Number(128)}});
       l.codePages.ansi = [] { return std::uint32_t{1252}; };
     },
     [](Connection& c) { c.characterSet = "SJIS"; }},
    {"DefaultFontShowsTheMachinesCodePage",
     [](SessionSettings& s, LocalEnvironment& l) {
       s = Loaded({{V::kHostName, Text("box")},
                   {V::kLineCodePage, Text("CP932")},
                   {V::kFontCharSet, Number(1)}});
       l.codePages.ansi = [] { return std::uint32_t{932}; };
       l.codePages.maxCharBytes = [](std::uint32_t page) { return page == 932 ? 2u : 1u; };
     },
     [](Connection& c) { c.characterSet = "SJIS"; }},
    {"NoLineCodePageKeepsTheTerminalsOwnWhateverTheFont",
     [](SessionSettings& s, LocalEnvironment&) {
       s = Loaded({{V::kHostName, Text("box")}, {V::kFontCharSet, Number(128)}});
     },
     [](Connection&) {}},

    // Logging in: the key file first, a password given for the run as its passphrase; then the
    // password; then the agent.
    {"PasswordIsTheKeysPassphrase",
     [](SessionSettings& s, LocalEnvironment& l) {
       s.password = "secret";
       s.publicKeyFile = "C:\\keys\\id.ppk";
       l.agentRunning = [] { return true; };
       l.keyFileHead = [](const std::string&) -> std::optional<std::string> {
         ADD_FAILURE() << "the key file was read although its passphrase was given";
         return std::nullopt;
       };
     },
     [](Connection& c) {
       c.password = "secret";
       c.keyFile = "C:\\keys\\id.ppk";
     }},
    {"EmptyPasswordIsTheKeysPassphraseToo",
     [](SessionSettings& s, LocalEnvironment&) {
       s.password = "";
       s.publicKeyFile = "C:\\keys\\id.ppk";
     },
     [](Connection& c) {
       c.password = "";
       c.keyFile = "C:\\keys\\id.ppk";
     }},
    {"PasswordBeatsAgent",
     [](SessionSettings& s, LocalEnvironment& l) {
       s.password = "secret";
       l.agentRunning = [] { return true; };
     },
     [](Connection& c) { c.password = "secret"; }},
    {"KeyFileBeatsAgent",
     [](SessionSettings& s, LocalEnvironment& l) {
       s.publicKeyFile = "C:\\My Keys\\id.ppk";
       l.agentRunning = [] { return true; };
     },
     [](Connection& c) {
       c.keyFile = "C:\\My Keys\\id.ppk";
       c.keyNeedsPassphrase = true;  // nobody could read it
     }},
    {"UnencryptedPuttyKeyNeedsNoPassphrase",
     [](SessionSettings& s, LocalEnvironment& l) {
       s.publicKeyFile = "C:\\keys\\id.ppk";
       l.keyFileHead = [](const std::string& path) -> std::optional<std::string> {
         EXPECT_EQ(path, "C:\\keys\\id.ppk");
         return "PuTTY-User-Key-File-3: ssh-ed25519\r\nEncryption: none\r\nComment: k\r\n";
       };
     },
     [](Connection& c) { c.keyFile = "C:\\keys\\id.ppk"; }},
    {"EncryptedPuttyKeyNeedsItsPassphrase",
     [](SessionSettings& s, LocalEnvironment& l) {
       s.publicKeyFile = "C:\\keys\\id.ppk";
       l.keyFileHead = [](const std::string&) -> std::optional<std::string> {
         return "PuTTY-User-Key-File-3: ssh-ed25519\nEncryption: aes256-cbc\n";
       };
     },
     [](Connection& c) {
       c.keyFile = "C:\\keys\\id.ppk";
       c.keyNeedsPassphrase = true;
     }},
    {"UnreadableKeyFileMayNeedAPassphrase",
     [](SessionSettings& s, LocalEnvironment& l) {
       s.publicKeyFile = "C:\\keys\\gone.ppk";
       l.keyFileHead = [](const std::string&) -> std::optional<std::string> {
         return std::nullopt;
       };
     },
     [](Connection& c) {
       c.keyFile = "C:\\keys\\gone.ppk";
       c.keyNeedsPassphrase = true;
     }},
    {"PipeNamedAsKeyFileIsNeverOpened",
     [](SessionSettings& s, LocalEnvironment& l) {
       s.publicKeyFile = "\\\\.\\pipe\\key";
       l.keyFileHead = [](const std::string&) -> std::optional<std::string> {
         ADD_FAILURE() << "a pipe was opened as a key file";
         return "PuTTY-User-Key-File-3: ssh-ed25519\nEncryption: none\n";
       };
     },
     [](Connection& c) {
       c.keyFile = "\\\\.\\pipe\\key";
       c.keyNeedsPassphrase = true;
     }},
    {"TelnetReadsNoKeyFile",
     [](SessionSettings& s, LocalEnvironment& l) {
       s.protocol = Protocol::kTelnet;
       s.port = 23;
       s.publicKeyFile = "C:\\keys\\id.ppk";
       l.keyFileHead = [](const std::string&) -> std::optional<std::string> {
         ADD_FAILURE() << "a telnet connection read the key file";
         return std::nullopt;
       };
     },
     [](Connection& c) {
       c.protocol = Protocol::kTelnet;
       c.port = 23;
     }},
    {"AgentWhenRunningAndNothingElse",
     [](SessionSettings&, LocalEnvironment& l) { l.agentRunning = [] { return true; }; },
     [](Connection& c) { c.agentLogIn = true; }},
    {"NoAgentWithoutTryAgent",
     [](SessionSettings& s, LocalEnvironment& l) {
       s.tryAgent = 0;
       l.agentRunning = [] { return true; };
     },
     [](Connection&) {}},
    {"NoAgentWhenNoneRuns",
     [](SessionSettings& s, LocalEnvironment&) { s.tryAgent = 1; },
     [](Connection&) {}},

    // The rest of ssh.
    {"SshOptions",
     [](SessionSettings& s, LocalEnvironment&) {
       s = Loaded({{V::kHostName, Text("box")},
                   {V::kX11Forward, Number(1)},
                   {V::kAgentFwd, Number(1)},
                   {V::kCompression, Number(1)},
                   {V::kSshNoShell, Number(1)},
                   {V::kSshProt, Number(1)},
                   {V::kAddressFamily, Number(2)}});
     },
     [](Connection& c) {
       c.x11Forwarding = c.agentForwarding = c.compression = c.noShell = c.ssh1Only = true;
       c.addressFamily = 2;
     }},
    {"Ssh2OnlyIsPlainSsh",
     [](SessionSettings& s, LocalEnvironment&) {
       s = Loaded({{V::kHostName, Text("box")}, {V::kSshProt, Number(2)}});
       s.addressFamily = 1;
     },
     [](Connection& c) { c.addressFamily = 1; }},
    {"UnknownAddressFamilyIsAny",
     [](SessionSettings& s, LocalEnvironment&) { s.addressFamily = 3; },
     [](Connection&) {}},
    {"TelnetTakesNoSshOptions",
     [](SessionSettings& s, LocalEnvironment&) {
       s.protocol = Protocol::kTelnet;
       s.port = 23;
       s.x11Forwarding = s.agentForwarding = s.compression = s.sshNoShell = 1;
       s.sshProtocol = 0;
       s.portForwardings = {"D1080"};
     },
     [](Connection& c) {
       c.protocol = Protocol::kTelnet;
       c.port = 23;
     }},
    {"UnsafeForwardingsDropped",
     [](SessionSettings& s, LocalEnvironment&) {
       s = Loaded({{V::kHostName, Text("box")},
                   {V::kPortForwardings,
                    Text("L8080=localhost:80,L9090=h /M=x.ttl:1,R2222=localhost:22,"
                         "L7000=a\\,b:1,D1080=,D1081 /F=x=")}});
     },
     [](Connection& c) {
       c.forwardings = {"L8080:localhost:80", "R2222:localhost:22", "D1080"};
     }},
    {"UnsafeForwardingsDroppedFromSettings",
     [](SessionSettings& s, LocalEnvironment&) {
       s.portForwardings = {"L1:a;b:2", "D1080", "L2:a\"b:3", "X1", "L"};
     },
     [](Connection& c) { c.forwardings = {"D1080"}; }},

    // Host forms.
    {"Ipv6InBrackets",
     [](SessionSettings& s, LocalEnvironment&) { s.hostName = "fe80::1"; },
     [](Connection& c) { c.host = "[fe80::1]"; }},
    {"BracketedIpv6WithPort",
     [](SessionSettings& s, LocalEnvironment&) {
       s.hostName = "alice@[fe80::1]:2222";
       s.port = 2200;
     },
     [](Connection& c) {
       c.host = "[fe80::1]";
       c.port = 2200;
       c.userName = "alice";
     }},
    {"BlanksAndTabsLeaveTheHost",
     [](SessionSettings& s, LocalEnvironment&) { s.hostName = " \tmy box\t"; },
     [](Connection& c) { c.host = "mybox"; }},
    {"HostWithMacroOptionIsOneWord",
     [](SessionSettings& s, LocalEnvironment&) {
       s.hostName = "box /M=\\\\server\\share\\x.ttl /X=";
     },
     [](Connection& c) { c.host = "box/M=\\\\server\\share\\x.ttl/X="; }},

    // Hosts the terminal would read as options, or as nothing: no connection, nothing carried.
    {"MacroOptionHost",
     [](SessionSettings& s, LocalEnvironment&) {
       GiveEverything(s);
       s.hostName = " /M=\\\\server\\share\\x.ttl /X=";
     },
     NoConnection},
    {"PluginSettingsFileHost",
     [](SessionSettings& s, LocalEnvironment&) {
       GiveEverything(s);
       s.hostName = "-ssh-f=FILE";
     },
     NoConnection},
    {"SettingsFileHost",
     [](SessionSettings& s, LocalEnvironment&) {
       GiveEverything(s);
       s.hostName = "/F=x";
     },
     NoConnection},
    {"UserThenOptionHost",
     [](SessionSettings& s, LocalEnvironment&) {
       GiveEverything(s);
       s.hostName = "alice@/M=x.ttl";
     },
     NoConnection},
    {"QuoteInHost",
     [](SessionSettings& s, LocalEnvironment&) {
       GiveEverything(s);
       s.hostName = "box\"/M=x";
     },
     NoConnection},
    {"SemicolonInHost",
     [](SessionSettings& s, LocalEnvironment&) {
       GiveEverything(s);
       s.hostName = "box;x";
     },
     NoConnection},
    {"ControlByteInHost",
     [](SessionSettings& s, LocalEnvironment&) {
       GiveEverything(s);
       s.hostName = "box\r\n/M=x";
     },
     NoConnection},
    {"EmptyHost",
     [](SessionSettings& s, LocalEnvironment&) {
       GiveEverything(s);
       s.hostName = "";
     },
     NoConnection},
    {"BlankHost",
     [](SessionSettings& s, LocalEnvironment&) {
       GiveEverything(s);
       s.hostName = " \t ";
     },
     NoConnection},
    {"UserOnlyHost",
     [](SessionSettings& s, LocalEnvironment&) {
       GiveEverything(s);
       s.hostName = "alice@";
     },
     NoConnection},
    {"TelnetUnsafeHost",
     [](SessionSettings& s, LocalEnvironment&) {
       GiveEverything(s);
       s.protocol = Protocol::kTelnet;
       s.hostName = "-ssh-f=FILE";
     },
     [](Connection& c) {
       c.protocol = Protocol::kTelnet;
       NoConnection(c);
     }},

    // Serial.
    {"SerialLineAndValues",
     [](SessionSettings& s, LocalEnvironment&) {
       s = Loaded({{V::kProtocol, Text("serial")},
                   {V::kSerialLine, Text("\\\\.\\COM10")},
                   {V::kSerialSpeed, Number(115200)},
                   {V::kSerialDataBits, Number(7)},
                   {V::kSerialStopHalfbits, Number(4)},
                   {V::kSerialParity, Number(2)},
                   {V::kSerialFlowControl, Number(3)}});
     },
     [](Connection& c) {
       NoConnection(c);
       c.protocol = Protocol::kSerial;
       c.connects = true;
       c.comPort = 10;
       c.baud = 115200;
       c.dataBits = 7;
       c.stopBits = 2;
       c.parity = 2;
       c.flowControl = 3;
     }},
    {"SerialValuesTheTerminalLacksLeftOut",
     [](SessionSettings& s, LocalEnvironment&) {
       s = Loaded({{V::kProtocol, Text("serial")},
                   {V::kSerialLine, Text("com3")},
                   {V::kSerialDataBits, Number(5)},
                   {V::kSerialStopHalfbits, Number(3)},
                   {V::kSerialParity, Number(4)},
                   {V::kSerialFlowControl, Number(0)}});
     },
     [](Connection& c) {
       NoConnection(c);
       c.protocol = Protocol::kSerial;
       c.connects = true;
       c.comPort = 3;
       c.baud = 9600;
       c.dataBits = 0;
       c.stopBits = 0;
       c.parity = 4;
       c.flowControl = 0;
     }},
    {"SerialNineDataBitsAndUnknownParityLeftOut",
     [](SessionSettings& s, LocalEnvironment&) {
       s.protocol = Protocol::kSerial;
       s.serialDataBits = 9;
       s.serialParity = 5;
       s.serialFlowControl = 4;
       s.serialSpeed = 0;
     },
     [](Connection& c) {
       NoConnection(c);
       c.protocol = Protocol::kSerial;
       c.connects = true;
       c.comPort = 1;
       c.stopBits = 1;
     }},
    {"SerialLineFromHostWord",
     [](SessionSettings& s, LocalEnvironment&) {
       s.protocol = Protocol::kSerial;
       s.serialLine = "COM2";
       s.hostName = "COM5";
       s.hostFromCommandLine = true;
     },
     [](Connection& c) {
       NoConnection(c);
       c.protocol = Protocol::kSerial;
       c.connects = true;
       c.comPort = 5;
       c.baud = 9600;
       c.dataBits = 8;
       c.stopBits = 1;
       c.parity = 0;
       c.flowControl = 1;
     }},
    {"StoredHostIsNoSerialLine",
     [](SessionSettings& s, LocalEnvironment&) {
       s.protocol = Protocol::kSerial;
       s.serialLine = "COM2";
       s.hostName = "COM5";
     },
     [](Connection& c) {
       NoConnection(c);
       c.protocol = Protocol::kSerial;
       c.connects = true;
       c.comPort = 2;
       c.baud = 9600;
       c.dataBits = 8;
       c.stopBits = 1;
       c.parity = 0;
       c.flowControl = 1;
     }},
    {"SerialCarriesNoLogInNorProxy",
     [](SessionSettings& s, LocalEnvironment& l) {
       s.protocol = Protocol::kSerial;
       GiveEverything(s);
       s.lineCodePage.reset();
       s.windowTitle.clear();
       s.logType = 0;
       Proxy(s, 5);
       l.agentRunning = [] { return true; };
     },
     [](Connection& c) {
       NoConnection(c);
       c.protocol = Protocol::kSerial;
       c.connects = true;
       c.comPort = 1;
       c.baud = 9600;
       c.dataBits = 8;
       c.stopBits = 1;
       c.parity = 0;
       c.flowControl = 1;
     }},
    {"SerialCarriesAppearance",
     [](SessionSettings& s, LocalEnvironment&) {
       s.protocol = Protocol::kSerial;
       s.lineCodePage = "ISO-8859-1:1998 (Latin-1, West Europe)";
       s.windowTitle = "Console";
       s.logType = 1;
       s.logFileName = "C:\\logs\\console-&Y&M&D.log";
     },
     [](Connection& c) {
       NoConnection(c);
       c.protocol = Protocol::kSerial;
       c.connects = true;
       c.comPort = 1;
       c.baud = 9600;
       c.dataBits = 8;
       c.stopBits = 1;
       c.parity = 0;
       c.flowControl = 1;
       c.characterSet = "ISO8859-1";
       c.title = "Console";
       c.logFile = "C:\\logs\\console-%Y%m%d.log";
     }},
    {"SerialLineTheTerminalLacks",
     [](SessionSettings& s, LocalEnvironment&) {
       s.protocol = Protocol::kSerial;
       s.serialLine = "LPT1";
       s.lineCodePage = "UTF-8";
       s.windowTitle = "Console";
     },
     [](Connection& c) {
       c.protocol = Protocol::kSerial;
       NoConnection(c);
     }},
    {"SerialHostWordTheTerminalLacks",
     [](SessionSettings& s, LocalEnvironment&) {
       s.protocol = Protocol::kSerial;
       s.hostName = "/M=x.ttl";
       s.hostFromCommandLine = true;
     },
     [](Connection& c) {
       c.protocol = Protocol::kSerial;
       NoConnection(c);
     }},

    // Proxy.
    {"HttpProxy",
     [](SessionSettings& s, LocalEnvironment&) { Proxy(s); },
     [](Connection& c) { c.proxyUrl = "http://proxy.corp:8080"; }},
    {"ProxyWithCredentials",
     [](SessionSettings& s, LocalEnvironment&) {
       Proxy(s, 2);
       s.proxyUserName = "me@corp";
       s.proxyPassword = "p:w d%";
     },
     [](Connection& c) { c.proxyUrl = "socks5://me%40corp:p%3Aw%20d%25@proxy.corp:8080"; }},
    {"TelnetThroughProxy",
     [](SessionSettings& s, LocalEnvironment&) {
       s.protocol = Protocol::kTelnet;
       s.port = 23;
       Proxy(s, 4);
     },
     [](Connection& c) {
       c.protocol = Protocol::kTelnet;
       c.port = 23;
       c.proxyUrl = "telnet://proxy.corp:8080";
     }},
    {"RawThroughProxy",
     [](SessionSettings& s, LocalEnvironment&) {
       s.protocol = Protocol::kRaw;
       Proxy(s, 1);
     },
     [](Connection& c) {
       c.protocol = Protocol::kRaw;
       c.proxyUrl = "socks4://proxy.corp:8080";
     }},
    {"LocalhostGoesDirect",
     [](SessionSettings& s, LocalEnvironment&) {
       Proxy(s);
       s.hostName = "localhost";
     },
     [](Connection& c) { c.host = "localhost"; }},
    {"LoopbackGoesDirect",
     [](SessionSettings& s, LocalEnvironment&) {
       Proxy(s);
       s.hostName = "127.0.0.2";
     },
     [](Connection& c) { c.host = "127.0.0.2"; }},
    {"Ipv6LoopbackGoesDirect",
     [](SessionSettings& s, LocalEnvironment&) {
       Proxy(s);
       s.hostName = "[::1]:22";
     },
     [](Connection& c) { c.host = "[::1]"; }},
    {"LocalhostThroughProxyWhenAsked",
     [](SessionSettings& s, LocalEnvironment&) {
       Proxy(s);
       s.proxyLocalhost = 1;
       s.hostName = "localhost";
     },
     [](Connection& c) {
       c.host = "localhost";
       c.proxyUrl = "http://proxy.corp:8080";
     }},
    {"LocalhostWithCommandProxyGoesDirect",
     [](SessionSettings& s, LocalEnvironment&) {
       Proxy(s, 5);
       s.hostName = "localhost";
     },
     [](Connection& c) { c.host = "localhost"; }},
    {"ExcludedHostGoesDirect",
     [](SessionSettings& s, LocalEnvironment&) {
       Proxy(s);
       s.proxyExcludeList = "db1, *.corp";
       s.hostName = "Box.Corp";
     },
     [](Connection& c) { c.host = "Box.Corp"; }},
    {"HostNotInExcludeListUsesProxy",
     [](SessionSettings& s, LocalEnvironment&) {
       Proxy(s);
       s.proxyExcludeList = "db1, *.corp";
       s.hostName = "db10";
     },
     [](Connection& c) {
       c.host = "db10";
       c.proxyUrl = "http://proxy.corp:8080";
     }},
    {"CommandProxyDoesNotConnect",
     [](SessionSettings& s, LocalEnvironment&) {
       GiveEverything(s);
       Proxy(s, 5);
     },
     NoConnection},
    {"ProxyThroughSshDoesNotConnect",
     [](SessionSettings& s, LocalEnvironment&) {
       GiveEverything(s);
       Proxy(s, 6);
     },
     NoConnection},
    {"Method7DoesNotConnect",
     [](SessionSettings& s, LocalEnvironment&) {
       GiveEverything(s);
       Proxy(s, 7);
     },
     NoConnection},
    {"Method8DoesNotConnect",
     [](SessionSettings& s, LocalEnvironment&) {
       GiveEverything(s);
       Proxy(s, 8);
     },
     NoConnection},
    {"CommandProxyFromOlderFormDoesNotConnect",
     [](SessionSettings& s, LocalEnvironment&) {
       s = Loaded({{V::kHostName, Text("box")},
                   {V::kUserName, Text("alice")},
                   {V::kProxyType, Number(4)},
                   {V::kProxyHost, Text("proxy.corp")}});
     },
     NoConnection},
    {"BadProxyHostDoesNotConnect",
     [](SessionSettings& s, LocalEnvironment&) {
       GiveEverything(s);
       Proxy(s);
       s.proxyHost = "proxy.corp/M=x.ttl";
     },
     NoConnection},
    {"ProxyHostWithBlankDoesNotConnect",
     [](SessionSettings& s, LocalEnvironment&) {
       Proxy(s);
       s.proxyHost = "proxy corp";
     },
     NoConnection},
    {"EmptyProxyHostDoesNotConnect",
     [](SessionSettings& s, LocalEnvironment&) {
       Proxy(s);
       s.proxyHost = "";
     },
     NoConnection},
    {"ProxyPortZeroDoesNotConnect",
     [](SessionSettings& s, LocalEnvironment&) {
       GiveEverything(s);
       Proxy(s);
       s.proxyPort = 0;
     },
     NoConnection},
    {"ProxyPort65536DoesNotConnect",
     [](SessionSettings& s, LocalEnvironment&) {
       Proxy(s);
       s.proxyPort = 65536;
     },
     NoConnection},
    {"NoProxyMethodIgnoresProxyHost",
     [](SessionSettings& s, LocalEnvironment&) {
       Proxy(s, 0);
       s.proxyHost = "bad host;/M=x";
     },
     [](Connection&) {}},

    // Character set, title and log: only with a connection.
    {"AppearanceWithConnection",
     [](SessionSettings& s, LocalEnvironment&) {
       s.lineCodePage = "KOI8-R";
       s.windowTitle = "Lab; \"core\"";
       s.logType = 1;
       s.logFileName = "sessions\\&H-&P.log";
     },
     [](Connection& c) {
       c.characterSet = "KOI8-R";
       c.title = "Lab; \"core\"";
       c.logFile = "C:\\Users\\winuser\\sessions\\&h-&p.log";
     }},
    {"StoredEmptyCodePageIsUtf8",
     [](SessionSettings& s, LocalEnvironment&) {
       s = Loaded({{V::kHostName, Text("box")}, {V::kLineCodePage, Text("")}});
     },
     [](Connection& c) { c.characterSet = "UTF-8"; }},
    {"CharacterSetTheTerminalLacks",
     [](SessionSettings& s, LocalEnvironment&) { s.lineCodePage = "KOI8-U"; },
     [](Connection&) {}},
    {"TitleCutAtACharacter",
     [](SessionSettings& s, LocalEnvironment&) {
       s.windowTitle = std::string(48, 't') + "\x95\x5C" + "tail";
     },
     [](Connection& c) { c.title = std::string(48, 't'); }},
    {"LogOfAllOutput",
     [](SessionSettings& s, LocalEnvironment&) {
       s.logType = 2;
       s.logFileName = "D:\\logs\\100%.log";
     },
     [](Connection& c) { c.logFile = "D:\\logs\\100%%.log"; }},
    {"NoLogOfSshPackets",
     [](SessionSettings& s, LocalEnvironment&) {
       s.logType = 3;
       s.logFileName = "D:\\logs\\x.log";
     },
     [](Connection&) {}},
    {"NoLogOfSshRawData",
     [](SessionSettings& s, LocalEnvironment&) {
       s.logType = 4;
       s.logFileName = "D:\\logs\\x.log";
     },
     [](Connection&) {}},
    {"NoLogByDefault",
     [](SessionSettings& s, LocalEnvironment&) { s.logFileName = "D:\\logs\\x.log"; },
     [](Connection&) {}},
    {"LogNameTheTerminalCannotWrite",
     [](SessionSettings& s, LocalEnvironment&) {
       s.logType = 1;
       s.logFileName = "D:\\&Y\\x.log";
     },
     [](Connection&) {}},
    {"NoAppearanceWithoutConnection",
     [](SessionSettings& s, LocalEnvironment&) {
       s.protocol = Protocol::kRlogin;
       s.lineCodePage = "UTF-8";
       s.windowTitle = "Lab";
       s.logType = 1;
     },
     [](Connection& c) {
       c.protocol = Protocol::kRlogin;
       NoConnection(c);
     }},
};

class ResolveConnectionTest : public testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveConnectionTest, AsPuttyWouldConnect) {
  SessionSettings settings;
  settings.hostName = "box";
  LocalEnvironment local;
  local.userName = [] { return std::string("winuser"); };
  local.currentDirectory = [] { return std::string("C:\\Users\\winuser"); };
  GetParam().given(settings, local);

  Connection expected;
  expected.protocol = Protocol::kSsh;
  expected.connects = true;
  expected.host = "box";
  expected.port = 22;
  GetParam().expected(expected);

  ExpectSameConnection(ResolveConnection(settings, local), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ResolveConnectionTest, testing::ValuesIn(kResolveCases),
                         [](const testing::TestParamInfo<ResolveCase>& info) {
                           return std::string(info.param.name);
                         });

// The machine is asked only what decides the connection: looking for the agent's window costs
// a run more than all the rest of its work.
struct AskedCase {
  const char* name;
  std::function<void(SessionSettings&)> given;  // on an ssh session to box of PuTTY's defaults
  bool agentAsked;
  bool userNameAsked;
  bool currentDirectoryAsked;
  friend std::ostream& operator<<(std::ostream& out, const AskedCase& c) { return out << c.name; }
};

const AskedCase kAskedCases[] = {
    {"SshWithNothingElse", [](SessionSettings&) {}, true, false, false},
    {"SshWithPassword", [](SessionSettings& s) { s.password = "pw"; }, false, false, false},
    {"SshWithKeyFile", [](SessionSettings& s) { s.publicKeyFile = "C:\\k.ppk"; }, false, false,
     false},
    {"SshNotToTryTheAgent", [](SessionSettings& s) { s.tryAgent = 0; }, false, false, false},
    {"Telnet", [](SessionSettings& s) { s.protocol = Protocol::kTelnet; }, false, false, false},
    {"Raw", [](SessionSettings& s) { s.protocol = Protocol::kRaw; }, false, false, false},
    {"NoConnection", [](SessionSettings& s) { s.hostName = "/M=x"; }, false, false, false},
    {"UserFromTheEnvironment",
     [](SessionSettings& s) {
       s.userNameFromEnvironment = 1;
       s.password = "pw";
     },
     false, true, false},
    {"UserGivenWinsOverTheEnvironment",
     [](SessionSettings& s) {
       s.userNameFromEnvironment = 1;
       s.userName = "ops";
       s.password = "pw";
     },
     false, false, false},
    {"LogWanted",
     [](SessionSettings& s) {
       s.logType = 1;
       s.password = "pw";
     },
     false, false, true},
};

int agentAsked = 0;
int userNameAsked = 0;
int currentDirectoryAsked = 0;

class MachineAskedTest : public testing::TestWithParam<AskedCase> {};

TEST_P(MachineAskedTest, OnlyWhatDecidesTheConnection) {
  agentAsked = userNameAsked = currentDirectoryAsked = 0;
  LocalEnvironment local;
  local.agentRunning = [] { return ++agentAsked, false; };
  local.userName = [] { return ++userNameAsked, std::string("winuser"); };
  local.currentDirectory = [] { return ++currentDirectoryAsked, std::string("C:\\"); };
  SessionSettings settings;
  settings.hostName = "box";
  GetParam().given(settings);
  ResolveConnection(settings, local);
  EXPECT_EQ(agentAsked, GetParam().agentAsked ? 1 : 0);
  EXPECT_EQ(userNameAsked, GetParam().userNameAsked ? 1 : 0);
  EXPECT_EQ(currentDirectoryAsked, GetParam().currentDirectoryAsked ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, MachineAskedTest, testing::ValuesIn(kAskedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Whatever else a session holds, a connection's host is one the terminal reads as a host.
TEST(ResolveConnection, HostAlwaysPassesTheHostCheck) {
  const char* const hosts[] = {
      "box",       " /M=x.ttl",   "-ssh-f=FILE", "/F=x",     "a\"b",       "a;b",
      "a\x01",     "alice@-x",    "@/x",         "[-x]",     "[/M=x]:22",  "[a\"b]",
      "-x:22",     " - x",        "\t/x",        "[[::1]]",  "fe80::1",    "[;]",
  };
  for (const Protocol protocol : {Protocol::kSsh, Protocol::kTelnet, Protocol::kRaw}) {
    for (const char* host : hosts) {
      SessionSettings settings;
      settings.protocol = protocol;
      settings.hostName = host;
      const Connection c = ResolveConnection(settings, LocalEnvironment{});
      if (!c.connects) continue;
      const std::string bare = c.host.front() == '['
                                   ? c.host.substr(1, c.host.size() - 2)
                                   : c.host;
      EXPECT_TRUE(IsSafeHost(bare)) << testing::PrintToString(host);
      EXPECT_NE(c.host.front(), '-') << testing::PrintToString(host);
      EXPECT_NE(c.host.front(), '/') << testing::PrintToString(host);
    }
  }
}

}  // namespace
