/*
 * Checks how the launcher builds the command line that starts the terminal. TerminalPrefixFor and
 * TerminalProgramFor turn the launcher's module path into the terminal's path, QuoteForTerminal
 * quotes one value, and BuildTerminalCommandLine appends a TerminalConnection's options to a given
 * prefix. Each suite is a value-parameterized gtest made of a case struct with an operator<< for
 * failure messages, a constant table, an empty fixture and an INSTANTIATE_TEST_SUITE_P. The build
 * suite also passes each line through ReadTerminalCommandLine, so every expectation is checked
 * twice: as the written bytes, and as the program, host word and options the terminal would split
 * out. Across the tables, a value the terminal would cut, split or misread drops its option, and
 * for some values the whole line.
 */
#include "teraterm/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/terminal_reader.h"

// The tables name only the fields of a TerminalConnection that a case sets; the others keep their
// defaults on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

// One launcher path and the prefix expected from it. Every expected prefix ends in a single blank
// so options can follow directly, and operator<< prints only the path so a failing case shows its
// input.
struct PrefixCase {
  std::string modulePath;
  std::string prefix;
  friend std::ostream& operator<<(std::ostream& out, const PrefixCase& c) {
    return out << testing::PrintToString(c.modulePath);
  }
};

// The expected prefix keeps the module path up to and including its last backslash and puts
// ttermpro.exe after it. With no backslash at all, the whole input counts as the directory, so an
// empty path gives \ttermpro.exe and launcher.exe gives launcher.exe\ttermpro.exe. A blank only in
// the launcher's own file name goes away with that name, so it needs no quotes. In the last case
// the input is 3 + 240 + 1 + 15 = 259 bytes, and the expected prefix keeps all 244 bytes before
// the file name.
const PrefixCase kPrefixCases[] = {
    {"C:\\Tools\\Term\\launcher.exe", "C:\\Tools\\Term\\ttermpro.exe "},
    {"", "\\ttermpro.exe "},
    {"launcher.exe", "launcher.exe\\ttermpro.exe "},
    {"C:\\launcher.exe", "C:\\ttermpro.exe "},
    // A blank in the path: quoted, so that neither the platform nor the terminal splits it.
    {"C:\\Program Files (x86)\\teraterm\\launcher.exe",
     "\"C:\\Program Files (x86)\\teraterm\\ttermpro.exe\" "},
    // A ';' would end the terminal's reading of its command line.
    {"C:\\Tools;old\\launcher.exe", "\"C:\\Tools;old\\ttermpro.exe\" "},
    {"C:\\Tools\\launcher one.exe", "C:\\Tools\\ttermpro.exe "},
    // 0x95 0x5C is one character; its second byte is no separator.
    {"C:\\Tools\\\x95\x5C.exe", "C:\\Tools\\ttermpro.exe "},
    {"C:\\\x95\x5C\\launcher.exe", "C:\\\x95\x5C\\ttermpro.exe "},
    // A path cut at 260 bytes loses part of the file name, never of the directory.
    {"C:\\" + std::string(240, 'd') + "\\" + std::string(15, 'f'),
     "C:\\" + std::string(240, 'd') + "\\ttermpro.exe "},
};

class TerminalPrefixTest : public testing::TestWithParam<PrefixCase> {};

// The exact string is compared, so the quotes and the trailing blank must match as well.
TEST_P(TerminalPrefixTest, IsTheDirectoryAndTheProgramName) {
  EXPECT_EQ(TerminalPrefixFor(GetParam().modulePath), GetParam().prefix);
}

// The file whose version is read is the one started: the prefix's path, without its quotes.
TEST_P(TerminalPrefixTest, ProgramIsThePrefixsPath) {
  // Drops the one trailing blank that ends every expected prefix.
  std::string path = GetParam().prefix.substr(0, GetParam().prefix.size() - 1);
  // A quoted prefix loses its first and last byte, so the ';' case turns into
  // C:\Tools;old\ttermpro.exe.
  if (path.front() == '"') path = path.substr(1, path.size() - 2);
  // TerminalProgramFor must return, for every row, the unquoted form of the very path
  // TerminalPrefixFor writes.
  EXPECT_EQ(TerminalProgramFor(GetParam().modulePath), path);
}

// The prefix cases carry no name, so gtest numbers them by their place in the table.
INSTANTIATE_TEST_SUITE_P(Table, TerminalPrefixTest, testing::ValuesIn(kPrefixCases));

// A value before and after QuoteForTerminal. operator<< prints the input so a failure shows what
// was being quoted.
struct QuoteCase {
  std::string value;
  std::string quoted;
  friend std::ostream& operator<<(std::ostream& out, const QuoteCase& c) {
    return out << testing::PrintToString(c.value);
  }
};

