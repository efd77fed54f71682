/*
 * Two in-process agents for tests, each served on a thread of its own and each recording what it
 * was asked so a test can read it back under the mutex. StandinAgent makes a hidden window. A
 * WM_COPYDATA naming shared memory reaches Answer through WindowProcedure, which opens that
 * memory, checks its owner, reads the length-framed request and writes back an answer shaped by
 * the chosen Behaviour. StandinPipeAgent serves a named pipe instead, one client after another,
 * with Await and Move driving overlapped calls that the stop event can cut short. Each constructor
 * returns only after its thread has set started_, and each destructor stops and joins that thread.
 */
#include "standin_agent.h"

#include <aclapi.h>

#include <chrono>
#include <cstring>
#include <memory>

#include "windows/unique_handle.h"

namespace {

// Answer serves only a WM_COPYDATA whose dwData equals this; any other tag is recorded and refused
// with 0.
constexpr ULONG_PTR kAgentCopyDataId = 0x804e50ba;
constexpr char kFailure = 5;
constexpr char kRequestIdentities = 11;
constexpr char kIdentitiesAnswer = 12;

// Longer than any asker should wait.
constexpr int kHoldMs = 15000;

// Big-endian, as agent messages are framed: 300 gives the bytes 00 00 01 2C.
std::string Uint32(DWORD value) {
  std::string bytes;
  for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(value >> shift & 0xFF);
  return bytes;
}

// Prefixes message with its length: a one-byte message becomes 00 00 00 01 followed by that byte.
std::string Framed(const std::string& message) {
  return Uint32(static_cast<DWORD>(message.size())) + message;
}

// Frees with LocalFree, so that a unique_ptr can own the descriptor GetSecurityInfo returned.
struct LocalFreer {
  void operator()(void* memory) const { LocalFree(memory); }
};

// Whether the memory's owner is the user this process runs as: the check Pageant makes.
bool OwnedByThisUser(HANDLE mapping) {
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR described = nullptr;
  if (GetSecurityInfo(mapping, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                      nullptr, nullptr, &described) != ERROR_SUCCESS) {
    return false;
  }
  // owner points into this descriptor, so the descriptor is freed only when the function returns,
  // after EqualSid has run.
  const std::unique_ptr<void, LocalFreer> descriptor(described);
  HANDLE opened = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &opened)) return false;
  const UniqueHandle token(opened);
  // Room for the TOKEN_USER and the largest SID it can point to, so one GetTokenInformation call
  // is enough.
  alignas(TOKEN_USER) unsigned char user[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
  DWORD size = 0;
  return GetTokenInformation(token.get(), TokenUser, user, sizeof user, &size) &&
         EqualSid(owner, reinterpret_cast<TOKEN_USER*>(user)->User.Sid);
}

}  // namespace

// The layout is the answer's type byte, the count, then each key as a framed blob and a framed
// comment, all framed once more. count is taken apart from keys so a caller can make it disagree
// with the list. With no keys and a count of 0 this is 00 00 00 05, then the type byte and four
// zero bytes.
std::string StandinAgent::IdentitiesAnswer(const std::vector<std::string>& keys, DWORD count) {
  std::string message = kIdentitiesAnswer + Uint32(count);
  for (const std::string& key : keys) {
    message += Framed(key) + Framed("stand-in key of " + std::to_string(key.size()) + " bytes");
  }
  return Framed(message);
}

// Run sets started_ whether or not the window was made, so this wait always ends; running() tells
// the two apart.
StandinAgent::StandinAgent(Behaviour behaviour, std::vector<std::string> keys)
    : behaviour_(behaviour), keys_(std::move(keys)) {
  thread_ = std::thread([this] { Run(); });
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return started_; });
}

// stopping_ is set first so that a message held by kNeverAnswers is let go and the thread can
// reach WM_CLOSE. DefWindowProcA destroys the window on WM_CLOSE, and WM_DESTROY then ends Run's
// message loop so join can return.
StandinAgent::~StandinAgent() {
  HWND window = nullptr;
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    window = window_;
  }
  changed_.notify_all();
  if (window != nullptr) PostMessageA(window, WM_CLOSE, 0, 0);
  thread_.join();
}

