#include "windows/pipe_agent.h"

#include <windows.h>

#include <cstring>

#include "base/ssh_agent.h"
#include "windows/unique_handle.h"

namespace {

// SSH_AUTH_SOCK's value, "" when it is not set; nullopt when it is too long to name a pipe.
std::optional<std::string> SshAuthSock() {
  char value[1024] = {};
  const DWORD length = GetEnvironmentVariableA("SSH_AUTH_SOCK", value, sizeof value - 1);
  if (length >= sizeof value - 1) return std::nullopt;
  // Measured, not taken from the count returned: Wine counts a double-byte character as one.
  return std::string(value, strnlen(value, sizeof value));
}

// The pipe opened for reading and writing, overlapped, so that every transfer can be given
// up at the deadline. The agent may learn who asks, but never act as the asker. A pipe whose
// every instance is busy is waited for within the time left.
UniqueHandle ConnectPipe(const std::string& name, ULONGLONG deadline) {
  for (;;) {
    const HANDLE pipe = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING,
                                    FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT |
                                        SECURITY_IDENTIFICATION,
                                    nullptr);
    if (pipe != INVALID_HANDLE_VALUE) return UniqueHandle(pipe);
    const ULONGLONG now = GetTickCount64();
    if (GetLastError() != ERROR_PIPE_BUSY || now >= deadline) return nullptr;
    WaitNamedPipeA(name.c_str(), static_cast<DWORD>(deadline - now));
  }
}

// Writes or reads exactly size bytes before the deadline; false when the pipe fails or ends
// first. A transfer still pending at the deadline is cancelled, and waited for, before its
// buffer and its OVERLAPPED go.
bool Transfer(HANDLE pipe, HANDLE event, ULONGLONG deadline, bool write, char* bytes,
              DWORD size) {
  while (size > 0) {
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return false;
    OVERLAPPED overlapped{};
    overlapped.hEvent = event;
    const BOOL done = write ? WriteFile(pipe, bytes, size, nullptr, &overlapped)
                            : ReadFile(pipe, bytes, size, nullptr, &overlapped);
    // A message longer than the bytes asked for: they came, and more follow.
    if (!done && GetLastError() != ERROR_IO_PENDING && GetLastError() != ERROR_MORE_DATA) {
      return false;
    }
    DWORD moved = 0;
    if (WaitForSingleObject(event, static_cast<DWORD>(deadline - now)) != WAIT_OBJECT_0) {
      CancelIo(pipe);
      GetOverlappedResult(pipe, &overlapped, &moved, TRUE);
      return false;
    }
    if (!GetOverlappedResult(pipe, &overlapped, &moved, FALSE) &&
        GetLastError() != ERROR_MORE_DATA) {
      return false;
    }
    bytes += moved;
    size -= moved;
  }
  return true;
}

// The answer to the keys request, its length first; nullopt when it does not come whole.
std::optional<std::string> Exchange(HANDLE pipe, ULONGLONG deadline) {
  const UniqueHandle event(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  if (!event) return std::nullopt;
  std::string request = AgentKeysRequest();
  if (!Transfer(pipe, event.get(), deadline, true, request.data(),
                static_cast<DWORD>(request.size()))) {
    return std::nullopt;
  }
  std::string answer(4, '\0');
  if (!Transfer(pipe, event.get(), deadline, false, answer.data(), 4)) return std::nullopt;
  const auto byte = [&](int i) { return static_cast<unsigned char>(answer[i]); };
  const DWORD length = DWORD{byte(0)} << 24 | DWORD{byte(1)} << 16 | DWORD{byte(2)} << 8 | byte(3);
  // Refused before anything is set aside for it.
  if (length > kPipeAgentAnswerBytes) return std::nullopt;
  answer.resize(4 + length);
  if (!Transfer(pipe, event.get(), deadline, false, answer.data() + 4, length)) {
    return std::nullopt;
  }
  return answer;
}

}  // namespace

std::optional<std::vector<std::string>> PipeAgentKeys() {
  const std::optional<std::string> sshAuthSock = SshAuthSock();
  const std::optional<std::string> name =
      sshAuthSock ? AgentPipeName(*sshAuthSock) : std::nullopt;
  if (!name) return std::nullopt;
  const ULONGLONG deadline = GetTickCount64() + kPipeAgentTimeoutMs;
  const UniqueHandle pipe = ConnectPipe(*name, deadline);
  if (!pipe) return std::nullopt;
  const std::optional<std::string> answer = Exchange(pipe.get(), deadline);
  if (!answer) return std::vector<std::string>();
  return ReadAgentKeys(*answer);
}
