#include "starter.h"

#include <algorithm>

#include "windows/unique_handle.h"

namespace {

// Deletes depth first, the files and then the emptied folder. A failed delete is passed over, and
// a folder that is not there only makes RemoveDirectoryA fail.
void RemoveTree(const std::string& folder) {
  WIN32_FIND_DATAA entry;
  HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &entry);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = entry.cFileName;
      // continue in a do-while jumps to its condition, so FindNextFileA still advances.
      if (name == "." || name == "..") continue;
      const std::string path = folder + "\\" + name;
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(path);
      } else {
        DeleteFileA(path.c_str());
      }
    } while (FindNextFileA(find, &entry));
    FindClose(find);
  }
  RemoveDirectoryA(folder.c_str());
}

// The message box shows its text in a static control.
BOOL CALLBACK KeepStaticText(HWND child, LPARAM into) {
  char className[64] = {};
  GetClassNameA(child, className, sizeof className);
  char text[1024] = {};
  GetWindowTextA(child, text, sizeof text);
  // Keeps the last non-empty Static text and returns TRUE so that every child is visited.
  if (lstrcmpiA(className, "Static") == 0 && text[0] != '\0') {
    *reinterpret_cast<std::string*>(into) = text;
  }
  return TRUE;
}

}  // namespace

std::string ReadFileBytes(const std::string& path) {
  // Shared for deletion too: the stand-in may still hold the record open from its rename.
  UniqueHandle file(CreateFileA(path.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, 0, nullptr));
  // A file that cannot be opened reads as empty, just as an empty file does; WaitForRecord keeps
  // polling on both.
  if (file.get() == INVALID_HANDLE_VALUE) {
    file.release();
    return {};
  }
  std::string bytes(GetFileSize(file.get(), nullptr), '\0');
  DWORD read = 0;
  ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  // Shortened to what ReadFile gave when it read less than GetFileSize reported.
  bytes.resize(read);
  return bytes;
}

std::string BinaryDir() {
  char path[MAX_PATH + 1] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string dir(path);
  // The running test's folder without the trailing backslash: C:\t\tests.exe gives C:\t.
  return dir.substr(0, dir.find_last_of('\\'));
}

std::string FreshFolder(const std::string& relativePath) {
  char temp[MAX_PATH + 1] = {};
  GetTempPathA(MAX_PATH, temp);
  std::string folder = std::string(temp) + "launcher-tests\\" + relativePath;
  RemoveTree(folder);
  // Parents first, stepping by characters: a double-byte character may end in 0x5C.
  for (const char* p = folder.c_str() + 3; *p != '\0'; p = CharNextA(p)) {
    if (*p == '\\') CreateDirectoryA(std::string(folder.c_str(), p).c_str(), nullptr);
  }
  CreateDirectoryA(folder.c_str(), nullptr);
  return folder;
}

void CopyFromBinaryDir(const std::string& sourceName, const std::string& folder,
                       const std::string& targetName) {
  // FALSE lets the copy replace a file that is already there.
  CopyFileA((BinaryDir() + "\\" + sourceName).c_str(), (folder + "\\" + targetName).c_str(),
            FALSE);
}

HANDLE StartProcess(const std::string& commandLine) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // CreateProcessA may write into its command line, so it gets a copy.
  std::string buffer = commandLine;
  if (!CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return nullptr;
  }
  // The caller owns the process handle and must close it; nullptr means the process did not start.
  CloseHandle(process.hThread);
  return process.hProcess;
}

Finished StartAndWait(const std::string& commandLine, std::optional<WORD> showState,
                      DWORD timeoutMs) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  // Without a show state dwFlags stays 0, so the child does not use wShowWindow.
  if (showState) {
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = *showState;
  }
  PROCESS_INFORMATION process{};
  std::string buffer = commandLine;
  Finished finished;
  if (!CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return finished;
  }
  UniqueHandle thread(process.hThread);
  UniqueHandle child(process.hProcess);
  // On time-out the child is killed with code 99 and waited for, so it is gone before the test
  // goes on; exited is not set.
  if (WaitForSingleObject(child.get(), timeoutMs) != WAIT_OBJECT_0) {
    TerminateProcess(child.get(), 99);
    WaitForSingleObject(child.get(), INFINITE);
    return finished;
  }
  finished.exited = true;
  GetExitCodeProcess(child.get(), &finished.exitCode);
  return finished;
}