bool StandinAgent::running() const {
  const std::lock_guard lock(mutex_);
  return window_ != nullptr;
}

int StandinAgent::requestsSeen() const {
  const std::lock_guard lock(mutex_);
  return static_cast<int>(requests_.size());
}

std::vector<StandinAgent::Request> StandinAgent::requests() const {
  const std::lock_guard lock(mutex_);
  return requests_;
}

LRESULT CALLBACK StandinAgent::WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam) {
  // lpCreateParams is the this that CreateWindowExA was given; it is stored on the window so later
  // messages find their agent. Messages that come before WM_NCCREATE see no agent and go to
  // DefWindowProcA.
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* agent = reinterpret_cast<StandinAgent*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (message == WM_COPYDATA && agent != nullptr) {
    // Answer's result becomes the value SendMessage returns to the asker: 1 for an answer, 0
    // otherwise.
    return agent->Answer(*reinterpret_cast<const COPYDATASTRUCT*>(lParam));
  }
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcA(window, message, wParam, lParam);
}

void StandinAgent::Run() {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = WindowProcedure;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "Pageant";
  RegisterClassA(&windowClass);  // fails harmlessly when an earlier stand-in registered it
  // Hidden, as Pageant's own window is; a message-only window would not be found.
  const HWND window = CreateWindowExA(0, "Pageant", "Pageant", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                      nullptr, nullptr, GetModuleHandleA(nullptr), this);
  {
    const std::lock_guard lock(mutex_);
    window_ = window;
    started_ = true;
  }
  changed_.notify_all();
  // With no window there is no loop; started_ was still set above, so the constructor returns.
  if (window == nullptr) return;
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  const std::lock_guard lock(mutex_);
  // Cleared once WM_QUIT ends the loop, so running() is false after the window is gone.
  window_ = nullptr;
}

LRESULT StandinAgent::Answer(const COPYDATASTRUCT& data) {
  // Every message is recorded before any check, so a test sees refused attempts as well as
  // answered ones.
  Request request;
  request.tag = data.dwData;
  request.nameBytes = data.cbData;
  const char* name = static_cast<const char*>(data.lpData);
  // strnlen keeps the copy within cbData when no NUL was sent.
  if (name != nullptr) request.mappingName.assign(name, strnlen(name, data.cbData));
  // Pageant takes only a name whose NUL is the last byte sent.
  const bool nameWhole = name != nullptr && data.cbData > 0 && name[data.cbData - 1] == '\0';

  // A name not ending in its NUL is never opened, which leaves opened and ownedByUser false.
  UniqueHandle mapping(nameWhole ? OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name) : nullptr);
  UniqueView view(mapping ? MapViewOfFile(mapping.get(), FILE_MAP_WRITE, 0, 0, 0) : nullptr);
  MEMORY_BASIC_INFORMATION region{};
  // RegionSize is a whole number of pages from the view's start; it bounds both reading the
  // request and writing the answer.
  if (view) VirtualQuery(view.get(), &region, sizeof region);
  request.opened = view != nullptr;
  request.ownedByUser = mapping && OwnedByThisUser(mapping.get());
  auto* bytes = static_cast<unsigned char*>(view.get());
  if (view && region.RegionSize >= 4) {
    const DWORD length = bytes[0] << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3];
    // The framed request must fit in the view: in a 4096-byte view, length may be at most 4092. A
    // longer claimed length leaves message empty.
    if (length <= region.RegionSize - 4) {
      request.message.assign(reinterpret_cast<const char*>(bytes), 4 + length);
    }
  }
  {
    const std::lock_guard lock(mutex_);
    requests_.push_back(request);
  }
  // A refusal returns 0 before anything is written to the asker's memory.
  if (data.dwData != kAgentCopyDataId || !request.opened || !request.ownedByUser) return 0;

  std::string answer = IdentitiesAnswer(keys_, static_cast<DWORD>(keys_.size()));
  switch (behaviour_) {
    case Behaviour::kHoldsKeys:
      // Only the exact request of length 1 whose one byte is kRequestIdentities gets the list.
      if (request.message.size() != 5 || request.message[4] != kRequestIdentities) {
        answer = Framed(std::string(1, kFailure));
      }
      break;
    case Behaviour::kAnswersFailure:
      answer = Framed(std::string(1, kFailure));
      break;
    case Behaviour::kAnswersOversized:
      // Keeps the body but claims RegionSize bytes of it, so four bytes of length plus that
      // claimed body run past the end of the memory.
      answer.replace(0, 4, Uint32(static_cast<DWORD>(region.RegionSize)));
      break;
    case Behaviour::kAnswersCountTooLarge:
      answer = IdentitiesAnswer(keys_, static_cast<DWORD>(keys_.size() + 1));
      break;
    case Behaviour::kReturnsZero:
    case Behaviour::kNeverAnswers:
      break;
  }
  // An answer longer than the memory is never written, and the asker gets 0.
  if (answer.size() > region.RegionSize) return 0;
  std::memcpy(bytes, answer.data(), answer.size());
  // The memory has been written, but 0 tells the asker not to read it.
  if (behaviour_ == Behaviour::kReturnsZero) return 0;
  if (behaviour_ == Behaviour::kNeverAnswers) {
    // The asker's message and memory are not touched again: it has stopped waiting, and may
    // make memory of the same name anew. Held for a while only, so that an asker that waits
    // without a time-out fails its test rather than hangs it.
    view.reset();
    mapping.reset();
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::milliseconds(kHoldMs), [this] { return stopping_; });
    return 0;
  }
  // 1 tells the asker that its memory now holds the answer.
  return 1;
}

