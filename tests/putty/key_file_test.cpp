#include "putty/key_file.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

struct HeadCase {
  const char* name;
  std::string head;
  bool unencrypted;
  friend std::ostream& operator<<(std::ostream& out, const HeadCase& c) { return out << c.name; }
};

const std::string kLine1 = "PuTTY-User-Key-File-3: ssh-ed25519";
const std::string kBody = "Comment: ed25519-key\r\nPublic-Lines: 2\r\n";

const HeadCase kHeadCases[] = {
    {"Version3CrLf", kLine1 + "\r\nEncryption: none\r\n" + kBody, true},
    {"Version3Lf", kLine1 + "\nEncryption: none\nComment: k\n", true},
    {"Version2Rsa", "PuTTY-User-Key-File-2: ssh-rsa\r\nEncryption: none\r\n", true},
    {"EndsRightAfterTheSecondLine", kLine1 + "\nEncryption: none\n", true},
    {"FollowedByBinary", kLine1 + "\nEncryption: none\n" + std::string("\0\xFF\x80\r", 4), true},
    {"Encrypted", kLine1 + "\r\nEncryption: aes256-cbc\r\n" + kBody, false},
    {"EncryptedLf", "PuTTY-User-Key-File-2: ssh-rsa\nEncryption: aes256-cbc\n", false},
    {"Version1", "PuTTY-User-Key-File-1: ssh-rsa\nEncryption: none\n", false},
    {"OpenSsh", "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAABG5vbmU=\n", false},
    {"Ssh1Key", std::string("SSH PRIVATE KEY FILE FORMAT 1.1\n\0\0", 34), false},
    {"Empty", "", false},
    {"FirstLineOnly", kLine1 + "\r\n", false},
    {"SecondLineNotEnded", kLine1 + "\r\nEncryption: none", false},
    {"SecondLineEndedByLoneCr", kLine1 + "\r\nEncryption: none\rComment: k\r", false},
    {"FirstLineEndedByLoneCr", kLine1 + "\rEncryption: none\r\n", false},
    {"OtherLetterCase", kLine1 + "\nencryption: none\n", false},
    {"OtherSpacing", kLine1 + "\nEncryption:  none\n", false},
    {"TrailingBlank", kLine1 + "\nEncryption: none \n", false},
    {"OtherCipher", kLine1 + "\nEncryption: aes128-ctr\n", false},
    {"BlankLineFirst", "\n" + kLine1 + "\nEncryption: none\n", false},
    {"ByteOrderMarkFirst", "\xEF\xBB\xBF" + kLine1 + "\nEncryption: none\n", false},
    {"SecondLineOutsideTheHead",
     (kLine1 + std::string(kKeyFileHeadBytes, 'x') + "\nEncryption: none\n")
         .substr(0, kKeyFileHeadBytes),
     false},
    {"Binary", std::string("\x7F" "ELF\x01\x01\x01\0\0\0\n\n", 13), false},
};

class UnencryptedPuttyKeyTest : public testing::TestWithParam<HeadCase> {};

TEST_P(UnencryptedPuttyKeyTest, OnlyAPuttyKeyThatSaysSoNeedsNoPassphrase) {
  EXPECT_EQ(IsUnencryptedPuttyKey(GetParam().head), GetParam().unencrypted);
}

INSTANTIATE_TEST_SUITE_P(Table, UnencryptedPuttyKeyTest, testing::ValuesIn(kHeadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// PuTTY loads only its own key files, encrypted or not; any other file it passes over.
TEST(IsPuttyKeyFile, FormatTwoOrThreeWhateverTheEncryption) {
  const std::pair<std::string, bool> cases[] = {
      {kLine1 + "\r\nEncryption: none\r\n", true},
      {kLine1 + "\nEncryption: aes256-cbc\n", true},
      {"PuTTY-User-Key-File-2: ssh-rsa\nEncryption: chacha\n", true},
      {"PuTTY-User-Key-File-3:", true},
      {"PuTTY-User-Key-File-1: ssh-rsa\nEncryption: none\n", false},
      {"PuTTY-User-Key-File-4: ssh-rsa\n", false},
      {"putty-user-key-file-3: ssh-rsa\n", false},
      {"-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAABG5vbmU=\n", false},
      {"ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIFt3ib81vrult4RTsSiqXgL+fS729rMnrvSRqpspdfZz k\n",
       false},
      {"\xEF\xBB\xBF" + kLine1 + "\n", false},
      {"", false},
  };
  for (const auto& [head, putty] : cases) {
    EXPECT_EQ(IsPuttyKeyFile(head), putty) << testing::PrintToString(head);
  }
}

TEST(PlainFileName, OnlyNamesThatCannotReachAPipeOrADevice) {
  const std::pair<std::string, bool> cases[] = {
      {"C:\\Keys\\id.ppk", true},
      {"id.ppk", true},
      {"..\\keys\\id.ppk", true},
      {"C:/Keys/id.ppk", true},
      {"\\\\files\\keys\\id.ppk", true},
      {"\\\\?\\C:\\Keys\\id.ppk", true},
      {"\\\\?\\UNC\\files\\keys\\id.ppk", true},
      {"C:\\Keys\\CONSOLE.ppk", true},
      {"C:\\Keys\\COM10", true},
      {"C:\\\x95\x5C\\id.ppk", true},  // a folder whose name's second byte is 0x5C
      {"\\\\.\\pipe\\key", false},
      {"\\\\.\\PIPE\\key", false},
      {"//./pipe/key", false},
      {"\\/.\\pipe\\key", false},
      {"\\\\.\\COM1", false},
      {"\\\\.\\C:\\Keys\\id.ppk", false},
      {"\\\\?\\pipe\\key", false},
      {"\\\\?\\GLOBALROOT\\Device\\NamedPipe\\key", false},
      {"\\\\server\\pipe\\key", false},
      {"\\\\localhost\\Pipe\\key", false},
      {"//server/pipe/key", false},
      {"\\\\?\\UNC\\server\\pipe\\key", false},
      {"\\\\\x95\x5C\\pipe\\key", false},  // the server's name ends in 0x5C
      {"CON", false},
      {"nul", false},
      {"C:CON", false},
      {"C:\\Keys\\COM1.ppk", false},
      {"C:\\Keys\\lpt9", false},
      {"C:\\Keys\\aux .ppk", false},
      {"CONIN$", false},
      {"C:\\Keys\\conout$", false},
  };
  for (const auto& [path, plain] : cases) {
    EXPECT_EQ(IsPlainFileName(path), plain) << testing::PrintToString(path);
  }
}

TEST(KeyFileHead, ReadsOnlyAPlainFileName) {
  const KeyFileHeadReader reader = [](const std::string& path) -> std::optional<std::string> {
    return "head of " + path;
  };
  EXPECT_EQ(KeyFileHead("C:\\k.ppk", reader), "head of C:\\k.ppk");
  EXPECT_EQ(KeyFileHead("\\\\.\\pipe\\k", reader), std::nullopt);
  EXPECT_EQ(KeyFileHead("", reader), std::nullopt);
  EXPECT_EQ(KeyFileHead("C:\\k.ppk", nullptr), std::nullopt);
}

}  // namespace
