// Measures, under Wine, the time from starting a program to the start of the stand-in terminal
// that it starts: for launcher.exe with a saved session to read, and for a minimal program that
// only starts the terminal. Prints the medians and their ratio; the minimal program is the
// floor. Not a test: run it by hand (see the README).

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "registry_fixture.h"
#include "starter.h"

namespace {

double MedianMilliseconds(const std::string& program, const std::string& arguments, int runs) {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  const auto [folder, records] = StageLauncher("startup\\" + program, program, true, program);
  const std::string record = records + "\\ttermpro.exe.record";
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    DeleteFileA(record.c_str());
    LARGE_INTEGER start{};
    QueryPerformanceCounter(&start);
    const Finished finished = StartAndWait("\"" + folder + "\\" + program + "\" " + arguments,
                                           std::nullopt);
    const std::optional<TerminalRecord> started = WaitForRecord(records, "ttermpro.exe", 20000);
    if (!finished.exited || !started) {
      std::printf("%s: the terminal was not started\n", program.c_str());
      return -1;
    }
    if (run == 0) continue;  // the first start loads the files into the cache
    times.push_back(1000.0 * static_cast<double>(started->startedAt - start.QuadPart) /
                    static_cast<double>(frequency.QuadPart));
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 21;
  WriteLabRouterSession();
  const double launcher =
      MedianMilliseconds("launcher.exe", "-load \"Lab Router\" -pw s3cret", runs);
  const double minimal = MedianMilliseconds("minimal_starter.exe", "", runs);
  if (launcher < 0 || minimal < 0) return 1;
  std::printf("start to terminal start, median of %d runs under Wine:\n", runs - 1);
  std::printf("  launcher.exe        %8.2f ms\n", launcher);
  std::printf("  minimal starter     %8.2f ms\n", minimal);
  std::printf("  ratio               %8.2f\n", launcher / minimal);
  return 0;
}
