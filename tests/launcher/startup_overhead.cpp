// Measures, under Wine, the time from starting a program to the start of the stand-in terminal
// that it starts: launcher.exe with a saved session to read and a password (or the command tail
// given after the number of runs), and a minimal
// program that only starts the terminal. The two take turns within one run, so that whatever
// else the machine does weighs on both alike; the ratio of their medians is the figure, since
// an absolute time on a shared machine means little. Not a test: run it by hand (see the
// README).

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "registry_fixture.h"
#include "starter.h"

namespace {

struct Contender {
  std::string program;
  std::string arguments;
  Stage stage;
  std::vector<double> times;
};

// One start, in milliseconds; nullopt when the terminal was not started.
std::optional<double> TimeOneStart(const Contender& c) {
  static const double frequency = [] {
    LARGE_INTEGER f{};
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  // Each stand-in records into its own contender's folder.
  SetEnvironmentVariableA("STANDIN_RECORD_DIR", c.stage.records.c_str());
  DeleteFileA((c.stage.records + "\\ttermpro.exe.record").c_str());
  LARGE_INTEGER start{};
  QueryPerformanceCounter(&start);
  const Finished finished =
      StartAndWait("\"" + c.stage.folder + "\\" + c.program + "\" " + c.arguments, std::nullopt);
  const std::optional<TerminalRecord> started =
      WaitForRecord(c.stage.records, "ttermpro.exe", 20000);
  if (!finished.exited || !started) return std::nullopt;
  return 1000.0 * static_cast<double>(started->startedAt - start.QuadPart) / frequency;
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
  const std::string tail = argc > 2 ? argv[2] : "-load \"Lab Router\" -pw s3cret";
  WriteLabRouterSession();
  Contender contenders[] = {{"launcher.exe", tail, {}, {}},
                            {"minimal_starter.exe", "", {}, {}}};
  for (Contender& c : contenders) {
    c.stage = StageLauncher("startup\\" + c.program, c.program, true, c.program);
  }
  // One start each first, untimed: it brings the files into the cache.
  for (int run = -1; run < runs; ++run) {
    for (Contender& c : contenders) {
      const std::optional<double> time = TimeOneStart(c);
      if (!time) {
        std::printf("%s: the terminal was not started\n", c.program.c_str());
        return 1;
      }
      if (run >= 0) c.times.push_back(*time);
    }
  }
  const double launcher = Median(contenders[0].times);
  const double minimal = Median(contenders[1].times);
  std::printf("start to terminal start, median of %d runs each, taking turns, under Wine:\n",
              runs);
  std::printf("  launcher.exe        %8.2f ms\n", launcher);
  std::printf("  minimal starter     %8.2f ms\n", minimal);
  std::printf("  ratio               %8.2f\n", launcher / minimal);
  return 0;
}
