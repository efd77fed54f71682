#include "teraterm/terminal_connection.h"
#include "putty/connection.h"
#include "putty/settings.h"
#include "base/wire.h"
#include "teraterm/checks.h"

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

// What PuTTY and the terminal's own log-in would each find on the machine.
struct Machine : LocalEnvironment {
  std::optional<std::vector<std::string>> (*agentKeys)() = nullptr;
  std::optional<std::vector<std::string>> (*pipeAgentKeys)() = nullptr;
  std::optional<std::uint32_t> (*terminalMajorVersion)() = nullptr;
};

// The connection PuTTY would make, as the terminal is to be told it.
TerminalConnection Resolve(const SessionSettings& settings, const Machine& machine) {
  return ForTerminal(ResolveConnection(settings, machine),
                     TerminalEnvironment{machine.agentKeys, machine.pipeAgentKeys,
                                         machine.terminalMajorVersion});
}

// A running agent that holds keys, none of them a session's.
std::optional<std::vector<std::string>> AgentWithOtherKeys() {
  return std::vector<std::string>{"\0\0\0\x0bssh-ed25519 other"};
}

// A key's public blob, and key file heads that hold it.
constexpr std::string_view kBlobBase64 =
    "AAAAC3NzaC1lZDI1NTE5AAAAIFt3ib81vrult4RTsSiqXgL+fS729rMnrvSRqpspdfZz";
std::optional<std::string> EncryptedKeyWithItsPublicKey(const std::string&) {
  return "PuTTY-User-Key-File-3: ssh-ed25519\r\nEncryption: aes256-cbc\r\nComment: k\r\n"
         "Public-Lines: 1\r\n" + std::string(kBlobBase64) + "\r\n";
}
std::optional<std::string> OpenSshPublicKey(const std::string&) {
  return "ssh-ed25519 " + std::string(kBlobBase64) + " me@box\n";
}

// A running agent holding that key among others; one holding none; one that is not there.
std::optional<std::vector<std::string>> AgentWithTheKey() {
  return std::vector<std::string>{"other", *Base64Decode(kBlobBase64)};
}
std::optional<std::vector<std::string>> EmptyAgent() { return std::vector<std::string>{}; }

// ---------------------------------------------------------------------------------------------
// The connection PuTTY would make

