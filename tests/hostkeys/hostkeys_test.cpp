// The real hostkeys.exe, staged in a TeraTerm folder of its own, against real values in PuTTY's
// host-key cache and real files: where it writes, what it writes, what it leaves alone, the
// message box and the quiet run's exit code.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hostkeys/report.h"
#include "windows/hostkeys_system.h"
#include "registry_fixture.h"
#include "starter.h"

namespace {

constexpr const char* kEd25519Data =
    "0x71713f58db65394aa30b36ee41b08a93c0fed5984571c1c7e7c945aaab140b56,"
    "0x73f675299baa91f4ae27b3f6f62e7dfe025eaa28b15384b7a5bbbe35bf89775b";
constexpr const char* kServerLine =
    "[server.example]:2222 ssh-ed25519 "
    "AAAAC3NzaC1lZDI1NTE5AAAAIFt3ib81vrult4RTsSiqXgL+fS729rMnrvSRqpspdfZz\r\n";
constexpr const char* kBoxLine = "box ssh-rsa AAAAB3NzaC1yc2EAAAACAIAAAAACf/8=\r\n";
// Another key for [server.example]:2222, as TeraTerm would have written it.
constexpr const char* kOtherServerLine =
    "[server.example]:2222 ssh-ed25519 "
    "AAAAC3NzaC1lZDI1NTE5AAAAIAexCO7Ld4ZU+TXfuX1jZ6Q/WZgYR5OfmNXMJTKXW2Gn\r\n";
constexpr const char* kOldLines =
    "# TeraTerm's own\r\nold.example ssh-rsa AAAAB3NzaC1yc2EAAAACAIAAAAACf/8=";

std::vector<RegistryValue> TwoKeys() {
  return {{"ssh-ed25519@2222:server.example", REG_SZ, Text(kEd25519Data)},
          {"rsa2@22:box", REG_SZ, Text("0x80,0x7fff")}};
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  UniqueHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_NE(file.get(), INVALID_HANDLE_VALUE) << path;
  DWORD written = 0;
  WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

bool Exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The files below folder with their contents, but for the program's own.
std::vector<std::string> Listing(const std::string& folder) {
  std::vector<std::string> listing = FolderSnapshot(folder);
  std::erase_if(listing,
                [](const std::string& entry) { return entry.starts_with("hostkeys.exe="); });
  return listing;
}

// The names below folder, without contents.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const std::string& entry : FolderSnapshot(folder)) {
    names.push_back(entry.substr(0, entry.find('=')));
  }
  return names;
}

// Sets an environment variable of this process, and so of the programs it starts, for as long
// as the record lives.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    char old[32768];
    const DWORD length = GetEnvironmentVariableA(name, old, sizeof old);
    if (length != 0 && length < sizeof old) old_ = std::string(old);
    SetEnvironmentVariableA(name, value);
  }
  ~ScopedVariable() { SetEnvironmentVariableA(name_, old_ ? old_->c_str() : nullptr); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A case's folders: TeraTerm's, holding hostkeys.exe, and a roaming profile.
struct Folders {
  std::string program;
  std::string appData;
};

Folders Stage(const std::string& name, bool portable) {
  Folders folders{FreshFolder("hostkeys\\" + name + "\\TeraTerm 5"),
                  FreshFolder("hostkeys\\" + name + "\\Roaming")};
  CopyFromBinaryDir("hostkeys.exe", folders.program, "hostkeys.exe");
  if (portable) WriteFileBytes(folders.program + "\\portable.ini", "");
  return folders;
}

std::string Command(const Folders& folders, bool quiet) {
  return "\"" + folders.program + "\\hostkeys.exe\"" + (quiet ? " -quiet" : "");
}

// Runs hostkeys.exe -quiet with APPDATA set to the case's profile; its exit code, or nullopt
// when it did not end (a box would keep it from ending).
std::optional<DWORD> RunQuiet(const Folders& folders) {
  const ScopedVariable appData("APPDATA", folders.appData.c_str());
  const Finished finished = StartAndWait(Command(folders, true), std::nullopt, 10000);
  if (!finished.exited) return std::nullopt;
  return finished.exitCode;
}

struct BoxRun {
  std::optional<MessageBoxSeen> box;
  DWORD exitCode = 0;
};

// Runs hostkeys.exe without -quiet, reads its message box and presses OK.
BoxRun RunWithBox(const Folders& folders) {
  const ScopedVariable appData("APPDATA", folders.appData.c_str());
  BoxRun run;
  UniqueHandle process(StartProcess(Command(folders, false)));
  if (!process) return run;
  run.box = DismissMessageBox(kReportCaption, 20000);
  if (WaitForSingleObject(process.get(), 10000) != WAIT_OBJECT_0) {
    TerminateProcess(process.get(), 99);
    WaitForSingleObject(process.get(), INFINITE);
  }
  GetExitCodeProcess(process.get(), &run.exitCode);
  return run;
}

class HostKeysTest : public testing::Test {
 protected:
  void SetUp() override { WriteKey(kHostKeyCacheSubkey, TwoKeys()); }
  // Only the cache these tests wrote: the saved sessions of other tests stay.
  void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, kHostKeyCacheSubkey); }
};

