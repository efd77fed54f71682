#pragma once

// Where TeraTerm keeps its known-hosts file: its settings folder, and the file that TERATERM.INI
// there names. Paths are bytes in the ANSI code page, stepped by characters.

#include <optional>
#include <string>
#include <string_view>

#include "base/pe_version.h"

inline constexpr std::string_view kPortableMarker = "portable.ini";
inline constexpr std::string_view kSettingsFile = "TERATERM.INI";
inline constexpr std::string_view kDefaultKnownHostsFile = "ssh_known_hosts";
inline constexpr std::string_view kTerminalProgram = "ttermpro.exe";

// Everything before the last '\' of path, that '\' too where it ends a root ("C:\", "\");
// "" when path has none.
std::string FolderOf(std::string_view path);

// name below folder, with one '\' between them.
std::string JoinPath(std::string_view folder, std::string_view name);

// TeraTerm's settings folder: the program's own folder when portable.ini stands there (its
// portable mode), else appData\teraterm5. "" when neither can be had.
std::string SettingsFolder(std::string_view programFolder, bool portable,
                           std::string_view appData);

// The value of key in section, both without regard to letter case, read from INI text as
// GetPrivateProfileString reads it: the first such section and key, blanks around name and
// value dropped, and a quote at both ends of the value too. nullopt when there is none.
std::optional<std::string> IniValue(std::string_view text, std::string_view section,
                                    std::string_view key);

// The known-hosts file TeraTerm writes: the first of the ';'-separated names of [TTSSH]
// KnownHostsFiles in iniText, ssh_known_hosts when there is none; a relative name is below
// settingsFolder.
std::string KnownHostsPath(std::string_view settingsFolder, std::string_view iniText);

// What the Windows layer finds out about TeraTerm's folder and its user.
struct TeraTermInstallation {
  std::string programFolder;                   // ttermpro.exe's, where this program stands
  std::optional<FileVersion> programVersion;   // ttermpro.exe's file version
  bool portable = false;                       // portable.ini stands in programFolder
  std::string appData;                         // %APPDATA%; "" when unknown
  std::string myDocuments;                     // the user's My Documents; "" when unknown
  bool settingsInMyDocuments = false;          // something named TERATERM.INI stands there
};

struct KnownHostsSettings {
  std::string settingsFile;  // the TERATERM.INI that TeraTerm reads
  std::string folder;        // what relative names in its KnownHostsFiles are below
};

// TeraTerm 5: TERATERM.INI of the settings folder (SettingsFolder), with relative names below
// that folder. TeraTerm 4, which knows neither portable.ini nor %APPDATA%\teraterm5: the
// TERATERM.INI in My Documents when one is there, else the program folder's, and relative names
// below the program folder whichever was read. nullopt when TeraTerm 5's folder cannot be had.
std::optional<KnownHostsSettings> KnownHostsSettingsOf(const TeraTermInstallation& installation);