void ExpectSameConnection(const TerminalConnection& actual, const TerminalConnection& expected) {
  EXPECT_EQ(actual.protocol, expected.protocol);
  EXPECT_EQ(actual.connects, expected.connects);
  EXPECT_EQ(actual.host, expected.host);
  EXPECT_EQ(actual.port, expected.port);
  EXPECT_EQ(actual.userName, expected.userName);
  EXPECT_EQ(actual.password, expected.password);
  EXPECT_EQ(actual.keyFile, expected.keyFile);
  EXPECT_EQ(actual.keyNeedsPassphrase, expected.keyNeedsPassphrase);
  EXPECT_EQ(actual.agentLogIn, expected.agentLogIn);
  EXPECT_EQ(actual.agentHoldsKey, expected.agentHoldsKey);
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
  EXPECT_EQ(actual.closeWindow, expected.closeWindow);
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

void NoConnection(TerminalConnection& c) {
  const Protocol protocol = c.protocol;
  c = TerminalConnection{};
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
  std::function<void(SessionSettings&, Machine&)> given;
  // Changes to an ssh connection to box:22 that carries nothing else.
  std::function<void(TerminalConnection&)> expected;
};

SessionSettings Loaded(std::initializer_list<std::pair<SessionValue, StoredValue>> values) {
  return LoadSettings(Stored(values));
}

// A session to box whose whole font is stored, of the Windows character set charSet, with
// lineCodePage.
SessionSettings WithFont(std::string lineCodePage, std::uint32_t charSet) {
  return Loaded({{V::kHostName, Text("box")}, {V::kLineCodePage, Text(std::move(lineCodePage))},
                 {V::kFont, Text("MS Gothic")}, {V::kFontIsBold, Number(0)},
                 {V::kFontCharSet, Number(charSet)}, {V::kFontHeight, Number(12)}});
}

const ResolveCase kResolveCases[] = {
    // Each protocol's defaults, from a stored session.
    {"SshDefaults", [](SessionSettings&, Machine&) {}, [](TerminalConnection&) {}},
    {"SshFromStoredSession",
     [](SessionSettings& s, Machine&) {
       s = Loaded({{V::kProtocol, Text("ssh")}, {V::kHostName, Text("box")}});
     },
     [](TerminalConnection&) {}},
    // A session without a port connects to 22 whatever its protocol, as putty.exe does.
    {"TelnetWithoutPortConnectsTo22",
     [](SessionSettings& s, Machine&) {
       s = Loaded({{V::kProtocol, Text("telnet")}, {V::kHostName, Text("box")}});
     },
     [](TerminalConnection& c) { c.protocol = Protocol::kTelnet; }},
    {"RawDefaults",
     [](SessionSettings& s, Machine&) {
       s = Loaded({{V::kProtocol, Text("raw")}, {V::kHostName, Text("box")}});
     },
     [](TerminalConnection& c) { c.protocol = Protocol::kRaw; }},
    {"SerialDefaults",
     [](SessionSettings& s, Machine&) {
       s = Loaded({{V::kProtocol, Text("serial")}, {V::kHostName, Text("box")}});
     },
     [](TerminalConnection& c) {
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
     [](SessionSettings& s, Machine&) {
       s = Loaded({{V::kProtocol, Text("ssh /M=x.ttl")},
                   {V::kHostName, Text("box")},
                   {V::kPortNumber, Number(2323)}});
     },
     [](TerminalConnection&) {}},
    {"RloginDoesNotConnect",
     [](SessionSettings& s, Machine&) {
       s = Loaded({{V::kProtocol, Text("rlogin")}, {V::kHostName, Text("box")}});
       GiveEverything(s);
     },
     [](TerminalConnection& c) {
       c.protocol = Protocol::kRlogin;
       NoConnection(c);
     }},
    {"SupdupDoesNotConnect",
     [](SessionSettings& s, Machine&) {
       s = Loaded({{V::kProtocol, Text("supdup")}, {V::kHostName, Text("box")}});
       GiveEverything(s);
     },
     [](TerminalConnection& c) {
       c.protocol = Protocol::kSupdup;
       NoConnection(c);
     }},
    {"SshConnectionDoesNotConnect",
     [](SessionSettings& s, Machine&) {
       s = Loaded({{V::kProtocol, Text("ssh-connection")}, {V::kHostName, Text("box")}});
       GiveEverything(s);
     },
     [](TerminalConnection& c) {
       c.protocol = Protocol::kSshConnection;
       NoConnection(c);
     }},

    // Ports.
    {"StoredPortKept",
     [](SessionSettings& s, Machine&) { s.port = 2222; },
     [](TerminalConnection& c) { c.port = 2222; }},
    {"Port65535Kept",
     [](SessionSettings& s, Machine&) { s.port = 65535; },
     [](TerminalConnection& c) { c.port = 65535; }},
    {"PortOneKept",
     [](SessionSettings& s, Machine&) { s.port = 1; },
     [](TerminalConnection& c) { c.port = 1; }},
    {"PortZeroIsSshDefault",
     [](SessionSettings& s, Machine&) { s.port = 0; },
     [](TerminalConnection&) {}},
    {"Port65536IsSshDefault",
     [](SessionSettings& s, Machine&) { s.port = 65536; },
     [](TerminalConnection&) {}},
    {"NegativeTelnetPortIsTelnetDefault",
     [](SessionSettings& s, Machine&) {
       s.protocol = Protocol::kTelnet;
       s.port = -1;
     },
     [](TerminalConnection& c) {
       c.protocol = Protocol::kTelnet;
       c.port = 23;
     }},
    {"TelnetPort70000IsTelnetDefault",
     [](SessionSettings& s, Machine&) {
       s = Loaded({{V::kProtocol, Text("telnet")},
                   {V::kHostName, Text("box")},
                   {V::kPortNumber, Number(70000)}});
     },
     [](TerminalConnection& c) {
       c.protocol = Protocol::kTelnet;
       c.port = 23;
     }},
    {"RawPortOutOfRangeIsDefault",
     [](SessionSettings& s, Machine&) {
       s.protocol = Protocol::kRaw;
       s.port = 0;
     },
     [](TerminalConnection& c) {
       c.protocol = Protocol::kRaw;
       c.port = 23;
     }},
    // Each protocol's own default where PuTTY has none to connect to.
    {"RawNegativePortIsRawsDefault",
     [](SessionSettings& s, Machine&) {
       s = Loaded({{V::kProtocol, Text("raw")}, {V::kHostName, Text("box")},
                   {V::kPortNumber, Number(0xFFFFFFFF)}});
     },
     [](TerminalConnection& c) {
       c.protocol = Protocol::kRaw;
       c.port = 23;
     }},
    {"TelnetNegativePortIsTelnetsDefault",
     [](SessionSettings& s, Machine&) {
       s = Loaded({{V::kProtocol, Text("telnet")}, {V::kHostName, Text("box")},
                   {V::kPortNumber, Number(0xFFFFFFF0)}});
     },
     [](TerminalConnection& c) {
       c.protocol = Protocol::kTelnet;
       c.port = 23;
     }},
    {"PortInTheHostNameIsNotUsed",
     [](SessionSettings& s, Machine&) { s.hostName = "box:2222"; },
     [](TerminalConnection&) {}},

    // User names.
    {"StoredUser",
     [](SessionSettings& s, Machine&) { s.userName = "alice"; },
     [](TerminalConnection& c) { c.userName = "alice"; }},
    {"UserFromEnvironmentWhenEmpty",
     [](SessionSettings& s, Machine&) { s.userNameFromEnvironment = 1; },
     [](TerminalConnection& c) { c.userName = "winuser"; }},
    {"StoredUserBeatsEnvironment",
     [](SessionSettings& s, Machine&) {
       s.userName = "alice";
       s.userNameFromEnvironment = 1;
     },
     [](TerminalConnection& c) { c.userName = "alice"; }},
    {"EnvironmentUnusedWithoutTheFlag",
     [](SessionSettings&, Machine& l) { l.userName = [] { return std::string("someone"); }; },
     [](TerminalConnection&) {}},
    {"UserInHostReplacesStoredUser",
     [](SessionSettings& s, Machine&) {
       s.hostName = "bob@box";
       s.userName = "alice";
     },
     [](TerminalConnection& c) { c.userName = "bob"; }},
    {"UserSplitAtLastAt",
     [](SessionSettings& s, Machine&) { s.hostName = "a@b@gw"; },
     [](TerminalConnection& c) {
       c.host = "gw";
       c.userName = "a@b";
     }},
    {"EmptyUserInHostReplacesStoredUser",
     [](SessionSettings& s, Machine&) {
       s.hostName = "@box";
       s.userName = "alice";
     },
     [](TerminalConnection&) {}},
    {"EmptyUserInHostThenEnvironment",
     [](SessionSettings& s, Machine&) {
       s.hostName = "@box";
       s.userName = "alice";
       s.userNameFromEnvironment = 1;
     },
     [](TerminalConnection& c) { c.userName = "winuser"; }},
    // PuTTY takes a password for SSH only, and telnet's log-in is the server's prompt.
    {"TelnetCarriesUserButNoPassword",
     [](SessionSettings& s, Machine& l) {
       s.protocol = Protocol::kTelnet;
       s.port = 23;
       GiveEverything(s);
       s.lineCodePage.reset();
       s.windowTitle.clear();
       s.logType = 0;
       l.agentKeys = AgentWithOtherKeys;
     },
     [](TerminalConnection& c) {
       c.protocol = Protocol::kTelnet;
       c.port = 23;
       c.userName = "alice";
     }},
    {"RawCarriesNoLogIn",
     [](SessionSettings& s, Machine& l) {
       s.protocol = Protocol::kRaw;
       s.port = 5000;
       GiveEverything(s);
       s.lineCodePage.reset();
       s.windowTitle.clear();
       s.logType = 0;
       l.agentKeys = AgentWithOtherKeys;
     },
     [](TerminalConnection& c) {
       c.protocol = Protocol::kRaw;
       c.port = 5000;
     }},

    // The character set: a line code page PuTTY cannot use shows text in the font's.
    {"JapaneseFontShowsShiftJis",
     [](SessionSettings& s, Machine& l) {
       s = WithFont("Use font encoding", 128);
       l.codePages.ansi = [] { return std::uint32_t{1252}; };
     },
     [](TerminalConnection& c) { c.characterSet = "SJIS"; }},
    // PuTTY reads the font only whole: a character set alone is not its font's.
    {"CharacterSetOfAFontNotStoredWholeIsNotUsed",
     [](SessionSettings& s, Machine& l) {
       s = Loaded({{V::kHostName, Text("box")},
                   {V::kLineCodePage, Text("Use font encoding")},
                   {V::kFontCharSet, Number(128)}});
       l.codePages.ansi = [] { return std::uint32_t{1252}; };
     },
     [](TerminalConnection& c) { c.characterSet = "CP1252"; }},
    {"FontCharacterSetCountsByItsLowByte",
     [](SessionSettings& s, Machine&) { s = WithFont("Use font encoding", 0x3CC); },
     [](TerminalConnection& c) { c.characterSet = "CP1251"; }},
    {"DefaultFontShowsTheMachinesCodePage",
     [](SessionSettings& s, Machine& l) {
       s = WithFont("CP932", 1);
       l.codePages.ansi = [] { return std::uint32_t{932}; };
       l.codePages.maxCharBytes = [](std::uint32_t page) { return page == 932 ? 2u : 1u; };
     },
     [](TerminalConnection& c) { c.characterSet = "SJIS"; }},
    {"NoLineCodePageKeepsTheTerminalsOwnWhateverTheFont",
     [](SessionSettings& s, Machine&) {
       s = Loaded({{V::kHostName, Text("box")}, {V::kFontCharSet, Number(128)}});
     },
     [](TerminalConnection&) {}},

    // Logging in: the key file first, a password given for the run as its passphrase; then the
    // password; then the agent.
    // A password goes with an encrypted key, and the dialog shows it for the passphrase:
    // PuTTY asks for that passphrase whatever its command line holds.
    {"PasswordGoesWithAnEncryptedKey",
     [](SessionSettings& s, Machine& l) {
       s.password = "secret";
       s.publicKeyFile = "C:\\keys\\id.ppk";
       l.agentKeys = AgentWithOtherKeys;
       l.keyFileHead = [](const std::string&) -> std::optional<std::string> {
         return "PuTTY-User-Key-File-3: ssh-ed25519\r\nEncryption: aes256-cbc\r\n";
       };
     },
     [](TerminalConnection& c) {
       c.password = "secret";
       c.keyFile = "C:\\keys\\id.ppk";
       c.keyNeedsPassphrase = true;
     }},
    {"EmptyPasswordGoesWithAnEncryptedKeyToo",
     [](SessionSettings& s, Machine& l) {
       s.password = "";
       s.publicKeyFile = "C:\\keys\\id.ppk";
       l.keyFileHead = [](const std::string&) -> std::optional<std::string> {
         return "PuTTY-User-Key-File-2: ssh-rsa\nEncryption: aes256-cbc\n";
       };
     },
     [](TerminalConnection& c) {
       c.password = "";
       c.keyFile = "C:\\keys\\id.ppk";
       c.keyNeedsPassphrase = true;
     }},
    {"PasswordGoesWithAnUnencryptedKey",
     [](SessionSettings& s, Machine& l) {
       s.password = "secret";
       s.publicKeyFile = "C:\\keys\\id.ppk";
       l.keyFileHead = [](const std::string&) -> std::optional<std::string> {
         return "PuTTY-User-Key-File-3: ssh-ed25519\r\nEncryption: none\r\n";
       };
     },
     [](TerminalConnection& c) {
       c.password = "secret";
       c.keyFile = "C:\\keys\\id.ppk";
     }},
    // A key file PuTTY cannot load is passed over: the password logs in.
    {"UnreadableKeyFileWithPasswordLogsInByPassword",
     [](SessionSettings& s, Machine& l) {
       s.password = "secret";
       s.publicKeyFile = "C:\\keys\\gone.ppk";
       l.agentKeys = AgentWithOtherKeys;
       l.keyFileHead = [](const std::string&) -> std::optional<std::string> {
         return std::nullopt;
       };
     },
     [](TerminalConnection& c) { c.password = "secret"; }},
    {"OpenSshKeyWithPasswordLogsInByPassword",
     [](SessionSettings& s, Machine& l) {
       s.password = "secret";
       s.publicKeyFile = "C:\\keys\\id_ed25519";
       l.keyFileHead = [](const std::string&) -> std::optional<std::string> {
         return "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAA\n";
       };
     },
     [](TerminalConnection& c) { c.password = "secret"; }},
    {"PasswordBeatsAgent",
     [](SessionSettings& s, Machine& l) {
       s.password = "secret";
       l.agentKeys = AgentWithOtherKeys;
     },
     [](TerminalConnection& c) { c.password = "secret"; }},
    {"KeyFileBeatsAgent",
     [](SessionSettings& s, Machine& l) {
       s.publicKeyFile = "C:\\My Keys\\id.ppk";
       l.agentKeys = AgentWithOtherKeys;
       l.keyFileHead = [](const std::string&) -> std::optional<std::string> {
         return "PuTTY-User-Key-File-3: ssh-ed25519\nEncryption: aes256-cbc\n";
       };
     },
     [](TerminalConnection& c) {
       c.keyFile = "C:\\My Keys\\id.ppk";
       c.keyNeedsPassphrase = true;
     }},
    {"UnreadableKeyFileGivesWayToTheAgent",
     [](SessionSettings& s, Machine& l) {
       s.publicKeyFile = "C:\\My Keys\\id.ppk";
       l.agentKeys = AgentWithOtherKeys;
     },
     [](TerminalConnection& c) { c.agentLogIn = true; }},
    {"UnencryptedPuttyKeyNeedsNoPassphrase",
     [](SessionSettings& s, Machine& l) {
       s.publicKeyFile = "C:\\keys\\id.ppk";
       l.keyFileHead = [](const std::string& path) -> std::optional<std::string> {
         EXPECT_EQ(path, "C:\\keys\\id.ppk");
         return "PuTTY-User-Key-File-3: ssh-ed25519\r\nEncryption: none\r\nComment: k\r\n";
       };
     },
     [](TerminalConnection& c) { c.keyFile = "C:\\keys\\id.ppk"; }},
    {"EncryptedPuttyKeyNeedsItsPassphrase",
     [](SessionSettings& s, Machine& l) {
       s.publicKeyFile = "C:\\keys\\id.ppk";
       l.keyFileHead = [](const std::string&) -> std::optional<std::string> {
         return "PuTTY-User-Key-File-3: ssh-ed25519\nEncryption: aes256-cbc\n";
       };
     },
     [](TerminalConnection& c) {
       c.keyFile = "C:\\keys\\id.ppk";
       c.keyNeedsPassphrase = true;
     }},
    // Without a password or an agent, nothing is chosen: the terminal's dialog asks.
    {"UnreadableKeyFileIsPassedOver",
     [](SessionSettings& s, Machine& l) {
       s.publicKeyFile = "C:\\keys\\gone.ppk";
       l.keyFileHead = [](const std::string&) -> std::optional<std::string> {
         return std::nullopt;
       };
     },
     [](TerminalConnection&) {}},
    {"PipeNamedAsKeyFileIsNeverOpened",
     [](SessionSettings& s, Machine& l) {
       s.publicKeyFile = "\\\\.\\pipe\\key";
       l.keyFileHead = [](const std::string&) -> std::optional<std::string> {
         ADD_FAILURE() << "a pipe was opened as a key file";
         return "PuTTY-User-Key-File-3: ssh-ed25519\nEncryption: none\n";
       };
     },
     [](TerminalConnection&) {}},
    {"TelnetReadsNoKeyFile",
     [](SessionSettings& s, Machine& l) {
       s.protocol = Protocol::kTelnet;
       s.port = 23;
       s.publicKeyFile = "C:\\keys\\id.ppk";
       l.keyFileHead = [](const std::string&) -> std::optional<std::string> {
         ADD_FAILURE() << "a telnet connection read the key file";
         return std::nullopt;
       };
     },
     [](TerminalConnection& c) {
       c.protocol = Protocol::kTelnet;
       c.port = 23;
     }},
    // The window at the connection's end: never (0) and always (2) have the terminal's forms;
    // "only on a clean exit" (1, the default) has none, and PuTTY reads any other number so.
    {"CloseOnExitNeverKeepsTheWindow",
     [](SessionSettings& s, Machine&) { s.closeOnExit = 0; },
     [](TerminalConnection& c) { c.closeWindow = false; }},
    {"CloseOnExitAlwaysClosesIt",
     [](SessionSettings& s, Machine&) { s.closeOnExit = 2; },
     [](TerminalConnection& c) { c.closeWindow = true; }},
    {"CloseOnExitCleanLeavesTheTerminalsSetting",
     [](SessionSettings& s, Machine&) { s.closeOnExit = 1; },
     [](TerminalConnection&) {}},
    {"CloseOnExitUnknownNumberIsClean",
     [](SessionSettings& s, Machine&) { s.closeOnExit = 3; },
     [](TerminalConnection&) {}},
    {"CloseOnExitNegativeIsClean",
     [](SessionSettings& s, Machine&) { s.closeOnExit = -1; },
     [](TerminalConnection&) {}},
    {"CloseOnExitForTelnet",
     [](SessionSettings& s, Machine&) {
       s.protocol = Protocol::kTelnet;
       s.port = 23;
       s.closeOnExit = 0;
     },
     [](TerminalConnection& c) {
       c.protocol = Protocol::kTelnet;
       c.port = 23;
       c.closeWindow = false;
     }},
    {"CloseOnExitForRaw",
     [](SessionSettings& s, Machine&) {
       s.protocol = Protocol::kRaw;
       s.closeOnExit = 2;
     },
     [](TerminalConnection& c) {
       c.protocol = Protocol::kRaw;
       c.closeWindow = true;
     }},
    {"CloseOnExitForSerial",
     [](SessionSettings& s, Machine&) {
       s.protocol = Protocol::kSerial;
       s.serialLine = "COM2";
       s.closeOnExit = 0;
     },
     [](TerminalConnection& c) {
       c = TerminalConnection{};
       c.protocol = Protocol::kSerial;
       c.connects = true;
       c.comPort = 2;
       c.baud = 9600;
       c.dataBits = 8;
       c.stopBits = 1;
       c.parity = 0;
       c.flowControl = 1;
       c.closeWindow = false;
     }},
    {"CloseOnExitWithoutAConnection",
     [](SessionSettings& s, Machine&) {
       s.hostName = "/M=x";
       s.closeOnExit = 0;
     },
     [](TerminalConnection& c) { NoConnection(c); }},
    // The agent holds the key file's key: PuTTY signs with its copy and asks nothing.
    {"AgentHoldsTheKeyFilesKey",
     [](SessionSettings& s, Machine& l) {
       s.publicKeyFile = "C:\\keys\\id.ppk";
       l.keyFileHead = EncryptedKeyWithItsPublicKey;
       l.agentKeys = AgentWithTheKey;
     },
     [](TerminalConnection& c) { c.agentHoldsKey = true; }},
    {"AgentHoldsTheKeyWhateverThePassword",
     [](SessionSettings& s, Machine& l) {
       s.publicKeyFile = "C:\\keys\\id.ppk";
       s.password = "secret";
       l.keyFileHead = EncryptedKeyWithItsPublicKey;
       l.agentKeys = AgentWithTheKey;
     },
     [](TerminalConnection& c) {
       c.password = "secret";
       c.agentHoldsKey = true;
     }},
    {"AgentHoldsThePublicKeyFilesKey",
     [](SessionSettings& s, Machine& l) {
       s.publicKeyFile = "C:\\keys\\id_ed25519.pub";
       l.keyFileHead = OpenSshPublicKey;
       l.agentKeys = AgentWithTheKey;
     },
     [](TerminalConnection& c) { c.agentHoldsKey = true; }},
    {"AgentWithoutTheKeyLeavesTheKeyFile",
     [](SessionSettings& s, Machine& l) {
       s.publicKeyFile = "C:\\keys\\id.ppk";
       l.keyFileHead = EncryptedKeyWithItsPublicKey;
       l.agentKeys = AgentWithOtherKeys;
     },
     [](TerminalConnection& c) {
       c.keyFile = "C:\\keys\\id.ppk";
       c.keyNeedsPassphrase = true;
     }},
    {"AgentNotToBeTriedLeavesTheKeyFile",
     [](SessionSettings& s, Machine& l) {
       s.publicKeyFile = "C:\\keys\\id.ppk";
       s.tryAgent = 0;
       l.keyFileHead = EncryptedKeyWithItsPublicKey;
       l.agentKeys = []() -> std::optional<std::vector<std::string>> {
         ADD_FAILURE() << "the agent was asked with TryAgent off";
         return std::nullopt;
       };
     },
     [](TerminalConnection& c) {
       c.keyFile = "C:\\keys\\id.ppk";
       c.keyNeedsPassphrase = true;
     }},
    // A public key file the agent does not hold is no key PuTTY can load: the agent's other
    // keys are offered, as with no key file.
    {"PublicKeyFileNotHeldOffersTheAgent",
     [](SessionSettings& s, Machine& l) {
       s.publicKeyFile = "C:\\keys\\id_ed25519.pub";
       l.keyFileHead = OpenSshPublicKey;
       l.agentKeys = AgentWithOtherKeys;
     },
     [](TerminalConnection& c) { c.agentLogIn = true; }},
    {"PublicKeyFileNotHeldWithPasswordLogsInByPassword",
     [](SessionSettings& s, Machine& l) {
       s.publicKeyFile = "C:\\keys\\id_ed25519.pub";
       s.password = "secret";
       l.keyFileHead = OpenSshPublicKey;
       l.agentKeys = AgentWithOtherKeys;
     },
     [](TerminalConnection& c) { c.password = "secret"; }},
    // An agent without keys, or one that gives no usable answer: PuTTY goes on to the password.
    {"EmptyAgentIsPassedOver",
     [](SessionSettings&, Machine& l) { l.agentKeys = EmptyAgent; },
     [](TerminalConnection&) {}},
    {"AgentWhenRunningAndNothingElse",
     [](SessionSettings&, Machine& l) { l.agentKeys = AgentWithOtherKeys; },
     [](TerminalConnection& c) { c.agentLogIn = true; }},
    {"NoAgentWithoutTryAgent",
     [](SessionSettings& s, Machine& l) {
       s.tryAgent = 0;
       l.agentKeys = AgentWithOtherKeys;
     },
     [](TerminalConnection&) {}},
    {"NoAgentWhenNoneRuns",
     [](SessionSettings& s, Machine&) { s.tryAgent = 1; },
     [](TerminalConnection&) {}},

    // The rest of ssh.
    {"SshOptions",
     [](SessionSettings& s, Machine&) {
       s = Loaded({{V::kHostName, Text("box")},
                   {V::kX11Forward, Number(1)},
                   {V::kAgentFwd, Number(1)},
                   {V::kCompression, Number(1)},
                   {V::kSshNoShell, Number(1)},
                   {V::kSshProt, Number(1)},
                   {V::kAddressFamily, Number(2)}});
     },
     [](TerminalConnection& c) {
       c.x11Forwarding = c.agentForwarding = c.compression = c.noShell = c.ssh1Only = true;
       c.addressFamily = 2;
     }},
    {"Ssh2OnlyIsPlainSsh",
     [](SessionSettings& s, Machine&) {
       s = Loaded({{V::kHostName, Text("box")}, {V::kSshProt, Number(2)}});
       s.addressFamily = 1;
     },
     [](TerminalConnection& c) { c.addressFamily = 1; }},
    {"UnknownAddressFamilyIsAny",
     [](SessionSettings& s, Machine&) { s.addressFamily = 3; },
     [](TerminalConnection&) {}},
    {"TelnetTakesNoSshOptions",
     [](SessionSettings& s, Machine&) {
       s.protocol = Protocol::kTelnet;
       s.port = 23;
       s.x11Forwarding = s.agentForwarding = s.compression = s.sshNoShell = 1;
       s.sshProtocol = 0;
       s.portForwardings = {"D1080"};
     },
     [](TerminalConnection& c) {
       c.protocol = Protocol::kTelnet;
       c.port = 23;
     }},
    {"UnsafeForwardingsDropped",
     [](SessionSettings& s, Machine&) {
       s = Loaded({{V::kHostName, Text("box")},
                   {V::kPortForwardings,
                    Text("L8080=localhost:80,L9090=h /M=x.ttl:1,R2222=localhost:22,"
                         "L7000=a\\,b:1,D1080=,D1081 /F=x=")}});
     },
     [](TerminalConnection& c) {
       c.forwardings = {"L8080:localhost:80", "R2222:localhost:22", "D1080"};
     }},
    {"UnsafeForwardingsDroppedFromSettings",
     [](SessionSettings& s, Machine&) {
       s.portForwardings = {"L1:a;b:2", "D1080", "L2:a\"b:3", "X1", "L"};
     },
     [](TerminalConnection& c) { c.forwardings = {"D1080"}; }},
    // What PuTTY does not set up: a port that is neither a number other than 0 nor a service
    // name, and "L" or "R" without a host and port to connect to.
    {"ForwardingsPuttyDropsAreNotPassed",
     [](SessionSettings& s, Machine&) {
       s = Loaded({{V::kHostName, Text("box")},
                   {V::kPortForwardings,
                    Text("L8080=80,L0=a:80,Lx=a:80,L8081=a:0,L8082=a:xyz,R2222=a,D0=,Dnone=,"
                         "L8083=a:http,Lssh=a:22,L127.0.0.1:8084=a:80,L127.0.0.1:0=a:80,"
                         "R2223=[::1]:22,D1080=")}});
     },
     [](TerminalConnection& c) {
       c.forwardings = {"L8083:a:http", "Lssh:a:22", "L127.0.0.1:8084:a:80", "R2223:[::1]:22",
                        "D1080"};
     }},

    // Host forms.
    {"Ipv6InBrackets",
     [](SessionSettings& s, Machine&) { s.hostName = "fe80::1"; },
     [](TerminalConnection& c) { c.host = "[fe80::1]"; }},
    {"BracketedIpv6WithPort",
     [](SessionSettings& s, Machine&) {
       s.hostName = "alice@[fe80::1]:2222";
       s.port = 2200;
     },
     [](TerminalConnection& c) {
       c.host = "[fe80::1]";
       c.port = 2200;
       c.userName = "alice";
     }},
    {"BlanksAndTabsLeaveTheHost",
     [](SessionSettings& s, Machine&) { s.hostName = " \tmy box\t"; },
     [](TerminalConnection& c) { c.host = "mybox"; }},
    {"HostWithMacroOptionIsOneWord",
     [](SessionSettings& s, Machine&) {
       s.hostName = "box /M=\\\\server\\share\\x.ttl /X=";
     },
     [](TerminalConnection& c) { c.host = "box/M=\\\\server\\share\\x.ttl/X="; }},

    // Hosts the terminal would read as options, or as nothing: no connection, nothing carried.
    {"MacroOptionHost",
     [](SessionSettings& s, Machine&) {
       GiveEverything(s);
       s.hostName = " /M=\\\\server\\share\\x.ttl /X=";
     },
     NoConnection},
    {"PluginSettingsFileHost",
     [](SessionSettings& s, Machine&) {
       GiveEverything(s);
       s.hostName = "-ssh-f=FILE";
     },
     NoConnection},
    {"SettingsFileHost",
     [](SessionSettings& s, Machine&) {
       GiveEverything(s);
       s.hostName = "/F=x";
     },
     NoConnection},
    {"UserThenOptionHost",
     [](SessionSettings& s, Machine&) {
       GiveEverything(s);
       s.hostName = "alice@/M=x.ttl";
     },
     NoConnection},
    {"QuoteInHost",
     [](SessionSettings& s, Machine&) {
       GiveEverything(s);
       s.hostName = "box\"/M=x";
     },
     NoConnection},
    {"SemicolonInHost",
     [](SessionSettings& s, Machine&) {
       GiveEverything(s);
       s.hostName = "box;x";
     },
     NoConnection},
    {"ControlByteInHost",
     [](SessionSettings& s, Machine&) {
       GiveEverything(s);
       s.hostName = "box\r\n/M=x";
     },
     NoConnection},
    {"EmptyHost",
     [](SessionSettings& s, Machine&) {
       GiveEverything(s);
       s.hostName = "";
     },
     NoConnection},
    {"BlankHost",
     [](SessionSettings& s, Machine&) {
       GiveEverything(s);
       s.hostName = " \t ";
     },
     NoConnection},
    {"UserOnlyHost",
     [](SessionSettings& s, Machine&) {
       GiveEverything(s);
       s.hostName = "alice@";
     },
     NoConnection},
    {"TelnetUnsafeHost",
     [](SessionSettings& s, Machine&) {
       GiveEverything(s);
       s.protocol = Protocol::kTelnet;
       s.hostName = "-ssh-f=FILE";
     },
     [](TerminalConnection& c) {
       c.protocol = Protocol::kTelnet;
       NoConnection(c);
     }},

    // Serial.
    {"SerialLineAndValues",
     [](SessionSettings& s, Machine&) {
       s = Loaded({{V::kProtocol, Text("serial")},
                   {V::kSerialLine, Text("\\\\.\\COM10")},
                   {V::kSerialSpeed, Number(115200)},
                   {V::kSerialDataBits, Number(7)},
                   {V::kSerialStopHalfbits, Number(4)},
                   {V::kSerialParity, Number(2)},
                   {V::kSerialFlowControl, Number(3)}});
     },
     [](TerminalConnection& c) {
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
     [](SessionSettings& s, Machine&) {
       s = Loaded({{V::kProtocol, Text("serial")},
                   {V::kSerialLine, Text("com3")},
                   {V::kSerialDataBits, Number(5)},
                   {V::kSerialStopHalfbits, Number(3)},
                   {V::kSerialParity, Number(4)},
                   {V::kSerialFlowControl, Number(0)}});
     },
     [](TerminalConnection& c) {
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
    // Nine data bits have no form of the terminal's; a parity or flow control PuTTY does not
    // know is its default.
    {"SerialNineDataBitsLeftOutUnknownParityAndFlowAsPuttysDefaults",
     [](SessionSettings& s, Machine&) {
       s.protocol = Protocol::kSerial;
       s.serialDataBits = 9;
       s.serialParity = 5;
       s.serialFlowControl = 4;
       s.serialSpeed = 0;
     },
     [](TerminalConnection& c) {
       NoConnection(c);
       c.protocol = Protocol::kSerial;
       c.connects = true;
       c.comPort = 1;
       c.stopBits = 1;
       c.parity = 0;
       c.flowControl = 1;
     }},
    // Only "-serial" makes a host the line.
    {"SerialLineIsTheSessionsWhateverTheHost",
     [](SessionSettings& s, Machine&) {
       s.protocol = Protocol::kSerial;
       s.serialLine = "COM2";
       s.hostName = "COM5";
     },
     [](TerminalConnection& c) {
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
    {"StoredHostIsNoSerialLine",
     [](SessionSettings& s, Machine&) {
       s.protocol = Protocol::kSerial;
       s.serialLine = "COM2";
       s.hostName = "COM5";
     },
     [](TerminalConnection& c) {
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
     [](SessionSettings& s, Machine& l) {
       s.protocol = Protocol::kSerial;
       GiveEverything(s);
       s.lineCodePage.reset();
       s.windowTitle.clear();
       s.logType = 0;
       Proxy(s, 5);
       l.agentKeys = AgentWithOtherKeys;
     },
     [](TerminalConnection& c) {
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
     [](SessionSettings& s, Machine&) {
       s.protocol = Protocol::kSerial;
       s.lineCodePage = "ISO-8859-1:1998 (Latin-1, West Europe)";
       s.windowTitle = "Console";
       s.logType = 1;
       s.logFileName = "C:\\logs\\console-&Y&M&D.log";
     },
     [](TerminalConnection& c) {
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
     [](SessionSettings& s, Machine&) {
       s.protocol = Protocol::kSerial;
       s.serialLine = "LPT1";
       s.lineCodePage = "UTF-8";
       s.windowTitle = "Console";
     },
     [](TerminalConnection& c) {
       c.protocol = Protocol::kSerial;
       NoConnection(c);
     }},
    {"SerialLineThatIsAnOption",
     [](SessionSettings& s, Machine&) {
       s.protocol = Protocol::kSerial;
       s.serialLine = "/M=x.ttl";
     },
     [](TerminalConnection& c) {
       c.protocol = Protocol::kSerial;
       NoConnection(c);
     }},

    // Proxy.
    {"HttpProxy",
     [](SessionSettings& s, Machine&) { Proxy(s); },
     [](TerminalConnection& c) { c.proxyUrl = "http://proxy.corp:8080"; }},
    {"ProxyWithCredentials",
     [](SessionSettings& s, Machine&) {
       Proxy(s, 2);
       s.proxyUserName = "me@corp";
       s.proxyPassword = "p:w d%";
     },
     [](TerminalConnection& c) { c.proxyUrl = "socks5://me%40corp:p%3Aw%20d%25@proxy.corp:8080"; }},
    {"TelnetThroughProxy",
     [](SessionSettings& s, Machine&) {
       s.protocol = Protocol::kTelnet;
       s.port = 23;
       Proxy(s, 4);
     },
     [](TerminalConnection& c) {
       c.protocol = Protocol::kTelnet;
       c.port = 23;
       c.proxyUrl = "telnet://proxy.corp:8080";
     }},
    {"RawThroughProxy",
     [](SessionSettings& s, Machine&) {
       s.protocol = Protocol::kRaw;
       Proxy(s, 1);
     },
     [](TerminalConnection& c) {
       c.protocol = Protocol::kRaw;
       c.proxyUrl = "socks4://proxy.corp:8080";
     }},
    {"LocalhostGoesDirect",
     [](SessionSettings& s, Machine&) {
       Proxy(s);
       s.hostName = "localhost";
     },
     [](TerminalConnection& c) { c.host = "localhost"; }},
    {"LoopbackGoesDirect",
     [](SessionSettings& s, Machine&) {
       Proxy(s);
       s.hostName = "127.0.0.2";
     },
     [](TerminalConnection& c) { c.host = "127.0.0.2"; }},
    {"Ipv6LoopbackGoesDirect",
     [](SessionSettings& s, Machine&) {
       Proxy(s);
       s.hostName = "[::1]:22";
     },
     [](TerminalConnection& c) { c.host = "[::1]"; }},
    {"LocalhostThroughProxyWhenAsked",
     [](SessionSettings& s, Machine&) {
       Proxy(s);
       s.proxyLocalhost = 1;
       s.hostName = "localhost";
     },
     [](TerminalConnection& c) {
       c.host = "localhost";
       c.proxyUrl = "http://proxy.corp:8080";
     }},
    {"LocalhostWithCommandProxyGoesDirect",
     [](SessionSettings& s, Machine&) {
       Proxy(s, 5);
       s.hostName = "localhost";
     },
     [](TerminalConnection& c) { c.host = "localhost"; }},
    {"ExcludedHostGoesDirect",
     [](SessionSettings& s, Machine&) {
       Proxy(s);
       s.proxyExcludeList = "db1, *.corp";
       s.hostName = "Box.Corp";
     },
     [](TerminalConnection& c) { c.host = "Box.Corp"; }},
    {"HostNotInExcludeListUsesProxy",
     [](SessionSettings& s, Machine&) {
       Proxy(s);
       s.proxyExcludeList = "db1, *.corp";
       s.hostName = "web10";
     },
     [](TerminalConnection& c) {
       c.host = "web10";
       c.proxyUrl = "http://proxy.corp:8080";
     }},
    // PuTTY compares only an entry's length: "box" takes in "boxer.example".
    {"HostBeginningWithAnExcludedNameGoesDirect",
     [](SessionSettings& s, Machine&) {
       Proxy(s);
       s.proxyExcludeList = "box";
       s.hostName = "boxer.example";
     },
     [](TerminalConnection& c) { c.host = "boxer.example"; }},
    {"ExcludeEntryEndsAtAByteOutsideHostNames",
     [](SessionSettings& s, Machine&) {
       Proxy(s);
       s.proxyExcludeList = "*.example.org;x";
       s.hostName = "gw.example.org";
     },
     [](TerminalConnection& c) { c.host = "gw.example.org"; }},
    // An older proxy type PuTTY does not know: it connects only where it goes direct.
    {"UnknownProxyTypeDoesNotConnect",
     [](SessionSettings& s, Machine&) {
       s = Loaded({{V::kHostName, Text("box")}, {V::kProxyType, Number(9)}});
     },
     [](TerminalConnection& c) { NoConnection(c); }},
    {"UnknownProxyTypeToLocalhostGoesDirect",
     [](SessionSettings& s, Machine&) {
       s = Loaded({{V::kHostName, Text("localhost")}, {V::kProxyType, Number(9)}});
     },
     [](TerminalConnection& c) { c.host = "localhost"; }},
    {"ProxyMethodOutOfRangeReadsTheOlderType",
     [](SessionSettings& s, Machine&) {
       s = Loaded({{V::kHostName, Text("box")}, {V::kProxyMethod, Number(12)},
                   {V::kProxyType, Number(2)}, {V::kProxySOCKSVersion, Number(3)},
                   {V::kProxyHost, Text("socks.corp")}, {V::kProxyPort, Number(1080)}});
     },
     [](TerminalConnection& c) { c.proxyUrl = "socks5://socks.corp:1080"; }},
    {"CommandProxyDoesNotConnect",
     [](SessionSettings& s, Machine&) {
       GiveEverything(s);
       Proxy(s, 5);
     },
     NoConnection},
    {"ProxyThroughSshDoesNotConnect",
     [](SessionSettings& s, Machine&) {
       GiveEverything(s);
       Proxy(s, 6);
     },
     NoConnection},
    {"Method7DoesNotConnect",
     [](SessionSettings& s, Machine&) {
       GiveEverything(s);
       Proxy(s, 7);
     },
     NoConnection},
    {"Method8DoesNotConnect",
     [](SessionSettings& s, Machine&) {
       GiveEverything(s);
       Proxy(s, 8);
     },
     NoConnection},
    {"CommandProxyFromOlderFormDoesNotConnect",
     [](SessionSettings& s, Machine&) {
       s = Loaded({{V::kHostName, Text("box")},
                   {V::kUserName, Text("alice")},
                   {V::kProxyType, Number(4)},
                   {V::kProxyHost, Text("proxy.corp")}});
     },
     NoConnection},
    {"BadProxyHostDoesNotConnect",
     [](SessionSettings& s, Machine&) {
       GiveEverything(s);
       Proxy(s);
       s.proxyHost = "proxy.corp/M=x.ttl";
     },
     NoConnection},
    {"ProxyHostWithBlankDoesNotConnect",
     [](SessionSettings& s, Machine&) {
       Proxy(s);
       s.proxyHost = "proxy corp";
     },
     NoConnection},
    {"EmptyProxyHostDoesNotConnect",
     [](SessionSettings& s, Machine&) {
       Proxy(s);
       s.proxyHost = "";
     },
     NoConnection},
    {"ProxyPortZeroDoesNotConnect",
     [](SessionSettings& s, Machine&) {
       GiveEverything(s);
       Proxy(s);
       s.proxyPort = 0;
     },
     NoConnection},
    {"ProxyPort65536DoesNotConnect",
     [](SessionSettings& s, Machine&) {
       Proxy(s);
       s.proxyPort = 65536;
     },
     NoConnection},
    {"NoProxyMethodIgnoresProxyHost",
     [](SessionSettings& s, Machine&) {
       Proxy(s, 0);
       s.proxyHost = "bad host;/M=x";
     },
     [](TerminalConnection&) {}},

    // Character set, title and log: only with a connection.
    {"AppearanceWithConnection",
     [](SessionSettings& s, Machine&) {
       s.lineCodePage = "KOI8-R";
       s.windowTitle = "Lab; \"core\"";
       s.logType = 1;
       s.logFileName = "sessions\\&H-&P.log";
     },
     [](TerminalConnection& c) {
       c.characterSet = "KOI8-R";
       c.title = "Lab; \"core\"";
       c.logFile = "C:\\Users\\winuser\\sessions\\&h-&p.log";
     }},
    {"StoredEmptyCodePageIsUtf8",
     [](SessionSettings& s, Machine&) {
       s = Loaded({{V::kHostName, Text("box")}, {V::kLineCodePage, Text("")}});
     },
     [](TerminalConnection& c) { c.characterSet = "UTF-8"; }},
    {"CharacterSetTheTerminalLacks",
     [](SessionSettings& s, Machine&) { s.lineCodePage = "KOI8-U"; },
     [](TerminalConnection&) {}},
    {"TitleCutAtACharacter",
     [](SessionSettings& s, Machine&) {
       s.windowTitle = std::string(48, 't') + "\x95\x5C" + "tail";
     },
     [](TerminalConnection& c) { c.title = std::string(48, 't'); }},
    {"LogOfAllOutput",
     [](SessionSettings& s, Machine&) {
       s.logType = 2;
       s.logFileName = "D:\\logs\\100%.log";
     },
     [](TerminalConnection& c) { c.logFile = "D:\\logs\\100%%.log"; }},
    {"NoLogOfSshPackets",
     [](SessionSettings& s, Machine&) {
       s.logType = 3;
       s.logFileName = "D:\\logs\\x.log";
     },
     [](TerminalConnection&) {}},
    {"NoLogOfSshRawData",
     [](SessionSettings& s, Machine&) {
       s.logType = 4;
       s.logFileName = "D:\\logs\\x.log";
     },
     [](TerminalConnection&) {}},
    {"NoLogByDefault",
     [](SessionSettings& s, Machine&) { s.logFileName = "D:\\logs\\x.log"; },
     [](TerminalConnection&) {}},
    {"LogNameTheTerminalCannotWrite",
     [](SessionSettings& s, Machine&) {
       s.logType = 1;
       s.logFileName = "D:\\&Y\\x.log";
     },
     [](TerminalConnection&) {}},
    {"NoAppearanceWithoutConnection",
     [](SessionSettings& s, Machine&) {
       s.protocol = Protocol::kRlogin;
       s.lineCodePage = "UTF-8";
       s.windowTitle = "Lab";
       s.logType = 1;
     },
     [](TerminalConnection& c) {
       c.protocol = Protocol::kRlogin;
       NoConnection(c);
     }},
};

class ResolveConnectionTest : public testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveConnectionTest, AsPuttyWouldConnect) {
  SessionSettings settings;
  settings.hostName = "box";
  Machine local;
  local.userName = [] { return std::string("winuser"); };
  local.currentDirectory = [] { return std::string("C:\\Users\\winuser"); };
  GetParam().given(settings, local);

  TerminalConnection expected;
  expected.protocol = Protocol::kSsh;
  expected.connects = true;
  expected.host = "box";
  expected.port = 22;
  GetParam().expected(expected);

  ExpectSameConnection(Resolve(settings, local), expected);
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
    {"SshWithKeyFileAndItsPublicKey",
     [](SessionSettings& s) { s.publicKeyFile = "C:\\k.pub"; }, true, false, false},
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
int pipeAgentAsked = 0;
int versionAsked = 0;
int userNameAsked = 0;
int currentDirectoryAsked = 0;

class MachineAskedTest : public testing::TestWithParam<AskedCase> {};

TEST_P(MachineAskedTest, OnlyWhatDecidesTheConnection) {
  agentAsked = pipeAgentAsked = versionAsked = userNameAsked = currentDirectoryAsked = 0;
  Machine local;
  local.agentKeys = []() -> std::optional<std::vector<std::string>> {
    return ++agentAsked, std::nullopt;
  };
  // No Pageant window: the pipe's agent, and the terminal's version before it, decide instead.
  local.pipeAgentKeys = []() -> std::optional<std::vector<std::string>> {
    return ++pipeAgentAsked, std::nullopt;
  };
  local.terminalMajorVersion = []() -> std::optional<std::uint32_t> {
    return ++versionAsked, 5;
  };
  local.userName = [] { return ++userNameAsked, std::string("winuser"); };
  local.currentDirectory = [] { return ++currentDirectoryAsked, std::string("C:\\"); };
  local.keyFileHead = [](const std::string& path) -> std::optional<std::string> {
    if (path.ends_with(".pub")) return OpenSshPublicKey(path);
    return "PuTTY-User-Key-File-3: ssh-ed25519\nEncryption: none\n";
  };
  SessionSettings settings;
  settings.hostName = "box";
  GetParam().given(settings);
  Resolve(settings, local);
  EXPECT_EQ(agentAsked, GetParam().agentAsked ? 1 : 0);
  EXPECT_EQ(pipeAgentAsked, GetParam().agentAsked ? 1 : 0);
  EXPECT_EQ(versionAsked, GetParam().agentAsked ? 1 : 0);
  EXPECT_EQ(userNameAsked, GetParam().userNameAsked ? 1 : 0);
  EXPECT_EQ(currentDirectoryAsked, GetParam().currentDirectoryAsked ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, MachineAskedTest, testing::ValuesIn(kAskedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The terminal's client asks Pageant's window, then, from version 5 on, the pipe's agent, and
// keeps to the first that is there: that agent alone decides, whatever the other holds.
enum class Holds { kNotThere, kNothing, kOtherKeys, kTheKey };
enum class LogIn { kAgentSilently, kKeyFile, kAgentInDialog, kTerminalsOwn };

struct AgentOrderCase {
  const char* name;
  Holds window;
  Holds pipe;
  std::optional<std::uint32_t> terminalMajor;
  bool keyFile;  // the session names the key file; else neither a key file nor a password
  bool versionRead;
  bool pipeAsked;
  LogIn logIn;
  friend std::ostream& operator<<(std::ostream& out, const AgentOrderCase& c) {
    return out << c.name;
  }
};

const AgentOrderCase kAgentOrderCases[] = {
    {"WindowHoldsTheKey", Holds::kTheKey, Holds::kTheKey, 5, true, false, false,
     LogIn::kAgentSilently},
    {"WindowWithoutTheKeyWinsOverThePipe", Holds::kOtherKeys, Holds::kTheKey, 5, true, false,
     false, LogIn::kKeyFile},
    {"EmptyWindowWinsOverThePipe", Holds::kNothing, Holds::kTheKey, 5, true, false, false,
     LogIn::kKeyFile},
    {"PipeHoldsTheKey", Holds::kNotThere, Holds::kTheKey, 5, true, true, true,
     LogIn::kAgentSilently},
    {"PipeHoldsTheKeyForALaterTerminal", Holds::kNotThere, Holds::kTheKey, 6, true, true, true,
     LogIn::kAgentSilently},
    {"PipeHoldsTheKeyForATerminalOfUnknownVersion", Holds::kNotThere, Holds::kTheKey,
     std::nullopt, true, true, true, LogIn::kAgentSilently},
    {"PipeNotAskedForTerminal4", Holds::kNotThere, Holds::kTheKey, 4, true, true, false,
     LogIn::kKeyFile},
    {"PipeNotAskedForAnOlderTerminal", Holds::kNotThere, Holds::kTheKey, 2, true, true, false,
     LogIn::kKeyFile},
    {"PipeWithoutTheKey", Holds::kNotThere, Holds::kOtherKeys, 5, true, true, true,
     LogIn::kKeyFile},
    {"EmptyPipe", Holds::kNotThere, Holds::kNothing, 5, true, true, true, LogIn::kKeyFile},
    {"NeitherThere", Holds::kNotThere, Holds::kNotThere, 5, true, true, true, LogIn::kKeyFile},
    // Neither a key file nor a password: any key of the agent the terminal uses, in the dialog.
    {"PipeWithKeysOffersTheDialog", Holds::kNotThere, Holds::kOtherKeys, 5, false, true, true,
     LogIn::kAgentInDialog},
    {"EmptyPipeIsPassedOver", Holds::kNotThere, Holds::kNothing, 5, false, true, true,
     LogIn::kTerminalsOwn},
    {"PipeWithKeysNotAskedForTerminal4", Holds::kNotThere, Holds::kOtherKeys, 4, false, true,
     false, LogIn::kTerminalsOwn},
    {"EmptyWindowIsPassedOverWithoutThePipe", Holds::kNothing, Holds::kOtherKeys, 5, false,
     false, false, LogIn::kTerminalsOwn},
};

const AgentOrderCase* agentOrderCase = nullptr;
int agentOrderPipeAsked = 0;
int agentOrderVersionRead = 0;

std::optional<std::vector<std::string>> Holding(Holds holds) {
  switch (holds) {
    case Holds::kNotThere:
      return std::nullopt;
    case Holds::kNothing:
      return EmptyAgent();
    case Holds::kOtherKeys:
      return AgentWithOtherKeys();
    case Holds::kTheKey:
      return AgentWithTheKey();
  }
  return std::nullopt;
}

class AgentOrderTest : public testing::TestWithParam<AgentOrderCase> {};

TEST_P(AgentOrderTest, TheFirstAgentThereDecides) {
  const AgentOrderCase& c = GetParam();
  agentOrderCase = &c;
  agentOrderPipeAsked = agentOrderVersionRead = 0;
  Machine local;
  local.agentKeys = [] { return Holding(agentOrderCase->window); };
  local.pipeAgentKeys = [] { return ++agentOrderPipeAsked, Holding(agentOrderCase->pipe); };
  local.terminalMajorVersion = [] {
    return ++agentOrderVersionRead, agentOrderCase->terminalMajor;
  };
  local.keyFileHead = EncryptedKeyWithItsPublicKey;
  SessionSettings settings;
  settings.hostName = "box";
  if (c.keyFile) settings.publicKeyFile = "C:\\keys\\id.ppk";

  const TerminalConnection t = Resolve(settings, local);
  EXPECT_EQ(agentOrderVersionRead, c.versionRead ? 1 : 0);
  EXPECT_EQ(agentOrderPipeAsked, c.pipeAsked ? 1 : 0);
  EXPECT_EQ(t.agentHoldsKey, c.logIn == LogIn::kAgentSilently);
  EXPECT_EQ(t.agentLogIn, c.logIn == LogIn::kAgentInDialog);
  EXPECT_EQ(t.keyFile, c.logIn == LogIn::kKeyFile ? "C:\\keys\\id.ppk" : "");
  EXPECT_EQ(t.keyNeedsPassphrase, c.logIn == LogIn::kKeyFile);
}

INSTANTIATE_TEST_SUITE_P(Table, AgentOrderTest, testing::ValuesIn(kAgentOrderCases),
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
      const TerminalConnection c = Resolve(settings, Machine{});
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