// Where the file is, with what it held before; what it holds after is the old bytes, a line
// end where the last line had none, and the two keys in the order of their value names.
struct PlaceCase {
  const char* name;
  bool portable;
  const char* iniFolder;  // "program" or "appData": where TERATERM.INI and the file are
  const char* ini;        // nullptr: no TERATERM.INI
  const char* file;       // below the settings folder
  const char* old;        // nullptr: no file
  friend std::ostream& operator<<(std::ostream& out, const PlaceCase& c) { return out << c.name; }
};

const PlaceCase kPlaceCases[] = {
    {"PortableDefault", true, "program", nullptr, "ssh_known_hosts", nullptr},
    {"PortableExisting", true, "program", nullptr, "ssh_known_hosts", kOldLines},
    // The first entry of the list is written; its folder is made.
    {"PortableList", true, "program",
     "[Tera Term]\r\nVTFont=x\r\n[TTSSH]\r\nKnownHostsFiles=keys\\mine;ssh_known_hosts\r\n",
     "keys\\mine", nullptr},
    // %APPDATA%\teraterm5 is made where it is missing.
    {"AppDataNoFolder", false, nullptr, nullptr, "teraterm5\\ssh_known_hosts", nullptr},
    {"AppDataList", false, "appData", "[TTSSH]\r\nKnownHostsFiles=known2;ssh_known_hosts\r\n",
     "teraterm5\\known2", kOldLines},
};

class HostKeysPlaceTest : public HostKeysTest, public testing::WithParamInterface<PlaceCase> {};