// Quotes are added only for a blank, a tab, a ';' or a '"', and each inner '"' is doubled inside
// them. So a"b becomes "a""b", and a value already in quotes ends up with three at each end.
// Backslashes and the two-byte character pass unchanged, and an empty value stays empty rather
// than becoming a pair of quotes.
const QuoteCase kQuoteCases[] = {
    {"", ""},
    {"ops", "ops"},
    {"ops team", "\"ops team\""},
    {"a\tb", "\"a\tb\""},
    {"a;b", "\"a;b\""},
    {"a\"b", "\"a\"\"b\""},
    {"\"a b\"", "\"\"\"a b\"\"\""},
    {"back\\slash", "back\\slash"},
    {"\x95\x5C", "\x95\x5C"},
};

class QuoteForTerminalTest : public testing::TestWithParam<QuoteCase> {};

// QuoteForTerminal rewrites its argument in place, so the parameter is copied into a local first.
TEST_P(QuoteForTerminalTest, QuotesOnlyWhatTheTerminalWouldSplit) {
  std::string value = GetParam().value;
  QuoteForTerminal(value);
  EXPECT_EQ(value, GetParam().quoted);
}

INSTANTIATE_TEST_SUITE_P(Table, QuoteForTerminalTest, testing::ValuesIn(kQuoteCases));


// ---------------------------------------------------------------------------------------------
// The whole command line, a table per protocol. Each line is also read back as the terminal
// reads it, so that a quoting fault shows as an option the terminal sees and was not meant to.

constexpr std::string_view kPrefix = "C:\\TT\\ttermpro.exe ";

using Options = std::vector<std::string>;

// One whole-line case. name becomes the gtest case name through the generator given to
// INSTANTIATE_TEST_SUITE_P, so each name must be unique and made of letters and digits. An empty
// written means the builder is expected to return the prefix alone.
struct BuildCase {
  const char* name;
  TerminalConnection connection;
  std::string written;  // after kPrefix
  // As the terminal reads it: its host word and its options, quotes gone.
  std::optional<std::string> host;
  // Options in the order the terminal reads them; empty when nothing follows the program word.
  Options options;
  friend std::ostream& operator<<(std::ostream& out, const BuildCase& c) { return out << c.name; }
};

// Short names for the protocols the table uses most.
constexpr Protocol kSsh = Protocol::kSsh;
constexpr Protocol kTelnet = Protocol::kTelnet;
constexpr Protocol kRaw = Protocol::kRaw;
constexpr Protocol kSerial = Protocol::kSerial;

// Length rules the table pins: a user name or password keeps up to 259 bytes and is dropped at
// 260, and so is a password holding a zero byte. A whole option keeps up to 511 bytes, as
// "/keyfile=" (9 bytes) plus 502 and "/ssh-" (5 bytes) plus 506 show. A dropped user name also
// drops /auth and /passwd, and a dropped key file drops /auth=publickey. A 600-byte log file loses
// /L=, while a proxy that cannot be written empties the whole line. A title is cut to 49 bytes, or
// 48 when the cut would split the two-byte character.
const std::string kLong259(259, 'u');
const std::string kLong260(260, 'u');

// An ssh, telnet and raw connection that holds every value, to show what each protocol leaves
// out.
TerminalConnection Everything(Protocol protocol) {
  // Port 22 stays for every protocol, so the telnet and raw rows expect box:22. addressFamily 2
  // gives /6 only on an ssh line. With both keyFile and agentLogIn set, the ssh row expects
  // /auth=publickey. The single forwarding is of the kind kept: L, R or D with more after it and
  // no blank, ';' or '"', the rules under which SshForwardingsThatAreNotOnlyForwardings drops its
  // other entries one by one.
  return {.protocol = protocol, .connects = true, .host = "box", .port = 22, .userName = "ops",
          .password = "pw", .keyFile = "C:\\k.ppk", .agentLogIn = true, .ssh1Only = false,
          .addressFamily = 2, .forwardings = {"L8080:localhost:80"}, .x11Forwarding = true,
          .agentForwarding = true, .compression = true, .noShell = true, .comPort = 3,
          .baud = 9600, .dataBits = 8, .stopBits = 1, .parity = 0, .flowControl = 0,
          .characterSet = "UTF-8", .title = "Lab Router", .logFile = "C:\\logs\\lab.log",
          .proxyUrl = "socks5://proxy.example:1080"};
}

// A serial line on port 3 at 9600 baud with 8 data bits and 1 stop bit. The table expects parity 0
// to 4 as none, odd, even, mark and space, and flow control 0 to 3 as none, x, hard and dsrdtr.
// comPort must lie in 1 to 256 or the line is empty, while other serial values out of range are
// just left out, leaving /C= alone.
TerminalConnection Serial(std::int32_t parity, std::int32_t flow) {
  return {.protocol = kSerial, .connects = true, .comPort = 3, .baud = 9600, .dataBits = 8,
          .stopBits = 1, .parity = parity, .flowControl = flow};
}

