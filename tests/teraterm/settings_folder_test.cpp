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
