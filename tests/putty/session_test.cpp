#include "putty/host.h"
#include "putty/settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/stored_session.h"

namespace {

using V = SessionValue;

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
  EXPECT_EQ(s.closeOnExit, 1);
  EXPECT_EQ(s.password, std::nullopt);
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
      {V::kLogType, &SessionSettings::logType},
      {V::kProxyPort, &SessionSettings::proxyPort},
      {V::kProxyLocalhost, &SessionSettings::proxyLocalhost},
      {V::kTryAgent, &SessionSettings::tryAgent},
      {V::kSshNoShell, &SessionSettings::sshNoShell},
      {V::kCloseOnExit, &SessionSettings::closeOnExit},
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
      "SerialStopHalfbits", "SerialParity", "SerialFlowControl", "LineCodePage", "Font",
      "FontIsBold", "FontCharSet", "FontHeight", "WinTitle", "LogType", "LogFileName",
      "ProxyMethod", "ProxyType", "ProxySOCKSVersion", "ProxyHost", "ProxyPort",
      "ProxyUsername", "ProxyPassword", "ProxyExcludeList", "ProxyLocalhost",
      "TryAgent", "SshNoShell", "CloseOnExit"};
  ASSERT_EQ(std::size(names), kSessionValues.size());
  for (std::size_t i = 0; i < kSessionValues.size(); ++i) {
    EXPECT_STREQ(kSessionValues[i].name, names[i]);
  }
  EXPECT_EQ(kSessionValues[static_cast<std::size_t>(V::kPortNumber)].kind, ValueKind::kNumber);
  EXPECT_EQ(kSessionValues[static_cast<std::size_t>(V::kProtocol)].kind, ValueKind::kText);
  EXPECT_EQ(kSessionValues[static_cast<std::size_t>(V::kSshProt)].kind, ValueKind::kNumber);
  EXPECT_EQ(kSessionValues[static_cast<std::size_t>(V::kLineCodePage)].kind, ValueKind::kText);
  EXPECT_EQ(kSessionValues[static_cast<std::size_t>(V::kFont)].kind, ValueKind::kText);
  EXPECT_EQ(kSessionValues[static_cast<std::size_t>(V::kFontHeight)].kind, ValueKind::kNumber);
}

// PuTTY takes the font's character set only from a whole font; else its own default font's.
TEST(LoadSettings, FontCharSetCountsOnlyWithTheWholeFont) {
  struct FontCase {
    const char* name;
    std::optional<std::uint32_t> bold;
    std::optional<std::uint32_t> charSet;
    std::optional<std::uint32_t> height;
    bool fontName;
    std::int32_t expected;
  };
  const FontCase cases[] = {
      {"whole", 0, 128, 10, true, 128},
      {"bold", 1, 204, 0xFFFFFFF6, true, 204},
      {"no name", 0, 128, 10, false, 0},
      {"no boldness", std::nullopt, 128, 10, true, 0},
      {"no height", 0, 128, std::nullopt, true, 0},
      {"no character set", 0, std::nullopt, 10, true, 0},
      {"boldness of -1", 0xFFFFFFFF, 128, 10, true, 0},
      {"character set of -1", 0, 0xFFFFFFFF, 10, true, 0},
      {"height of INT_MIN", 0, 128, 0x80000000, true, 0},
      {"character set above a byte", 0, 0x180, 10, true, 0x180},
  };
  for (const FontCase& c : cases) {
    StoredSession stored;
    if (c.fontName) stored[static_cast<std::size_t>(V::kFont)] = Text("MS Gothic");
    if (c.bold) stored[static_cast<std::size_t>(V::kFontIsBold)] = Number(*c.bold);
    if (c.charSet) stored[static_cast<std::size_t>(V::kFontCharSet)] = Number(*c.charSet);
    if (c.height) stored[static_cast<std::size_t>(V::kFontHeight)] = Number(*c.height);
    EXPECT_EQ(LoadSettings(stored).fontCharSet, c.expected) << c.name;
  }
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
    // putty.exe's default port is SSH's, whatever the protocol.
    {"telnet", std::nullopt, Protocol::kTelnet, 22},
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
    // 'A' is any address family, as no letter; without 'L' or 'R' PuTTY listens locally.
    {"AL8080=a:80,AD1080=", {"L8080:a:80", "D1080"}},
    {"8080=a:80", {"L8080:a:80"}},
    // One forwarding for each place it listens, the later replacing the earlier in its place;
    // a dynamic one listens where a local one would.
    {"L8080=a:80,R8080=b:80,L8080=c:80", {"L8080:c:80", "R8080:b:80"}},
    {"D8080=,L8080=a:80", {"L8080:a:80"}},
    // Keyed as stored: a later value that cannot be set up still takes the earlier's place.
    {"L8080=a:80,L8080=80", {"L8080:80"}},
    {"L127.0.0.1:8080=a:80,L8080=b:80", {"L127.0.0.1:8080:a:80", "L8080:b:80"}},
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
    // A type PuTTY does not name leaves the method unknown; SOCKS is SOCKS4 only by a 4.
    {std::nullopt, 9, std::nullopt, kUnknownProxyMethod},
    {std::nullopt, 9, 4, kUnknownProxyMethod},
    {std::nullopt, 2, 7, 2},
    {std::nullopt, 2, 3, 2},
    // A method outside 0-8 is read as missing.
    {12, std::nullopt, std::nullopt, 0},
    {12, 2, 4, 1},
    {0xFFFFFFFF, 1, std::nullopt, 3},
    {8, 1, std::nullopt, 8},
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
    // No '*': the host begins with the entry.
    {"box2", "box", true},
    {"boxer.example", "box", true},
    {"bo", "box", false},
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
    // An entry ends at the first byte other than a letter, digit, '-', '.' or '*'; the rest
    // up to the next separator is passed over.
    {"gw.example.org", "*.example.org;x", true},
    {"x", "*.example.org;x", false},
    {"gw", "box;gw", false},
    {"gw", "box\ngw", true},
    // One that begins with another byte is empty, and PuTTY's empty entry takes in any host.
    {"anything", "box ;x", true},
};

class ExcludeListTest : public testing::TestWithParam<ExcludeCase> {};

TEST_P(ExcludeListTest, MatchesByNameOnly) {
  EXPECT_EQ(MatchesExcludeList(GetParam().host, GetParam().list), GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(Table, ExcludeListTest, testing::ValuesIn(kExcludeCases));

}  // namespace
