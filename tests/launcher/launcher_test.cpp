// The real launcher.exe, staged in folders of its own and started as a caller starts it, with
// a stand-in terminal that records the command line and show state it received.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/ssh_agent.h"
#include "base/wire.h"
#include "putty/key_file.h"
#include "windows/key_file.h"
#include "windows/pageant.h"
#include "windows/pipe_agent.h"
#include "windows/process.h"
#include "registry_fixture.h"
#include "standin_agent.h"
#include "starter.h"
#include "tests/fuzz/launcher_options.h"
#include "tests/support/terminal_reader.h"

namespace {

constexpr const char* kStandIn = "standin_terminal.exe";
constexpr int kNoShowState = -1;

struct LaunchCase {
  const char* name;
  const char* folder;        // the launcher's folder below the case's own; may hold a blank
  const char* launcherName;  // the launcher's file name in code page 932
  const char* tail;          // what follows the quoted launcher path; nullptr: nothing at all
  int showState;             // what the caller asks for; kNoShowState: nothing
  DWORD exitCode;
  const char* arguments;     // expected after the terminal's path; nullptr: no terminal starts
  WORD terminalShow;
  friend std::ostream& operator<<(std::ostream& out, const LaunchCase& c) { return out << c.name; }
};

const LaunchCase kCases[] = {
    {"EmptyTail", "plain", "launcher.exe", nullptr, kNoShowState, 1, "", SW_SHOWDEFAULT},
    {"ShowStateMinimised", "plain", "launcher.exe", "", SW_SHOWMINNOACTIVE, 1, "",
     SW_SHOWMINNOACTIVE},
    {"ShowStateHidden", "plain", "launcher.exe", "", SW_HIDE, 1, "", SW_HIDE},
    {"DoubleByteLauncherName", "plain", "\x95\x5C.exe", "", kNoShowState, 1, "",
     SW_SHOWDEFAULT},
    {"DoubleByteFolder", "\x95\x5C", "launcher.exe", "", kNoShowState, 1, "", SW_SHOWDEFAULT},
    {"FolderWithBlank", "with space", "launcher.exe", "", kNoShowState, 1, "", SW_SHOWDEFAULT},
    {"TypicalLaunch", "plain", "launcher.exe", "-load \"Lab Router\" -pw s3cret", SW_SHOWNORMAL,
     1, "box:22 /ssh /user=ops /auth=password /passwd=s3cret", SW_SHOWNORMAL},
    {"TypicalLaunchFromFolderWithBlank", "with space", "launcher.exe",
     "-ssh -load \"Lab Router\" -pw s3cret", kNoShowState, 1,
     "box:22 /ssh /user=ops /auth=password /passwd=s3cret", SW_SHOWDEFAULT},
    // Unquoted, the ';' would end the terminal's reading of its command line there.
    {"FolderWithSemicolon", "semi;colon", "launcher.exe", "-load \"Lab Router\"", kNoShowState,
     1, "box:22 /ssh /user=ops", SW_SHOWDEFAULT},
    {"NoPassword", "plain", "launcher.exe", "-load \"Lab Router\"", kNoShowState, 1,
     "box:22 /ssh /user=ops", SW_SHOWDEFAULT},
    {"SessionWithoutHostName", "plain", "launcher.exe", "-load nohost -pw s3cret", kNoShowState,
     1, "", SW_SHOWDEFAULT},
    {"PasswordWithoutSession", "plain", "launcher.exe", "-pw s3cret", kNoShowState, 1, "",
     SW_SHOWDEFAULT},
    {"SessionNotFound", "plain", "launcher.exe", "-load \"No Such Session\" -pw s3cret",
     kNoShowState, 0, nullptr, 0},
    {"QuotedUserAndPassword", "plain", "launcher.exe", "-load quoting -pw a\"b c", kNoShowState,
     1, "box:22 /ssh /user=\"ops team\" /auth=password /passwd=\"a\"\"b c\"", SW_SHOWDEFAULT},
};

void WriteTestSessions() {
  WriteLabRouterSession();
  WriteSession("nohost", {{"Protocol", REG_SZ, Text("ssh")},
                          {"UserName", REG_SZ, Text("ops")},
                          {"PortNumber", REG_DWORD, Dword(22)}});
  WriteSession("quoting", {{"Protocol", REG_SZ, Text("ssh")},
                           {"HostName", REG_SZ, Text("box")},
                           {"UserName", REG_SZ, Text("ops team")},
                           {"PortNumber", REG_DWORD, Dword(22)}});
}

class LauncherTest : public testing::TestWithParam<LaunchCase> {
 protected:
  static void SetUpTestSuite() { WriteTestSessions(); }
};

class LauncherRunTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { WriteTestSessions(); }
};

TEST_P(LauncherTest, StartsTheTerminalAsTheCallerAsked) {
  const LaunchCase& c = GetParam();
  const std::string root = FreshFolder(std::string("launch\\") + c.name);
  const auto [folder, records] =
      StageLauncher(std::string("launch\\") + c.name + "\\" + c.folder, c.launcherName);
  // A program where an unquoted path with a blank would be tried first.
  CopyFromBinaryDir(kStandIn, root, "with.exe");

  std::string commandLine = "\"" + folder + "\\" + c.launcherName + "\"";
  if (c.tail != nullptr) commandLine += std::string(" ") + c.tail;
  std::optional<WORD> showState;
  if (c.showState != kNoShowState) showState = static_cast<WORD>(c.showState);
  const Finished finished = StartAndWait(commandLine, showState);
  ASSERT_TRUE(finished.exited) << "the launcher did not end: a message box may be showing";
  EXPECT_EQ(finished.exitCode, c.exitCode);

  const std::optional<TerminalRecord> record =
      WaitForRecord(records, "ttermpro.exe", c.arguments == nullptr ? 1000 : 20000);
  EXPECT_FALSE(WaitForRecord(records, "with.exe", 0)) << "the decoy ran";
  if (c.arguments == nullptr) {
    EXPECT_FALSE(record) << "a terminal was started";
    EXPECT_EQ(FindWindowA(nullptr, kLaunchFailedCaption), nullptr);
    return;
  }
  ASSERT_TRUE(record) << "the terminal was not started";
  const std::string program = folder + "\\ttermpro.exe";
  const bool quoted = program.find_first_of(" ;") != std::string::npos;
  EXPECT_EQ(record->commandLine,
            (quoted ? "\"" + program + "\" " : program + " ") + c.arguments);
  EXPECT_EQ(record->flags, static_cast<DWORD>(STARTF_USESHOWWINDOW));
  EXPECT_EQ(record->showWindow, c.terminalShow);
}