Stage StageLauncher(const std::string& name, const std::string& fileName, bool withTerminal,
                    const std::string& program) {
  // Wine's GetEnvironmentVariableA cuts a value short by a byte for each double-byte
  // character in it, so the record folder's name, which the stand-in reads from there, keeps
  // to ASCII.
  std::string recordsName = name + "-records";
  // Each byte at or above 0x80 becomes '_', so a double-byte character turns into two underscores.
  std::replace_if(recordsName.begin(), recordsName.end(),
                  [](char c) { return static_cast<unsigned char>(c) >= 0x80; }, '_');
  Stage stage{FreshFolder(name), FreshFolder(recordsName)};
  CopyFromBinaryDir(program, stage.folder, fileName);
  // Copied under the terminal's name, so its record is ttermpro.exe.record in stage.records.
  if (withTerminal) CopyFromBinaryDir("standin_terminal.exe", stage.folder, "ttermpro.exe");
  // The launcher passes its environment on to the terminal it starts.
  SetEnvironmentVariableA("STANDIN_RECORD_DIR", stage.records.c_str());
  return stage;
}

std::optional<TerminalRecord> WaitForRecord(const std::string& recordFolder,
                                            const std::string& fileName, DWORD timeoutMs) {
  const std::string path = recordFolder + "\\" + fileName + ".record";
  std::string bytes;
  // Four lines, then the command line, which may hold line feeds of its own.
  for (DWORD waited = 0;; waited += 50) {
    bytes = ReadFileBytes(path);
    // The rename makes the whole record appear at once, and four line feeds mean the four fixed
    // fields are there. With a timeoutMs of 1000 the file is read at most 21 times, the last when
    // waited reaches 1000.
    if (std::count(bytes.begin(), bytes.end(), '\n') >= 4) break;
    if (waited >= timeoutMs) return std::nullopt;
    Sleep(50);
  }
  TerminalRecord record;
  std::size_t at = 0;
  const auto field = [&]() {
    const std::size_t end = bytes.find('\n', at);
    std::string value = bytes.substr(at, end - at);
    at = end + 1;
    return value;
  };
  record.module = field();
  record.flags = std::stoul(field());
  record.showWindow = static_cast<WORD>(std::stoul(field()));
  record.startedAt = std::stoll(field());
  record.commandLine = bytes.substr(at);
  return record;
}

std::vector<std::string> FolderSnapshot(const std::string& folder) {
  std::vector<std::string> snapshot;
  WIN32_FIND_DATAA entry;
  HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return snapshot;
  do {
    const std::string name = entry.cFileName;
    if (name == "." || name == "..") continue;
    const std::string path = folder + "\\" + name;
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      snapshot.push_back(name + "\\");
      // Folders appear as name followed by a backslash and their entries with that prefix, files
      // as name=contents. The order is as FindNextFileA gives it, not sorted.
      for (const std::string& inner : FolderSnapshot(path)) snapshot.push_back(name + "\\" + inner);
    } else {
      snapshot.push_back(name + "=" + ReadFileBytes(path));
    }
  } while (FindNextFileA(find, &entry));
  FindClose(find);
  return snapshot;
}

std::optional<MessageBoxSeen> DismissMessageBox(const char* caption, DWORD timeoutMs) {
  HWND box = nullptr;
  // FindWindowA matches a top-level window by its title, which is the box's caption; it is tried
  // every 50 ms until timeoutMs.
  for (DWORD waited = 0; (box = FindWindowA(nullptr, caption)) == nullptr; waited += 50) {
    if (waited >= timeoutMs) return std::nullopt;
    Sleep(50);
  }
  MessageBoxSeen seen;
  char text[1024] = {};
  GetWindowTextA(box, text, sizeof text);
  seen.caption = text;
  EnumChildWindows(box, KeepStaticText, reinterpret_cast<LPARAM>(&seen.text));
  // Posted rather than sent, so this returns without waiting for the box to close.
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  return seen;
}
