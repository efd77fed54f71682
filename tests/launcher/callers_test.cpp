// The real launcher.exe started with the command lines that real callers of PuTTY send, with
// their saved sessions, their password files and the named pipes they serve once; the
// terminal's command line read back by the terminal's own rules.

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "registry_fixture.h"
#include "starter.h"
#include "tests/support/terminal_reader.h"

namespace {

// A named pipe served once from a thread, as a caller serves the password: it waits for its
// client, writes the text and a line end, waits until the client has read it, and closes.
// Without a text it holds the pipe open and writes nothing, as a caller that hangs would.
class PipeServer {
 public:
  PipeServer(std::string path, std::optional<std::string> text)
      : path_(std::move(path)), text_(std::move(text)) {
    stop_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // Made before the launcher starts, so that it finds the pipe there.
    pipe_ = CreateNamedPipeA(path_.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1,
                             4096, 4096, 0, nullptr);
    if (pipe_ != INVALID_HANDLE_VALUE) {
      thread_ = CreateThread(nullptr, 0, &PipeServer::Serve, this, 0, nullptr);
    }
  }

  ~PipeServer() {
    Finish();
    CloseHandle(stop_);
  }

  // Ends the serving and tells whether a client connected and, for a text, whether all of it
  // was written and read.
  bool Finish() {
    SetEvent(stop_);
    if (thread_ != nullptr) {
      if (WaitForSingleObject(thread_, 0) == WAIT_TIMEOUT) {
        // Nobody came: come as a client, so that the waiting thread goes on and ends. A
        // client already there keeps the pipe busy, and this one finds nothing.
        HANDLE client = CreateFileA(path_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                                    nullptr);
        if (client != INVALID_HANDLE_VALUE) CloseHandle(client);
      }
      WaitForSingleObject(thread_, 10000);
      CloseHandle(thread_);
      thread_ = nullptr;
    }
    return served_;
  }

  PipeServer(const PipeServer&) = delete;
  PipeServer& operator=(const PipeServer&) = delete;

  bool listening() const { return thread_ != nullptr; }

 private:
  static DWORD WINAPI Serve(void* self) {
    static_cast<PipeServer*>(self)->ServeOnce();
    return 0;
  }

  void ServeOnce() {
    const bool connected =
        ConnectNamedPipe(pipe_, nullptr) || GetLastError() == ERROR_PIPE_CONNECTED;
    if (connected && WaitForSingleObject(stop_, 0) == WAIT_TIMEOUT) {
      if (text_) {
        const std::string line = *text_ + "\r\n";
        DWORD written = 0;
        served_ = WriteFile(pipe_, line.data(), static_cast<DWORD>(line.size()), &written,
                            nullptr) &&
                  written == line.size() && FlushFileBuffers(pipe_);
      } else {
        served_ = true;
        WaitForSingleObject(stop_, INFINITE);
      }
    }
    DisconnectNamedPipe(pipe_);
    CloseHandle(pipe_);
  }