INSTANTIATE_TEST_SUITE_P(Table, LauncherTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What the terminal reads back, by its own splitting rules, is the password the caller gave.
TEST_F(LauncherRunTest, PasswordWithQuoteAndBlankReachesTheTerminalIntact) {
  const auto [folder, records] = StageLauncher("password");
  // The tokenizer leaves an unterminated quoted stretch open: the token is a"b c.
  const Finished finished =
      StartAndWait(folder + "\\launcher.exe -load quoting -pw a\"b;c d", std::nullopt);
  ASSERT_TRUE(finished.exited);
  const std::optional<TerminalRecord> record = WaitForRecord(records, "ttermpro.exe", 20000);
  ASSERT_TRUE(record);
  const auto arguments = ReadTerminalArguments(record->commandLine);
  ASSERT_GE(arguments.size(), 2u);
  EXPECT_EQ(arguments[1], "box:22");
  EXPECT_EQ(FindTerminalOption(arguments, "/user="), "ops team");
  EXPECT_EQ(FindTerminalOption(arguments, "/passwd="), "a\"b;c d");
}

// A saved session of its own for each case, loaded by the real launcher; the terminal's command
// line is read back by the terminal's own rules.
struct SessionCase {
  const char* name;
  const char* keyName;                // the key written below the store
  std::vector<RegistryValue> values;  // the session's values
  const char* tail;
  std::optional<std::string> host;    // the terminal's host word; nullopt: none
  std::vector<std::string> options;   // every option it reads, in order
  friend std::ostream& operator<<(std::ostream& out, const SessionCase& c) {
    return out << c.name;
  }
};

// Key files that the session suite writes before its cases run.
constexpr const char* kKeyFolder = "C:\\launcher-test-keys";
constexpr const char* kPlainKey = "C:\\launcher-test-keys\\plain key.ppk";
constexpr const char* kEncryptedKey = "C:\\launcher-test-keys\\encrypted.ppk";
constexpr const char* kOpenSshKey = "C:\\launcher-test-keys\\id_ed25519";

void WriteBytes(const std::string& path, const std::string& bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  ASSERT_EQ(written, bytes.size());
}

void WriteKeyFiles() {
  CreateDirectoryA(kKeyFolder, nullptr);
  WriteBytes(kPlainKey,
             "PuTTY-User-Key-File-3: ssh-ed25519\r\nEncryption: none\r\nComment: lab\r\n"
             "Public-Lines: 2\r\nAAAAC3NzaC1lZDI1NTE5AAAAIFt3ib81vrult4RTsSiqXgL+fS729rMn\r\n"
             "rvSRqpspdfZz\r\n");
  WriteBytes(kEncryptedKey,
             "PuTTY-User-Key-File-2: ssh-rsa\nEncryption: aes256-cbc\nComment: lab\n");
  WriteBytes(kOpenSshKey,
             "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAABG5vbmUAAAAEbm9uZQ\n"
             "-----END OPENSSH PRIVATE KEY-----\n");
}

std::vector<RegistryValue> SshTo(const std::string& host, std::vector<RegistryValue> more = {}) {
  std::vector<RegistryValue> values = {{"Protocol", REG_SZ, Text("ssh")},
                                       {"HostName", REG_SZ, Text(host)},
                                       {"PortNumber", REG_DWORD, Dword(22)}};
  values.insert(values.end(), more.begin(), more.end());
  return values;
}

const SessionCase kSessionCases[] = {
    // 日本, in code page 932 bytes; PuTTY's key name escapes each byte above '~'.
    {"DoubleByteSessionName", "%93%FA%96{", SshTo("nihon", {{"UserName", REG_SZ, Text("ops")}}),
     "-load \"\x93\xFA\x96\x7B\"", "nihon:22", {"/ssh", "/user=ops"}},
    {"SessionGivenAlreadyEscaped", "My%20Session", SshTo("mine"), "-load My%20Session",
     "mine:22", {"/ssh", "/user="}},
    {"Serial", "serial",
     {{"Protocol", REG_SZ, Text("serial")},
      {"SerialLine", REG_SZ, Text("COM3")},
      {"SerialSpeed", REG_DWORD, Dword(115200)},
      {"SerialDataBits", REG_DWORD, Dword(7)},
      {"SerialParity", REG_DWORD, Dword(2)},
      {"SerialStopHalfbits", REG_DWORD, Dword(4)},
      {"SerialFlowControl", REG_DWORD, Dword(2)},
      {"HostName", REG_SZ, Text("ignored")}},
     "-load serial", std::nullopt,
     {"/C=3", "/BAUD=115200", "/CDATABIT=7", "/CPARITY=even", "/CSTOPBIT=2", "/CFLOWCTRL=hard"}},
    {"Raw", "raw",
     {{"Protocol", REG_SZ, Text("raw")},
      {"HostName", REG_SZ, Text("box")},
      {"PortNumber", REG_DWORD, Dword(7000)},
      {"UserName", REG_SZ, Text("ops")}},
     "-load raw -pw s3cret", "box:7000", {"/nossh", "/T=0"}},
    // putty.exe connects to 22 when a session stores no port, whatever its protocol; it takes
    // a password for SSH only.
    {"TelnetWithoutPortConnectsTo22AndTakesNoPassword", "telnet",
     {{"Protocol", REG_SZ, Text("telnet")},
      {"HostName", REG_SZ, Text("box")},
      {"UserName", REG_SZ, Text("ops")}},
     "-load telnet -pw s3cret", "box:22", {"/telnet", "/user=ops"}},
    // The terminal has no rlogin: it opens its own dialog rather than connect by another way.
    {"RloginStartsTheTerminalAlone", "rlogin",
     {{"Protocol", REG_SZ, Text("rlogin")},
      {"HostName", REG_SZ, Text("box")},
      {"PortNumber", REG_DWORD, Dword(513)},
      {"UserName", REG_SZ, Text("ops")}},
     "-load rlogin -pw s3cret", std::nullopt, {}},
    {"Ipv6HostInBrackets", "ipv6", SshTo("fe80::1"), "-load ipv6", "[fe80::1]:22",
     {"/ssh", "/user="}},
    {"UserSplitAtTheLastAt", "atat", SshTo("a@b@gw", {{"UserName", REG_SZ, Text("ops")}}),
     "-load atat", "gw:22", {"/ssh", "/user=a@b"}},
    // Key files (written by the suite): the terminal asks only where PuTTY would.
    {"UnencryptedKeyFileLogsInWithoutAsking", "keyfile",
     SshTo("box", {{"UserName", REG_SZ, Text("ops")},
                   {"PublicKeyFile", REG_SZ, Text(kPlainKey)}}),
     "-load keyfile", "box:22",
     {"/ssh", "/user=ops", "/auth=publickey", std::string("/keyfile=") + kPlainKey}},
    {"EncryptedKeyFileAsksForItsPassphrase", "keyfile",
     SshTo("box", {{"UserName", REG_SZ, Text("ops")},
                   {"PublicKeyFile", REG_SZ, Text(kEncryptedKey)}}),
     "-load keyfile", "box:22",
     {"/ssh", "/user=ops", "/auth=publickey", std::string("/keyfile=") + kEncryptedKey,
      "/ask4passwd"}},
    // A key file PuTTY cannot load is passed over, as PuTTY goes on without it.
    {"MissingKeyFileIsPassedOver", "keyfile",
     SshTo("box", {{"UserName", REG_SZ, Text("ops")},
                   {"PublicKeyFile", REG_SZ, Text("C:\\keys\\my key.ppk")}}),
     "-load keyfile", "box:22", {"/ssh", "/user=ops"}},
    {"MissingKeyFileWithPasswordLogsInByPassword", "keyfile",
     SshTo("box", {{"UserName", REG_SZ, Text("ops")},
                   {"PublicKeyFile", REG_SZ, Text("C:\\keys\\my key.ppk")}}),
     "-load keyfile -pw s3cret", "box:22",
     {"/ssh", "/user=ops", "/auth=password", "/passwd=s3cret"}},
    {"OpenSshKeyFileWithPasswordLogsInByPassword", "keyfile",
     SshTo("box", {{"UserName", REG_SZ, Text("ops")},
                   {"PublicKeyFile", REG_SZ, Text(kOpenSshKey)}}),
     "-load keyfile -pw s3cret", "box:22",
     {"/ssh", "/user=ops", "/auth=password", "/passwd=s3cret"}},
    // The password fills in the passphrase prompt PuTTY would show, for the user to keep.
    {"EncryptedKeyFileWithPasswordFillsThePromptIn", "keyfile",
     SshTo("box", {{"UserName", REG_SZ, Text("ops")},
                   {"PublicKeyFile", REG_SZ, Text(kEncryptedKey)}}),
     "-load keyfile -pw s3cret", "box:22",
     {"/ssh", "/user=ops", "/auth=publickey", std::string("/keyfile=") + kEncryptedKey,
      "/passwd=s3cret", "/ask4passwd"}},
    {"UnencryptedKeyFileWithPasswordStaysSilent", "keyfile",
     SshTo("box", {{"UserName", REG_SZ, Text("ops")},
                   {"PublicKeyFile", REG_SZ, Text(kPlainKey)}}),
     "-load keyfile -pw s3cret", "box:22",
     {"/ssh", "/user=ops", "/auth=publickey", std::string("/keyfile=") + kPlainKey,
      "/passwd=s3cret"}},
    // No user name anywhere: the dialog asks for it once, as PuTTY's "login as:" does.
    {"NoUserNameAsksForIt", "nouser", SshTo("box"), "-load nouser -pw s3cret", "box:22",
     {"/ssh", "/user=", "/auth=password", "/passwd=s3cret", "/ask4passwd"}},
    {"NoUserNameWithUnencryptedKeyAsksForIt", "nouser",
     SshTo("box", {{"PublicKeyFile", REG_SZ, Text(kPlainKey)}}), "-load nouser", "box:22",
     {"/ssh", "/user=", "/auth=publickey", std::string("/keyfile=") + kPlainKey,
      "/ask4passwd"}},
    // The window at the connection's end: PuTTY's "never" and "always"; its default and the
    // values it reads as that leave the terminal's own setting.
    {"CloseOnExitNever", "close", SshTo("box", {{"CloseOnExit", REG_DWORD, Dword(0)}}),
     "-load close", "box:22", {"/ssh", "/user=", "/AUTOWINCLOSE=off"}},
    {"CloseOnExitAlways", "close",
     {{"Protocol", REG_SZ, Text("telnet")},
      {"HostName", REG_SZ, Text("box")},
      {"PortNumber", REG_DWORD, Dword(23)},
      {"CloseOnExit", REG_DWORD, Dword(2)}},
     "-load close", "box:23", {"/telnet", "/user=", "/AUTOWINCLOSE=on"}},
    {"CloseOnExitCleanLeavesTheTerminals", "close",
     SshTo("box", {{"CloseOnExit", REG_DWORD, Dword(1)}}), "-load close", "box:22",
     {"/ssh", "/user="}},
    {"CloseOnExitUnknownIsClean", "close", SshTo("box", {{"CloseOnExit", REG_DWORD, Dword(3)}}),
     "-load close", "box:22", {"/ssh", "/user="}},
    {"CloseOnExitAsTextIsClean", "close", SshTo("box", {{"CloseOnExit", REG_SZ, Text("0")}}),
     "-load close", "box:22", {"/ssh", "/user="}},
    {"KeyFileFromTheCommandLine", "keyfile", SshTo("box", {{"UserName", REG_SZ, Text("ops")}}),
     "-load keyfile -i \"C:\\launcher-test-keys\\plain key.ppk\"", "box:22",
     {"/ssh", "/user=ops", "/auth=publickey", std::string("/keyfile=") + kPlainKey}},
    // A Japanese font shows Shift_JIS where PuTTY cannot use the line code page; Wine runs
    // here in code page 932, the ANSI code page that DEFAULT_CHARSET stands for.
    // PuTTY reads a font only whole: name, boldness, character set and height.
    {"JapaneseFontSession", "japanese",
     SshTo("box", {{"LineCodePage", REG_SZ, Text("Use font encoding")},
                   {"Font", REG_SZ, Text("MS Gothic")}, {"FontIsBold", REG_DWORD, Dword(0)},
                   {"FontCharSet", REG_DWORD, Dword(128)}, {"FontHeight", REG_DWORD, Dword(12)}}),
     "-load japanese", "box:22", {"/ssh", "/user=", "/KR=SJIS", "/KT=SJIS"}},
    {"DoubleByteCodePageShownInTheMachinesFont", "japanese",
     SshTo("box", {{"LineCodePage", REG_SZ, Text("CP932")},
                   {"Font", REG_SZ, Text("MS Gothic")}, {"FontIsBold", REG_DWORD, Dword(0)},
                   {"FontCharSet", REG_DWORD, Dword(1)}, {"FontHeight", REG_DWORD, Dword(12)}}),
     "-load japanese", "box:22", {"/ssh", "/user=", "/KR=SJIS", "/KT=SJIS"}},
    {"FontCharSetWithoutTheWholeFontIsPuttysDefaultFonts", "japanese",
     SshTo("box", {{"LineCodePage", REG_SZ, Text("Use font encoding")},
                   {"FontCharSet", REG_DWORD, Dword(128)}, {"FontHeight", REG_DWORD, Dword(12)}}),
     "-load japanese", "box:22", {"/ssh", "/user=", "/KR=CP1252", "/KT=CP1252"}},
    {"FontCharSetOfAnotherTypeCountsAsMissing", "japanese",
     SshTo("box", {{"LineCodePage", REG_SZ, Text("Use font encoding")},
                   {"FontCharSet", REG_QWORD, Qword(128)}}),
     "-load japanese", "box:22", {"/ssh", "/user=", "/KR=CP1252", "/KT=CP1252"}},
    {"JapaneseBuildsName", "japanese", SshTo("box", {{"LineCodePage", REG_SZ, Text("EUC-JP")}}),
     "-load japanese", "box:22", {"/ssh", "/user=", "/KR=EUC", "/KT=EUC"}},
    {"Forwardings", "forwardings",
     SshTo("box", {{"PortForwardings", REG_SZ,
                    Text("L8080=localhost:80,R2222=localhost:22,D1080=,4L127.0.0.1:3000=db:5432")},
                   {"AddressFamily", REG_DWORD, Dword(1)},
                   {"X11Forward", REG_DWORD, Dword(1)},
                   {"AgentFwd", REG_DWORD, Dword(1)},
                   {"Compression", REG_DWORD, Dword(1)}}),
     "-load forwardings", "box:22",
     {"/ssh", "/user=", "/4", "/ssh-L8080:localhost:80", "/ssh-R2222:localhost:22",
      "/ssh-D1080", "/ssh-L127.0.0.1:3000:db:5432", "/ssh-X", "/ssh-A", "/ssh-C"}},
    {"Ssh1Only", "ssh1", SshTo("box", {{"SshProt", REG_DWORD, Dword(0)}}), "-load ssh1",
     "box:22", {"/ssh1", "/user="}},
    // Character set, title, log, proxy and no shell, each in the terminal's own form.
    {"EverydaySessionValues", "everyday",
     SshTo("box", {{"UserName", REG_SZ, Text("ops")},
                   {"LineCodePage", REG_SZ, Text("ISO-8859-1:1998 (Latin-1, West Europe)")},
                   {"WinTitle", REG_SZ, Text("Lab; \"core\" router")},
                   {"LogType", REG_DWORD, Dword(1)},
                   {"LogFileName", REG_SZ, Text("C:\\logs\\&H-&P-&Y&M&D-&T 100%.log")},
                   {"ProxyMethod", REG_DWORD, Dword(3)},
                   {"ProxyHost", REG_SZ, Text("proxy.example")},
                   {"ProxyPort", REG_DWORD, Dword(3128)},
                   {"ProxyUsername", REG_SZ, Text("dom\\jo smith")},
                   {"ProxyPassword", REG_SZ, Text("p@ss:w%rd")},
                   {"SshNoShell", REG_DWORD, Dword(1)}}),
     "-load everyday", "box:22",
     {"/ssh", "/user=ops", "/ssh-N",
      "/proxy=http://dom%5Cjo%20smith:p%40ss%3Aw%25rd@proxy.example:3128", "/KR=ISO8859-1",
      "/KT=ISO8859-1", "/W=Lab; \"core\" router",
      "/L=C:\\logs\\&h-&p-%Y%m%d-%H%M%S 100%%.log"}},
    // What a session holds must never become an option of the terminal.
    {"HostWithMacroOption", "attack1",
     SshTo("box /M=\\\\server\\share\\x.ttl /X="), "-load attack1",
     "box/M=\\\\server\\share\\x.ttl/X=:22", {"/ssh", "/user="}},
    {"HostAsPluginSettingsOption", "attack2", SshTo("-ssh-f=C:\\evil.ini"), "-load attack2",
     std::nullopt, {}},
    {"HostAsSettingsOption", "attack3", SshTo("/F=x"), "-load attack3", std::nullopt, {}},
    {"HostWithQuoteAndSemicolon", "attack4", SshTo("box\";/M=x.ttl"), "-load attack4",
     std::nullopt, {}},
    // An unknown protocol is PuTTY's default, and then the stored port does not count either.
    {"ProtocolWithMacroOption", "attack5",
     {{"Protocol", REG_SZ, Text("ssh /M=x.ttl")},
      {"HostName", REG_SZ, Text("box")},
      {"PortNumber", REG_DWORD, Dword(2222)}},
     "-load attack5", "box:22", {"/ssh", "/user="}},
    {"ForwardingWithMacroOption", "attack6",
     SshTo("box", {{"PortForwardings", REG_SZ, Text("L8080=localhost:80 /M=x.ttl,D1080=")}}),
     "-load attack6", "box:22", {"/ssh", "/user=", "/ssh-D1080"}},
    {"UserAndKeyFileWithOptions", "attack7",
     SshTo("box", {{"UserName", REG_SZ, Text("ops /M=x.ttl")},
                   {"PublicKeyFile", REG_SZ, Text("k\" /M=x.ttl")}}),
     // No file has such a name: the key is passed over, and its name goes nowhere.
     "-load attack7", "box:22", {"/ssh", "/user=ops /M=x.ttl"}},
};

// The options the launcher writes: flags whole, the others by their names.
struct StagedRun {
  Finished finished;
  std::string program;  // the terminal's path as the launcher writes it
  std::optional<TerminalRecord> record;
};

// Stages the launcher under stageName, with terminal beside it as ttermpro.exe, and runs it
// with tail; the terminal's record, if any.
StagedRun RunStaged(const std::string& stageName, const std::string& tail,
                    DWORD recordWaitMs = 20000, const char* terminal = kStandIn) {
  const auto [folder, records] = StageLauncher(stageName, "launcher.exe", false);
  CopyFromBinaryDir(terminal, folder, "ttermpro.exe");
  StagedRun run;
  run.program = folder + "\\ttermpro.exe";
  run.finished = StartAndWait("\"" + folder + "\\launcher.exe\" " + tail, std::nullopt);
  run.record = WaitForRecord(records, "ttermpro.exe", recordWaitMs);
  return run;
}

class SessionRunTest : public testing::TestWithParam<SessionCase> {
 protected:
  static void SetUpTestSuite() { WriteKeyFiles(); }
};

TEST_P(SessionRunTest, TerminalReadsTheConnectionOfTheSession) {
  const SessionCase& c = GetParam();
  WriteSession(c.keyName, c.values);
  const StagedRun run = RunStaged(std::string("session\\") + c.name, c.tail);
  ASSERT_TRUE(run.finished.exited);
  EXPECT_EQ(run.finished.exitCode, 1u);
  ASSERT_TRUE(run.record) << "the terminal was not started";
  const TerminalReading reading = ReadTerminalCommandLine(run.record->commandLine);
  EXPECT_EQ(reading.program, run.program);
  EXPECT_EQ(reading.host, c.host) << run.record->commandLine;
  EXPECT_EQ(reading.options, c.options) << run.record->commandLine;
  for (const std::string& option : reading.options) {
    EXPECT_TRUE(IsLauncherOption(option)) << option << " in " << run.record->commandLine;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, SessionRunTest, testing::ValuesIn(kSessionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// PuTTY's agent stood in for by a window of the test's own, which the launcher asks for its
// keys as it would ask Pageant.
using Agent = StandinAgent::Behaviour;

// An encrypted PuTTY key file whose public key the agent may hold.
constexpr const char* kAgentKey = "C:\\launcher-test-keys\\agent.ppk";
constexpr const char* kAgentKeyBase64 =
    "AAAAC3NzaC1lZDI1NTE5AAAAIFt3ib81vrult4RTsSiqXgL+fS729rMnrvSRqpspdfZz";

std::string AgentKeyBlob() { return Base64Decode(kAgentKeyBase64).value_or(""); }

// What the agent holds: nothing, another key, or the session's key after another one.
enum class Held { kNothing, kOther, kTheKey };

std::vector<std::string> HeldKeys(Held held) {
  std::vector<std::string> keys;
  if (held != Held::kNothing) {
    keys.push_back(std::string("\0\0\0\x0bssh-ed25519\0\0\0\x20", 19) + std::string(32, 'o'));
  }
  if (held == Held::kTheKey) keys.push_back(AgentKeyBlob());
  return keys;
}

// Windows' own OpenSSH agent, and the agents that serve its pipe or SSH_AUTH_SOCK's, stood
// in for by a pipe of the test's own: asked when no Pageant window is there, as the
// terminal's client asks, and only by a terminal of version 5 on.
std::string AnswerHolding(Held held) {
  const std::vector<std::string> keys = HeldKeys(held);
  return StandinAgent::IdentitiesAnswer(keys, static_cast<DWORD>(keys.size()));
}

constexpr const char* kGivenAgentPipe = "\\\\.\\pipe\\launcher-test-agent";
constexpr const char* kTerminal4 = "standin_terminal_4.exe";
constexpr const char* kTerminal5 = "standin_terminal_5.exe";

struct AgentCase {
  const char* name;
  std::optional<Agent> agent;       // nullopt: no agent's window
  Held held;
  std::vector<RegistryValue> more;  // added to an ssh session to box as ops
  const char* tail;
  std::vector<std::string> options;
  int requests;  // how often the agent was asked
  // What the pipe's agent answers; nullopt: no pipe; "": it never answers.
  std::optional<std::string> pipeAnswer = std::nullopt;
  bool namedBySshAuthSock = false;  // the pipe is one SSH_AUTH_SOCK names, not OpenSSH's
  const char* terminal = kStandIn;  // the stand-in staged as ttermpro.exe
  int pipeConnections = 0;
  friend std::ostream& operator<<(std::ostream& out, const AgentCase& c) { return out << c.name; }
};

const std::vector<RegistryValue> kWithAgentKey = {{"PublicKeyFile", REG_SZ, Text(kAgentKey)}};
const std::vector<std::string> kThroughTheAgent = {"/ssh", "/user=ops", "/auth=pageant"};
const std::vector<std::string> kAgentInTheDialog = {"/ssh", "/user=ops", "/auth=pageant",
                                                    "/ask4passwd"};
const std::vector<std::string> kAgentKeyFileRule = {
    "/ssh", "/user=ops", "/auth=publickey", std::string("/keyfile=") + kAgentKey, "/ask4passwd"};

const AgentCase kAgentCases[] = {
    // The agent holds the session's key: it signs, nobody is asked, a password or not.
    {"AgentHoldsTheKey", Agent::kHoldsKeys, Held::kTheKey, kWithAgentKey, "-load agent",
     {"/ssh", "/user=ops", "/auth=pageant"}, 1},
    {"AgentHoldsTheKeyWithPassword", Agent::kHoldsKeys, Held::kTheKey, kWithAgentKey,
     "-load agent -pw s3cret", {"/ssh", "/user=ops", "/auth=pageant"}, 1},
    // Otherwise the key file's own rule: its passphrase is asked for.
    {"AgentWithoutTheKey", Agent::kHoldsKeys, Held::kOther, kWithAgentKey, "-load agent",
     kAgentKeyFileRule, 1},
    {"AgentAnswersNonsense", Agent::kAnswersOversized, Held::kTheKey, kWithAgentKey,
     "-load agent", kAgentKeyFileRule, 1},
    {"AgentMiscountsItsKeys", Agent::kAnswersCountTooLarge, Held::kTheKey, kWithAgentKey,
     "-load agent", kAgentKeyFileRule, 1},
    {"AgentRefuses", Agent::kReturnsZero, Held::kTheKey, kWithAgentKey, "-load agent",
     kAgentKeyFileRule, 1},
    {"AgentNeverAnswers", Agent::kNeverAnswers, Held::kTheKey, kWithAgentKey, "-load agent",
     kAgentKeyFileRule, 1},
    {"AgentNotToBeTried", Agent::kHoldsKeys, Held::kTheKey,
     {{"PublicKeyFile", REG_SZ, Text(kAgentKey)}, {"TryAgent", REG_DWORD, Dword(0)}},
     "-load agent", kAgentKeyFileRule, 0},
    // Without a key file or a password: any key of the agent's, in the dialog.
    {"AgentRunning", Agent::kHoldsKeys, Held::kOther, {}, "-load agent",
     {"/ssh", "/user=ops", "/auth=pageant", "/ask4passwd"}, 1},
    {"NoAgent", std::nullopt, Held::kNothing, {}, "-load agent", {"/ssh", "/user=ops"}, 0},
    {"EmptyAgentIsPassedOver", Agent::kHoldsKeys, Held::kNothing, {}, "-load agent",
     {"/ssh", "/user=ops"}, 1},
    {"FailingAgentIsPassedOver", Agent::kAnswersFailure, Held::kTheKey, {}, "-load agent",
     {"/ssh", "/user=ops"}, 1},
    {"PasswordWinsOverAgent", Agent::kHoldsKeys, Held::kTheKey, {}, "-load agent -pw s3cret",
     {"/ssh", "/user=ops", "/auth=password", "/passwd=s3cret"}, 0},
    {"KeyFileWinsOverAgent", Agent::kHoldsKeys, Held::kTheKey,
     {{"PublicKeyFile", REG_SZ, Text(kEncryptedKey)}}, "-load agent",
     {"/ssh", "/user=ops", "/auth=publickey", std::string("/keyfile=") + kEncryptedKey,
      "/ask4passwd"}, 0},
    {"MissingKeyFileGivesWayToTheAgent", Agent::kHoldsKeys, Held::kOther,
     {{"PublicKeyFile", REG_SZ, Text("C:\\k.ppk")}}, "-load agent",
     {"/ssh", "/user=ops", "/auth=pageant", "/ask4passwd"}, 1},
    // No Pageant: the pipe's agent holds the session's key and signs; nobody is asked.
    {"PipeHoldsTheKey", std::nullopt, Held::kNothing, kWithAgentKey, "-load agent",
     kThroughTheAgent, 0, AnswerHolding(Held::kTheKey), false, kTerminal5, 1},
    {"PipeHoldsTheKeyWithPassword", std::nullopt, Held::kNothing, kWithAgentKey,
     "-load agent -pw s3cret", kThroughTheAgent, 0, AnswerHolding(Held::kTheKey), false,
     kTerminal5, 1},
    {"SshAuthSocksPipeHoldsTheKey", std::nullopt, Held::kNothing, kWithAgentKey, "-load agent",
     kThroughTheAgent, 0, AnswerHolding(Held::kTheKey), true, kTerminal5, 1},
    {"TerminalWithoutVersionAsksThePipe", std::nullopt, Held::kNothing, kWithAgentKey,
     "-load agent", kThroughTheAgent, 0, AnswerHolding(Held::kTheKey), false, kStandIn, 1},
    // Otherwise the key file's own rule; a hung or hostile agent changes nothing but the time.
    {"PipeWithoutTheKey", std::nullopt, Held::kNothing, kWithAgentKey, "-load agent",
     kAgentKeyFileRule, 0, AnswerHolding(Held::kOther), false, kTerminal5, 1},
    {"PipeNeverAnswers", std::nullopt, Held::kNothing, kWithAgentKey, "-load agent",
     kAgentKeyFileRule, 0, "", false, kTerminal5, 1},
    {"PipeMiscountsItsKeys", std::nullopt, Held::kNothing, kWithAgentKey, "-load agent",
     kAgentKeyFileRule, 0, StandinAgent::IdentitiesAnswer(HeldKeys(Held::kTheKey), 3), false,
     kTerminal5, 1},
    // Without a key file or a password: any key of the pipe's agent, in the dialog.
    {"PipeWithKeysAndNothingElse", std::nullopt, Held::kNothing, {}, "-load agent",
     kAgentInTheDialog, 0, AnswerHolding(Held::kOther), false, kTerminal5, 1},
    {"EmptyPipeIsPassedOver", std::nullopt, Held::kNothing, {}, "-load agent",
     {"/ssh", "/user=ops"}, 0, AnswerHolding(Held::kNothing), false, kTerminal5, 1},
    {"PasswordWinsOverThePipe", std::nullopt, Held::kNothing, {}, "-load agent -pw s3cret",
     {"/ssh", "/user=ops", "/auth=password", "/passwd=s3cret"}, 0, AnswerHolding(Held::kTheKey),
     false, kTerminal5, 0},
    // With Pageant's window there, Pageant decides and the pipe is never asked.
    {"WindowWithoutTheKeyWinsOverThePipe", Agent::kHoldsKeys, Held::kOther, kWithAgentKey,
     "-load agent", kAgentKeyFileRule, 1, AnswerHolding(Held::kTheKey), false, kTerminal5, 0},
    {"WindowHoldsTheKeyToo", Agent::kHoldsKeys, Held::kTheKey, kWithAgentKey, "-load agent",
     kThroughTheAgent, 1, AnswerHolding(Held::kTheKey), false, kTerminal5, 0},
    {"EmptyWindowWinsOverThePipe", Agent::kHoldsKeys, Held::kNothing, {}, "-load agent",
     {"/ssh", "/user=ops"}, 1, AnswerHolding(Held::kOther), false, kTerminal5, 0},
    // TeraTerm 4 asks Pageant alone.
    {"TeraTerm4NeverAsksThePipe", std::nullopt, Held::kNothing, kWithAgentKey, "-load agent",
     kAgentKeyFileRule, 0, AnswerHolding(Held::kTheKey), false, kTerminal4, 0},
    {"TeraTerm4WithoutKeyFile", std::nullopt, Held::kNothing, {}, "-load agent",
     {"/ssh", "/user=ops"}, 0, AnswerHolding(Held::kOther), false, kTerminal4, 0},
    {"TeraTerm4WithPageant", Agent::kHoldsKeys, Held::kTheKey, kWithAgentKey, "-load agent",
     kThroughTheAgent, 1, AnswerHolding(Held::kTheKey), false, kTerminal4, 0},
};

// The key files, and no SSH_AUTH_SOCK: Wine passes on the one of the Linux session.
void WriteAgentKeyFiles() {
  WriteKeyFiles();
  WriteBytes(kAgentKey, std::string("PuTTY-User-Key-File-3: ssh-ed25519\r\n"
                                    "Encryption: aes256-cbc\r\nComment: agent\r\n"
                                    "Public-Lines: 2\r\n") +
                            std::string(kAgentKeyBase64, 48) + "\r\n" +
                            (kAgentKeyBase64 + 48) + "\r\nPrivate-Lines: 1\r\nAAAA\r\n");
  SetEnvironmentVariableA("SSH_AUTH_SOCK", nullptr);
}

class AgentRunTest : public testing::TestWithParam<AgentCase> {
 protected:
  static void SetUpTestSuite() { WriteAgentKeyFiles(); }
  void TearDown() override { SetEnvironmentVariableA("SSH_AUTH_SOCK", nullptr); }
};

TEST_P(AgentRunTest, LogsInThroughTheAgentAsPuttyWould) {
  const AgentCase& c = GetParam();
  if (GetEnvironmentVariableA("DISPLAY", nullptr, 0) == 0) {
    GTEST_SKIP() << "no display: run the tests under xvfb-run to make the agent's window";
  }
  std::vector<RegistryValue> more = c.more;
  more.push_back({"UserName", REG_SZ, Text("ops")});
  WriteSession("agent", SshTo("box", more));
  std::optional<StandinAgent> agent;
  if (c.agent) {
    agent.emplace(*c.agent, HeldKeys(c.held));
    ASSERT_TRUE(agent->running()) << "no window made: " << GetLastError();
  }
  ASSERT_EQ(FindWindowA("Pageant", "Pageant") != nullptr, c.agent.has_value());
  const std::string pipeName(c.namedBySshAuthSock ? kGivenAgentPipe : kOpenSshAgentPipe);
  std::optional<StandinPipeAgent> pipe;
  if (c.pipeAnswer) {
    pipe.emplace(pipeName, *c.pipeAnswer);
    ASSERT_TRUE(pipe->running());
  }
  if (c.namedBySshAuthSock) SetEnvironmentVariableA("SSH_AUTH_SOCK", pipeName.c_str());

  const ULONGLONG start = GetTickCount64();
  const StagedRun run = RunStaged(std::string("agent\\") + c.name, c.tail, 20000, c.terminal);
  ASSERT_TRUE(run.finished.exited);
  // A hung agent holds the launcher no longer than its time-out, and a margin for Wine.
  EXPECT_LT(GetTickCount64() - start, std::max(kPageantTimeoutMs, kPipeAgentTimeoutMs) + 10000u);
  EXPECT_EQ(run.finished.exitCode, 1u);
  ASSERT_TRUE(run.record) << "the terminal was not started";
  const TerminalReading reading = ReadTerminalCommandLine(run.record->commandLine);
  EXPECT_EQ(reading.host, "box:22");
  EXPECT_EQ(reading.options, c.options) << run.record->commandLine;
  if (agent) {
    EXPECT_EQ(agent->requestsSeen(), c.requests);
  }
  if (pipe) {
    EXPECT_EQ(pipe->connections(), c.pipeConnections);
    EXPECT_EQ(pipe->requests(), std::vector<std::string>(c.pipeConnections, AgentKeysRequest()));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, AgentRunTest, testing::ValuesIn(kAgentCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LauncherRunTest, WritesNothing) {
  const auto [folder, records] = StageLauncher("nowrite");
  std::vector<std::string> registryBefore;
  SnapshotKey(HKEY_CURRENT_USER, "", registryBefore);
  const std::vector<std::string> filesBefore = FolderSnapshot(folder);

  const Finished finished = StartAndWait(
      "\"" + folder + "\\launcher.exe\" -load \"Lab Router\" -pw s3cret", std::nullopt);
  ASSERT_TRUE(finished.exited);
  EXPECT_EQ(finished.exitCode, 1u);
  ASSERT_TRUE(WaitForRecord(records, "ttermpro.exe", 20000));

  std::vector<std::string> registryAfter;
  SnapshotKey(HKEY_CURRENT_USER, "", registryAfter);
  EXPECT_EQ(registryAfter, registryBefore);
  EXPECT_EQ(FolderSnapshot(folder), filesBefore);
}

// With no terminal beside it, the launcher says so in one box and ends with 0 once the user
// has dismissed it.
TEST(LauncherFailure, MissingTerminalShowsTheMessageBoxAndGivesZero) {
  if (GetEnvironmentVariableA("DISPLAY", nullptr, 0) == 0) {
    GTEST_SKIP() << "no display: run the tests under xvfb-run to see the box";
  }
  const std::string folder = StageLauncher("failure", "launcher.exe", false).folder;
  HANDLE launcher = StartProcess("\"" + folder + "\\launcher.exe\" -pw x");
  ASSERT_NE(launcher, nullptr);

  const std::optional<MessageBoxSeen> box = DismissMessageBox(kLaunchFailedCaption, 20000);
  ASSERT_TRUE(box) << "no message box appeared";
  EXPECT_EQ(box->caption, "PuTTY command line interface proxy for TeraTerm");
  EXPECT_EQ(box->text, kLaunchFailedMessage);
  ASSERT_EQ(WaitForSingleObject(launcher, 20000), WAIT_OBJECT_0);
  DWORD exitCode = 99;
  GetExitCodeProcess(launcher, &exitCode);
  CloseHandle(launcher);
  EXPECT_EQ(exitCode, 0u);
  EXPECT_EQ(FindWindowA(nullptr, kLaunchFailedCaption), nullptr) << "a second box appeared";
}

// The message's bytes: two lines of 28 and 48 bytes in code page 932, one line feed between.
TEST(LauncherFailure, MessageIsTwoJapaneseLines) {
  const std::string message = kLaunchFailedMessage;
  ASSERT_EQ(message.size(), 77u);
  EXPECT_EQ(message.find('\n'), 28u);
  EXPECT_EQ(message.find('\r'), std::string::npos);
  const UINT codePage = 932;
  wchar_t wide[128] = {};
  const int length = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, message.data(),
                                         static_cast<int>(message.size()), wide, 128);
  EXPECT_EQ(std::wstring(wide, length),
            L"TeraTerm\u306e\u5b9f\u884c\u306b\u5931\u6557\u3057\u305f\u3088\u3002\n"
            L"TeraTerm\u306e\u5b9f\u884c\u30d5\u30a1\u30a4\u30eb\u3068\u540c\u3058"
            L"\u30d5\u30a9\u30eb\u30c0\u306b\u5165\u308c\u3066\u306d\u3002");
}

// A named pipe whose server never writes, waiting for a client of its own.
class SilentPipe {
 public:
  explicit SilentPipe(const std::string& name) {
    pipe_ = CreateNamedPipeA(name.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED,
                             PIPE_TYPE_BYTE | PIPE_WAIT, PIPE_UNLIMITED_INSTANCES, 512, 512, 0,
                             nullptr);
    connected_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    overlapped_.hEvent = connected_;
    if (pipe_ != INVALID_HANDLE_VALUE && !ConnectNamedPipe(pipe_, &overlapped_) &&
        GetLastError() == ERROR_PIPE_CONNECTED) {
      SetEvent(connected_);
    }
  }
  ~SilentPipe() {
    if (pipe_ != INVALID_HANDLE_VALUE) {
      CancelIo(pipe_);
      CloseHandle(pipe_);
    }
    CloseHandle(connected_);
  }
  SilentPipe(const SilentPipe&) = delete;
  SilentPipe& operator=(const SilentPipe&) = delete;
  bool made() const { return pipe_ != INVALID_HANDLE_VALUE; }
  bool clientCame() const { return WaitForSingleObject(connected_, 0) == WAIT_OBJECT_0; }

 private:
  HANDLE pipe_ = INVALID_HANDLE_VALUE;
  HANDLE connected_ = nullptr;
  OVERLAPPED overlapped_{};
};

// A key file named by a pipe's name is never opened: the launcher neither waits on the pipe
// nor takes its writer's one client place, and passes the key over as PuTTY would.
TEST_F(LauncherRunTest, KeyFileThatIsASilentPipeIsNeverWaitedOn) {
  for (const std::string name :
       {"\\\\.\\pipe\\launcher-silent-key", "//./pipe/launcher-silent-key"}) {
    SilentPipe pipe("\\\\.\\pipe\\launcher-silent-key");
    ASSERT_TRUE(pipe.made());
    WriteSession("pipekey", SshTo("box", {{"PublicKeyFile", REG_SZ, Text(name)}}));
    const ULONGLONG start = GetTickCount64();
    const StagedRun run = RunStaged("pipekey", "-load pipekey");
    ASSERT_TRUE(run.finished.exited) << "the launcher hung on " << name;
    EXPECT_LT(GetTickCount64() - start, 15000u);
    ASSERT_TRUE(run.record);
    EXPECT_EQ(ReadTerminalCommandLine(run.record->commandLine).options,
              (std::vector<std::string>{"/ssh", "/user="}));
    EXPECT_FALSE(pipe.clientCame()) << name << " was opened";
  }
}

// The reader itself, where a name that passes as a file's still reaches something else.
TEST(KeyFileHeadReader, ReadsTheHeadOfAFileOnADiskAndNothingElse) {
  WriteKeyFiles();
  const std::string big = std::string(kKeyFolder) + "\\big.ppk";
  WriteBytes(big, std::string(3 * kKeyFileHeadBytes, 'k'));
  const std::optional<std::string> plain = ReadKeyFileHead(kPlainKey);
  ASSERT_TRUE(plain);
  EXPECT_TRUE(IsUnencryptedPuttyKey(*plain));
  EXPECT_EQ(ReadKeyFileHead(big), std::string(kKeyFileHeadBytes, 'k'));
  EXPECT_EQ(ReadKeyFileHead(std::string(kKeyFolder) + "\\missing.ppk"), std::nullopt);
  EXPECT_EQ(ReadKeyFileHead(kKeyFolder), std::nullopt);  // a folder
  EXPECT_EQ(ReadKeyFileHead("NUL"), std::nullopt);       // a device

  SilentPipe pipe("\\\\.\\pipe\\launcher-silent-reader");
  ASSERT_TRUE(pipe.made());
  const ULONGLONG start = GetTickCount64();
  EXPECT_EQ(ReadKeyFileHead("\\\\.\\pipe\\launcher-silent-reader"), std::nullopt);
  EXPECT_LT(GetTickCount64() - start, 2000u) << "the reader waited on the pipe";
}

}  // namespace
