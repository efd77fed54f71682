// Real programs that start PuTTY, each with the command line and the quoting it uses and with
// the sessions it has saved, run through the launcher's whole decision and read back as the
// terminal reads its command line.

#include "putty/launch_plan.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "teraterm/command_line.h"
#include "tests/support/terminal_reader.h"

namespace {

constexpr std::string_view kPrefix = "C:\\TT\\ttermpro.exe ";

LocalEnvironment Local() {
  LocalEnvironment local;
  local.userName = [] { return std::string("winuser"); };
  local.currentDirectory = [] { return std::string("C:\\Users\\winuser"); };
  // Callers' key files are PuTTY's, encrypted, as most users keep them.
  local.keyFileHead = [](const std::string&) -> std::optional<std::string> {
    return "PuTTY-User-Key-File-3: ssh-ed25519\r\nEncryption: aes256-cbc\r\n";
  };
  return local;
}
const LocalEnvironment kLocal = Local();

StoredValue Text(std::string text) { return {std::move(text), 0}; }
StoredValue Number(std::uint32_t number) { return {"", number}; }

StoredSession Stored(std::vector<std::pair<SessionValue, StoredValue>> values) {
  StoredSession stored;
  for (auto& [name, value] : values) stored[static_cast<std::size_t>(name)] = std::move(value);
  return stored;
}

using V = SessionValue;

// Every saved session any case uses; each case says which of them its store holds.
const std::map<std::string, StoredSession>& Catalogue() {
  static const std::map<std::string, StoredSession> catalogue = {
      {"Default Settings",
       Stored({{V::kProtocol, Text("ssh")}, {V::kPortNumber, Number(2022)},
               {V::kUserName, Text("dflt")}, {V::kCompression, Number(1)}})},
      {"WinSCP temporary session",
       Stored({{V::kProtocol, Text("ssh")}, {V::kHostName, Text("files.example.com")},
               {V::kPortNumber, Number(2222)}, {V::kUserName, Text("alice")},
               {V::kPublicKeyFile, Text("C:\\Keys\\alice.ppk")}})},
      {"Lab Router",
       Stored({{V::kProtocol, Text("telnet")}, {V::kHostName, Text("10.1.1.1")},
               {V::kPortNumber, Number(23)}, {V::kUserName, Text("admin")},
               {V::kWinTitle, Text("Lab Router")}})},
      {"Router1",
       Stored({{V::kProtocol, Text("ssh")}, {V::kHostName, Text("router1.example")},
               {V::kPortNumber, Number(830)}, {V::kUserNameFromEnvironment, Number(1)}})},
      {"Serial Console",
       Stored({{V::kProtocol, Text("serial")}, {V::kSerialLine, Text("COM4")},
               {V::kSerialSpeed, Number(115200)}, {V::kSerialParity, Number(2)},
               {V::kSerialFlowControl, Number(2)}})},
      {"Serial Host",
       Stored({{V::kProtocol, Text("serial")}, {V::kHostName, Text("COM7")},
               {V::kSerialLine, Text("COM3")}, {V::kSerialParity, Number(5)},
               {V::kSerialFlowControl, Number(9)}})},
      {"Work",
       Stored({{V::kProtocol, Text("ssh")}, {V::kHostName, Text("old.example")},
               {V::kPortNumber, Number(22)}, {V::kUserName, Text("olduser")},
               {V::kPortForwardings, Text("L8080=localhost:80")}})},
      {"Lab Switch",
       Stored({{V::kProtocol, Text("telnet")}, {V::kHostName, Text("switch.old")},
               {V::kPortNumber, Number(23)}, {V::kUserName, Text("olduser")}})},
      {"NETworkManager", Stored({{V::kLineCodePage, Text("UTF-8")}})},
      {"1Remote-7f3a",
       Stored({{V::kProtocol, Text("ssh")}, {V::kUserName, Text("placeholder")}})},
  };
  return catalogue;
}

// The store of the running case, reached as the registry would be.
std::map<std::string, StoredSession> gStore;

std::optional<StoredSession> ReadFakeSession(std::string_view name) {
  const auto found = gStore.find(std::string(name));
  if (found == gStore.end()) return std::nullopt;
  return found->second;
}

// Pipes the callers served; a path not here could not be read.
std::optional<std::string> ReadFakePasswordFile(const std::string& path) {
  static const std::map<std::string, std::string> kFiles = {
      {"\\\\.\\PIPE\\WinSCPPuTTYPassword.0A1B", "pipe s3cret"},
      {"\\\\.\\PIPE\\mRemoteNG-1", "mr-secret"},
  };
  const auto found = kFiles.find(path);
  if (found == kFiles.end()) return std::nullopt;
  return found->second;
}

using Options = std::vector<std::string>;

struct CallerCase {
  const char* name;
  std::vector<std::string> sessions;
  std::string tail;
  bool starts;  // false: the run ends silently
  // The terminal's reading: host word and options after their quotes are gone.
  std::optional<std::string> host;
  Options options;
  std::optional<std::string> user;
  std::optional<std::string> password;
  friend std::ostream& operator<<(std::ostream& out, const CallerCase& c) {
    return out << c.name;
  }
};

const Options kSerialDefaults = {"/CDATABIT=8", "/CPARITY=none", "/CSTOPBIT=1"};

Options Serial(std::string port, std::string baud, std::string flow, Options extra = {}) {
  Options options = {"/C=" + port, "/BAUD=" + baud};
  options.insert(options.end(), kSerialDefaults.begin(), kSerialDefaults.end());
  options.push_back("/CFLOWCTRL=" + flow);
  options.insert(options.end(), extra.begin(), extra.end());
  return options;
}

const CallerCase kCallerCases[] = {
    // WinSCP: a temporary session it wrote, and the password given or piped.
    {"WinScpPassword",
     {"Default Settings", "WinSCP temporary session"},
     "-load \"WinSCP temporary session\" -pw \"s3cr et\"",
     true,
     "files.example.com:2222",
     {"/ssh", "/user=alice", "/auth=publickey", "/keyfile=C:\\Keys\\alice.ppk", "/passwd=s3cr et",
      "/ask4passwd"},
     "alice",
     "s3cr et"},
    {"WinScpPasswordFile",
     {"Default Settings", "WinSCP temporary session"},
     "-load \"WinSCP temporary session\" -pwfile \"\\\\.\\PIPE\\WinSCPPuTTYPassword.0A1B\"",
     true,
     "files.example.com:2222",
     {"/ssh", "/user=alice", "/auth=publickey", "/keyfile=C:\\Keys\\alice.ppk",
      "/passwd=pipe s3cret", "/ask4passwd"},
     "alice",
     "pipe s3cret"},
    // A pipe nobody serves gives no password: the session's key logs in, asking.
    {"WinScpPasswordFileUnread",
     {"WinSCP temporary session"},
     "-load \"WinSCP temporary session\" -pwfile \"\\\\.\\PIPE\\WinSCPPuTTYPassword.gone\"",
     true,
     "files.example.com:2222",
     {"/ssh", "/user=alice", "/auth=publickey", "/keyfile=C:\\Keys\\alice.ppk", "/ask4passwd"},
     "alice",
     std::nullopt},

    // mRemoteNG: "Default Settings" by name, the password piped, the rest on the line.
    {"MRemoteNg",
     {"Default Settings"},
     "-load \"Default Settings\" -ssh -2 -l ops -pwfile \\\\.\\PIPE\\mRemoteNG-1 -P 22 "
     "router1.example",
     true,
     "router1.example:22",
     {"/ssh", "/user=ops", "/auth=password", "/passwd=mr-secret", "/ssh-C"},
     "ops",
     "mr-secret"},
    // No "Default Settings" saved: a host follows, so PuTTY's built-in defaults.
    {"MRemoteNgWithoutDefaultSettings",
     {},
     "-load \"Default Settings\" -ssh -2 -l ops -pwfile \\\\.\\PIPE\\mRemoteNG-1 -P 22 "
     "router1.example",
     true,
     "router1.example:22",
     {"/ssh", "/user=ops", "/auth=password", "/passwd=mr-secret"},
     "ops",
     "mr-secret"},
    {"MRemoteNgKeyWithPassword",
     {"Default Settings"},
     "-load \"Default Settings\" -ssh -2 -l \"ops team\" -pwfile \\\\.\\PIPE\\mRemoteNG-1 "
     "-i \"C:\\Keys\\my key.ppk\" -P 2200 lab.example",
     true,
     "lab.example:2200",
     {"/ssh", "/user=ops team", "/auth=publickey", "/keyfile=C:\\Keys\\my key.ppk",
      "/passwd=mr-secret", "/ask4passwd", "/ssh-C"},
     "ops team",
     "mr-secret"},
    // The user's own options after the host; the pipe was never written.
    {"MRemoteNgKeyAndUserOptions",
     {"Default Settings"},
     "-load \"Default Settings\" -ssh -2 -l \"ops team\" -pwfile \\\\.\\PIPE\\mRemoteNG-2 "
     "-i \"C:\\Keys\\my key.ppk\" -P 2200 lab.example -X -L 8080:localhost:80",
     true,
     "lab.example:2200",
     {"/ssh", "/user=ops team", "/auth=publickey", "/keyfile=C:\\Keys\\my key.ppk", "/ask4passwd",
      "/ssh-L8080:localhost:80", "/ssh-X", "/ssh-C"},
     "ops team",
     std::nullopt},

    // KeePass's URL override: the host word alone, with "Default Settings" when it is saved;
    // "-ssh" sets port 22 over the saved one.
    {"KeePassUrl",
     {},
     "-ssh alice@box.example",
     true,
     "box.example:22",
     {"/ssh", "/user=alice"},
     "alice",
     std::nullopt},
    {"KeePassUrlOverDefaultSettings",
     {"Default Settings"},
     "-ssh alice@box.example",
     true,
     "box.example:22",
     {"/ssh", "/user=alice", "/ssh-C"},
     "alice",
     std::nullopt},
    // Its QuickConnect: "-i" before "-load" still applies, after the session is loaded.
    {"KeePassQuickConnect",
     {"Default Settings", "Work"},
     "-i \"C:\\Keys\\id.ppk\" -load \"Work\" -P 2222 -ssh alice@box.example -pw \"pa ss\"",
     true,
     "box.example:2222",
     {"/ssh", "/user=alice", "/auth=publickey", "/keyfile=C:\\Keys\\id.ppk", "/passwd=pa ss",
      "/ask4passwd", "/ssh-L8080:localhost:80"},
     "alice",
     "pa ss"},
    {"KeePassQuickConnectKey",
     {"Default Settings", "Work"},
     "-i \"C:\\Keys\\id.ppk\" -load \"Work\" -ssh alice@box.example",
     true,
     "box.example:22",
     {"/ssh", "/user=alice", "/auth=publickey", "/keyfile=C:\\Keys\\id.ppk", "/ask4passwd",
      "/ssh-L8080:localhost:80"},
     "alice",
     std::nullopt},
    {"KeePassQuickConnectTelnet",
     {"Work"},
     "-load \"Work\" -P 2323 -telnet bob@tel.example -pw \"x y\"",
     true,
     "tel.example:2323",
     {"/telnet", "/user=bob"},
     "bob",
     std::nullopt},

    // SuperPuTTY: its values override the session it loads.
    {"SuperPutty",
     {"Lab Switch"},
     "-ssh -pw s3cret -P 2022 -load \"Lab Switch\" -l admin 10.0.0.7",
     true,
     "10.0.0.7:2022",
     {"/ssh", "/user=admin", "/auth=password", "/passwd=s3cret"},
     "admin",
     "s3cret"},
    // Unquoted, a blank splits its password as it splits PuTTY's: "pass" is a host word that
    // "-load" replaces, so the real host becomes the port word (atoi: 10).
    {"SuperPuttyBlankInPassword",
     {"Lab Switch"},
     "-ssh -pw my pass -P 2022 -load \"Lab Switch\" -l admin 10.0.0.7",
     true,
     "switch.old:10",
     {"/ssh", "/user=admin", "/auth=password", "/passwd=my"},
     "admin",
     "my"},

    // NETworkManager: its own session, a host key that must not become the host, and serial.
    {"NetworkManagerSsh",
     {"NETworkManager"},
     "-load \"NETworkManager\" -ssh -l ops -i \"C:\\Users\\me\\id key.ppk\" -hostkey "
     "SHA256:n4Xe2Xq -P 22 srv.example",
     true,
     "srv.example:22",
     {"/ssh", "/user=ops", "/auth=publickey", "/keyfile=C:\\Users\\me\\id key.ppk", "/ask4passwd",
      "/KR=UTF-8", "/KT=UTF-8"},
     "ops",
     std::nullopt},
    {"NetworkManagerSerial",
     {"NETworkManager"},
     "-load \"NETworkManager\" -serial COM3 -sercfg 9600",
     true,
     std::nullopt,
     Serial("3", "9600", "x", {"/KR=UTF-8", "/KT=UTF-8"}),
     std::nullopt,
     std::nullopt},
    {"NetworkManagerSerialWithoutSession",
     {},
     "-load \"NETworkManager\" -serial COM3 -sercfg 9600",
     true,
     std::nullopt,
     Serial("3", "9600", "x"),
     std::nullopt,
     std::nullopt},

    // 1Remote: a session it wrote first, with host, port and user on the line after it.
    {"OneRemoteSsh",
     {"1Remote-7f3a"},
     "-load \"1Remote-7f3a\" srv.example -P 2200 -l ops -pw \"p w\" -2",
     true,
     "srv.example:2200",
     {"/ssh", "/user=ops", "/auth=password", "/passwd=p w"},
     "ops",
     "p w"},
    {"OneRemoteTelnet",
     {"1Remote-7f3a"},
     "-load \"1Remote-7f3a\" -telnet tel.example -P 2323 -l ops",
     true,
     "tel.example:2323",
     {"/telnet", "/user=ops"},
     "ops",
     std::nullopt},
    {"OneRemoteSerial",
     {"1Remote-7f3a"},
     "-load \"1Remote-7f3a\" -serial COM5 -sercfg 115200,8,n,1,N",
     true,
     std::nullopt,
     Serial("5", "115200", "none"),
     std::nullopt,
     std::nullopt},

    // GNS3: host and bare port; the log host is a value, never the host.
    {"Gns3",
     {},
     "-telnet 10.0.0.5 5000 -loghost \"R1\"",
     true,
     "10.0.0.5:5000",
     {"/telnet", "/user="},
     "",
     std::nullopt},
    {"Gns3LogHostWithBlank",
     {},
     "-telnet 10.0.0.5 5001 -loghost \"Core R1\"",
     true,
     "10.0.0.5:5001",
     {"/telnet", "/user="},
     "",
     std::nullopt},

    // Session managers.
    {"SessionManagerQuoted",
     {"Lab Router"},
     "-load \"Lab Router\"",
     true,
     "10.1.1.1:23",
     {"/telnet", "/user=admin", "/W=Lab Router"},
     "admin",
     std::nullopt},
    {"SessionManagerBare",
     {"Router1"},
     "-load Router1",
     true,
     "router1.example:830",
     {"/ssh", "/user=winuser"},
     "winuser",
     std::nullopt},

    // PuTTY's own menus and jump lists: the whole tail, unquoted, is the name.
    {"PuttyMenu",
     {"Lab Router"},
     "@Lab Router",
     true,
     "10.1.1.1:23",
     {"/telnet", "/user=admin", "/W=Lab Router"},
     "admin",
     std::nullopt},
    {"PuttyJumpListRestricted",
     {"Lab Router"},
     "&R@Lab Router  ",
     true,
     "10.1.1.1:23",
     {"/telnet", "/user=admin", "/W=Lab Router"},
     "admin",
     std::nullopt},
    {"PuttyMenuSerial",
     {"Serial Console"},
     "@Serial Console",
     true,
     std::nullopt,
     {"/C=4", "/BAUD=115200", "/CDATABIT=8", "/CPARITY=even", "/CSTOPBIT=1", "/CFLOWCTRL=hard"},
     std::nullopt,
     std::nullopt},
    {"PuttyMenuMissing", {"Default Settings"}, "@Missing", false, {}, {}, {}, {}},

    // A session that is not there: silent without a host after it, built-in defaults (not
    // "Default Settings") with one.
    {"LoadMissing", {"Default Settings"}, "-load \"Missing\"", false, {}, {}, {}, {}},
    {"LoadMissingWithOptions", {"Default Settings"}, "-load Missing -P 2222 -pw x", false, {},
     {}, {}, {}},
    {"HostThenLoadMissing", {"Default Settings"}, "box.example -load Missing", false, {}, {},
     {}, {}},
    {"LoadMissingThenHost",
     {"Default Settings"},
     "-load Missing box.example",
     true,
     "box.example:22",
     {"/ssh", "/user="},
     "",
     std::nullopt},

    // An empty name is "Default Settings", where it stands.
    {"LoadEmptyName",
     {"Default Settings"},
     "-load \"\" box.example",
     true,
     "box.example:2022",
     {"/ssh", "/user=dflt", "/ssh-C"},
     "dflt",
     std::nullopt},
    {"HostThenLoadEmptyName", {"Default Settings"}, "box.example -load \"\"", true, std::nullopt,
     {}, std::nullopt, std::nullopt},
    {"LoadEmptyNameWithoutDefaultSettings", {}, "-load \"\" box.example", true,
     "box.example:22", {"/ssh", "/user="}, "", std::nullopt},

    // The restricted-access mark of a PuTTY started by another is taken off.
    {"RestrictedMarkAlone", {"Default Settings"}, "&R", true, std::nullopt, {}, std::nullopt,
     std::nullopt},

    // A host word alone starts from "Default Settings" when there is one.
    {"HostWordFromDefaultSettings",
     {"Default Settings"},
     "box.example",
     true,
     "box.example:2022",
     {"/ssh", "/user=dflt", "/ssh-C"},
     "dflt",
     std::nullopt},
    {"HostWordWithoutDefaultSettings",
     {},
     "box.example",
     true,
     "box.example:22",
     {"/ssh", "/user="},
     "",
     std::nullopt},

    // Neither session nor host: the terminal's own dialog, and nothing given to it.
    {"NoSessionNoHost", {"Default Settings"}, "-ssh -pw x", true, std::nullopt, {}, std::nullopt,
     std::nullopt},
    {"EmptyTail", {"Default Settings"}, "", true, std::nullopt, {}, std::nullopt, std::nullopt},

    // What a caller passes goes through the same checks as a stored value.
    {"HostWordThatIsAnOption", {"Lab Router"}, "-load \"Lab Router\" \"/M=evil.ttl\"", true,
     std::nullopt, {}, std::nullopt, std::nullopt},
    {"UserHoldingAnOption",
     {},
     "-l \"x /M=evil.ttl\" box.example",
     true,
     "box.example:22",
     {"/ssh", "/user=x /M=evil.ttl"},
     "x /M=evil.ttl",
     std::nullopt},
    // PuTTY keeps one forwarding for each place it listens: the line's replaces the session's,
    // and a later one an earlier, a dynamic one included.
    {"ForwardingFromTheLineReplacesTheSessions",
     {"Work"},
     "-load Work -L 8080:b:81",
     true,
     "old.example:22",
     {"/ssh", "/user=olduser", "/ssh-L8080:b:81"},
     "olduser",
     std::nullopt},
    {"LocalForwardingReplacesDynamicOnItsPort",
     {},
     "box.example -D 8080 -L 8080:a:80",
     true,
     "box.example:22",
     {"/ssh", "/user=", "/ssh-L8080:a:80"},
     "",
     std::nullopt},
    // What PuTTY refuses or does not set up is not passed.
    {"ForwardingsPuttyDoesNotSetUp",
     {},
     "box.example -L 8080:80 -L 0:a:80 -L 8081:a:nonsense -R 2222:a:ssh",
     true,
     "box.example:22",
     {"/ssh", "/user=", "/ssh-R2222:a:ssh"},
     "",
     std::nullopt},

    // A word sets only the host: a serial session keeps its line unless "-serial" makes the
    // host the line. A parity and flow control PuTTY does not know are its defaults.
    {"SerialSessionKeepsItsLine",
     {"Serial Host"},
     "-load \"Serial Host\" COM5",
     true,
     std::nullopt,
     {"/C=3", "/BAUD=9600", "/CDATABIT=8", "/CPARITY=none", "/CSTOPBIT=1", "/CFLOWCTRL=x"},
     std::nullopt,
     std::nullopt},
    {"SerialFromTheSessionsHost",
     {"Serial Host"},
     "-load \"Serial Host\" -serial",
     true,
     std::nullopt,
     {"/C=7", "/BAUD=9600", "/CDATABIT=8", "/CPARITY=none", "/CSTOPBIT=1", "/CFLOWCTRL=x"},
     std::nullopt,
     std::nullopt},

    // PuTTY's other ways of saying what it does.
    {"NoPagentTurnsTheAgentOff",
     {},
     "-ssh -nopagent bob@box.example",
     true,
     "box.example:22",
     {"/ssh", "/user=bob"},
     "bob",
     std::nullopt},
    {"SshLogTakesTheSessionLogsPlace",
     {},
     "-ssh -sessionlog C:\\logs\\s.log -sshlog C:\\logs\\p.log box.example",
     true,
     "box.example:22",
     {"/ssh", "/user="},
     "",
     std::nullopt},

    {"ForwardingHoldingAnOption",
     {},
     "-L \"8080:h:80 /M=evil.ttl\" -L 9090:h:90 box.example",
     true,
     "box.example:22",
     {"/ssh", "/user=", "/ssh-L9090:h:90"},
     "",
     std::nullopt},
    {"PortWordHoldingAnOption",
     {},
     "box.example \"2222 /M=evil.ttl\"",
     true,
     "box.example:2222",
     {"/ssh", "/user="},
     "",
     std::nullopt},
};

class CallerTest : public testing::TestWithParam<CallerCase> {};

TEST_P(CallerTest, TerminalReadsTheConnectionPuttyWouldMake) {
  const CallerCase& c = GetParam();
  gStore.clear();
  for (const std::string& name : c.sessions) gStore.emplace(name, Catalogue().at(name));

  const std::optional<Connection> connection =
      PlanConnection(c.tail.c_str(), ReadFakeSession, ReadFakePasswordFile, kLocal);
  ASSERT_EQ(connection.has_value(), c.starts);
  if (!connection) return;

  const std::string line =
      BuildTerminalCommandLine(ForTerminal(*connection, {}), std::string(kPrefix));
  SCOPED_TRACE(line);
  const TerminalReading reading = ReadTerminalCommandLine(line);
  EXPECT_EQ(reading.program, "C:\\TT\\ttermpro.exe");
  EXPECT_EQ(reading.host, c.host);
  EXPECT_EQ(reading.options, c.options);
  EXPECT_EQ(FindTerminalOption(reading.options, "/user="), c.user);
  EXPECT_EQ(FindTerminalOption(reading.options, "/passwd="), c.password);
}

INSTANTIATE_TEST_SUITE_P(Table, CallerTest, testing::ValuesIn(kCallerCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