  std::string path_;
  std::optional<std::string> text_;
  HANDLE pipe_ = INVALID_HANDLE_VALUE;
  HANDLE stop_ = nullptr;
  HANDLE thread_ = nullptr;
  bool served_ = false;  // read after the thread has ended
};

// Where the password comes from in a case.
enum class Source {
  kNone,
  kPipe,        // a pipe served once with kSecret
  kSilentPipe,  // a pipe that its server holds open and never writes
  kFile,        // a file whose first line is kSecret, CRLF, and a second line
  kNoFile,      // a file that does not exist
};

// A password with what the terminal's quoting and the tokenizer must carry through.
constexpr const char* kSecret = "pa ss\"w;rd";

struct Session {
  std::string keyName;
  std::vector<RegistryValue> values;
};

struct CallerCase {
  const char* name;
  std::vector<Session> sessions;  // the store holds these and no others
  // The tail after the launcher's quoted path; "{pipe}" and "{file}" stand for the password's
  // source.
  std::string tail;
  Source source;
  DWORD exitCode;
  std::optional<std::string> host;   // when a terminal starts: its host word
  std::vector<std::string> options;  // and every option it reads
  friend std::ostream& operator<<(std::ostream& out, const CallerCase& c) {
    return out << c.name;
  }
};

const Session kLabRouter = {"Lab%20Router",
                            {{"Protocol", REG_SZ, Text("ssh")},
                             {"HostName", REG_SZ, Text("box")},
                             {"UserName", REG_SZ, Text("ops")},
                             {"PortNumber", REG_DWORD, Dword(22)}}};

// Saved "Default Settings" that a command line naming its own host and protocol overrides,
// all but the character set, which it does not name.
const Session kDefaultSettings = {"Default%20Settings",
                                  {{"Protocol", REG_SZ, Text("telnet")},
                                   {"HostName", REG_SZ, Text("other")},
                                   {"UserName", REG_SZ, Text("someone")},
                                   {"PortNumber", REG_DWORD, Dword(2300)},
                                   {"LineCodePage", REG_SZ, Text("KOI8-R")}}};

// What a caller writes before it starts PuTTY: the site copied into a session of its own.
const Session kWinScpSession = {"WinSCP%20temporary%20session",
                                {{"Protocol", REG_SZ, Text("ssh")},
                                 {"HostName", REG_SZ, Text("files.example")},
                                 {"UserName", REG_SZ, Text("ops")},
                                 {"PortNumber", REG_DWORD, Dword(2222)}}};

const Session kNetworkManager = {"NETworkManager",
                                 {{"Protocol", REG_SZ, Text("ssh")},
                                  {"HostName", REG_SZ, Text("box")},
                                  {"SerialLine", REG_SZ, Text("COM7")},
                                  {"SerialSpeed", REG_DWORD, Dword(115200)},
                                  {"SerialDataBits", REG_DWORD, Dword(7)},
                                  {"SerialParity", REG_DWORD, Dword(2)},
                                  {"SerialFlowControl", REG_DWORD, Dword(0)}}};

std::vector<std::string> WithPassword(std::vector<std::string> options) {
  options.push_back("/auth=password");
  options.push_back(std::string("/passwd=") + kSecret);
  return options;
}

const CallerCase kCases[] = {
    // mRemoteNG: the pipe path unquoted, host and port after the options.
    {"MRemoteNgPipeWithoutDefaultSettings",
     {},
     "-load \"Default Settings\" -ssh -2 -l admin -pwfile {pipe} -P 22 router.example",
     Source::kPipe, 1, "router.example:22", WithPassword({"/ssh", "/user=admin"})},
    {"MRemoteNgPipeOverDefaultSettings",
     {kDefaultSettings},
     "-load \"Default Settings\" -ssh -2 -l admin -pwfile {pipe} -P 22 router.example",
     Source::kPipe, 1, "router.example:22",
     {"/ssh", "/user=admin", "/auth=password", std::string("/passwd=") + kSecret, "/KR=KOI8-R",
      "/KT=KOI8-R"}},
    // WinSCP: its own session, the pipe path quoted.
    {"WinScpPipe",
     {kWinScpSession},
     "-load \"WinSCP temporary session\" -pwfile \"{pipe}\"",
     Source::kPipe, 1, "files.example:2222", WithPassword({"/ssh", "/user=ops"})},
    {"PlainFileFirstLine", {kLabRouter}, "-load \"Lab Router\" -pwfile \"{file}\"", Source::kFile,
     1, "box:22", WithPassword({"/ssh", "/user=ops"})},
    // The terminal then asks for the password; nothing else changes.
    {"FileThatDoesNotExist", {kLabRouter}, "-load \"Lab Router\" -pwfile \"{file}\"",
     Source::kNoFile, 1, "box:22", {"/ssh", "/user=ops"}},
    {"PipeNeverWritten", {kLabRouter}, "-load \"Lab Router\" -pwfile {pipe}", Source::kSilentPipe,
     1, "box:22", {"/ssh", "/user=ops"}},
    // PuTTY's own menus and jump lists: the whole tail names the session, blanks and all.
    {"SessionFromPuttysMenu", {kLabRouter}, "@Lab Router", Source::kNone, 1, "box:22",
     {"/ssh", "/user=ops"}},
    {"SessionFromPuttysMenuWithRestartFlag", {kLabRouter}, "&R@Lab Router", Source::kNone, 1,
     "box:22", {"/ssh", "/user=ops"}},
    {"SessionFromPuttysMenuMissing", {kLabRouter}, "@Lab Switch", Source::kNone, 0, std::nullopt,
     {}},
    // A missing session with a host after it: PuTTY's built-in defaults, not the saved
    // "Default Settings".
    {"MissingSessionWithHost", {kDefaultSettings}, "-load \"No Such\" -l ops box2",
     Source::kNone, 1, "box2:22", {"/ssh", "/user=ops"}},
    {"MissingSessionWithoutHost", {kDefaultSettings}, "-load \"No Such\" -pw x", Source::kNone,
     0, std::nullopt, {}},
    // NETworkManager's serial line: the host word is the line, the speed from -sercfg.
    {"SerialLineOverSavedSession",
     {kNetworkManager},
     "-load \"NETworkManager\" -serial COM3 -sercfg 9600",
     Source::kNone, 1, std::nullopt,
     {"/C=3", "/BAUD=9600", "/CDATABIT=7", "/CPARITY=even", "/CSTOPBIT=1", "/CFLOWCTRL=none"}},
    {"SerialLineWithoutSavedSession",
     {},
     "-load \"NETworkManager\" -serial COM3 -sercfg 9600",
     Source::kNone, 1, std::nullopt,
     {"/C=3", "/BAUD=9600", "/CDATABIT=8", "/CPARITY=none", "/CSTOPBIT=1", "/CFLOWCTRL=x"}},
};

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

// Pipes of this run only: a pipe left behind by another run would not be ours to serve.
std::string PipePath(const std::string& name) {
  return "\\\\.\\pipe\\launcher-callers-" + std::to_string(GetCurrentProcessId()) + "-" + name;
}

// How long the launcher may take when the pipe's writer never writes: it gives up on the pipe
// after 10 s and goes on; much longer means it hangs.
constexpr DWORD kSilentPipeWaitMs = 20000;

class CallersTest : public testing::TestWithParam<CallerCase> {};

TEST_P(CallersTest, TerminalMakesTheConnectionPuttyWould) {
  const CallerCase& c = GetParam();
  DeleteStore();
  for (const Session& session : c.sessions) WriteSession(session.keyName, session.values);
  const auto [folder, records] = StageLauncher(std::string("callers\\") + c.name);

  // The pipe path as a caller writes it, in upper case.
  const std::string pipe = PipePath(c.name);
  const std::string file = folder + "\\password.txt";
  std::optional<PipeServer> server;
  if (c.source == Source::kPipe) server.emplace(pipe, kSecret);
  if (c.source == Source::kSilentPipe) server.emplace(pipe, std::nullopt);
  if (server) {
    ASSERT_TRUE(server->listening()) << "the test could not make its pipe";
  }
  if (c.source == Source::kFile) {
    ASSERT_NO_FATAL_FAILURE(WriteFileBytes(file, std::string(kSecret) + "\r\nsecond line\r\n"));
  }
  const std::string tail =
      Replace(Replace(c.tail, "{pipe}", Replace(pipe, "\\pipe\\", "\\PIPE\\")), "{file}", file);

  const ULONGLONG started = GetTickCount64();
  const Finished finished =
      StartAndWait("\"" + folder + "\\launcher.exe\" " + tail, std::nullopt, kSilentPipeWaitMs);
  const ULONGLONG took = GetTickCount64() - started;
  ASSERT_TRUE(finished.exited) << "the launcher was still running after " << took << " ms";
  EXPECT_EQ(finished.exitCode, c.exitCode);
  if (server) {
    EXPECT_TRUE(server->Finish()) << "the launcher did not read the pipe";
  }

  const std::optional<TerminalRecord> record =
      WaitForRecord(records, "ttermpro.exe", c.exitCode == 1 ? 20000 : 1000);
  if (c.exitCode == 0) {
    EXPECT_FALSE(record) << "a terminal was started: " << record->commandLine;
    return;
  }
  ASSERT_TRUE(record) << "the terminal was not started";
  const TerminalReading reading = ReadTerminalCommandLine(record->commandLine);
  EXPECT_EQ(reading.program, folder + "\\ttermpro.exe");
  EXPECT_EQ(reading.host, c.host) << record->commandLine;
  EXPECT_EQ(reading.options, c.options) << record->commandLine;
}

INSTANTIATE_TEST_SUITE_P(Table, CallersTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The pipe server that the demonstration runs beside the launcher serves it as a caller does,
// and ends once it has.
TEST(PipeServerProgram, ServesTheLauncherOnceAndEnds) {
  DeleteStore();
  WriteSession(kLabRouter.keyName, kLabRouter.values);
  const auto [folder, records] = StageLauncher("callers\\PipeServerProgram");
  const std::string pipe = PipePath("program");
  // Quoted by the C runtime's rules, which the server's own start-up code reads back.
  HANDLE server = StartProcess("\"" + BinaryDir() + "\\pipe_server.exe\" " + pipe +
                               " \"s3cret with blank\"");
  ASSERT_NE(server, nullptr);
  // The server makes its pipe as it starts; the launcher would wait for it in vain before.
  for (int tries = 0; tries < 100 && !WaitNamedPipeA(pipe.c_str(), 0) &&
                      GetLastError() == ERROR_FILE_NOT_FOUND;
       ++tries) {
    Sleep(50);
  }

  const Finished finished = StartAndWait(
      "\"" + folder + "\\launcher.exe\" -load \"Lab Router\" -pwfile " + pipe, std::nullopt,
      kSilentPipeWaitMs);
  ASSERT_TRUE(finished.exited);
  EXPECT_EQ(finished.exitCode, 1u);
  const bool serverEnded = WaitForSingleObject(server, 10000) == WAIT_OBJECT_0;
  if (!serverEnded) TerminateProcess(server, 99);
  DWORD serverExit = 99;
  GetExitCodeProcess(server, &serverExit);
  CloseHandle(server);
  EXPECT_TRUE(serverEnded) << "the server is still waiting";
  EXPECT_EQ(serverExit, 0u);

  const std::optional<TerminalRecord> record = WaitForRecord(records, "ttermpro.exe", 20000);
  ASSERT_TRUE(record);
  EXPECT_EQ(FindTerminalOption(ReadTerminalArguments(record->commandLine), "/passwd="),
            "s3cret with blank")
      << record->commandLine;
}

}  // namespace