// The expected lines fix the option order: host:port, the protocol word, /user=, /auth= with
// /keyfile= and /passwd=, /ask4passwd, /4 or /6, forwardings, /ssh-X, /ssh-A, /ssh-C, /ssh-N,
// /proxy=, /KR= and /KT= both from the character set, /W=, /L=, and /AUTOWINCLOSE last. Serial
// lines start with /C= instead. For ssh, /ask4passwd appears when the log-in cannot finish by
// itself: a key needing a passphrase, a passphrase dropped for length, agentLogIn, or no user
// name.
const BuildCase kBuildCases[] = {
    // ssh: the log-in, one way only.
    {"SshPassword",
     {.protocol = kSsh, .connects = true, .host = "box", .port = 22, .userName = "ops",
      .password = "pw1"},
     "box:22 /ssh /user=ops /auth=password /passwd=pw1",
     "box:22",
     {"/ssh", "/user=ops", "/auth=password", "/passwd=pw1"}},
    {"SshQuotedUserAndPassword",
     {.protocol = kSsh, .connects = true, .host = "box", .port = 2222, .userName = "ops team",
      .password = "a\"b c;d"},
     "box:2222 /ssh /user=\"ops team\" /auth=password /passwd=\"a\"\"b c;d\"",
     "box:2222",
     {"/ssh", "/user=ops team", "/auth=password", "/passwd=a\"b c;d"}},
    {"SshEmptyPasswordAndUser",
     {.protocol = kSsh, .connects = true, .host = "box", .port = 22, .password = ""},
     "box:22 /ssh /user= /auth=password /passwd= /ask4passwd",
     "box:22",
     {"/ssh", "/user=", "/auth=password", "/passwd=", "/ask4passwd"}},
    {"SshValuesHoldingOptions",
     {.protocol = kSsh, .connects = true, .host = "box", .port = 22,
      .userName = "a\" /M=x.ttl \"b", .password = "x;/M=y.ttl"},
     "box:22 /ssh /user=\"a\"\" /M=x.ttl \"\"b\" /auth=password /passwd=\"x;/M=y.ttl\"",
     "box:22",
     {"/ssh", "/user=a\" /M=x.ttl \"b", "/auth=password", "/passwd=x;/M=y.ttl"}},
    // A key file with its passphrase given, known to need none, or asked for by the dialog.
    {"SshKeyFile",
     {.protocol = kSsh, .connects = true, .host = "box", .port = 22, .userName = "ops",
      .keyFile = "C:\\Keys\\id.ppk", .keyNeedsPassphrase = true},
     "box:22 /ssh /user=ops /auth=publickey /keyfile=C:\\Keys\\id.ppk /ask4passwd",
     "box:22",
     {"/ssh", "/user=ops", "/auth=publickey", "/keyfile=C:\\Keys\\id.ppk", "/ask4passwd"}},
    {"SshKeyFileWithBlank",
     {.protocol = kSsh, .connects = true, .host = "box", .port = 22, .userName = "ops",
      .keyFile = "C:\\My Keys\\id.ppk", .keyNeedsPassphrase = true},
     "box:22 /ssh /user=ops /auth=publickey /keyfile=\"C:\\My Keys\\id.ppk\" /ask4passwd",
     "box:22",
     {"/ssh", "/user=ops", "/auth=publickey", "/keyfile=C:\\My Keys\\id.ppk", "/ask4passwd"}},
    {"SshUnencryptedKeyFile",
     {.protocol = kSsh, .connects = true, .host = "box", .port = 22, .userName = "ops",
      .keyFile = "C:\\Keys\\id.ppk"},
     "box:22 /ssh /user=ops /auth=publickey /keyfile=C:\\Keys\\id.ppk",
     "box:22",
     {"/ssh", "/user=ops", "/auth=publickey", "/keyfile=C:\\Keys\\id.ppk"}},
    {"SshKeyWithPassphrase",
     {.protocol = kSsh, .connects = true, .host = "box", .port = 22, .userName = "ops",
      .password = "p w", .keyFile = "C:\\k.ppk"},
     "box:22 /ssh /user=ops /auth=publickey /keyfile=C:\\k.ppk /passwd=\"p w\"",
     "box:22",
     {"/ssh", "/user=ops", "/auth=publickey", "/keyfile=C:\\k.ppk", "/passwd=p w"}},
    {"SshKeyWithPassphraseTooLong",
     {.protocol = kSsh, .connects = true, .host = "box", .port = 22, .userName = "ops",
      .password = kLong260, .keyFile = "C:\\k.ppk"},
     "box:22 /ssh /user=ops /auth=publickey /keyfile=C:\\k.ppk /ask4passwd",
     "box:22",
     {"/ssh", "/user=ops", "/auth=publickey", "/keyfile=C:\\k.ppk", "/ask4passwd"}},
    // An encrypted key with a password: the dialog opens with it in the passphrase field.
    {"SshEncryptedKeyWithPassword",
     {.protocol = kSsh, .connects = true, .host = "box", .port = 22, .userName = "ops",
      .password = "p w", .keyFile = "C:\\k.ppk", .keyNeedsPassphrase = true},
     "box:22 /ssh /user=ops /auth=publickey /keyfile=C:\\k.ppk /passwd=\"p w\" /ask4passwd",
     "box:22",
     {"/ssh", "/user=ops", "/auth=publickey", "/keyfile=C:\\k.ppk", "/passwd=p w", "/ask4passwd"}},
    // No user name: a log-in that would go ahead by itself asks for it, once.
    {"SshNoUserWithPassword",
     {.protocol = kSsh, .connects = true, .host = "box", .port = 22, .password = "pw"},
     "box:22 /ssh /user= /auth=password /passwd=pw /ask4passwd",
     "box:22",
     {"/ssh", "/user=", "/auth=password", "/passwd=pw", "/ask4passwd"}},
    {"SshNoUserWithUnencryptedKey",
     {.protocol = kSsh, .connects = true, .host = "box", .port = 22, .keyFile = "C:\\k.ppk"},
     "box:22 /ssh /user= /auth=publickey /keyfile=C:\\k.ppk /ask4passwd",
     "box:22",
     {"/ssh", "/user=", "/auth=publickey", "/keyfile=C:\\k.ppk", "/ask4passwd"}},
    {"SshNoUserWithEncryptedKeyAsksOnce",
     {.protocol = kSsh, .connects = true, .host = "box", .port = 22, .password = "pw",
      .keyFile = "C:\\k.ppk", .keyNeedsPassphrase = true},
     "box:22 /ssh /user= /auth=publickey /keyfile=C:\\k.ppk /passwd=pw /ask4passwd",
     "box:22",
     {"/ssh", "/user=", "/auth=publickey", "/keyfile=C:\\k.ppk", "/passwd=pw", "/ask4passwd"}},
    {"SshNoUserWithAgentAsksOnce",
     {.protocol = kSsh, .connects = true, .host = "box", .port = 22, .agentLogIn = true},
     "box:22 /ssh /user= /auth=pageant /ask4passwd",
     "box:22",
     {"/ssh", "/user=", "/auth=pageant", "/ask4passwd"}},
    // Telnet's log-in is the server's prompt: nothing asks there.
    {"TelnetNoUserWithPassword",
     {.protocol = kTelnet, .connects = true, .host = "box", .port = 23, .password = "pw"},
     "box:23 /telnet /user= /auth=password /passwd=pw",
     "box:23",
     {"/telnet", "/user=", "/auth=password", "/passwd=pw"}},
    // The window at the connection's end, after everything else, for every protocol.
    {"SshWindowStays",
     {.protocol = kSsh, .connects = true, .host = "box", .port = 22, .userName = "ops",
      .title = "Lab", .closeWindow = false},
     "box:22 /ssh /user=ops /W=Lab /AUTOWINCLOSE=off",
     "box:22",
     {"/ssh", "/user=ops", "/W=Lab", "/AUTOWINCLOSE=off"}},
    {"RawWindowCloses",
     {.protocol = kRaw, .connects = true, .host = "box", .port = 7, .closeWindow = true},
     "box:7 /nossh /T=0 /AUTOWINCLOSE=on",
     "box:7",
     {"/nossh", "/T=0", "/AUTOWINCLOSE=on"}},
    {"SerialWindowStays",
     {.protocol = kSerial, .connects = true, .comPort = 2, .closeWindow = false},
     "/C=2 /AUTOWINCLOSE=off",
     std::nullopt,
     {"/C=2", "/AUTOWINCLOSE=off"}},
    {"NoConnectionNoWindowOption",
     {.protocol = kSsh, .connects = false, .host = "box", .port = 22, .closeWindow = false},
     "",
     std::nullopt,
     {}},
    // The agent holds the key file's key: silent, with neither key file nor password.
    {"SshAgentHoldsTheKey",
     {.protocol = kSsh, .connects = true, .host = "box", .port = 22, .userName = "ops",
      .password = "pw", .agentHoldsKey = true},
     "box:22 /ssh /user=ops /auth=pageant",
     "box:22",
     {"/ssh", "/user=ops", "/auth=pageant"}},
    {"SshAgentHoldsTheKeyNoUser",
     {.protocol = kSsh, .connects = true, .host = "box", .port = 22, .agentHoldsKey = true},
     "box:22 /ssh /user= /auth=pageant /ask4passwd",
     "box:22",
     {"/ssh", "/user=", "/auth=pageant", "/ask4passwd"}},
    {"SshAgent",
     {.protocol = kSsh, .connects = true, .host = "box", .port = 22, .userName = "ops",
      .agentLogIn = true},
     "box:22 /ssh /user=ops /auth=pageant /ask4passwd",
     "box:22",
     {"/ssh", "/user=ops", "/auth=pageant", "/ask4passwd"}},
    {"SshKeyOverAgent",
     {.protocol = kSsh, .connects = true, .host = "box", .port = 22, .userName = "ops",
      .keyFile = "k.ppk", .keyNeedsPassphrase = true, .agentLogIn = true},
     "box:22 /ssh /user=ops /auth=publickey /keyfile=k.ppk /ask4passwd",
     "box:22",
     {"/ssh", "/user=ops", "/auth=publickey", "/keyfile=k.ppk", "/ask4passwd"}},
    // ssh: the rest.
    {"SshForwardings",
     {.protocol = kSsh, .connects = true, .host = "box", .port = 22, .userName = "ops",
      .forwardings = {"L8080:localhost:80", "R2222:localhost:22", "D1080", "D[::1]:1081"}},
     "box:22 /ssh /user=ops /ssh-L8080:localhost:80 /ssh-R2222:localhost:22 /ssh-D1080 "
     "/ssh-D[::1]:1081",
     "box:22",
     {"/ssh", "/user=ops", "/ssh-L8080:localhost:80", "/ssh-R2222:localhost:22", "/ssh-D1080",
      "/ssh-D[::1]:1081"}},
    {"SshForwardingsThatAreNotOnlyForwardings",
     {.protocol = kSsh, .connects = true, .host = "box", .port = 22, .userName = "ops",
      .forwardings = {"L80:x /M=y.ttl", "L80:x;y", "L80:\"x\"", "X80", "L", "", "D1080"}},
     "box:22 /ssh /user=ops /ssh-D1080",
     "box:22",
     {"/ssh", "/user=ops", "/ssh-D1080"}},
    {"SshX11AgentCompressionNoShell",
     {.protocol = kSsh, .connects = true, .host = "box", .port = 22, .userName = "ops",
      .x11Forwarding = true, .agentForwarding = true, .compression = true, .noShell = true},
     "box:22 /ssh /user=ops /ssh-X /ssh-A /ssh-C /ssh-N",
     "box:22",
     {"/ssh", "/user=ops", "/ssh-X", "/ssh-A", "/ssh-C", "/ssh-N"}},
    {"SshIpv4",
     {.protocol = kSsh, .connects = true, .host = "box", .port = 22, .userName = "ops",
      .addressFamily = 1},
     "box:22 /ssh /user=ops /4",
     "box:22",
     {"/ssh", "/user=ops", "/4"}},
    {"SshIpv6",
     {.protocol = kSsh, .connects = true, .host = "box", .port = 22, .userName = "ops",
      .addressFamily = 2},
     "box:22 /ssh /user=ops /6",
     "box:22",
     {"/ssh", "/user=ops", "/6"}},
    {"SshUnknownAddressFamily",
     {.protocol = kSsh, .connects = true, .host = "box", .port = 22, .userName = "ops",
      .addressFamily = 3},
     "box:22 /ssh /user=ops",
     "box:22",
     {"/ssh", "/user=ops"}},
    {"Ssh1",
     {.protocol = kSsh, .connects = true, .host = "box", .port = 22, .userName = "ops",
      .ssh1Only = true},
     "box:22 /ssh1 /user=ops",
     "box:22",
     {"/ssh1", "/user=ops"}},
    {"SshIpv6Host",
     {.protocol = kSsh, .connects = true, .host = "[fe80::1]", .port = 22, .userName = "ops"},
     "[fe80::1]:22 /ssh /user=ops",
     "[fe80::1]:22",
     {"/ssh", "/user=ops"}},
    {"SshEverything",
     Everything(kSsh),
     "box:22 /ssh /user=ops /auth=publickey /keyfile=C:\\k.ppk /passwd=pw /6 "
     "/ssh-L8080:localhost:80 /ssh-X /ssh-A /ssh-C /ssh-N /proxy=socks5://proxy.example:1080 "
     "/KR=UTF-8 /KT=UTF-8 /W=\"Lab Router\" /L=C:\\logs\\lab.log",
     "box:22",
     {"/ssh", "/user=ops", "/auth=publickey", "/keyfile=C:\\k.ppk", "/passwd=pw", "/6", "/ssh-L8080:localhost:80",
      "/ssh-X", "/ssh-A", "/ssh-C", "/ssh-N", "/proxy=socks5://proxy.example:1080", "/KR=UTF-8",
      "/KT=UTF-8", "/W=Lab Router", "/L=C:\\logs\\lab.log"}},
    {"SshTitleAndLogHoldingOptions",
     {.protocol = kSsh, .connects = true, .host = "box", .port = 22, .userName = "ops",
      .title = "a;\"b\" /M=x", .logFile = "C:\\My Logs\\a;b.log"},
     "box:22 /ssh /user=ops /W=\"a;\"\"b\"\" /M=x\" /L=\"C:\\My Logs\\a;b.log\"",
     "box:22",
     {"/ssh", "/user=ops", "/W=a;\"b\" /M=x", "/L=C:\\My Logs\\a;b.log"}},

    // telnet: user and password; nothing of ssh's.
    {"Telnet",
     {.protocol = kTelnet, .connects = true, .host = "box", .port = 23, .userName = "ops"},
     "box:23 /telnet /user=ops",
     "box:23",
     {"/telnet", "/user=ops"}},
    {"TelnetPassword",
     {.protocol = kTelnet, .connects = true, .host = "box", .port = 2323, .userName = "ops",
      .password = "p w"},
     "box:2323 /telnet /user=ops /auth=password /passwd=\"p w\"",
     "box:2323",
     {"/telnet", "/user=ops", "/auth=password", "/passwd=p w"}},
    {"TelnetKeyAndAgentLeftOut",
     {.protocol = kTelnet, .connects = true, .host = "box", .port = 23, .userName = "ops",
      .keyFile = "C:\\k.ppk", .agentLogIn = true, .ssh1Only = true},
     "box:23 /telnet /user=ops",
     "box:23",
     {"/telnet", "/user=ops"}},
    {"TelnetEverything",
     Everything(kTelnet),
     "box:22 /telnet /user=ops /auth=password /passwd=pw /proxy=socks5://proxy.example:1080 "
     "/KR=UTF-8 /KT=UTF-8 /W=\"Lab Router\" /L=C:\\logs\\lab.log",
     "box:22",
     {"/telnet", "/user=ops", "/auth=password", "/passwd=pw", "/proxy=socks5://proxy.example:1080",
      "/KR=UTF-8", "/KT=UTF-8", "/W=Lab Router", "/L=C:\\logs\\lab.log"}},
    {"TelnetIpv6Host",
     {.protocol = kTelnet, .connects = true, .host = "[::1]", .port = 23},
     "[::1]:23 /telnet /user=",
     "[::1]:23",
     {"/telnet", "/user="}},

    // raw: host and port only, then proxy and appearance.
    {"Raw",
     {.protocol = kRaw, .connects = true, .host = "box", .port = 7000},
     "box:7000 /nossh /T=0",
     "box:7000",
     {"/nossh", "/T=0"}},
    {"RawEverything",
     Everything(kRaw),
     "box:22 /nossh /T=0 /proxy=socks5://proxy.example:1080 /KR=UTF-8 /KT=UTF-8 "
     "/W=\"Lab Router\" /L=C:\\logs\\lab.log",
     "box:22",
     {"/nossh", "/T=0", "/proxy=socks5://proxy.example:1080", "/KR=UTF-8", "/KT=UTF-8",
      "/W=Lab Router", "/L=C:\\logs\\lab.log"}},

    // serial: every parity and flow control name; the prefix's blank is the option's.
    {"SerialNoneX", Serial(0, 1),
     "/C=3 /BAUD=9600 /CDATABIT=8 /CPARITY=none /CSTOPBIT=1 /CFLOWCTRL=x", std::nullopt,
     {"/C=3", "/BAUD=9600", "/CDATABIT=8", "/CPARITY=none", "/CSTOPBIT=1", "/CFLOWCTRL=x"}},
    {"SerialOddNone", Serial(1, 0),
     "/C=3 /BAUD=9600 /CDATABIT=8 /CPARITY=odd /CSTOPBIT=1 /CFLOWCTRL=none", std::nullopt,
     {"/C=3", "/BAUD=9600", "/CDATABIT=8", "/CPARITY=odd", "/CSTOPBIT=1", "/CFLOWCTRL=none"}},
    {"SerialEvenHard", Serial(2, 2),
     "/C=3 /BAUD=9600 /CDATABIT=8 /CPARITY=even /CSTOPBIT=1 /CFLOWCTRL=hard", std::nullopt,
     {"/C=3", "/BAUD=9600", "/CDATABIT=8", "/CPARITY=even", "/CSTOPBIT=1", "/CFLOWCTRL=hard"}},
    {"SerialMarkDsrDtr", Serial(3, 3),
     "/C=3 /BAUD=9600 /CDATABIT=8 /CPARITY=mark /CSTOPBIT=1 /CFLOWCTRL=dsrdtr", std::nullopt,
     {"/C=3", "/BAUD=9600", "/CDATABIT=8", "/CPARITY=mark", "/CSTOPBIT=1", "/CFLOWCTRL=dsrdtr"}},
    {"SerialSpace", Serial(4, 1),
     "/C=3 /BAUD=9600 /CDATABIT=8 /CPARITY=space /CSTOPBIT=1 /CFLOWCTRL=x", std::nullopt,
     {"/C=3", "/BAUD=9600", "/CDATABIT=8", "/CPARITY=space", "/CSTOPBIT=1", "/CFLOWCTRL=x"}},
    {"SerialSevenBitsTwoStopBits",
     {.protocol = kSerial, .connects = true, .comPort = 256, .baud = 115200, .dataBits = 7,
      .stopBits = 2, .parity = 0, .flowControl = 0},
     "/C=256 /BAUD=115200 /CDATABIT=7 /CPARITY=none /CSTOPBIT=2 /CFLOWCTRL=none", std::nullopt,
     {"/C=256", "/BAUD=115200", "/CDATABIT=7", "/CPARITY=none", "/CSTOPBIT=2",
      "/CFLOWCTRL=none"}},
    // Values the terminal cannot take (5 data bits, 1.5 stop bits) arrive as 0 and stay out.
    {"SerialOnlyThePort",
     {.protocol = kSerial, .connects = true, .comPort = 1},
     "/C=1", std::nullopt, {"/C=1"}},
    {"SerialOutOfRangeValues",
     {.protocol = kSerial, .connects = true, .comPort = 1, .baud = -9600, .dataBits = 5,
      .stopBits = 3, .parity = 5, .flowControl = 4},
     "/C=1", std::nullopt, {"/C=1"}},
    // Host, log-in, ssh values and proxy have no place on a serial line.
    {"SerialEverything",
     [] {
       // Only the title is changed, to one with a blank, so this row still shows /W= quoted while
       // Everything's host, log-in, ssh and proxy values, all set, must stay off the line.
       TerminalConnection c = Everything(kSerial);
       c.title = "COM console";
       return c;
     }(),
     "/C=3 /BAUD=9600 /CDATABIT=8 /CPARITY=none /CSTOPBIT=1 /CFLOWCTRL=none /KR=UTF-8 /KT=UTF-8 "
     "/W=\"COM console\" /L=C:\\logs\\lab.log",
     std::nullopt,
     {"/C=3", "/BAUD=9600", "/CDATABIT=8", "/CPARITY=none", "/CSTOPBIT=1", "/CFLOWCTRL=none",
      "/KR=UTF-8", "/KT=UTF-8", "/W=COM console", "/L=C:\\logs\\lab.log"}},
    {"SerialPortZero", {.protocol = kSerial, .connects = true, .comPort = 0, .baud = 9600}, "",
     std::nullopt, {}},
    {"SerialPort257", {.protocol = kSerial, .connects = true, .comPort = 257, .baud = 9600}, "",
     std::nullopt, {}},

    // The terminal has none of these, and a start without a connection gets nothing at all.
    {"Rlogin", Everything(Protocol::kRlogin), "", std::nullopt, {}},
    {"Supdup", Everything(Protocol::kSupdup), "", std::nullopt, {}},
    {"SshConnection", Everything(Protocol::kSshConnection), "", std::nullopt, {}},
    {"SshNotConnecting",
     [] {
       // Every value stays set and only connects is cleared, so the empty expectation shows that
       // connects alone decides whether any option is written.
       TerminalConnection c = Everything(kSsh);
       c.connects = false;
       return c;
     }(),
     "", std::nullopt, {}},
    {"SerialNotConnecting",
     [] {
       // The same holds for a serial line, even with comPort 3 in range.
       TerminalConnection c = Everything(kSerial);
       c.connects = false;
       return c;
     }(),
     "", std::nullopt, {}},

    // What the terminal would cut is left out with what needs it.
    {"User259",
     {.protocol = kSsh, .connects = true, .host = "box", .port = 22, .userName = kLong259,
      .password = "p"},
     "box:22 /ssh /user=" + kLong259 + " /auth=password /passwd=p",
     "box:22",
     {"/ssh", "/user=" + kLong259, "/auth=password", "/passwd=p"}},
    {"User260",
     {.protocol = kSsh, .connects = true, .host = "box", .port = 22, .userName = kLong260,
      .password = "p"},
     "box:22 /ssh",
     "box:22",
     {"/ssh"}},
    {"Password259",
     {.protocol = kTelnet, .connects = true, .host = "box", .port = 23, .userName = "ops",
      .password = kLong259},
     "box:23 /telnet /user=ops /auth=password /passwd=" + kLong259,
     "box:23",
     {"/telnet", "/user=ops", "/auth=password", "/passwd=" + kLong259}},
    {"Password260",
     {.protocol = kSsh, .connects = true, .host = "box", .port = 22, .userName = "ops",
      .password = kLong260},
     "box:22 /ssh /user=ops",
     "box:22",
     {"/ssh", "/user=ops"}},
    // "/keyfile=" and 502 bytes make 511.
    {"KeyFile502",
     {.protocol = kSsh, .connects = true, .host = "box", .port = 22, .userName = "ops",
      .keyFile = std::string(502, 'k'), .keyNeedsPassphrase = true},
     "box:22 /ssh /user=ops /auth=publickey /keyfile=" + std::string(502, 'k') + " /ask4passwd",
     "box:22",
     {"/ssh", "/user=ops", "/auth=publickey", "/keyfile=" + std::string(502, 'k'),
      "/ask4passwd"}},
    {"KeyFile503",
     {.protocol = kSsh, .connects = true, .host = "box", .port = 22, .userName = "ops",
      .keyFile = std::string(503, 'k')},
     "box:22 /ssh /user=ops",
     "box:22",
     {"/ssh", "/user=ops"}},
    // "/ssh-" and 506 bytes make 511.
    {"LongForwardings",
     {.protocol = kSsh, .connects = true, .host = "box", .port = 22, .userName = "ops",
      .forwardings = {"L" + std::string(505, '1'), "L" + std::string(506, '1'), "D1080"}},
     "box:22 /ssh /user=ops /ssh-L" + std::string(505, '1') + " /ssh-D1080",
     "box:22",
     {"/ssh", "/user=ops", "/ssh-L" + std::string(505, '1'), "/ssh-D1080"}},
    {"LongLogFile",
     {.protocol = kRaw, .connects = true, .host = "box", .port = 7,
      .logFile = std::string(600, 'l')},
     "box:7 /nossh /T=0",
     "box:7",
     {"/nossh", "/T=0"}},
    // A proxy not written would be a connection around it.
    {"LongProxy",
     {.protocol = kRaw, .connects = true, .host = "box", .port = 7,
      .proxyUrl = "http://" + std::string(600, 'p') + ":80"},
     "", std::nullopt, {}},
    {"LongTitleCut",
     {.protocol = kRaw, .connects = true, .host = "box", .port = 7, .title = std::string(60, 't')},
     "box:7 /nossh /T=0 /W=" + std::string(49, 't'),
     "box:7",
     {"/nossh", "/T=0", "/W=" + std::string(49, 't')}},
    // 0x95 0x5C is one character; cutting through it would leave a lead byte at the end.
    {"TitleCutAtCharacter",
     {.protocol = kRaw, .connects = true, .host = "box", .port = 7,
      .title = std::string(48, 't') + "\x95\x5C"},
     "box:7 /nossh /T=0 /W=" + std::string(48, 't'),
     "box:7",
     {"/nossh", "/T=0", "/W=" + std::string(48, 't')}},
    {"PasswordWithZeroByte",
     {.protocol = kSsh, .connects = true, .host = "box", .port = 22, .userName = "ops",
      .password = std::string("a\0b", 3)},
     "box:22 /ssh /user=ops",
     "box:22",
     {"/ssh", "/user=ops"}},
};

