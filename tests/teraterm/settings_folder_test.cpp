// TeraTerm's settings folder and the known-hosts file that TERATERM.INI names in it.

#include "teraterm/settings_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct FolderCase {
  const char* programFolder;
  bool portable;
  const char* appData;
  const char* settings;
};

const FolderCase kFolderCases[] = {
    {"C:\\TeraTerm 5", true, "C:\\Users\\u\\AppData\\Roaming", "C:\\TeraTerm 5"},
    {"C:\\TeraTerm 5", false, "C:\\Users\\u\\AppData\\Roaming",
     "C:\\Users\\u\\AppData\\Roaming\\teraterm5"},
    {"C:\\TeraTerm 5", false, "C:\\Users\\u\\AppData\\Roaming\\",
     "C:\\Users\\u\\AppData\\Roaming\\teraterm5"},
    // A folder ending in a double-byte character whose second byte is 0x5C.
    {"C:\\TeraTerm 5", false, "C:\\\x95\x5C", "C:\\\x95\x5C\\teraterm5"},
    {"C:\\TeraTerm 5", false, "", ""},
    {"C:\\TeraTerm 5", true, "", "C:\\TeraTerm 5"},
};

class SettingsFolderTest : public testing::TestWithParam<FolderCase> {};

TEST_P(SettingsFolderTest, IsTheProgramsOwnWhenPortable) {
  const FolderCase& c = GetParam();
  EXPECT_EQ(SettingsFolder(c.programFolder, c.portable, c.appData), c.settings);
}

INSTANTIATE_TEST_SUITE_P(Table, SettingsFolderTest, testing::ValuesIn(kFolderCases));

// TeraTerm 4 by its version, and where each generation reads TERATERM.INI and places its
// known-hosts files.
struct InstallationCase {
  const char* name;
  std::optional<FileVersion> version;
  bool portable;
  const char* appData;
  const char* myDocuments;
  bool settingsInMyDocuments;
  std::optional<KnownHostsSettings> settings;  // with the program folder C:\TT
  friend std::ostream& operator<<(std::ostream& out, const InstallationCase& c) {
    return out << c.name;
  }
};

constexpr FileVersion k4_108{0x0004006C, 0};
constexpr const char* kAppData = "C:\\Users\\u\\AppData\\Roaming";
constexpr const char* kDocuments = "C:\\Users\\u\\Documents";

const InstallationCase kInstallationCases[] = {
    {"Four", k4_108, false, kAppData, kDocuments, false,
     KnownHostsSettings{"C:\\TT\\TERATERM.INI", "C:\\TT"}},
    // My Documents' file is read; relative names stay below the program's folder.
    {"FourMyDocuments", k4_108, false, kAppData, kDocuments, true,
     KnownHostsSettings{"C:\\Users\\u\\Documents\\TERATERM.INI", "C:\\TT"}},
    // TeraTerm 4 knows neither portable.ini nor %APPDATA%\teraterm5.
    {"FourPortable", k4_108, true, kAppData, "", false,
     KnownHostsSettings{"C:\\TT\\TERATERM.INI", "C:\\TT"}},
    {"FourPortableMyDocuments", k4_108, true, kAppData, kDocuments, true,
     KnownHostsSettings{"C:\\Users\\u\\Documents\\TERATERM.INI", "C:\\TT"}},
    {"FourWithoutAppData", k4_108, false, "", kDocuments, false,
     KnownHostsSettings{"C:\\TT\\TERATERM.INI", "C:\\TT"}},
    {"FourWithoutMyDocuments", k4_108, false, kAppData, "", true,
     KnownHostsSettings{"C:\\TT\\TERATERM.INI", "C:\\TT"}},
    {"FourOld", FileVersion{0x00040106, 0}, false, kAppData, kDocuments, true,
     KnownHostsSettings{"C:\\Users\\u\\Documents\\TERATERM.INI", "C:\\TT"}},
    {"Three", FileVersion{0x00030001, 0}, false, kAppData, "", false,
     KnownHostsSettings{"C:\\TT\\TERATERM.INI", "C:\\TT"}},
    // 4.x's last number at its largest is still 4.
    {"FourLast", FileVersion{0x0004FFFF, 0xFFFFFFFF}, false, kAppData, "", false,
     KnownHostsSettings{"C:\\TT\\TERATERM.INI", "C:\\TT"}},
    // TeraTerm 5, and a program without a version, as before: My Documents is not looked at.
    {"Five", FileVersion{0x00050004, 0}, false, kAppData, kDocuments, true,
     KnownHostsSettings{"C:\\Users\\u\\AppData\\Roaming\\teraterm5\\TERATERM.INI",
                        "C:\\Users\\u\\AppData\\Roaming\\teraterm5"}},
    {"FivePortable", FileVersion{0x00050004, 0}, true, kAppData, kDocuments, true,
     KnownHostsSettings{"C:\\TT\\TERATERM.INI", "C:\\TT"}},
    {"FiveWithoutAppData", FileVersion{0x00050000, 0}, false, "", kDocuments, true,
     std::nullopt},
    {"Six", FileVersion{0x00060000, 0}, false, kAppData, kDocuments, true,
     KnownHostsSettings{"C:\\Users\\u\\AppData\\Roaming\\teraterm5\\TERATERM.INI",
                        "C:\\Users\\u\\AppData\\Roaming\\teraterm5"}},
    {"NoVersion", std::nullopt, false, kAppData, kDocuments, true,
     KnownHostsSettings{"C:\\Users\\u\\AppData\\Roaming\\teraterm5\\TERATERM.INI",
                        "C:\\Users\\u\\AppData\\Roaming\\teraterm5"}},
    {"NoVersionPortable", std::nullopt, true, "", kDocuments, true,
     KnownHostsSettings{"C:\\TT\\TERATERM.INI", "C:\\TT"}},
};

