// The public key read from a key file's head: PuTTY key files as puttygen writes them and
// public key lines as ssh-keygen writes them, made from two keys of ssh-keygen's.

#include "putty/public_key.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/wire.h"
#include "putty/key_file.h"

namespace {

// ssh-keygen's public key files of the two keys.
const std::string kEd25519Base64 =
    "AAAAC3NzaC1lZDI1NTE5AAAAILwmBp90hUXqJzFz0SPfQKezzkH97opAGDv7S1R/ShY8";
const std::string kEd25519Line = "ssh-ed25519 " + kEd25519Base64 + " alice@box\n";
const std::string kRsaBase64 =
    "AAAAB3NzaC1yc2EAAAADAQABAAACAQDJM++6XTEs91LADq88mRvFCw+qzBMyV3Sc3AqTpm2WSlNaUoRGuhFb+AYC"
    "LbvcUG1WwR3Jo+cd7FoaTfmEDWzJmS3CDGeVhrbVQJqVj9ySOdVxqXzkFZM5ekhZqc0Xpigwgb/tALD0r9FTr2NV"
    "QkafZ9+aiUuTsV65VfFhpVvKOHoZTbJ9V+LVm+Q7EpDMwyPFcPe7tZTIPjZFEG9OgcV+03Kpb0VlX2sSV19u9mln"
    "cfjDqgotkWh/BV8vQqd/Yri8n0KdrNvFk2ezqr9bvxfav+4F70u6P3Al4ld+M7KFWzTPTQXgvk7hqhM1ozDZ5Jxg"
    "SGfO4mGQaJ0u1Vjmnl6aGKXrQJT1k6jdES4324VR/+3vmWSIu2jElp8mG2xCfCvhj2frMeNeZEeZNoN1RpZbBFya"
    "Qn07MCKaqcyf1WAfaEesz3TfDaEbRz+wx2fNmInMEyopqA5NRxr2ZtQ2E41kG73pAWlYZFr9bLvga/HQmTN+pbUb"
    "p0X8ZiFmpDqtWMnb3GftZT/79YFpyOQHX8DZzRfpic0TgDylOjZdzUjl9CigN9YsiyX4ytZ5sMjiBLkrn8Je2MYt"
    "tDF27bviE7r7Ysex6OeR+dyJ9ICzvzlO0aWqjI8kXaLyFwlxUcgR7MOvkm7/jSAGHjMvMkGVsTHB8FMbAgx5jSMv"
    "D5SMXZeRew==";
const std::string kRsaLine = "ssh-rsa " + kRsaBase64 + " rsa4096\n";

const std::string kEd25519 = *Base64Decode(kEd25519Base64);
const std::string kRsa = *Base64Decode(kRsaBase64);

// puttygen's files of the same keys.
const std::string kEd25519Public =
    "Public-Lines: 2\n"
    "AAAAC3NzaC1lZDI1NTE5AAAAILwmBp90hUXqJzFz0SPfQKezzkH97opAGDv7S1R/\n"
    "ShY8\n";
const std::string kEd25519V3 =
    "PuTTY-User-Key-File-3: ssh-ed25519\n"
    "Encryption: none\n"
    "Comment: alice@box\n" +
    kEd25519Public +
    "Private-Lines: 1\n"
    "AAAAINUQguIzV5zx2nKgGbjdT33Ezj3k2xpgybJ4NiZ/Tc72\n"
    "Private-MAC: cd6865d52e9d43d579e6acfe1236c95615a3cdc9c7c6b5a9d66bb48b3d9fe083\n";
const std::string kEd25519V3Argon2 =
    "PuTTY-User-Key-File-3: ssh-ed25519\n"
    "Encryption: aes256-cbc\n"
    "Comment: alice@box\n" +
    kEd25519Public +
    "Key-Derivation: Argon2id\n"
    "Argon2-Memory: 8\n"
    "Argon2-Passes: 1\n"
    "Argon2-Parallelism: 1\n"
    "Argon2-Salt: 99b51b1467f16efb9d3fb65cdd2c3289\n"
    "Private-Lines: 1\n"
    "XfzSBkv+Bi1OfmT4lx1fRdH7Vw+Wy0fwm88FKTI2ZGmiipGFYO8XRPdKbaPaR87k\n"
    "Private-MAC: b8d2f1c20803d4c5bfde840c5ea1af5da50c62c1b11040aa01d0d1a17b4793f4\n";

std::string Repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// A comment of 780 bytes: the public lines start far past what the first two lines took.
const std::string kEd25519V2LongComment =
    "PuTTY-User-Key-File-2: ssh-ed25519\n"
    "Encryption: aes256-cbc\n"
    "Comment: " + Repeated("long comment ", 60) + "\n" +
    kEd25519Public +
    "Private-Lines: 1\n"
    "Wv5FCwv1EFBNiadyJDwdaKjR6j84P6pjHjUx+EVRS0yAmxDgtra6QDskr60GQizV\n"
    "Private-MAC: fd0d7d5b023941f2549439a6f3dedd4694a072b7\n";

// The private lines that follow are left out: nothing reads them.
const std::string kRsaV2Head =
    "PuTTY-User-Key-File-2: ssh-rsa\n"
    "Encryption: none\n"
    "Comment: rsa4096\n"
    "Public-Lines: 12\n"
    "AAAAB3NzaC1yc2EAAAADAQABAAACAQDJM++6XTEs91LADq88mRvFCw+qzBMyV3Sc\n"
    "3AqTpm2WSlNaUoRGuhFb+AYCLbvcUG1WwR3Jo+cd7FoaTfmEDWzJmS3CDGeVhrbV\n"
    "QJqVj9ySOdVxqXzkFZM5ekhZqc0Xpigwgb/tALD0r9FTr2NVQkafZ9+aiUuTsV65\n"
    "VfFhpVvKOHoZTbJ9V+LVm+Q7EpDMwyPFcPe7tZTIPjZFEG9OgcV+03Kpb0VlX2sS\n"
    "V19u9mlncfjDqgotkWh/BV8vQqd/Yri8n0KdrNvFk2ezqr9bvxfav+4F70u6P3Al\n"
    "4ld+M7KFWzTPTQXgvk7hqhM1ozDZ5JxgSGfO4mGQaJ0u1Vjmnl6aGKXrQJT1k6jd\n"
    "ES4324VR/+3vmWSIu2jElp8mG2xCfCvhj2frMeNeZEeZNoN1RpZbBFyaQn07MCKa\n"
    "qcyf1WAfaEesz3TfDaEbRz+wx2fNmInMEyopqA5NRxr2ZtQ2E41kG73pAWlYZFr9\n"
    "bLvga/HQmTN+pbUbp0X8ZiFmpDqtWMnb3GftZT/79YFpyOQHX8DZzRfpic0TgDyl\n"
    "OjZdzUjl9CigN9YsiyX4ytZ5sMjiBLkrn8Je2MYttDF27bviE7r7Ysex6OeR+dyJ\n"
    "9ICzvzlO0aWqjI8kXaLyFwlxUcgR7MOvkm7/jSAGHjMvMkGVsTHB8FMbAgx5jSMv\n"
    "D5SMXZeRew==\n"
    "Private-Lines: 28\n";

std::string CrLf(const std::string& text) {
  std::string out;
  for (const char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

// text up to where marker begins, and up to marker's first count bytes.
std::string CutAt(const std::string& text, const std::string& marker, std::size_t count = 0) {
  return text.substr(0, text.find(marker) + count);
}

// The head that is read of a file whose comment is that long.
std::string RsaHeadWithComment(std::size_t commentBytes) {
  return Replaced(kRsaV2Head, "rsa4096", std::string(commentBytes, 'c'))
      .substr(0, kKeyFileHeadBytes);
}

std::string Ssh(const std::string& bytes) {
  std::string out;
  AppendSshString(out, bytes);
  return out;
}

// A blob whose first 48 bytes, the first line of base64, end between two of its fields.
const std::string kFieldsBlob =
    Ssh("ssh-rsa") + Ssh("\x01") + Ssh(std::string(28, 'A')) + Ssh(std::string(60, '@'));
const std::string kFieldsBase64 = Base64Encode(kFieldsBlob);
const std::string kFieldsUpToTheFirstLineEnd =
    "PuTTY-User-Key-File-3: ssh-rsa\nEncryption: none\nComment: c\nPublic-Lines: 3\n" +
    kFieldsBase64.substr(0, 64) + "\n";
const std::string kFieldsKey = kFieldsUpToTheFirstLineEnd + kFieldsBase64.substr(64, 64) + "\n" +
                               kFieldsBase64.substr(128) + "\nPrivate-Lines: 1\n";

struct BlobCase {
  const char* name;
  std::string head;
  std::optional<std::string> blob;
  friend std::ostream& operator<<(std::ostream& out, const BlobCase& c) { return out << c.name; }
};

const BlobCase kBlobCases[] = {
    {"Version3", kEd25519V3, kEd25519},
    {"Version3CrLf", CrLf(kEd25519V3), kEd25519},
    {"Version3Argon2", kEd25519V3Argon2, kEd25519},
    {"Version2LongComment", kEd25519V2LongComment, kEd25519},
    {"Version2LongCommentCrLf", CrLf(kEd25519V2LongComment), kEd25519},
    {"Rsa4096TwelveLines", kRsaV2Head, kRsa},
    {"Rsa4096CrLf", CrLf(kRsaV2Head), kRsa},
    {"CommentFillingMostOfTheHead", RsaHeadWithComment(15000), kRsa},
    {"HeadEndsRightAfterThePublicLines", CutAt(kEd25519V3, "Private-Lines"), kEd25519},
    {"ThreeLines", kFieldsKey, kFieldsBlob},
    {"OpenSshLine", kEd25519Line, kEd25519},
    {"OpenSshLineCrLf", CrLf(kEd25519Line), kEd25519},
    {"OpenSshRsaLine", kRsaLine, kRsa},
    {"OpenSshLineWithoutComment", "ssh-ed25519 " + kEd25519Base64 + "\n", kEd25519},
    {"OpenSshLineWithoutLineEnd", "ssh-ed25519 " + kEd25519Base64, kEd25519},
    {"OpenSshLineWithoutLineEndCr", "ssh-ed25519 " + kEd25519Base64 + "\r", kEd25519},
    {"OpenSshLineTabsAndBlanks", "ssh-ed25519\t  " + kEd25519Base64 + " \t a b c\n", kEd25519},
    {"OpenSshLineThenMore", kEd25519Line + "garbage\n\xFF\n", kEd25519},
    // A head cut before the public lines end.
    {"CommentPushingThePublicLinesOut", RsaHeadWithComment(16000), std::nullopt},
    {"CutInTheLastPublicLine", CutAt(kEd25519V3, "ShY8", 2), std::nullopt},
    {"CutBeforeTheLastLineEnd", CutAt(kEd25519V3, "ShY8", 4), std::nullopt},
    {"CutBeforeTheLastLineEndCrLf", CutAt(CrLf(kEd25519V3), "ShY8", 5), std::nullopt},
    {"CutAfterThePublicLinesCount", CutAt(kRsaV2Head, "AAAAB3"), std::nullopt},
    {"CutBetweenTwoFields", kFieldsUpToTheFirstLineEnd, std::nullopt},
    {"CutInTheHeader", CutAt(kEd25519V3, "alice"), std::nullopt},
    {"OpenSshLineCutInTheBase64", kEd25519Line.substr(0, 40), std::nullopt},
    {"OpenSshRsaLineCutInTheBase64", kRsaLine.substr(0, 400), std::nullopt},
    // Counts that the lines do not bear out.
    {"CountTooSmall", Replaced(kEd25519V3, "Public-Lines: 2", "Public-Lines: 1"), std::nullopt},
    {"CountTooLarge", Replaced(kEd25519V3, "Public-Lines: 2", "Public-Lines: 3"), std::nullopt},
    {"CountPastTheHead", Replaced(kEd25519V3, "Public-Lines: 2", "Public-Lines: 99"), std::nullopt},
    {"CountZero", Replaced(kEd25519V3, "Public-Lines: 2", "Public-Lines: 0"), std::nullopt},
    {"CountWrappingAround",
     Replaced(kEd25519V3, "Public-Lines: 2", "Public-Lines: 18446744073709551618"), std::nullopt},
    {"CountSigned", Replaced(kEd25519V3, "Public-Lines: 2", "Public-Lines: +2"), std::nullopt},
    {"CountTrailingBlank", Replaced(kEd25519V3, "Public-Lines: 2", "Public-Lines: 2 "),
     std::nullopt},
    {"CountMissing", Replaced(kEd25519V3, "Public-Lines: 2", "Public-Lines: "), std::nullopt},
    // Lines out of their place or of another form.
    {"Version1", Replaced(kEd25519V3, "File-3", "File-1"), std::nullopt},
    {"NoCommentLine", Replaced(kEd25519V3, "Comment: alice@box\n", ""), std::nullopt},
    {"CommentBeforeEncryption",
     Replaced(Replaced(kEd25519V3, "Encryption: none", "Comment: x"), "Comment: alice@box",
              "Encryption: none"),
     std::nullopt},
    {"OtherHeaderBeforeThePublicLines",
     Replaced(kEd25519V3, "Public-Lines", "Key-Derivation: Argon2id\nPublic-Lines"), std::nullopt},
    {"LoneCrLineEnds",
     Replaced(Replaced(kEd25519V3, "none\n", "none\r"), "alice@box\n", "alice@box\r"),
     std::nullopt},
    {"HeaderWithoutItsBlank", Replaced(kEd25519V3, "Encryption: ", "Encryption:"), std::nullopt},
    {"BadBase64", Replaced(kEd25519V3, "ShY8", "ShY!"), std::nullopt},
    {"BlankInTheBase64", Replaced(kEd25519V3, "ShY8", "Sh Y8"), std::nullopt},
    {"TypeOfAnotherKey", Replaced(kEd25519V3, "ssh-ed25519", "ssh-rsa"), std::nullopt},
    {"BlobWithTypeOnly",
     Replaced(kEd25519V3, kEd25519Public,
              "Public-Lines: 1\n" + Base64Encode(kEd25519.substr(0, 15)) + "\n"),
     std::nullopt},
    {"BlobWithTrailingByte",
     Replaced(kEd25519V3, kEd25519Public,
              "Public-Lines: 1\n" + Base64Encode(kEd25519 + "x") + "\n"),
     std::nullopt},
    {"OpenSshLineOfAnotherType", "ssh-rsa " + kEd25519Base64 + " alice@box\n", std::nullopt},
    {"OpenSshTypeOnly", "ssh-ed25519\n", std::nullopt},
    {"OpenSshBase64Only", kEd25519Base64 + "\n", std::nullopt},
    {"OpenSshLeadingBlank", " " + kEd25519Line, std::nullopt},
    {"OpenSshNoType", " " + Base64Encode(Ssh("") + Ssh("key")) + "\n", std::nullopt},
    {"OpenSshAuthorizedKeysOptions", "no-pty " + kEd25519Line, std::nullopt},
    {"OpenSshPrivateKey", "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAABG5vbmU=\n",
     std::nullopt},
    {"Empty", "", std::nullopt},
    {"Binary", std::string("\0\0\0\x0bssh-ed25519\0\0\0\x20", 19), std::nullopt},
};

class KeyFilePublicBlobTest : public testing::TestWithParam<BlobCase> {};

TEST_P(KeyFilePublicBlobTest, GivesTheWholeBlobOrNothing) {
  EXPECT_EQ(KeyFilePublicBlob(GetParam().head), GetParam().blob);
}

INSTANTIATE_TEST_SUITE_P(Table, KeyFilePublicBlobTest, testing::ValuesIn(kBlobCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
