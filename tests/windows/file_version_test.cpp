// The version of a program file, read from its bytes on the disk: the stand-in terminals with
// TeraTerm 4's and 5's version blocks, files with none, and what is no ordinary file; checked
// against the version API where there is a version to read.

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "starter.h"
#include "windows/file_version.h"
#include "windows/unique_handle.h"

namespace {

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  const UniqueHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_NE(file.get(), INVALID_HANDLE_VALUE) << path;
  DWORD written = 0;
  WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

// The fixed file version as the version API reads it.
std::optional<FileVersion> ApiFileVersion(const std::string& path) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
  if (size == 0) return std::nullopt;
  std::vector<char> block(size);
  if (!GetFileVersionInfoA(path.c_str(), 0, size, block.data())) return std::nullopt;
  void* data = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(block.data(), "\\", &data, &length) || length < sizeof(VS_FIXEDFILEINFO)) {
    return std::nullopt;
  }
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(data);
  return FileVersion{fixed->dwFileVersionMS, fixed->dwFileVersionLS};
}

struct VersionCase {
  const char* name;
  const char* source;  // a file of the build copied as ttermpro.exe; nullptr: see contents
  const char* contents;  // written as ttermpro.exe; nullptr with no source: no file at all
  std::optional<FileVersion> version;
  friend std::ostream& operator<<(std::ostream& out, const VersionCase& c) { return out << c.name; }
};

const VersionCase kCases[] = {
    {"TeraTerm4", "standin_terminal_4.exe", nullptr, FileVersion{0x0004006C, 0}},
    {"TeraTerm5", "standin_terminal_5.exe", nullptr, FileVersion{0x00050004, 0}},
    {"NoVersionBlock", "standin_terminal.exe", nullptr, std::nullopt},
    {"Missing", nullptr, nullptr, std::nullopt},
    {"Empty", nullptr, "", std::nullopt},
    {"NoProgram", nullptr, "MZ but nothing after it", std::nullopt},
};

class FileVersionTest : public testing::TestWithParam<VersionCase> {};

TEST_P(FileVersionTest, IsTheFixedFileVersionOfTheFile) {
  const VersionCase& c = GetParam();
  const std::string folder = FreshFolder(std::string("file-version\\") + c.name);
  const std::string path = folder + "\\ttermpro.exe";
  if (c.source != nullptr) CopyFromBinaryDir(c.source, folder, "ttermpro.exe");
  if (c.contents != nullptr) WriteFileBytes(path, c.contents);

  EXPECT_EQ(ReadFileVersion(path), c.version);
  // Every handle is let go: the file can be opened with nothing shared, and deleted.
  if (c.source != nullptr || c.contents != nullptr) {
    const UniqueHandle alone(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    EXPECT_NE(alone.get(), INVALID_HANDLE_VALUE);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, FileVersionTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The built programs, with and without a version block, read as the version API reads them.
TEST(FileVersionTest, AgreesWithTheVersionApi) {
  for (const char* name : {"standin_terminal_4.exe", "standin_terminal_5.exe",
                           "standin_terminal.exe", "launcher.exe", "file_version_test.exe"}) {
    const std::string path = BinaryDir() + "\\" + name;
    EXPECT_EQ(ReadFileVersion(path), ApiFileVersion(path)) << name;
  }
  EXPECT_EQ(ReadFileVersion(BinaryDir() + "\\launcher.exe"), (FileVersion{0x00000001, 0x00000001}));
}

// Only an ordinary file on a disk is read: a folder, a device and a pipe give nothing.
TEST(FileVersionTest, ReadsNoFolderDeviceOrPipe) {
  EXPECT_EQ(ReadFileVersion(BinaryDir()), std::nullopt);
  EXPECT_EQ(ReadFileVersion("NUL"), std::nullopt);
  const std::string pipeName = "\\\\.\\pipe\\file-version-test";
  const UniqueHandle pipe(CreateNamedPipeA(pipeName.c_str(), PIPE_ACCESS_OUTBOUND,
                                           PIPE_TYPE_BYTE, 1, 4096, 4096, 0, nullptr));
  ASSERT_NE(pipe.get(), INVALID_HANDLE_VALUE);
  EXPECT_EQ(ReadFileVersion(pipeName), std::nullopt);
}

// A writer that holds the file open keeps it from being read: the bytes could change meanwhile.
TEST(FileVersionTest, AFileOpenForWritingIsNotRead) {
  const std::string folder = FreshFolder("file-version\\Writer");
  CopyFromBinaryDir("standin_terminal_5.exe", folder, "ttermpro.exe");
  const std::string path = folder + "\\ttermpro.exe";
  const UniqueHandle writer(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_NE(writer.get(), INVALID_HANDLE_VALUE);
  EXPECT_EQ(ReadFileVersion(path), std::nullopt);
}

}  // namespace
