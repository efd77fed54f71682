// Serves a password through a named pipe once, as the callers of PuTTY do for "-pwfile".
//
//   pipe_server.exe \\.\pipe\NAME TEXT
//
// Makes the pipe and says "ready" on its standard output, waits for its first client, writes
// TEXT and "\r\n", waits until the client has read them, and ends with 0. Ends with 2 when no
// client came within 30 s, so that a run whose launcher never came does not leave it behind;
// 1 for wrong arguments, 3 when the pipe cannot be made or written.

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr DWORD kClientWaitMs = 30000;

struct Handle {
  HANDLE value;
  ~Handle() {
    if (value != nullptr && value != INVALID_HANDLE_VALUE) CloseHandle(value);
  }
};

// Waits for the first client for at most kClientWaitMs; the pipe is overlapped for that wait.
bool WaitForClient(HANDLE pipe) {
  Handle connected{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
  OVERLAPPED overlapped{};
  overlapped.hEvent = connected.value;
  if (ConnectNamedPipe(pipe, &overlapped)) return true;
  switch (GetLastError()) {
    case ERROR_PIPE_CONNECTED:
      return true;
    case ERROR_IO_PENDING:
      break;
    default:
      return false;
  }
  if (WaitForSingleObject(connected.value, kClientWaitMs) != WAIT_OBJECT_0) {
    CancelIo(pipe);
    DWORD ignored = 0;
    GetOverlappedResult(pipe, &overlapped, &ignored, TRUE);
    return false;
  }
  DWORD ignored = 0;
  return GetOverlappedResult(pipe, &overlapped, &ignored, FALSE) != 0;
}

bool WriteAll(HANDLE pipe, const std::string& bytes) {
  Handle done{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
  OVERLAPPED overlapped{};
  overlapped.hEvent = done.value;
  DWORD written = 0;
  if (!WriteFile(pipe, bytes.data(), static_cast<DWORD>(bytes.size()), nullptr, &overlapped) &&
      GetLastError() != ERROR_IO_PENDING) {
    return false;
  }
  return GetOverlappedResult(pipe, &overlapped, &written, TRUE) && written == bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: pipe_server.exe \\\\.\\pipe\\NAME TEXT\n");
    return 1;
  }
  Handle pipe{CreateNamedPipeA(argv[1], PIPE_ACCESS_OUTBOUND | FILE_FLAG_OVERLAPPED,
                               PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr)};
  if (pipe.value == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "pipe_server: cannot make %s (error %lu)\n", argv[1], GetLastError());
    return 3;
  }
  // A caller starts its client only once the pipe is there; this line tells a script so.
  std::printf("ready\n");
  std::fflush(stdout);
  if (!WaitForClient(pipe.value)) return 2;
  const bool written = WriteAll(pipe.value, std::string(argv[2]) + "\r\n");
  // Until the client has read it all: closing first would throw away what it has not read.
  if (written) FlushFileBuffers(pipe.value);
  DisconnectNamedPipe(pipe.value);
  return written ? 0 : 3;
}
