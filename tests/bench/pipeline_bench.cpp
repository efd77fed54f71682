// Time from a command tail to the terminal's command line, for tails of 1, 8 and 32 KiB: a
// typical one and the ones that make each step do the most work per byte. The saved session
// comes from a fake store, so that only the launcher's own work is timed.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "putty/options.h"
#include "teraterm/command_line.h"
#include "putty/launch_plan.h"
#include "putty/connection.h"
#include "putty/settings.h"

namespace {

// head, then filler repeated and cut, then tail, to exactly size bytes.
std::string Fill(std::string_view head, std::string_view filler, std::string_view tail,
                 std::size_t size) {
  std::string text(head);
  while (text.size() + tail.size() < size) text.append(filler);
  text.resize(size - tail.size());
  text.append(tail);
  return text;
}

// Options the session's values give way to, and one the launcher passes over; then a long
// quoted session name and a long password.
std::string Typical(std::size_t size) {
  std::string options;
  while (options.size() < size / 2) options += "-ssh -P 22 -l ops -X -v -C -4 ";
  const std::string session = Fill("-load \"Lab Router ", "core switch ", "\" ", size / 4);
  return Fill(options + session + "-pw secret", "x7Q", "", size);
}

// Every blank separates: as many empty tokens as bytes.
std::string Blanks(std::size_t size) { return std::string(size, ' '); }

// One session name of blanks: each becomes three bytes.
std::string QuotedBlanks(std::size_t size) { return Fill("-load \"", " ", "\"", size); }

// A password of quotes: each is doubled on the terminal's command line.
std::string Quotes(std::size_t size) { return Fill("-pw ", "\"", "", size); }

// Double-byte characters whose second byte is a backslash, as a password.
std::string DoubleByteBackslash(std::size_t size) {
  return Fill("-pw ", "\x95\x5C", "", size);
}

// Double-byte characters as a session name.
std::string DoubleByte(std::size_t size) { return Fill("-load ", "\x82\xA0", "", size); }

// A password file named again and again: each one is read, the last one counts.
std::string PasswordFile(std::size_t size) { return Fill("-ssh ", "-pwfile p ", "box", size); }

// Many forwardings, each of them written for the terminal.
std::string Forwardings(std::size_t size) {
  return Fill("-ssh box ", "-L 8080:db.lab:5432 ", "-N", size);
}

// Every caller's session: what a saved session holds besides what the line overrides.
std::optional<StoredSession> ReadSession(std::string_view) {
  StoredSession stored;
  const auto set = [&](SessionValue name, std::string text, std::uint32_t number = 0) {
    stored[static_cast<std::size_t>(name)] = StoredValue{std::move(text), number};
  };
  set(SessionValue::kProtocol, "ssh");
  set(SessionValue::kHostName, "router.lab.example");
  set(SessionValue::kPortNumber, "", 22);
  set(SessionValue::kUserName, "ops team");
  set(SessionValue::kPortForwardings, "L8080=intranet:80,D1080=");
  set(SessionValue::kWinTitle, "Lab; \"core\"");
  return stored;
}

std::optional<std::string> ReadPasswordFile(const std::string&) { return "from the pipe"; }

void Pipeline(benchmark::State& state, std::string (*make)(std::size_t)) {
  const std::string tail = make(static_cast<std::size_t>(state.range(0)));
  LocalEnvironment local;
  local.userName = [] { return std::string("win user"); };
  local.currentDirectory = [] { return std::string("C:\\Users\\ops"); };
  TerminalEnvironment terminal;
  terminal.agentKeys = []() -> std::optional<std::vector<std::string>> {
    return std::vector<std::string>{"key"};
  };
  for (auto _ : state) {
    const std::optional<Connection> connection =
        PlanConnection(tail.c_str(), ReadSession, ReadPasswordFile, local);
    std::string commandLine =
        connection ? BuildTerminalCommandLine(ForTerminal(*connection, terminal),
                                              "C:\\T\\ttermpro.exe ")
                   : std::string();
    benchmark::DoNotOptimize(commandLine.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(tail.size()));
}

}  // namespace

// Names are "pipeline/<kind>/<bytes>"; run.sh compares the sizes of each kind.
BENCHMARK_CAPTURE(Pipeline, typical, Typical)->Arg(1 << 10)->Arg(8 << 10)->Arg(32 << 10);
BENCHMARK_CAPTURE(Pipeline, blanks, Blanks)->Arg(1 << 10)->Arg(8 << 10)->Arg(32 << 10);
BENCHMARK_CAPTURE(Pipeline, quoted_blanks, QuotedBlanks)
    ->Arg(1 << 10)->Arg(8 << 10)->Arg(32 << 10);
BENCHMARK_CAPTURE(Pipeline, quotes, Quotes)->Arg(1 << 10)->Arg(8 << 10)->Arg(32 << 10);
BENCHMARK_CAPTURE(Pipeline, double_byte_5c, DoubleByteBackslash)
    ->Arg(1 << 10)->Arg(8 << 10)->Arg(32 << 10);
BENCHMARK_CAPTURE(Pipeline, double_byte_a0, DoubleByte)
    ->Arg(1 << 10)->Arg(8 << 10)->Arg(32 << 10);
BENCHMARK_CAPTURE(Pipeline, password_files, PasswordFile)
    ->Arg(1 << 10)->Arg(8 << 10)->Arg(32 << 10);
BENCHMARK_CAPTURE(Pipeline, forwardings, Forwardings)->Arg(1 << 10)->Arg(8 << 10)->Arg(32 << 10);

int main(int argc, char** argv) {
  // glibc hands blocks above 128 KiB back to the system when they are freed, so from 8 KiB of
  // blanks on every iteration would page its token list in afresh while the 1 KiB runs reuse
  // a warm heap: a step in the allocator's policy, not growth in the code, that would swamp
  // the comparison of sizes. Keeping all memory in the heap measures every size alike.
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
