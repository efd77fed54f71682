/*
 * Works out which TERATERM.INI a TeraTerm installation reads and which known-hosts file it writes.
 * KnownHostsSettingsOf picks, by version, the INI file and the folder that relative names are
 * below; that INI's text and that folder are what KnownHostsPath takes. KnownHostsPath reads
 * [TTSSH] KnownHostsFiles through IniValue and joins a relative name below the folder with
 * JoinPath. Path scans step by NextChar so that a double-byte character's second byte is never
 * taken for a separator.
 */
#include "teraterm/settings_folder.h"

#include "base/characters.h"
#include "base/ascii.h"
#include "teraterm/terminal_version.h"

namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Stepped by characters: the second byte of a double-byte character may be 0x5C.
bool EndsWithSeparator(std::string_view path) {
  const std::string text(path);
  bool last = false;
  // last holds whether the final character seen is a separator; an empty path leaves it false.
  for (const char* p = text.c_str(); *p != '\0'; p = NextChar(p)) last = *p == '\\' || *p == '/';
  return last;
}

// "C:...", "\..." and "/..." are not below the settings folder.
bool IsAbsolute(std::string_view path) {
  const char drive = AsciiLower(path.empty() ? '\0' : path[0]);
  // Only an ASCII letter followed by ':' counts as a drive, so "C:x" is absolute but "1:x" is not.
  if (path.size() >= 2 && path[1] == ':' && drive >= 'a' && drive <= 'z') return true;
  return !path.empty() && (path.front() == '\\' || path.front() == '/');
}

}  // namespace

std::string FolderOf(std::string_view path) {
  const std::string text(path);
  std::size_t end = 0;
  for (const char* p = text.c_str(); *p != '\0'; p = NextChar(p)) {
    // end is the offset of the last '\' only; a '/' never splits here.
    if (*p == '\\') end = static_cast<std::size_t>(p - text.c_str());
  }
  // A root keeps its separator: "C:" alone would be the drive's current folder.
  if (end == 0 && !text.empty() && text.front() == '\\') return "\\";
  // "C:\x" gives end 2 and so "C:\", while "x" with no '\' gives end 0 and "".
  if (end == 2 && text[1] == ':') return text.substr(0, 3);
  return text.substr(0, end);
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  // An empty folder yields name alone, and a folder already ending in '\' or '/' gets no second
  // one.
  if (!path.empty() && !EndsWithSeparator(path)) path += '\\';
  return path.append(name);
}

std::string SettingsFolder(std::string_view programFolder, bool portable,
                           std::string_view appData) {
  // Portable mode returns programFolder as it is, even when empty, since appData is then not
  // consulted.
  if (portable) return std::string(programFolder);
  if (appData.empty()) return {};
  return JoinPath(appData, "teraterm5");
}

std::optional<std::string> IniValue(std::string_view text, std::string_view section,
                                    std::string_view key) {
  // Drops a leading UTF-8 byte order mark so that a header on the first line is still seen.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  bool inSection = false;
  bool sectionSeen = false;
  // The test is <= so that a last line without '\n' is read; "a" gives line "a", then at becomes 2
  // and the loop ends.
  for (std::size_t at = 0; at <= text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = Trim(line);
    if (!line.empty() && line.front() == '[') {
      // Only the first section of the name counts, as for the platform's reader.
      if (inSection) return std::nullopt;
      const std::size_t close = line.find(']');
      const std::string_view name =
          Trim(line.substr(1, close == std::string_view::npos ? close : close - 1));
      // sectionSeen keeps a later section of the same name from being entered again.
      inSection = !sectionSeen && EqualFolded(name, section);
      sectionSeen = sectionSeen || inSection;
      continue;
    }
    const std::size_t equals = line.find('=');
    if (!inSection || equals == std::string_view::npos) continue;
    if (!EqualFolded(Trim(line.substr(0, equals)), key)) continue;
    std::string_view value = Trim(line.substr(equals + 1));
    // "'x'" becomes x; a single quote character alone is shorter than two and stays.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
  }
  return std::nullopt;
}

std::string KnownHostsPath(std::string_view settingsFolder, std::string_view iniText) {
  std::string name(kDefaultKnownHostsFile);
  if (std::optional<std::string> files = IniValue(iniText, "TTSSH", "KnownHostsFiles")) {
    // A path ends at a NUL for every call that takes it.
    const std::string_view value(files->c_str());
    // Without ';' find gives npos and the whole value is taken: "a;b" gives "a", "a" gives "a".
    const std::string_view first = Trim(value.substr(0, value.find(';')));
    // An empty first entry, as in ";b", keeps ssh_known_hosts.
    if (!first.empty()) name = first;
  }
  if (IsAbsolute(name)) return name;
  return JoinPath(settingsFolder, name);
}

std::optional<KnownHostsSettings> KnownHostsSettingsOf(const TeraTermInstallation& installation) {
  const std::string& program = installation.programFolder;
  if (IsTeraTerm4(installation.programVersion)) {
    // TeraTerm 4 takes My Documents' TERATERM.INI whenever that name is there, and never
    // places a known-hosts file beside it.
    const bool inMyDocuments =
        installation.settingsInMyDocuments && !installation.myDocuments.empty();
    return KnownHostsSettings{
        JoinPath(inMyDocuments ? installation.myDocuments : program, kSettingsFile), program};
  }
  const std::string folder =
      SettingsFolder(program, installation.portable, installation.appData);
  // Only a non-portable installation with no %APPDATA% gets here.
  if (folder.empty()) return std::nullopt;
  return KnownHostsSettings{JoinPath(folder, kSettingsFile), folder};
}
