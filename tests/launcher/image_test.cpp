// launcher.exe must run on a Windows machine that has nothing but the terminal: a 32-bit GUI
// program that imports from Windows' own DLLs only, through their ANSI entry points, and small
// enough to sit beside the terminal as a single file of at most 128 KiB.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "starter.h"

namespace {

class LauncherImage : public testing::Test {
 protected:
  void SetUp() override {
    std::ifstream file(BinaryDir() + "\\launcher.exe", std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes_.size(), sizeof(IMAGE_DOS_HEADER));
    nt_ = reinterpret_cast<const IMAGE_NT_HEADERS32*>(
        bytes_.data() + reinterpret_cast<const IMAGE_DOS_HEADER*>(bytes_.data())->e_lfanew);
  }

  // The file bytes at a relative virtual address, through the section that holds it.
  const char* At(DWORD rva) const {
    const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt_);
    for (WORD i = 0; i < nt_->FileHeader.NumberOfSections; ++i, ++section) {
      if (rva >= section->VirtualAddress &&
          rva < section->VirtualAddress + section->Misc.VirtualSize) {
        return bytes_.data() + section->PointerToRawData + (rva - section->VirtualAddress);
      }
    }
    return nullptr;
  }

  std::string bytes_;
  const IMAGE_NT_HEADERS32* nt_ = nullptr;
};

TEST_F(LauncherImage, IsA32BitGuiProgram) {
  EXPECT_EQ(nt_->Signature, IMAGE_NT_SIGNATURE);
  EXPECT_EQ(nt_->FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
  EXPECT_EQ(nt_->OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR32_MAGIC);
  EXPECT_EQ(nt_->OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
}

TEST_F(LauncherImage, FitsIn128KiB) { EXPECT_LE(bytes_.size(), 128u * 1024u); }

TEST_F(LauncherImage, ImportsOnlyWindowsOwnDllsAndTheirAnsiCalls) {
  const IMAGE_DATA_DIRECTORY& directory =
      nt_->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  std::set<std::string> dlls;
  std::set<std::string> functions;
  for (auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(At(directory.VirtualAddress));
       entry != nullptr && entry->Name != 0; ++entry) {
    std::string dll = At(entry->Name);
    std::transform(dll.begin(), dll.end(), dll.begin(), [](char c) { return std::toupper(c); });
    dlls.insert(dll);
    const DWORD thunks = entry->OriginalFirstThunk != 0 ? entry->OriginalFirstThunk
                                                        : entry->FirstThunk;
    for (auto* thunk = reinterpret_cast<const IMAGE_THUNK_DATA32*>(At(thunks));
         thunk->u1.AddressOfData != 0; ++thunk) {
      if (thunk->u1.Ordinal & IMAGE_ORDINAL_FLAG32) continue;
      functions.insert(reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(
                           At(thunk->u1.AddressOfData))->Name);
    }
  }
  // No USER32: loading it costs every run a good part of its start-up, and only the runs that
  // show the failure box or look for the agent's window need it; they load it themselves.
  EXPECT_EQ(dlls, (std::set<std::string>{"ADVAPI32.DLL", "KERNEL32.DLL", "MSVCRT.DLL"}));
  for (const char* call : {"GetCommandLineA", "GetModuleFileNameA", "CreateProcessA",
                           "CloseHandle", "RegOpenKeyExA", "RegQueryValueExA", "RegCloseKey",
                           "IsDBCSLeadByte", "LoadLibraryA", "GetProcAddress", "FreeLibrary",
                           "GetUserNameA", "CreateFileA", "PeekNamedPipe", "ReadFile"}) {
    EXPECT_EQ(functions.count(call), 1u) << call;
  }
  for (const char* user32 :
       {"CharNextA", "CharPrevA", "MessageBoxA", "FindWindowA", "SendMessageTimeoutA"}) {
    EXPECT_EQ(functions.count(user32), 0u) << user32;
  }
  for (const char* wide : {"GetCommandLineW", "CreateProcessW", "RegOpenKeyExW",
                           "RegQueryValueExW", "MessageBoxW", "CharNextW", "FindWindowW",
                           "GetUserNameW", "CreateFileW", "CreateFileMappingW",
                           "OpenFileMappingW", "SendMessageTimeoutW"}) {
    EXPECT_EQ(functions.count(wide), 0u) << wide;
  }
}

}  // namespace
