#pragma once

// Stages the real launcher.exe in folders of its own, starts it as a caller would and reads
// what the stand-in terminal recorded.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

// The folder that holds the running test program, launcher.exe and the stand-in terminal.
std::string BinaryDir();

// A new, empty folder <temp>\launcher-tests\<relativePath> (and its parents).
std::string FreshFolder(const std::string& relativePath);

// Copies a file of BinaryDir() into folder under targetName.
void CopyFromBinaryDir(const std::string& sourceName, const std::string& folder,
                       const std::string& targetName);

struct Stage {
  std::string folder;   // where the program stands
  std::string records;  // where the stand-in terminal records itself
};

// A fresh folder <temp>\launcher-tests\<name> holding program (from BinaryDir()) as fileName
// and, unless told otherwise, the stand-in terminal as ttermpro.exe beside it; stand-ins
// started from now on record into a fresh folder <name>-records (with ASCII for other bytes).
Stage StageLauncher(const std::string& name, const std::string& fileName = "launcher.exe",
                    bool withTerminal = true, const std::string& program = "launcher.exe");

struct Finished {
  bool exited = false;  // false: still running after the time allowed, then ended by force
  DWORD exitCode = 0;
};

// Starts commandLine with a null application name, as a caller of the launcher does; with a
// show state, STARTF_USESHOWWINDOW is set. Waits for the process to end.
Finished StartAndWait(const std::string& commandLine, std::optional<WORD> showState,
                      DWORD timeoutMs = 30000);

// Starts commandLine without waiting; the caller owns the returned handle.
HANDLE StartProcess(const std::string& commandLine);

struct TerminalRecord {
  std::string module;       // the stand-in's own path
  DWORD flags = 0;          // STARTUPINFO dwFlags
  WORD showWindow = 0;      // STARTUPINFO wShowWindow
  long long startedAt = 0;  // QueryPerformanceCounter when it began
  std::string commandLine;  // GetCommandLineA(), byte for byte
};

// The record of the stand-in named fileName, waiting up to timeoutMs for it to appear.
std::optional<TerminalRecord> WaitForRecord(const std::string& recordFolder,
                                            const std::string& fileName, DWORD timeoutMs);

// The file's bytes; "" when it cannot be read. Shared for deletion and writing, so that a
// program may hold it open meanwhile.
std::string ReadFileBytes(const std::string& path);

// Names of the files below folder with their contents, to compare before and after a run.
std::vector<std::string> FolderSnapshot(const std::string& folder);

struct MessageBoxSeen {
  std::string caption;
  std::string text;
};

// Finds a top-level window captioned caption within timeoutMs, reads its caption and text
// and presses its OK button.
std::optional<MessageBoxSeen> DismissMessageBox(const char* caption, DWORD timeoutMs);