namespace {

// Waits for an overlapped call begun on pipe to end, or for stop; false when it failed or
// the stand-in stops first (the call is then cancelled and waited for).
bool Await(HANDLE pipe, HANDLE stop, OVERLAPPED& overlapped, BOOL begun, DWORD* moved) {
  // A call that failed at once counts as a failure, except that ConnectNamedPipe reports a client
  // that connected before the call with ERROR_PIPE_CONNECTED.
  if (!begun && GetLastError() != ERROR_IO_PENDING) {
    return GetLastError() == ERROR_PIPE_CONNECTED;  // a client came before the call
  }
  const HANDLE events[] = {overlapped.hEvent, stop};
  DWORD ignored = 0;
  if (moved == nullptr) moved = &ignored;
  // When both events are set, WaitForMultipleObjects reports the lower index, so a finished call
  // wins over stop. On stop the call is cancelled and waited for, so overlapped is no longer in
  // use once this returns.
  if (WaitForMultipleObjects(2, events, FALSE, INFINITE) != WAIT_OBJECT_0) {
    CancelIo(pipe);
    GetOverlappedResult(pipe, &overlapped, moved, TRUE);
    return false;
  }
  return GetOverlappedResult(pipe, &overlapped, moved, FALSE) != 0;
}

// Moves exactly size bytes, or fails.
bool Move(HANDLE pipe, HANDLE stop, HANDLE event, bool write, char* bytes, DWORD size) {
  // A pipe call may move fewer bytes than asked, so the loop goes on from where it stopped. Moving
  // none counts as failure so the loop cannot spin, and a size of 0 succeeds at once without a
  // call.
  while (size > 0) {
    OVERLAPPED overlapped{};
    overlapped.hEvent = event;
    const BOOL begun = write ? WriteFile(pipe, bytes, size, nullptr, &overlapped)
                             : ReadFile(pipe, bytes, size, nullptr, &overlapped);
    DWORD moved = 0;
    if (!Await(pipe, stop, overlapped, begun, &moved) || moved == 0) return false;
    bytes += moved;
    size -= moved;
  }
  return true;
}

UniqueHandle MakeAgentPipe(const std::string& name) {
  // Unlimited instances let Run make the next instance while a client is still being served.
  const HANDLE pipe = CreateNamedPipeA(name.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED,
                                       PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT,
                                       PIPE_UNLIMITED_INSTANCES, 65536, 65536, 0, nullptr);
  // Failure becomes a null handle, which is what ends Run's loop.
  return UniqueHandle(pipe == INVALID_HANDLE_VALUE ? nullptr : pipe);
}

}  // namespace

