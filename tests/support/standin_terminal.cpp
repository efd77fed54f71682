// Stands in for the terminal in end-to-end runs: records how it was started, then ends.
// The record goes to %STANDIN_RECORD_DIR%\<own file name>.record, so that the launcher's own
// folder stays as it was; it is written under another name first and then renamed, so that a
// reader never sees half of it.

#include <windows.h>

#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  char module[MAX_PATH + 1] = {};
  GetModuleFileNameA(nullptr, module, MAX_PATH);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  GetStartupInfoA(&startup);

  char recordDir[MAX_PATH + 1] = {};
  if (GetEnvironmentVariableA("STANDIN_RECORD_DIR", recordDir, MAX_PATH) == 0) return 2;
  const std::string moduleName(module);
  const std::string fileName = moduleName.substr(moduleName.find_last_of('\\') + 1);
  const std::string recordPath = std::string(recordDir) + "\\" + fileName + ".record";

  LARGE_INTEGER started{};
  QueryPerformanceCounter(&started);
  const std::string record = moduleName + "\n" + std::to_string(startup.dwFlags) + "\n" +
                             std::to_string(startup.wShowWindow) + "\n" +
                             std::to_string(started.QuadPart) + "\n" + GetCommandLineA();
  const std::string partial = recordPath + ".partial";
  HANDLE file = CreateFileA(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 3;
  DWORD written = 0;
  WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
  CloseHandle(file);
  return MoveFileExA(partial.c_str(), recordPath.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 4;
}