class KnownHostsSettingsTest : public testing::TestWithParam<InstallationCase> {};

TEST_P(KnownHostsSettingsTest, FollowTheGenerationsRules) {
  const InstallationCase& c = GetParam();
  const TeraTermInstallation installation{"C:\\TT",    c.version,     c.portable,
                                          c.appData,   c.myDocuments, c.settingsInMyDocuments};
  const std::optional<KnownHostsSettings> settings = KnownHostsSettingsOf(installation);
  ASSERT_EQ(settings.has_value(), c.settings.has_value());
  if (!settings) return;
  EXPECT_EQ(settings->settingsFile, c.settings->settingsFile);
  EXPECT_EQ(settings->folder, c.settings->folder);
}

INSTANTIATE_TEST_SUITE_P(Table, KnownHostsSettingsTest, testing::ValuesIn(kInstallationCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct PathCase {
  const char* name;
  std::string ini;
  const char* path;  // with the settings folder C:\TT
  friend std::ostream& operator<<(std::ostream& out, const PathCase& c) { return out << c.name; }
};

const PathCase kPathCases[] = {
    {"NoFile", "", "C:\\TT\\ssh_known_hosts"},
    {"NoKey", "[TTSSH]\r\nCipherOrder=1\r\n", "C:\\TT\\ssh_known_hosts"},
    {"Relative", "[Tera Term]\r\nX=1\r\n[TTSSH]\r\nKnownHostsFiles=mine;ssh_known_hosts2\r\n",
     "C:\\TT\\mine"},
    {"RelativeWithFolder", "[TTSSH]\nKnownHostsFiles=keys\\known;x\n", "C:\\TT\\keys\\known"},
    {"Absolute", "[TTSSH]\nKnownHostsFiles=D:\\ssh\\known;x\n", "D:\\ssh\\known"},
    {"AbsoluteWithSlash", "[TTSSH]\nKnownHostsFiles=d:/ssh/known\n", "d:/ssh/known"},
    {"Network", "[TTSSH]\nKnownHostsFiles=\\\\srv\\s\\known\n", "\\\\srv\\s\\known"},
    {"OneEntry", "[TTSSH]\nKnownHostsFiles=only\n", "C:\\TT\\only"},
    {"BlanksAround", "[ TTSSH ]\n  KnownHostsFiles  =  a b ; c \n", "C:\\TT\\a b"},
    {"LetterCase", "[ttssh]\nknownhostsfiles=lower\n", "C:\\TT\\lower"},
    {"Quoted", "[TTSSH]\nKnownHostsFiles=\"q;x\"\n", "C:\\TT\\q"},
    {"EmptyFirstEntry", "[TTSSH]\nKnownHostsFiles=;second\n", "C:\\TT\\ssh_known_hosts"},
    {"Empty", "[TTSSH]\nKnownHostsFiles=\n", "C:\\TT\\ssh_known_hosts"},
    {"InAnotherSection", "[Tera Term]\nKnownHostsFiles=wrong\n", "C:\\TT\\ssh_known_hosts"},
    {"FirstKeyCounts", "[TTSSH]\nKnownHostsFiles=one\nKnownHostsFiles=two\n", "C:\\TT\\one"},
    {"FirstSectionCounts", "[TTSSH]\nX=1\n[Other]\n[TTSSH]\nKnownHostsFiles=two\n",
     "C:\\TT\\ssh_known_hosts"},
    {"Utf8ByteOrderMark", "\xEF\xBB\xBF[TTSSH]\nKnownHostsFiles=bom\n", "C:\\TT\\bom"},
    {"CommentedOut", "[TTSSH]\n;KnownHostsFiles=no\n", "C:\\TT\\ssh_known_hosts"},
    {"NulEndsThePath", std::string("[TTSSH]\nKnownHostsFiles=a\0b\n", 28), "C:\\TT\\a"},
    {"NoLineEnd", "[TTSSH]\nKnownHostsFiles=last", "C:\\TT\\last"},
};

class KnownHostsPathTest : public testing::TestWithParam<PathCase> {};

TEST_P(KnownHostsPathTest, IsTheFirstEntryBelowTheSettingsFolder) {
  EXPECT_EQ(KnownHostsPath("C:\\TT", GetParam().ini), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(Table, KnownHostsPathTest, testing::ValuesIn(kPathCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct FolderOfCase {
  const char* path;
  const char* folder;
};

const FolderOfCase kFolderOfCases[] = {
    {"C:\\TeraTerm 5\\hostkeys.exe", "C:\\TeraTerm 5"},
    {"C:\\\x95\x5C\\hostkeys.exe", "C:\\\x95\x5C"},  // 0x5C as a second byte is no separator
    {"C:\\\x95\x5Chostkeys.exe", "C:\\"},
    {"C:\\known", "C:\\"},
    {"\\known", "\\"},
    {"known", ""},
    {"\\\\srv\\share\\known", "\\\\srv\\share"},
};

TEST(FolderOfTest, CutsAtTheLastSeparatorCharacter) {
  for (const FolderOfCase& c : kFolderOfCases) EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
}

}  // namespace
