#include "hostkeys/run.h"

#include "hostkeys/report.h"

#include "teraterm/known_hosts.h"
#include "windows/hostkeys_system.h"
#include "teraterm/settings_folder.h"

namespace {

// Fills report as far as the run gets; its file state says where it stopped.
void Carry(Report& report) {
  std::vector<CacheValue> values;
  if (!ReadHostKeyCache(values)) {
    report.file = FileState::CacheUnreadable;
    return;
  }
  const CacheReading cache = ReadCache(values);
  report.skipped = cache.skipped;

  const std::string programFolder = ProgramFolder();
  const std::string folder =
      SettingsFolder(programFolder, IsFile(JoinPath(programFolder, kPortableMarker)),
                     EnvironmentValue("APPDATA"));
  if (folder.empty()) {
    if (!cache.keys.empty()) report.file = FileState::NotLocated;
    return;
  }
  const std::string settingsPath = JoinPath(folder, kSettingsFile);
  {
    // Closed again at once: TeraTerm may want to save its settings meanwhile.
    HeldFile settings;
    if (settings.Open(settingsPath) == ReadResult::Failed) {
      report.path = settingsPath;
      report.file = FileState::Unreadable;
      return;
    }
    report.path = KnownHostsPath(folder, AnsiIniText(settings.bytes()));
  }
  if (cache.keys.empty()) return;

  HeldFile file;
  if (file.Open(report.path) == ReadResult::Failed) {
    report.file = FileState::Unreadable;
    return;
  }
  MergeOutcome merged = MergeKnownHosts(file.bytes(), cache.keys);
  report.added = merged.added;
  report.present = merged.present;
  report.differing = std::move(merged.differing);
  if (merged.added == 0) return;
  report.file = file.Replace(merged.file) ? FileState::Written : FileState::NotWritten;
}

}  // namespace

int RunHostKeys(bool quiet) {
  Report report;
  Carry(report);
  const int code = ExitCode(report);
  if (!quiet) {
    constexpr UINT kIcons[] = {MB_ICONINFORMATION, MB_ICONWARNING, MB_ICONERROR};
    ShowMessage(ReportMessage(report), kReportCaption, MB_OK | kIcons[code]);
  }
  return code;
}
