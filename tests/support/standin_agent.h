#pragma once

// A stand-in for PuTTY's agent: a window of class and title "Pageant" on a thread of its own
// that answers WM_COPYDATA requests as Pageant does, through the named shared memory the asker
// made. Any program of the same Wine prefix and desktop finds it (FindWindowA) and is answered
// through memory it names, so a launcher.exe started from the test asks it as it would ask
// the real one.

#include <windows.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Public key blobs for the stand-ins to hold: an Ed25519 key and a 2048-bit RSA key.
inline const std::string kStandinEd25519 =
    std::string("\0\0\0\x0bssh-ed25519\0\0\0\x20", 19) + std::string(32, '\xA5');
inline const std::string kStandinRsa =
    std::string("\0\0\0\x07ssh-rsa\0\0\0\x03\x01\x00\x01\0\0\x01\x01", 22) +
    std::string(257, '\x7F');

class StandinAgent {
 public:
  enum class Behaviour {
    kHoldsKeys,             // lists the keys given (none: an empty agent)
    kAnswersFailure,        // SSH_AGENT_FAILURE, as if the request were unknown
    kAnswersOversized,      // lists the keys under a length that runs past the memory
    kAnswersCountTooLarge,  // lists the keys but counts one more
    // These write the keys' list too, but only the result says whether there is an answer:
    kReturnsZero,   // gives 0, as Pageant does to memory it refuses
    kNeverAnswers,  // holds the message until the stand-in goes (15 s at most)
  };

  // What the stand-in saw of one WM_COPYDATA message.
  struct Request {
    ULONG_PTR tag = 0;         // dwData
    std::string mappingName;   // lpData, up to its first NUL
    DWORD nameBytes = 0;       // cbData
    bool opened = false;       // memory of that name was there to open
    bool ownedByUser = false;  // and its owner is the user this process runs as
    std::string message;       // the request in it: four bytes of length, then those bytes
  };

  // Makes the window on a thread of its own and waits until it is there.
  explicit StandinAgent(Behaviour behaviour, std::vector<std::string> keys = {});
  // Lets a held message go, closes the window and waits for its thread to end.
  ~StandinAgent();
  StandinAgent(const StandinAgent&) = delete;
  StandinAgent& operator=(const StandinAgent&) = delete;

  bool running() const;  // the window was made
  int requestsSeen() const;
  std::vector<Request> requests() const;

  // An identities answer listing keys, each with a comment, counting count of them.
  static std::string IdentitiesAnswer(const std::vector<std::string>& keys, DWORD count);

 private:
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Run();
  LRESULT Answer(const COPYDATASTRUCT& data);

  const Behaviour behaviour_;
  const std::vector<std::string> keys_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool started_ = false;
  bool stopping_ = false;
  HWND window_ = nullptr;
  std::vector<Request> requests_;
  std::thread thread_;
};

// A stand-in for an agent on a named pipe, as Windows' own OpenSSH agent serves one: a thread
// of its own serves the pipe of the name given, one client after another. From each it reads
// one request (four bytes of length, then those bytes), writes the answer it was given, and
// then keeps the connection, as an agent does, until the client closes it, or ends it at once.
// An empty answer kept: an agent that takes the request and never answers.
class StandinPipeAgent {
 public:
  enum class AfterAnswer { kKeepsConnection, kEndsConnection };

  StandinPipeAgent(std::string pipeName, std::string answer,
                   AfterAnswer after = AfterAnswer::kKeepsConnection);
  // Ends the connection it holds, closes the pipe and waits for its thread to end.
  ~StandinPipeAgent();
  StandinPipeAgent(const StandinPipeAgent&) = delete;
  StandinPipeAgent& operator=(const StandinPipeAgent&) = delete;

  bool running() const;  // the pipe was made
  int connections() const;
  std::vector<std::string> requests() const;  // each whole request read, its length first

 private:
  void Run();

  const std::string pipeName_;
  const std::string answer_;
  const AfterAnswer after_;
  HANDLE stop_;  // set when the stand-in goes
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool started_ = false;
  bool running_ = false;
  int connections_ = 0;
  std::vector<std::string> requests_;
  std::thread thread_;
};
