// The agent's request and the reading of its answer, which comes from another program.

#include "base/ssh_agent.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/wire.h"

namespace {

using namespace std::string_literals;

std::string Uint32(std::uint32_t value) {
  std::string bytes;
  for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(value >> shift & 0xFF);
  return bytes;
}

std::string Ssh(std::string_view bytes) {
  std::string out;
  AppendSshString(out, bytes);
  return out;
}

// Key blobs as agents hold them: a type name, then the key's own strings.
const std::string kEd25519 = Ssh("ssh-ed25519") + Ssh(std::string(32, '\xA5'));
const std::string kRsa = Ssh("ssh-rsa") + Ssh("\x01\x00\x01"s) + Ssh(std::string(513, '\x7F'));
const std::string kEcdsa =
    Ssh("ecdsa-sha2-nistp256") + Ssh("nistp256") + Ssh("\x04" + std::string(64, '\x10'));

// The body of an identities answer: type 12, the count given, then each key and its comment.
std::string Identities(std::uint32_t count, const std::vector<std::string>& blobs) {
  std::string body = "\x0c" + Uint32(count);
  for (const std::string& blob : blobs) {
    body += Ssh(blob) + Ssh("key of " + std::to_string(blob.size()) + " bytes");
  }
  return body;
}

std::string Identities(const std::vector<std::string>& blobs) {
  return Identities(static_cast<std::uint32_t>(blobs.size()), blobs);
}

struct AnswerCase {
  const char* name;
  std::string answer;
  std::vector<std::string> keys;
  friend std::ostream& operator<<(std::ostream& out, const AnswerCase& c) { return out << c.name; }
};

const std::string kThree = Identities({kEd25519, kRsa, kEcdsa});
// What the rest of a shared mapping holds after the answer: whatever was there before.
const std::string kLeftOver = std::string(64, '\0') + Ssh("\x0c") + std::string(16, '\xFF');

const AnswerCase kAnswerCases[] = {
    {"ThreeKeysInTheirOrder", Ssh(kThree), {kEd25519, kRsa, kEcdsa}},
    {"OneKey", Ssh(Identities({kRsa})), {kRsa}},
    {"EmptyAgent", Ssh(Identities({})), {}},
    {"ThatKeyTwice", Ssh(Identities({kRsa, kRsa})), {kRsa, kRsa}},
    {"EmptyBlob", Ssh(Identities({""})), {""}},
    {"BytesAfterTheStatedLength", Ssh(kThree) + kLeftOver, {kEd25519, kRsa, kEcdsa}},
    {"TrailingBytesWithinTheStatedLength", Ssh(kThree + "\0\0\0\x01x"s), {kEd25519, kRsa, kEcdsa}},
    // The stated length runs past what there is to read.
    {"CutInTheLastComment", Ssh(kThree).substr(0, Ssh(kThree).size() - 1), {}},
    {"CutInTheLength", "\0\0\0"s, {}},
    {"Nothing", "", {}},
    {"LengthOnePastTheAnswer", Uint32(kThree.size() + 1) + kThree, {}},
    {"LengthPastAnyMapping", Uint32(0xFFFFFFFF) + kThree + kLeftOver, {}},
    {"LengthWithItsTopBitSet", Uint32(0x80000000u + kThree.size()) + kThree, {}},
    // The stated length ends before the keys do, though the bytes follow.
    {"LengthEndsInTheLastKey", Uint32(kThree.size() - 1) + kThree, {}},
    {"LengthEndsBeforeTheCount", Uint32(3) + kThree, {}},
    {"ZeroLength", Uint32(0) + kThree, {}},
    {"MappingLeftAsItWas", std::string(4096, '\0'), {}},
    // Counts that the keys listed do not bear out.
    {"CountOneMoreThanListed", Ssh(Identities(4, {kEd25519, kRsa, kEcdsa})), {}},
    {"CountOfAHugeAgent", Ssh(Identities(0xFFFFFFFF, {kEd25519})), {}},
    {"CountWithoutKeys", Ssh(Identities(2, {})) + std::string(64, '\0'), {}},
    {"CountCutShort", Ssh("\x0c\0\0"s), {}},
    {"BlobLengthPastTheMessage",
     Ssh("\x0c" + Uint32(1) + Uint32(0x7FFFFFFF) + kEd25519) + std::string(256, '\0'),
     {}},
    {"CommentMissing", Ssh("\x0c" + Uint32(1) + Ssh(kEd25519)), {}},
    // Other messages of the protocol, and no message at all.
    {"Failure", Ssh("\x05"), {}},
    {"FailureWithAKeyListAfterIt", Ssh("\x05" + kThree.substr(1)), {}},
    {"Success", Ssh("\x06"), {}},
    {"OurRequestLeftUnanswered", AgentKeysRequest() + std::string(64, '\0'), {}},
    {"SignResponse", Ssh("\x0e" + Ssh(kEd25519)), {}},
    {"ProtocolOneAnswer", Ssh("\x02" + kThree.substr(1)), {}},
};

class ReadAgentKeysTest : public testing::TestWithParam<AnswerCase> {};

TEST_P(ReadAgentKeysTest, GivesEveryKeyOfAWholeAnswerAndNothingOfAnyOther) {
  EXPECT_EQ(ReadAgentKeys(GetParam().answer), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(Table, ReadAgentKeysTest, testing::ValuesIn(kAnswerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AgentKeysRequestTest, IsTheLengthOneThenTypeEleven) {
  EXPECT_EQ(AgentKeysRequest(), std::string("\0\0\0\x01\x0b", 5));
}

// SSH_AUTH_SOCK as Windows programs inherit it: set by the user, by an agent's installer, or
// by a Unix-like shell that names its own socket there.
struct PipeNameCase {
  const char* name;
  const char* sshAuthSock;
  std::optional<std::string> pipe;
  friend std::ostream& operator<<(std::ostream& out, const PipeNameCase& c) { return out << c.name; }
};

const PipeNameCase kPipeNameCases[] = {
    {"NotSetAsksOpenSsh", "", "\\\\.\\pipe\\openssh-ssh-agent"},
    {"APipe", "\\\\.\\pipe\\openssh-ssh-agent", "\\\\.\\pipe\\openssh-ssh-agent"},
    {"AnotherAgentsPipe", "\\\\.\\pipe\\keepassxc\\agent.sock",
     "\\\\.\\pipe\\keepassxc\\agent.sock"},
    {"PipeInCapitals", "\\\\.\\PIPE\\Agent", "\\\\.\\PIPE\\Agent"},
    {"PipeNameWithDots", "\\\\.\\pipe\\a..b.", "\\\\.\\pipe\\a..b."},
    // Not a pipe of this machine: never opened, nor OpenSSH's asked instead.
    {"UnixSocketPath", "/tmp/ssh-XXXXabcd/agent.1234", std::nullopt},
    {"DriveLetterPath", "C:\\Users\\me\\agent.sock", std::nullopt},
    {"Device", "\\\\.\\COM1", std::nullopt},
    {"AnotherMachinesPipe", "\\\\server\\pipe\\openssh-ssh-agent", std::nullopt},
    {"RawPath", "\\\\?\\pipe\\openssh-ssh-agent", std::nullopt},
    {"ForwardSlashes", "//./pipe/openssh-ssh-agent", std::nullopt},
    {"PipesFolderAlone", "\\\\.\\pipe\\", std::nullopt},
    {"PipesWithoutItsBackslash", "\\\\.\\pipe", std::nullopt},
    // Names that Windows shortens to something outside the pipes.
    {"ClimbsToAFile", "\\\\.\\pipe\\..\\C:\\Users\\me\\x", std::nullopt},
    {"ClimbsToADevice", "\\\\.\\pipe\\..\\COM1", std::nullopt},
    {"ClimbsLater", "\\\\.\\pipe\\a\\..\\..\\COM1", std::nullopt},
    {"ClimbsWithDotsAndBlanks", "\\\\.\\pipe\\. .\\COM1", std::nullopt},
    {"ClimbsThroughASlash", "\\\\.\\pipe\\../COM1", std::nullopt},
    {"EndsInDots", "\\\\.\\pipe\\a\\..", std::nullopt},
    {"EmptyPart", "\\\\.\\pipe\\\\x", std::nullopt},
};

class AgentPipeNameTest : public testing::TestWithParam<PipeNameCase> {};

TEST_P(AgentPipeNameTest, OnlyANamedPipeOfThisMachine) {
  EXPECT_EQ(AgentPipeName(GetParam().sshAuthSock), GetParam().pipe);
}

INSTANTIATE_TEST_SUITE_P(Table, AgentPipeNameTest, testing::ValuesIn(kPipeNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