class BuildTerminalCommandLineTest : public testing::TestWithParam<BuildCase> {};

// Each case is checked as the exact bytes after kPrefix and as what the terminal reads back, so a
// row whose written text and options disagree about quoting fails too.
TEST_P(BuildTerminalCommandLineTest, WritesTheProtocolsOptionsAndTheTerminalReadsThemBack) {
  const BuildCase& c = GetParam();
  // The prefix is passed in as a string and must come back unchanged at the start of the result.
  const std::string line = BuildTerminalCommandLine(c.connection, std::string(kPrefix));
  EXPECT_EQ(line, std::string(kPrefix) + c.written);
  // For SshValuesHoldingOptions, the reader must return /user= with the /M=x.ttl text inside it,
  // not as a separate /M= option.
  const TerminalReading reading = ReadTerminalCommandLine(line);
  // The program word is read with its path and without the blank that ends kPrefix.
  EXPECT_EQ(reading.program, "C:\\TT\\ttermpro.exe");
  // Compared as an optional: serial lines and empty lines must yield no host word at all.
  EXPECT_EQ(reading.host, c.host);
  EXPECT_EQ(reading.options, c.options);
}

// The case name becomes the gtest name, so a failing row is reported by its name.
INSTANTIATE_TEST_SUITE_P(Table, BuildTerminalCommandLineTest, testing::ValuesIn(kBuildCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A host the terminal would read as anything but a host: nothing is given, not even the
// log-in, since it would go to whatever the terminal's dialog then connects to.
class UnsafeHostTest : public testing::TestWithParam<std::string> {};

// Each host is tried with ssh, telnet and raw on top of Everything, so any option leaking through
// would show. The line must equal kPrefix exactly, and the protocol's number is added to the
// failure message.
TEST_P(UnsafeHostTest, GivesThePrefixAlone) {
  for (const Protocol protocol : {kSsh, kTelnet, kRaw}) {
    TerminalConnection c = Everything(protocol);
    c.host = GetParam();
    EXPECT_EQ(BuildTerminalCommandLine(c, std::string(kPrefix)), kPrefix)
        << static_cast<int>(protocol);
  }
}

// The list holds words that start like an option ('-' or '/'), characters that split or end a word
// (blank, tab, newline, ';', '"', a zero byte), brackets that are empty, unmatched or hold such
// characters, and the empty host.
INSTANTIATE_TEST_SUITE_P(
    Table, UnsafeHostTest,
    testing::Values("", "-x", "-ssh-f=evil.ini", "/M=x.ttl", "/F=evil.ini", "a;b", "a\"b",
                    "a b", "box /M=x.ttl", "a\tb", "a\nb", std::string("a\0b", 3), "[-x]",
                    "[]", "[a;b]", "[a b]", "[fe80::1", "fe80::1]",
                    // The terminal would cut the word, and the port with it.
                    std::string(520, 'h')));

}  // namespace