TEST_P(HostKeysPlaceTest, AppendsTheKeysToTheFileTeraTermWrites) {
  const PlaceCase& c = GetParam();
  const Folders folders = Stage(std::string("place\\") + c.name, c.portable);
  const std::string settings = c.portable ? folders.program : folders.appData + "\\teraterm5";
  if (c.ini != nullptr) {
    CreateDirectoryA(settings.c_str(), nullptr);
    WriteFileBytes(settings + "\\TERATERM.INI", c.ini);
  }
  const std::string file = (c.portable ? folders.program : folders.appData) + "\\" + c.file;
  if (c.old != nullptr) WriteFileBytes(file, c.old);
  // In portable mode the profile is not looked at, and the other way round.
  const std::string other = c.portable ? folders.appData : folders.program;
  const std::vector<std::string> otherBefore = Names(other);

  EXPECT_EQ(RunQuiet(folders), 0u);
  const std::string old = c.old != nullptr ? std::string(c.old) + "\r\n" : "";
  EXPECT_EQ(ReadFileBytes(file), old + kBoxLine + kServerLine);
  EXPECT_EQ(Names(other), otherBefore);
  // No file written beside it is left behind.
  const std::string folder = file.substr(0, file.rfind('\\'));
  for (const std::string& name : Names(folder)) {
    EXPECT_TRUE(name == file.substr(folder.size() + 1) || name == "TERATERM.INI" ||
                name == "hostkeys.exe" || name == "portable.ini" || name.back() == '\\')
        << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, HostKeysPlaceTest, testing::ValuesIn(kPlaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The user's My Documents, as the shell reads it, set to folder for as long as the record
// lives. A new prefix links My Documents to the Linux home folder, which no test may write to.
class ScopedMyDocuments {
 public:
  explicit ScopedMyDocuments(const std::string& folder) {
    RegCreateKeyExA(HKEY_CURRENT_USER, kShellFolders, 0, nullptr, 0, KEY_READ | KEY_WRITE,
                    nullptr, &key_, nullptr);
    DWORD type = 0;
    char old[MAX_PATH * 2] = {};
    DWORD size = sizeof old;
    if (RegQueryValueExA(key_, "Personal", nullptr, &type, reinterpret_cast<BYTE*>(old),
                         &size) == ERROR_SUCCESS) {
      old_ = Saved{type, std::string(old, size)};
    }
    RegSetValueExA(key_, "Personal", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                   static_cast<DWORD>(folder.size() + 1));
  }
  ~ScopedMyDocuments() {
    if (old_) {
      RegSetValueExA(key_, "Personal", 0, old_->type,
                     reinterpret_cast<const BYTE*>(old_->data.data()),
                     static_cast<DWORD>(old_->data.size()));
    } else {
      RegDeleteValueA(key_, "Personal");
    }
    RegCloseKey(key_);
  }
  ScopedMyDocuments(const ScopedMyDocuments&) = delete;
  ScopedMyDocuments& operator=(const ScopedMyDocuments&) = delete;

 private:
  static constexpr const char* kShellFolders =
      "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
  struct Saved {
    DWORD type;
    std::string data;
  };
  HKEY key_ = nullptr;
  std::optional<Saved> old_;
};

// TeraTerm 4 and 5 told apart by ttermpro.exe's version: a folder of TeraTerm, a roaming
// profile and My Documents, each with TERATERM.INI or not, and the one file that the run
// writes, below the case's folder. Every other file there stays as it was.
struct GenerationCase {
  const char* name;
  const char* terminal;  // copied as ttermpro.exe; nullptr: none
  bool portable;
  const char* programIni;    // TERATERM.INI beside ttermpro.exe; nullptr: none
  const char* appDataIni;    // in %APPDATA%\teraterm5
  const char* documentsIni;  // in My Documents
  const char* file;          // what is written, below the case's folder
  friend std::ostream& operator<<(std::ostream& out, const GenerationCase& c) {
    return out << c.name;
  }
};

constexpr const char* kFour = "standin_terminal_4.exe";
constexpr const char* kFive = "standin_terminal_5.exe";
constexpr const char* kNamesProgram = "[TTSSH]\r\nKnownHostsFiles=program_hosts\r\n";
constexpr const char* kNamesAppData = "[TTSSH]\r\nKnownHostsFiles=appdata_hosts\r\n";
constexpr const char* kNamesDocuments =
    "[Tera Term]\r\nLanguage=Japanese\r\n[TTSSH]\r\nKnownHostsFiles=keys\\documents_hosts;"
    "ssh_known_hosts\r\n";
// Absolute: CASE stands for the case's folder.
constexpr const char* kNamesAbsolute = "[TTSSH]\r\nKnownHostsFiles=CASE\\elsewhere\\known\r\n";

const GenerationCase kGenerationCases[] = {
    // TeraTerm 4: the program folder's TERATERM.INI, or My Documents' when it is there;
    // relative names below the program folder.
    {"FourDefault", kFour, false, nullptr, kNamesAppData, nullptr,
     "TeraTerm\\ssh_known_hosts"},
    {"FourProgramIni", kFour, false, kNamesProgram, kNamesAppData, nullptr,
     "TeraTerm\\program_hosts"},
    {"FourDocumentsIni", kFour, false, kNamesProgram, kNamesAppData, kNamesDocuments,
     "TeraTerm\\keys\\documents_hosts"},
    {"FourDocumentsAbsolute", kFour, false, kNamesProgram, nullptr, kNamesAbsolute,
     "elsewhere\\known"},
    {"FourProgramAbsolute", kFour, false, kNamesAbsolute, nullptr, nullptr,
     "elsewhere\\known"},
    // portable.ini means nothing to TeraTerm 4.
    {"FourPortable", kFour, true, nullptr, kNamesAppData, kNamesDocuments,
     "TeraTerm\\keys\\documents_hosts"},
    // TeraTerm 5, and a program without a version or none at all: as before.
    {"Five", kFive, false, kNamesProgram, kNamesAppData, kNamesDocuments,
     "Roaming\\teraterm5\\appdata_hosts"},
    {"FivePortable", kFive, true, kNamesProgram, kNamesAppData, kNamesDocuments,
     "TeraTerm\\program_hosts"},
    {"FiveDefault", kFive, false, nullptr, nullptr, kNamesDocuments,
     "Roaming\\teraterm5\\ssh_known_hosts"},
    {"NoVersion", "standin_terminal.exe", false, kNamesProgram, kNamesAppData, kNamesDocuments,
     "Roaming\\teraterm5\\appdata_hosts"},
    {"NoTerminal", nullptr, false, kNamesProgram, nullptr, kNamesDocuments,
     "Roaming\\teraterm5\\ssh_known_hosts"},
};

class HostKeysGenerationTest : public HostKeysTest,
                               public testing::WithParamInterface<GenerationCase> {};

TEST_P(HostKeysGenerationTest, WritesWhereThatTeraTermReads) {
  const GenerationCase& c = GetParam();
  const std::string root = FreshFolder(std::string("hostkeys\\generation\\") + c.name);
  const Folders folders{FreshFolder(std::string("hostkeys\\generation\\") + c.name + "\\TeraTerm"),
                        FreshFolder(std::string("hostkeys\\generation\\") + c.name + "\\Roaming")};
  const std::string documents =
      FreshFolder(std::string("hostkeys\\generation\\") + c.name + "\\Documents");
  CopyFromBinaryDir("hostkeys.exe", folders.program, "hostkeys.exe");
  if (c.terminal != nullptr) CopyFromBinaryDir(c.terminal, folders.program, "ttermpro.exe");
  if (c.portable) WriteFileBytes(folders.program + "\\portable.ini", "");
  const auto writeIni = [&](const std::string& folder, const char* ini) {
    if (ini == nullptr) return;
    std::string text = ini;
    if (const std::size_t at = text.find("CASE"); at != std::string::npos) {
      text.replace(at, 4, root);
    }
    CreateDirectoryA(folder.c_str(), nullptr);
    WriteFileBytes(folder + "\\TERATERM.INI", text);
  };
  writeIni(folders.program, c.programIni);
  writeIni(folders.appData + "\\teraterm5", c.appDataIni);
  writeIni(documents, c.documentsIni);
  const std::vector<std::string> before = FolderSnapshot(root);

  const ScopedMyDocuments myDocuments(documents);
  EXPECT_EQ(RunQuiet(folders), 0u);
  const std::string file = root + "\\" + c.file;
  EXPECT_EQ(ReadFileBytes(file), std::string(kBoxLine) + kServerLine);
  // Only the file written is new; no other file appeared or changed.
  std::vector<std::string> after = FolderSnapshot(root);
  std::vector<std::string> added;
  for (const std::string& entry : after) {
    if (std::find(before.begin(), before.end(), entry) == before.end()) added.push_back(entry);
  }
  for (const std::string& entry : added) {
    const std::string name = entry.substr(0, entry.find('='));
    EXPECT_TRUE(name.back() == '\\' || name == c.file) << name;
  }
  EXPECT_EQ(after.size() - before.size(), added.size()) << "a file went away";
}

INSTANTIATE_TEST_SUITE_P(Table, HostKeysGenerationTest, testing::ValuesIn(kGenerationCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The message names the file written for TeraTerm 4, as for TeraTerm 5.
TEST_F(HostKeysTest, BoxNamesTeraTerm4sFile) {
  const Folders folders = Stage("box-four", false);
  CopyFromBinaryDir(kFour, folders.program, "ttermpro.exe");
  const std::string documents = FreshFolder("hostkeys\\box-four\\Documents");
  const ScopedMyDocuments myDocuments(documents);
  const BoxRun run = RunWithBox(folders);
  ASSERT_TRUE(run.box) << "no message box";
  EXPECT_EQ(run.exitCode, 0u);
  const std::string file = folders.program + "\\ssh_known_hosts";
  EXPECT_EQ(ReadFileBytes(file), std::string(kBoxLine) + kServerLine);
  const std::string& text = run.box->text;
  EXPECT_EQ(text.substr(text.size() - std::min(text.size(), file.size())), file) << text;
}

FILETIME LastWrite(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
  return data.ftLastWriteTime;
}

DWORD FileIndex(const std::string& path) {
  UniqueHandle file(CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  GetFileInformationByHandle(file.get(), &info);
  return info.nFileIndexLow;
}

TEST_F(HostKeysTest, SecondRunWritesNothingNotEvenTheSameBytes) {
  const Folders folders = Stage("twice", true);
  const std::string file = folders.program + "\\ssh_known_hosts";
  ASSERT_EQ(RunQuiet(folders), 0u);
  const std::string first = ReadFileBytes(file);
  const FILETIME written = LastWrite(file);
  const DWORD index = FileIndex(file);
  Sleep(50);

  EXPECT_EQ(RunQuiet(folders), 0u);
  EXPECT_EQ(ReadFileBytes(file), first);
  const FILETIME rewritten = LastWrite(file);
  EXPECT_EQ(CompareFileTime(&written, &rewritten), 0);
  EXPECT_EQ(FileIndex(file), index) << "the file was replaced";
}

TEST_F(HostKeysTest, EmptyOrMissingCacheChangesNothing) {
  const Folders folders = Stage("empty", true);
  for (const bool keyExists : {false, true}) {
    RegDeleteTreeA(HKEY_CURRENT_USER, kHostKeyCacheSubkey);
    if (keyExists) WriteKey(kHostKeyCacheSubkey, {});
    EXPECT_EQ(RunQuiet(folders), 0u);
    EXPECT_FALSE(Exists(folders.program + "\\ssh_known_hosts"));
  }
}

TEST_F(HostKeysTest, NeverTouchesPuttysCache) {
  WriteKey(kHostKeyCacheSubkey, {TwoKeys()[0], TwoKeys()[1],
                                 {"ssh-ed25519@22:%2A", REG_SZ, Text(kEd25519Data)},
                                 {"rsa2@22:bin", REG_BINARY, "\x01\x02"}});
  std::vector<std::string> before;
  SnapshotKey(HKEY_CURRENT_USER, kHostKeyCacheSubkey, before);
  const Folders folders = Stage("cache", true);
  EXPECT_EQ(RunQuiet(folders), 1u);
  std::vector<std::string> after;
  SnapshotKey(HKEY_CURRENT_USER, kHostKeyCacheSubkey, after);
  EXPECT_EQ(after, before);
}

// The message box, found by its caption, with the counts, the host kept, the reasons and the
// file; the same run with -quiet shows none and gives the exit code alone.
TEST_F(HostKeysTest, BoxTellsWhatWasDoneAndQuietRunShowsNone) {
  WriteKey(kHostKeyCacheSubkey,
           {TwoKeys()[0], TwoKeys()[1],
            {"ssh-ed25519@22:new.example", REG_SZ, Text(kEd25519Data)},
            {"ssh-ed25519@22:*", REG_SZ, Text(kEd25519Data)},
            {"ssh-ed25519@22:a.example%0Aother.example", REG_SZ, Text(kEd25519Data)},
            {"ssh-ed448@22:ed448.example", REG_SZ, Text("0x1,0x2")},
            {"rsa2@22:expand.example", REG_EXPAND_SZ, Text("0x3,0x5")},
            {"rsa2@22:bad.example", REG_SZ, Text("0x3,0xzz")},
            {"rsa2:bad.example", REG_SZ, Text("0x3,0x5")}});
  const Folders folders = Stage("box", true);
  const std::string file = folders.program + "\\ssh_known_hosts";
  const std::string old = std::string(kOtherServerLine) + kBoxLine;
  WriteFileBytes(file, old);

  const BoxRun run = RunWithBox(folders);
  ASSERT_TRUE(run.box) << "no message box";
  EXPECT_EQ(run.exitCode, 1u);
  EXPECT_EQ(ReadFileBytes(file),
            old + "new.example ssh-ed25519 "
                  "AAAAC3NzaC1lZDI1NTE5AAAAIFt3ib81vrult4RTsSiqXgL+fS729rMnrvSRqpspdfZz\r\n");
  const std::string& text = run.box->text;
  const std::string items = " \x8C\x8F";  // 件
  // Added 1, already there 1; the host that kept TeraTerm's key; 6 skipped: 2 hosts, 1 type,
  // 1 not text, 1 data, 1 name; the file.
  const std::string added = "TeraTerm \x82\xC9\x92\xC7\x89\xC1\x82\xB5\x82\xBD\x8C\xAE: ";
  const std::string present = "\x93o\x98^\x8D\xCF\x82\xDD\x82\xBE\x82\xC1\x82\xBD\x8C\xAE: ";
  const std::string skipped = "\x8Cp\x82\xAA\x82\xC8\x82\xA9\x82\xC1\x82\xBD\x92l: ";
  EXPECT_NE(text.find(added + "1" + items), std::string::npos) << text;
  EXPECT_NE(text.find(present + "1" + items), std::string::npos) << text;
  EXPECT_NE(text.find("\n  [server.example]:2222 ssh-ed25519\n"), std::string::npos) << text;
  EXPECT_NE(text.find(skipped + "6" + items), std::string::npos) << text;
  EXPECT_NE(text.find("\x92l: 2" + items), std::string::npos) << text;
  EXPECT_NE(text.find("ssh-ed448"), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.size() - file.size()), file) << text;
  EXPECT_EQ(text.find("other.example"), std::string::npos) << "a skipped host was shown";

  // Quiet, the same run: no box, and the file, whose keys are now all there, is not written.
  EXPECT_EQ(RunQuiet(folders), 1u);
  EXPECT_EQ(FindWindowA(nullptr, kReportCaption), nullptr);
}

TEST_F(HostKeysTest, DifferingKeyIsKeptAndNamed) {
  const Folders folders = Stage("differs", true);
  const std::string file = folders.program + "\\ssh_known_hosts";
  WriteFileBytes(file, std::string(kOtherServerLine) + kBoxLine);
  EXPECT_EQ(RunQuiet(folders), 1u);
  EXPECT_EQ(ReadFileBytes(file), std::string(kOtherServerLine) + kBoxLine);
}

// Failures leave the old file whole, leave nothing beside it, and say so in the exit code.
TEST_F(HostKeysTest, FileHeldByAnotherProgramIsLeftWhole) {
  struct Hold {
    const char* name;
    DWORD access;
    DWORD share;
  };
  // Read while another program writes it: not read. Replaced while another program holds it
  // without sharing deletion: the replace fails after the new file was written.
  for (const Hold& hold : {Hold{"writer", GENERIC_WRITE, FILE_SHARE_READ},
                           Hold{"no-delete", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE}}) {
    const Folders folders = Stage(std::string("held-") + hold.name, true);
    const std::string file = folders.program + "\\ssh_known_hosts";
    WriteFileBytes(file, kOldLines);
    const std::vector<std::string> before = Listing(folders.program);
    {
      UniqueHandle held(CreateFileA(file.c_str(), hold.access, hold.share, nullptr, OPEN_EXISTING,
                                    0, nullptr));
      ASSERT_NE(held.get(), INVALID_HANDLE_VALUE);
      EXPECT_EQ(RunQuiet(folders), 2u) << hold.name;
    }
    EXPECT_EQ(Listing(folders.program), before) << hold.name;
  }
}

TEST_F(HostKeysTest, ReadOnlyFileIsLeftWhole) {
  const Folders folders = Stage("read-only", true);
  const std::string file = folders.program + "\\ssh_known_hosts";
  WriteFileBytes(file, kOldLines);
  SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY);
  const std::vector<std::string> before = Listing(folders.program);
  EXPECT_EQ(RunQuiet(folders), 2u);
  EXPECT_EQ(Listing(folders.program), before);
  SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(HostKeysTest, NoSettingsFolderIsAFailure) {
  const Folders folders = Stage("nowhere", false);
  const ScopedVariable noAppData("APPDATA", nullptr);
  const Finished finished = StartAndWait(Command(folders, true), std::nullopt, 10000);
  ASSERT_TRUE(finished.exited);
  EXPECT_EQ(finished.exitCode, 2u);
}

}  // namespace
