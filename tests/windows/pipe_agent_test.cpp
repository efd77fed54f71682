// The agent asked over a named pipe, against a stand-in agent serving a pipe of the test's own:
// which pipe is asked, what it is sent, and what comes of each kind of answer.

#include "windows/pipe_agent.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "standin_agent.h"

namespace {

using After = StandinPipeAgent::AfterAnswer;

const std::string& kEd25519 = kStandinEd25519;
const std::string& kRsa = kStandinRsa;
const std::string kKeysRequest("\0\0\0\x01\x0b", 5);

std::string Uint32(DWORD value) {
  std::string bytes;
  for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(value >> shift & 0xFF);
  return bytes;
}

std::string Answer(const std::vector<std::string>& keys) {
  return StandinAgent::IdentitiesAnswer(keys, static_cast<DWORD>(keys.size()));
}

// An answer listing keys whose message is bodyBytes long: bytes after the list, within the
// message, are read past, so only its length can make it fail.
std::string AnswerOfLength(const std::vector<std::string>& keys, std::size_t bodyBytes) {
  std::string body = Answer(keys).substr(4);
  body.resize(bodyBytes, '\0');
  return Uint32(static_cast<DWORD>(body.size())) + body;
}

// SSH_AUTH_SOCK for this process; nullptr clears it, as Wine would pass the Linux one on.
void SetSshAuthSock(const char* value) { SetEnvironmentVariableA("SSH_AUTH_SOCK", value); }

std::optional<std::vector<std::string>> TimedKeys(ULONGLONG& elapsed) {
  const ULONGLONG start = GetTickCount64();
  std::optional<std::vector<std::string>> keys = PipeAgentKeys();
  elapsed = GetTickCount64() - start;
  return keys;
}

struct PipeCase {
  const char* name;
  std::string answer;
  After after;
  std::vector<std::string> keys;  // what PipeAgentKeys gives
  bool waitsForTheTimeOut;
  friend std::ostream& operator<<(std::ostream& out, const PipeCase& c) { return out << c.name; }
};

const PipeCase kPipeCases[] = {
    {"HoldsTwoKeys", Answer({kEd25519, kRsa}), After::kKeepsConnection, {kEd25519, kRsa}, false},
    {"HoldsOneKeyAndEnds", Answer({kRsa}), After::kEndsConnection, {kRsa}, false},
    {"HoldsNone", Answer({}), After::kKeepsConnection, {}, false},
    {"AnswersFailure", std::string("\0\0\0\x01\x05", 5), After::kKeepsConnection, {}, false},
    {"CountsAKeyItDoesNotList", StandinAgent::IdentitiesAnswer({kEd25519}, 2),
     After::kKeepsConnection, {}, false},
    {"AnswerOfTheLongestLength", AnswerOfLength({kEd25519}, kPipeAgentAnswerBytes),
     After::kKeepsConnection, {kEd25519}, false},
    // Refused from its length alone: the rest is not waited for.
    {"AnswerOneByteTooLong", AnswerOfLength({kEd25519}, kPipeAgentAnswerBytes + 1),
     After::kKeepsConnection, {}, false},
    {"LengthPastAnyAnswer", Uint32(0xFFFFFFFF) + Answer({kEd25519}).substr(4),
     After::kKeepsConnection, {}, false},
    {"EndsWithoutAnswering", "", After::kEndsConnection, {}, false},
    {"EndsInTheMiddleOfTheAnswer", Answer({kEd25519}).substr(0, 20), After::kEndsConnection, {},
     false},
    {"EndsInTheLength", Answer({kEd25519}).substr(0, 2), After::kEndsConnection, {}, false},
    {"NeverAnswers", "", After::kKeepsConnection, {}, true},
    {"StopsInTheMiddleOfTheAnswer", Answer({kEd25519}).substr(0, 20), After::kKeepsConnection,
     {}, true},
};

class PipeAgentKeysTest : public testing::TestWithParam<PipeCase> {};

TEST_P(PipeAgentKeysTest, SendsOneRequestAndKeepsOnlyAWholeList) {
  const PipeCase& c = GetParam();
  const std::string pipe = std::string("\\\\.\\pipe\\launcher-test-agent-") + c.name;
  StandinPipeAgent agent(pipe, c.answer, c.after);
  ASSERT_TRUE(agent.running());
  SetSshAuthSock(pipe.c_str());

  ULONGLONG elapsed = 0;
  EXPECT_EQ(TimedKeys(elapsed), c.keys);
  // A hung agent holds the asker for the time-out, and not much longer.
  EXPECT_LT(elapsed, c.waitsForTheTimeOut ? kPipeAgentTimeoutMs + 1500u : 1500u);
  if (c.waitsForTheTimeOut) {
    EXPECT_GE(elapsed + 100, kPipeAgentTimeoutMs);
  }
  EXPECT_EQ(agent.connections(), 1);
  EXPECT_EQ(agent.requests(), std::vector<std::string>{kKeysRequest});
  SetSshAuthSock(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, PipeAgentKeysTest, testing::ValuesIn(kPipeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Which pipe is asked: SSH_AUTH_SOCK's when it names a pipe of this machine, OpenSSH's when it
// is not set, and none when it names anything else, though OpenSSH's agent is there.
struct WhichPipeCase {
  const char* name;
  std::optional<std::string> sshAuthSock;  // nullopt: not set
  bool givenPipeServed;
  std::optional<std::vector<std::string>> keys;
  int openSshConnections;
  friend std::ostream& operator<<(std::ostream& out, const WhichPipeCase& c) {
    return out << c.name;
  }
};

constexpr const char* kGivenPipe = "\\\\.\\pipe\\launcher-test-agent-given";

const WhichPipeCase kWhichPipeCases[] = {
    {"NotSet", std::nullopt, false, std::vector<std::string>{kEd25519}, 1},
    {"Empty", "", false, std::vector<std::string>{kEd25519}, 1},
    {"GivenPipe", kGivenPipe, true, std::vector<std::string>{kRsa}, 0},
    {"GivenPipeInCapitals", "\\\\.\\PIPE\\launcher-test-agent-given", true,
     std::vector<std::string>{kRsa}, 0},
    {"GivenPipeNotServed", kGivenPipe, false, std::nullopt, 0},
    {"UnixSocketPath", "/tmp/ssh-XXXXabcd/agent.1234", false, std::nullopt, 0},
    {"File", "C:\\windows\\win.ini", false, std::nullopt, 0},
    {"ClimbsOutOfThePipes", "\\\\.\\pipe\\..\\C:\\windows\\win.ini", false, std::nullopt, 0},
    {"LongerThanAnyPipeName", "\\\\.\\pipe\\" + std::string(2000, 'a'), false, std::nullopt,
     0},
};

class WhichPipeTest : public testing::TestWithParam<WhichPipeCase> {};

TEST_P(WhichPipeTest, AsksThePipeTheTerminalWouldAsk) {
  const WhichPipeCase& c = GetParam();
  StandinPipeAgent openSsh("\\\\.\\pipe\\openssh-ssh-agent", Answer({kEd25519}));
  ASSERT_TRUE(openSsh.running());
  std::optional<StandinPipeAgent> given;
  if (c.givenPipeServed) given.emplace(kGivenPipe, Answer({kRsa}));
  SetSshAuthSock(c.sshAuthSock ? c.sshAuthSock->c_str() : nullptr);

  EXPECT_EQ(PipeAgentKeys(), c.keys);
  EXPECT_EQ(openSsh.connections(), c.openSshConnections);
  if (given) {
    EXPECT_EQ(given->connections(), 1);
  }
  SetSshAuthSock(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, WhichPipeTest, testing::ValuesIn(kWhichPipeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each call connects anew and closes its end: the agent serves the next call.
TEST(PipeAgentKeys, AskedAgain) {
  StandinPipeAgent agent("\\\\.\\pipe\\launcher-test-agent-again", Answer({kEd25519}));
  SetSshAuthSock("\\\\.\\pipe\\launcher-test-agent-again");
  EXPECT_EQ(PipeAgentKeys(), std::vector<std::string>{kEd25519});
  EXPECT_EQ(PipeAgentKeys(), std::vector<std::string>{kEd25519});
  EXPECT_EQ(agent.connections(), 2);
  SetSshAuthSock(nullptr);
}

}  // namespace
