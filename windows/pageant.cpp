#include "windows/pageant.h"

#include <windows.h>

#include <cstring>
#include <memory>

#include "base/ssh_agent.h"
#include "windows/unique_handle.h"
#include "windows/user32.h"

namespace {

// What tells Pageant that a WM_COPYDATA message carries an agent request.
constexpr ULONG_PTR kAgentCopyDataId = 0x804e50ba;

// "PageantRequest" and the calling thread's id in eight lower-case hex digits, the name that
// PuTTY's client gives the shared memory.
std::string MappingName() {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string name = "PageantRequest";
  const DWORD thread = GetCurrentThreadId();
  for (int shift = 28; shift >= 0; shift -= 4) name += kDigits[(thread >> shift) & 0xF];
  return name;
}

// A TOKEN_USER with room for the longest SID that it may point to.
struct TokenUserBuffer {
  alignas(TOKEN_USER) unsigned char bytes[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
};

// The SID of the user this process runs as, inside buffer; null when it cannot be read.
PSID UserSid(TokenUserBuffer& buffer) {
  HANDLE opened = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &opened)) return nullptr;
  const UniqueHandle token(opened);
  DWORD size = 0;
  if (!GetTokenInformation(token.get(), TokenUser, buffer.bytes, sizeof buffer.bytes, &size)) {
    return nullptr;
  }
  return reinterpret_cast<TOKEN_USER*>(buffer.bytes)->User.Sid;
}

// Pageant answers only through memory whose owner is its own user, so that no other user's
// program can ask it; the owner is therefore set to this user rather than left to the
// token's default owner, which may be a group such as Administrators.
UniqueHandle CreateRequestMapping(const std::string& name) {
  TokenUserBuffer user;
  const PSID sid = UserSid(user);
  SECURITY_DESCRIPTOR descriptor;
  if (sid == nullptr || !InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
      !SetSecurityDescriptorOwner(&descriptor, sid, FALSE)) {
    return nullptr;
  }
  SECURITY_ATTRIBUTES attributes{sizeof attributes, &descriptor, FALSE};
  UniqueHandle mapping(CreateFileMappingA(INVALID_HANDLE_VALUE, &attributes, PAGE_READWRITE, 0,
                                          kPageantMappingBytes, name.c_str()));
  // Memory of that name that is there already is another program's, which would read the
  // exchange or write an answer of its own.
  if (mapping && GetLastError() == ERROR_ALREADY_EXISTS) return nullptr;
  return mapping;
}

}  // namespace

std::optional<std::vector<std::string>> PageantKeys() {
  const UniqueModule user32 = LoadUser32();
  if (!user32) return std::nullopt;
  const auto findWindow = FindExport<decltype(FindWindowA)>(user32, "FindWindowA");
  const auto sendMessage = FindExport<decltype(SendMessageTimeoutA)>(user32, "SendMessageTimeoutA");
  if (findWindow == nullptr || sendMessage == nullptr) return std::nullopt;
  const HWND window = findWindow("Pageant", "Pageant");
  if (window == nullptr) return std::nullopt;

  const std::string name = MappingName();
  const UniqueHandle mapping = CreateRequestMapping(name);
  if (!mapping) return std::vector<std::string>();
  const UniqueView view(MapViewOfFile(mapping.get(), FILE_MAP_WRITE, 0, 0, kPageantMappingBytes));
  if (!view) return std::vector<std::string>();
  const std::string request = AgentKeysRequest();
  std::memcpy(view.get(), request.data(), request.size());

  COPYDATASTRUCT data{kAgentCopyDataId, static_cast<DWORD>(name.size() + 1),
                      const_cast<char*>(name.c_str())};
  DWORD_PTR result = 0;
  if (sendMessage(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG,
                  kPageantTimeoutMs, &result) == 0 ||
      result == 0) {
    return std::vector<std::string>();
  }
  // The agent can still write to the memory while it is read: read one copy of it, once.
  const std::string answer(static_cast<const char*>(view.get()), kPageantMappingBytes);
  return ReadAgentKeys(answer);
}