StandinPipeAgent::StandinPipeAgent(std::string pipeName, std::string answer, AfterAnswer after)
    : pipeName_(std::move(pipeName)),
      answer_(std::move(answer)),
      after_(after),
      stop_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
  // stop_ already exists when the thread starts, since it is made in the initialiser list.
  thread_ = std::thread([this] { Run(); });
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return started_; });
}

StandinPipeAgent::~StandinPipeAgent() {
  // Any Await on the thread sees stop_ and returns false. stop_ is closed only after join, because
  // the thread waits on it until then.
  SetEvent(stop_);
  thread_.join();
  CloseHandle(stop_);
}

bool StandinPipeAgent::running() const {
  const std::lock_guard lock(mutex_);
  return running_;
}

int StandinPipeAgent::connections() const {
  const std::lock_guard lock(mutex_);
  return connections_;
}

std::vector<std::string> StandinPipeAgent::requests() const {
  const std::lock_guard lock(mutex_);
  return requests_;
}

void StandinPipeAgent::Run() {
  UniqueHandle pipe = MakeAgentPipe(pipeName_);
  const UniqueHandle event(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  {
    const std::lock_guard lock(mutex_);
    started_ = true;
    // started_ is set even when the pipe could not be made, so the constructor's wait still ends;
    // running() reports the failure.
    running_ = pipe != nullptr;
  }
  changed_.notify_all();
  while (pipe) {
    OVERLAPPED connecting{};
    connecting.hEvent = event.get();
    // A stop while waiting for a client ends the thread.
    if (!Await(pipe.get(), stop_, connecting, ConnectNamedPipe(pipe.get(), &connecting),
               nullptr)) {
      return;
    }
    // The next client finds an instance while this one is served.
    UniqueHandle next = MakeAgentPipe(pipeName_);
    {
      const std::lock_guard lock(mutex_);
      ++connections_;
    }
    std::string request(4, '\0');
    if (Move(pipe.get(), stop_, event.get(), false, request.data(), 4)) {
      const auto byte = [&](int i) { return static_cast<unsigned char>(request[i]); };
      // Big-endian length from the first four bytes: 00 00 00 01 followed by one byte is a 5-byte
      // request. A length above 4096 drops the client without recording it.
      const DWORD length = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
      if (length <= 4096) {
        request.resize(4 + length);
        if (Move(pipe.get(), stop_, event.get(), false, request.data() + 4, length)) {
          {
            const std::lock_guard lock(mutex_);
            requests_.push_back(request);
          }
          // Copied because Move needs a writable buffer. An empty answer moves nothing and counts
          // as written, so with kKeepsConnection the agent takes the request and never answers.
          std::string answer = answer_;
          if (Move(pipe.get(), stop_, event.get(), true, answer.data(),
                   static_cast<DWORD>(answer.size()))) {
            if (after_ == AfterAnswer::kKeepsConnection) {
              // Until the client closes its end (or sends more, which is not read).
              char more = 0;
              // Returns when the client closes, when it sends one byte more, or on stop.
              Move(pipe.get(), stop_, event.get(), false, &more, 1);
            } else if (!answer.empty()) {
              // Until the client has read it: disconnecting throws away what it has not.
              FlushFileBuffers(pipe.get());
            }
          }
        }
      }
    }
    DisconnectNamedPipe(pipe.get());
    if (WaitForSingleObject(stop_, 0) == WAIT_OBJECT_0) return;
    // If next could not be made it is null, and the loop ends.
    pipe = std::move(next);
  }
}
