/*
 * Carry fills one Report step by step: it reads PuTTY's cache, finds TeraTerm's settings file and
 * known-hosts path, merges the keys and replaces the file. The report's file state marks where it
 * stopped. RunHostKeys turns that report into the exit code and, unless quiet, into a message box
 * whose icon the code picks.
 */
#include "hostkeys/run.h"

#include "hostkeys/report.h"

#include "teraterm/known_hosts.h"
#include "teraterm/settings_folder.h"
#include "windows/file_version.h"
#include "windows/hostkeys_system.h"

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

  TeraTermInstallation installation;
  installation.programFolder = ProgramFolder();
  installation.programVersion =
      ReadFileVersion(JoinPath(installation.programFolder, kTerminalProgram));
  installation.portable = IsFile(JoinPath(installation.programFolder, kPortableMarker));
  installation.appData = EnvironmentValue("APPDATA");
  installation.myDocuments = MyDocumentsFolder();
  installation.settingsInMyDocuments =
      !installation.myDocuments.empty() &&
      Exists(JoinPath(installation.myDocuments, kSettingsFile));
  const std::optional<KnownHostsSettings> settingsOf = KnownHostsSettingsOf(installation);
  if (!settingsOf) {
    // With no keys there is nothing to write, so a missing settings folder leaves the state
    // Untouched with an empty path, and the message then names no file.
    if (!cache.keys.empty()) report.file = FileState::NotLocated;
    return;
  }
  {
    // Closed again at once: TeraTerm may want to save its settings meanwhile.
    HeldFile settings;
    if (settings.Open(settingsOf->settingsFile) == ReadResult::Failed) {
      report.path = settingsOf->settingsFile;
      report.file = FileState::Unreadable;
      return;
    }
    report.path = KnownHostsPath(settingsOf->folder, AnsiIniText(settings.bytes()));
  }
  // The path is found even without keys, so the message can still name the file.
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
  // With nothing added, the file is not rewritten and its state stays Untouched, even when some
  // keys differ.
  if (merged.added == 0) return;
  report.file = file.Replace(merged.file) ? FileState::Written : FileState::NotWritten;
}

}  // namespace

int RunHostKeys(bool quiet) {
  Report report;
  Carry(report);
  const int code = ExitCode(report);
  if (!quiet) {
    // ExitCode returns only 0, 1 or 2, which index this array directly.
    constexpr UINT kIcons[] = {MB_ICONINFORMATION, MB_ICONWARNING, MB_ICONERROR};
    ShowMessage(ReportMessage(report), kReportCaption, MB_OK | kIcons[code]);
  }
  return code;
}
