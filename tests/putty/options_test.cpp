#include "putty/options.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------------
// The option table: PuTTY's options, each taking a value or not.

struct TableRow {
  const char* name;
  bool takesValue;
  friend std::ostream& operator<<(std::ostream& out, const TableRow& r) { return out << r.name; }
};

// PuTTY's own list, as its command-line code reads it.
const TableRow kPuttyOptions[] = {
    {"-load", true},    {"-l", true},       {"-P", true},           {"-pw", true},
    {"-pwfile", true},  {"-i", true},       {"-cert", true},        {"-L", true},
    {"-R", true},       {"-D", true},       {"-nc", true},          {"-m", true},
    {"-hostkey", true}, {"-loghost", true}, {"-sercfg", true},      {"-sessionlog", true},
    {"-sshlog", true},  {"-sshrawlog", true}, {"-proxycmd", true},  {"-preconnectcommand", true},
    {"-ssh", false},    {"-telnet", false}, {"-rlogin", false},     {"-raw", false},
    {"-serial", false}, {"-supdup", false}, {"-ssh-connection", false},
    {"-1", false},      {"-2", false},      {"-4", false},          {"-6", false},
    {"-ipv4", false},   {"-ipv6", false},   {"-A", false},          {"-a", false},
    {"-X", false},      {"-x", false},      {"-C", false},          {"-t", false},
    {"-T", false},      {"-N", false},      {"-agent", false},      {"-noagent", false},
    {"-pageant", false}, {"-nopageant", false}, {"-pagent", false}, {"-nopagent", false},
    {"-share", false},  {"-noshare", false},
    {"-no-trivial-auth", false}, {"-logoverwrite", false}, {"-logappend", false},
    {"-restrict-acl", false},
};

class OptionTableTest : public testing::TestWithParam<TableRow> {};

TEST_P(OptionTableTest, TakesAValueExactlyWhenPuttyDoes) {
  const OptionRow* row = FindOption(GetParam().name);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->takesValue, GetParam().takesValue);
  // A row that changes something must say how; "-load" acts in the walk itself.
  if (row->effect == Effect::kFirst || row->effect == Effect::kLast) {
    EXPECT_NE(row->apply, nullptr);
  }
}

// What the row means in a walk: the word after a value-taking option is never the host.
TEST_P(OptionTableTest, WordAfterItIsItsValueOrTheHost) {
  const CommandLine line = WalkOptions({GetParam().name, "word1", "word2"});
  const std::string name = GetParam().name;
  if (name == "-load") {
    EXPECT_EQ(line.sessionName, "word1");
    EXPECT_EQ(line.hostWord, "word2");
  } else if (GetParam().takesValue) {
    EXPECT_EQ(line.hostWord, "word2");
    EXPECT_FALSE(line.sessionName);
  } else {
    EXPECT_EQ(line.hostWord, "word1");
  }
}

INSTANTIATE_TEST_SUITE_P(Table, OptionTableTest, testing::ValuesIn(kPuttyOptions));

TEST(OptionTable, HoldsPuttysOptionsAndTheBarePortOnly) {
  for (const OptionRow& row : OptionTable()) {
    if (row.name.empty()) {
      EXPECT_TRUE(row.takesValue);
      EXPECT_EQ(row.effect, Effect::kLast);
      continue;
    }
    bool listed = false;
    for (const TableRow& putty : kPuttyOptions) listed = listed || row.name == putty.name;
    EXPECT_TRUE(listed) << row.name;
  }
  EXPECT_EQ(OptionTable().size(), std::size(kPuttyOptions) + 1);
}

// ---------------------------------------------------------------------------------------------
// The walk: host word, port word, session name.

struct WalkCase {
  std::string tail;
  std::optional<std::string> hostWord;
  std::optional<std::string> sessionName;
  friend std::ostream& operator<<(std::ostream& out, const WalkCase& c) {
    return out << testing::PrintToString(c.tail);
  }
};

const WalkCase kWalkCases[] = {
    {"", std::nullopt, std::nullopt},
    {"box", "box", std::nullopt},
    {"box 2222", "box", std::nullopt},
    {"box 2222 third", "box", std::nullopt},
    {"-load s box", "box", "s"},
    // The host word before "-load" is replaced with everything else.
    {"box -load s", std::nullopt, "s"},
    {"-load a -load b", std::nullopt, "b"},
    {"-load a box -load b", std::nullopt, "b"},
    {"-load a -load b box", "box", "b"},
    // An empty name is "Default Settings", loaded where it stands as any other.
    {"-load \"\" box", "box", ""},
    {"-load s -load \"\"", std::nullopt, ""},
    {"box -load \"\"", std::nullopt, ""},
    // A value, whatever it looks like, is no host, no option and no session.
    {"-m -telnet box", "box", std::nullopt},
    {"-hostkey -load box", "box", std::nullopt},
    {"-loghost box", std::nullopt, std::nullopt},
    {"-loghost \"R 1\" box", "box", std::nullopt},
    {"-sessionlog -pw box", "box", std::nullopt},
    {"-sshlog box.log box", "box", std::nullopt},
    {"-sshrawlog -P box", "box", std::nullopt},
    {"-proxycmd \"nc %host %port\" box", "box", std::nullopt},
    {"-preconnectcommand -load box", "box", std::nullopt},
    {"-nc target:22 box", "box", std::nullopt},
    {"-cert -ssh box", "box", std::nullopt},
    {"-pw box", std::nullopt, std::nullopt},
    {"-pwfile -load box", "box", std::nullopt},
    {"-l -load s box", "s", std::nullopt},
    {"-load -load box", "box", "-load"},
    {"-load -pw box", "box", "-pw"},
    // Options are case-sensitive; unknown ones are passed over alone, so the word after one
    // is a host word.
    {"-SSH box", "box", std::nullopt},
    {"-Load s box", "s", std::nullopt},
    {"-LOAD s", "s", std::nullopt},
    {"-p 2222 box", "2222", std::nullopt},
    {"-unknown box", "box", std::nullopt},
    {"-v -batch box", "box", std::nullopt},
    {"--pw x /pw y -pw=z -loadx", "x", std::nullopt},
    // Only '-' starts an option of PuTTY's; the terminal's '/' checks come later.
    {"/ssh box", "/ssh", std::nullopt},
    {"telnet://tel.example:2323/", "telnet://tel.example:2323/", std::nullopt},
    // An option at the end without its value changes nothing.
    {"box -P", "box", std::nullopt},
    {"-load s -load", std::nullopt, "s"},
};

class WalkOptionsTest : public testing::TestWithParam<WalkCase> {};

TEST_P(WalkOptionsTest, FindsTheHostWordAndTheSession) {
  const CommandLine line = ReadCommandLine(GetParam().tail.c_str());
  EXPECT_EQ(line.hostWord, GetParam().hostWord);
  EXPECT_EQ(line.sessionName, GetParam().sessionName);
  EXPECT_FALSE(line.sessionFromList);
}

INSTANTIATE_TEST_SUITE_P(Table, WalkOptionsTest, testing::ValuesIn(kWalkCases));

TEST(WalkOptions, OrdersOptionsAfterTheLineFirstThenLast) {
  const CommandLine line =
      WalkOptions({"-pw", "p", "-P", "1", "-ssh", "box", "7", "-4", "-l", "u", "-m", "cmd",
                   "-sercfg", "9600", "-X", "-pwfile", "f"});
  std::vector<std::string> order;
  for (const AppliedOption& option : line.options) {
    order.push_back(std::string(option.row->name) + "=" + option.value);
  }
  // "-m" has no effect and stays out; "" is the bare port word.
  const std::vector<std::string> expected = {"-ssh=",  "-l=u",  "-X=",      "-pw=p",
                                             "-P=1",   "=7",    "-4=",      "-sercfg=9600",
                                             "-pwfile=f"};
  EXPECT_EQ(order, expected);
  EXPECT_EQ(line.hostWord, "box");
}

// ---------------------------------------------------------------------------------------------
// "@NAME" and "&R@NAME": the whole tail is the session's name.

struct ListCase {
  std::string tail;
  std::optional<std::string> sessionName;
  bool fromList;
  std::optional<std::string> hostWord;
  friend std::ostream& operator<<(std::ostream& out, const ListCase& c) {
    return out << testing::PrintToString(c.tail);
  }
};

const ListCase kListCases[] = {
    {"@Lab Router  ", "Lab Router", true, std::nullopt},
    {"&R@Lab Router", "Lab Router", true, std::nullopt},
    {"&R@Lab Router \t ", "Lab Router", true, std::nullopt},
    {"@\"x y\"", "\"x y\"", true, std::nullopt},
    {"@ Lab", " Lab", true, std::nullopt},
    {"@-pw x -load y box", "-pw x -load y box", true, std::nullopt},
    {"@", "", true, std::nullopt},
    {"&R@", "", true, std::nullopt},
    // Only these exact heads name a session; anything else is walked.
    {"&r@Lab", std::nullopt, false, "&r@Lab"},
    // "&R" is taken off whatever follows; the rest is walked.
    {"&R Lab", std::nullopt, false, "Lab"},
    {"&R", std::nullopt, false, std::nullopt},
    {"&R-load Lab", "Lab", false, std::nullopt},
    {"box @Lab", std::nullopt, false, "box"},
};

class ReadCommandLineTest : public testing::TestWithParam<ListCase> {};

TEST_P(ReadCommandLineTest, TakesTheWholeTailAsTheSessionName) {
  const CommandLine line = ReadCommandLine(GetParam().tail.c_str());
  EXPECT_EQ(line.sessionName, GetParam().sessionName);
  EXPECT_EQ(line.sessionFromList, GetParam().fromList);
  EXPECT_EQ(line.hostWord, GetParam().hostWord);
  if (GetParam().fromList) { EXPECT_TRUE(line.options.empty()); }
}

INSTANTIATE_TEST_SUITE_P(Table, ReadCommandLineTest, testing::ValuesIn(kListCases));

// ---------------------------------------------------------------------------------------------
// The order of effect, over a session already loaded.

// "-pwfile" files: the fake reader records every path it is asked for.
std::vector<std::string> gPasswordFilesRead;

std::optional<std::string> ReadFakePasswordFile(const std::string& path) {
  gPasswordFilesRead.push_back(path);
  static const std::map<std::string, std::string> kFiles = {
      {"good", "from file"},
      {"empty", ""},
      {"\\\\.\\PIPE\\caller", "piped"},
  };
  const auto found = kFiles.find(path);
  if (found == kFiles.end()) return std::nullopt;
  return found->second;
}

// As a saved session loaded before the line applies: ssh on a port that no option's
// default is, so that what leaves the port alone shows.
SessionSettings LoadedSession() {
  SessionSettings settings;
  settings.hostName = "stored.example";
  settings.port = 2200;
  settings.userName = "stored";
  settings.portForwardings = {"L1:a:1"};
  return settings;
}

// Only the fields a case names are checked.
struct ApplyCase {
  std::string tail;
  std::optional<Protocol> protocol{};
  std::optional<std::string> host{};
  std::optional<std::int32_t> port{};
  std::optional<std::string> user{};
  std::optional<std::string> password{};
  bool noPassword = false;
  std::optional<std::int32_t> addressFamily{};
  std::optional<std::vector<std::string>> forwardings{};
  std::optional<std::string> keyFile{};
  std::optional<std::int32_t> sshProtocol{};
  std::optional<std::array<std::int32_t, 3>> agentX11Compression{};
  std::optional<std::int32_t> tryAgent{};
  std::optional<std::int32_t> noShell{};
  std::optional<std::string> logFile{};
  std::optional<std::int32_t> logType{};
  std::optional<std::int32_t> proxyMethod{};
  std::optional<std::string> serialLine{};
  friend std::ostream& operator<<(std::ostream& out, const ApplyCase& c) {
    return out << testing::PrintToString(c.tail);
  }
};

const ApplyCase kApplyCases[] = {
    {.tail = "", .protocol = Protocol::kSsh, .host = "stored.example", .port = 2200,
     .user = "stored", .noPassword = true},
    // Protocol options set their default port; a port given anywhere on the line wins.
    {.tail = "-ssh", .protocol = Protocol::kSsh, .port = 22},
    {.tail = "-telnet", .protocol = Protocol::kTelnet, .port = 23},
    {.tail = "-rlogin", .protocol = Protocol::kRlogin, .port = 513},
    {.tail = "-supdup", .protocol = Protocol::kSupdup, .port = 95},
    {.tail = "-raw", .protocol = Protocol::kRaw, .port = 2200},
    {.tail = "-serial", .protocol = Protocol::kSerial, .port = 2200},
    {.tail = "-ssh-connection", .protocol = Protocol::kSshConnection, .port = 2200},
    {.tail = "-P 2222 -ssh", .protocol = Protocol::kSsh, .port = 2222},
    {.tail = "-telnet -P 2323", .protocol = Protocol::kTelnet, .port = 2323},
    {.tail = "-telnet box 5000", .protocol = Protocol::kTelnet, .host = "box", .port = 5000},
    {.tail = "box 5000 -telnet", .protocol = Protocol::kTelnet, .host = "box", .port = 5000},
    {.tail = "-ssh -telnet", .protocol = Protocol::kTelnet, .port = 23},
    {.tail = "-telnet -raw", .protocol = Protocol::kRaw, .port = 23},
    {.tail = "-P 1 -P 2", .port = 2},
    {.tail = "-P 3 box 4", .port = 4},
    {.tail = "box 4 -P 3", .port = 3},
    {.tail = "box other", .host = "box", .port = 0},
    {.tail = "-P 22abc", .port = 22},
    // The host word where it stands: telnet://, and the protocol options still after it.
    {.tail = "box", .protocol = Protocol::kSsh, .host = "box", .port = 2200},
    {.tail = "telnet://tel.example:2323/", .protocol = Protocol::kTelnet, .host = "tel.example",
     .port = 2323},
    {.tail = "telnet://tel.example", .protocol = Protocol::kTelnet, .host = "tel.example",
     .port = 23},
    {.tail = "telnet://tel.example/", .protocol = Protocol::kTelnet, .host = "tel.example",
     .port = 23},
    {.tail = "telnet://[fe80::1]:2323/", .protocol = Protocol::kTelnet, .host = "[fe80::1]",
     .port = 2323},
    {.tail = "telnet://tel.example:2323/ -P 24", .protocol = Protocol::kTelnet, .port = 24},
    {.tail = "-ssh telnet://tel.example", .protocol = Protocol::kSsh, .host = "tel.example",
     .port = 22},
    // The rest, in line order within their turn.
    {.tail = "-l me -l you", .user = "you"},
    {.tail = "-pw a -pw b", .password = "b"},
    {.tail = "-4 -6", .addressFamily = 2},
    {.tail = "-6 -ipv4", .addressFamily = 1},
    {.tail = "-ipv6", .addressFamily = 2},
    {.tail = "-L 8080:localhost:80 -R 2222:localhost:22 -D 1080",
     .forwardings = std::vector<std::string>{"L1:a:1", "L8080:localhost:80",
                                             "R2222:localhost:22", "D1080"}},
    // One forwarding for each place it listens: the later wins, the session's first in line.
    {.tail = "-L 1:b:2", .forwardings = std::vector<std::string>{"L1:b:2"}},
    {.tail = "-D 8080 -L 8080:a:80",
     .forwardings = std::vector<std::string>{"L1:a:1", "L8080:a:80"}},
    {.tail = "-L 8080:a:80 -D 8080", .forwardings = std::vector<std::string>{"L1:a:1", "D8080"}},
    // One PuTTY refuses outright takes no other's place.
    {.tail = "-L 1:b:2 -L 1", .forwardings = std::vector<std::string>{"L1:b:2", "L1"}},
    {.tail = "-L 1 -R 1:a", .forwardings = std::vector<std::string>{"L1:a:1", "L1", "R1:a"}},
    {.tail = "-L 127.0.0.1:1:b:2 -R 1:c:3",
     .forwardings = std::vector<std::string>{"L1:a:1", "L127.0.0.1:1:b:2", "R1:c:3"}},
    {.tail = "-i \"C:\\Keys\\my key.ppk\"", .keyFile = "C:\\Keys\\my key.ppk"},
    {.tail = "-i -x", .keyFile = "-x", .agentX11Compression = std::array{0, 0, 0}},
    {.tail = "-1", .sshProtocol = 0},
    {.tail = "-1 -2", .sshProtocol = 3},
    {.tail = "-A -X -C", .agentX11Compression = std::array{1, 1, 1}},
    {.tail = "-A -a -X -x", .agentX11Compression = std::array{0, 0, 0}},
    {.tail = "-noagent", .tryAgent = 0},
    {.tail = "-nopageant -pageant", .tryAgent = 1},
    {.tail = "-nopagent", .tryAgent = 0},
    {.tail = "-noagent -pagent", .tryAgent = 1},
    {.tail = "-agent -nopageant", .tryAgent = 0},
    {.tail = "-N", .noShell = 1},
    {.tail = "-sessionlog C:\\logs\\s.log", .logFile = "C:\\logs\\s.log", .logType = 2},
    // A log of SSH's packets or raw data takes the session log's place.
    {.tail = "-sessionlog a.log -sshlog s.log", .logFile = "s.log", .logType = 3},
    {.tail = "-sshrawlog r.log", .logFile = "r.log", .logType = 4},
    {.tail = "-sshlog s.log -sessionlog a.log", .logFile = "a.log", .logType = 2},
    {.tail = "-proxycmd \"nc %host %port\"", .proxyMethod = 5},
    // "-serial" opens the host as the line, a word or the session's; a word alone sets only
    // the host.
    {.tail = "-serial COM5", .protocol = Protocol::kSerial, .serialLine = "COM5"},
    {.tail = "COM5 -serial", .protocol = Protocol::kSerial, .serialLine = "COM5"},
    {.tail = "-serial", .protocol = Protocol::kSerial, .serialLine = "stored.example"},
    {.tail = "COM5", .host = "COM5", .serialLine = "COM1"},
    // A value is taken whatever it looks like and has only its own option's effect.
    {.tail = "-m -telnet", .protocol = Protocol::kSsh, .port = 2200},
    {.tail = "-l -P", .port = 2200, .user = "-P"},
    {.tail = "-P -telnet", .protocol = Protocol::kSsh, .port = 0},
    {.tail = "-sessionlog -pw", .noPassword = true, .logFile = "-pw", .logType = 2},
    {.tail = "-hostkey -4", .addressFamily = 0},
    // "-pwfile": the file's first line, in line order with "-pw". A file that cannot be read
    // gives nothing, so a password given before it stands; the terminal asks when none does.
    {.tail = "-pwfile good", .password = "from file"},
    {.tail = "-pwfile empty", .password = ""},
    {.tail = "-pwfile missing", .noPassword = true},
    {.tail = "-pw a -pwfile missing", .password = "a"},
    {.tail = "-pw a -pwfile good", .password = "from file"},
    {.tail = "-pwfile good -pw a", .password = "a"},
    {.tail = "-pwfile good -pwfile missing", .password = "from file"},
    {.tail = "-pwfile \"\\\\.\\PIPE\\caller\"", .password = "piped"},
    {.tail = "-pwfile \\\\.\\PIPE\\caller", .password = "piped"},
};

class ApplyCommandLineTest : public testing::TestWithParam<ApplyCase> {};

TEST_P(ApplyCommandLineTest, AppliesInPuttysOrderOfEffect) {
  const ApplyCase& c = GetParam();
  SessionSettings s = LoadedSession();
  ApplyCommandLine(ReadCommandLine(c.tail.c_str()), s, ReadFakePasswordFile);
  if (c.protocol) { EXPECT_EQ(s.protocol, *c.protocol); }
  if (c.host) { EXPECT_EQ(s.hostName, *c.host); }
  if (c.port) { EXPECT_EQ(s.port, *c.port); }
  if (c.user) { EXPECT_EQ(s.userName, *c.user); }
  if (c.password) { EXPECT_EQ(s.password, *c.password); }
  if (c.noPassword) { EXPECT_EQ(s.password, std::nullopt); }
  if (c.addressFamily) { EXPECT_EQ(s.addressFamily, *c.addressFamily); }
  if (c.forwardings) { EXPECT_EQ(s.portForwardings, *c.forwardings); }
  if (c.keyFile) { EXPECT_EQ(s.publicKeyFile, *c.keyFile); }
  if (c.sshProtocol) { EXPECT_EQ(s.sshProtocol, *c.sshProtocol); }
  if (c.agentX11Compression) {
    EXPECT_EQ((std::array{s.agentForwarding, s.x11Forwarding, s.compression}),
              *c.agentX11Compression);
  }
  if (c.tryAgent) { EXPECT_EQ(s.tryAgent, *c.tryAgent); }
  if (c.noShell) { EXPECT_EQ(s.sshNoShell, *c.noShell); }
  if (c.logFile) { EXPECT_EQ(s.logFileName, *c.logFile); }
  if (c.logType) { EXPECT_EQ(s.logType, *c.logType); }
  if (c.proxyMethod) { EXPECT_EQ(s.proxyMethod, *c.proxyMethod); }
  if (c.serialLine) { EXPECT_EQ(s.serialLine, *c.serialLine); }
}

INSTANTIATE_TEST_SUITE_P(Table, ApplyCommandLineTest, testing::ValuesIn(kApplyCases));

TEST(ApplyCommandLine, ReadsEachPasswordFileOnceWithThePathAsGiven) {
  gPasswordFilesRead.clear();
  SessionSettings s;
  ApplyCommandLine(ReadCommandLine("-pwfile \"\\\\.\\PIPE\\caller\" box -pwfile"), s,
                   ReadFakePasswordFile);
  EXPECT_EQ(gPasswordFilesRead, std::vector<std::string>{"\\\\.\\PIPE\\caller"});
  EXPECT_EQ(s.password, "piped");
  // The walk alone reads nothing: files are read when the line takes effect.
  gPasswordFilesRead.clear();
  ReadCommandLine("-pwfile good");
  EXPECT_TRUE(gPasswordFilesRead.empty());
}

TEST(ApplyCommandLine, SerialLineAndItsConfigurationFromTheLine) {
  SessionSettings s = LoadedSession();
  ApplyCommandLine(ReadCommandLine("-sercfg 19200,7,e,2,X -serial COM3"), s,
                   ReadFakePasswordFile);
  EXPECT_EQ(s.protocol, Protocol::kSerial);
  EXPECT_EQ(s.hostName, "COM3");
  EXPECT_EQ(s.serialLine, "COM3");
  EXPECT_EQ((std::array{s.serialSpeed, s.serialDataBits, s.serialParity, s.serialStopHalfBits,
                        s.serialFlowControl}),
            (std::array{19200, 7, 2, 4, 1}));
}

// ---------------------------------------------------------------------------------------------
// What the earlier option scan gave for the password and the session name still holds.

struct KeptCase {
  std::string tail;
  std::optional<std::string> password;
  std::optional<std::string> sessionName;
  friend std::ostream& operator<<(std::ostream& out, const KeptCase& c) {
    return out << testing::PrintToString(c.tail);
  }
};

const KeptCase kKeptCases[] = {
    {"", std::nullopt, std::nullopt},
    {"-load \"My Session\" -pw \"a b\"", "a b", "My Session"},
    {"-load My Session", std::nullopt, "My"},
    {"-pw -load x", "-load", std::nullopt},
    {"-pw", std::nullopt, std::nullopt},
    {"-pw z -pw", "z", std::nullopt},
    {"-pw  -load x", "", "x"},
    {"-load x -load", std::nullopt, "x"},
    {"-PW x -LOAD y", std::nullopt, std::nullopt},
    {"-ssh -P 22 -l me host -load s", std::nullopt, "s"},
};

class KeptFieldsTest : public testing::TestWithParam<KeptCase> {};

TEST_P(KeptFieldsTest, PasswordAndSessionNameAsBefore) {
  const CommandLine line = ReadCommandLine(GetParam().tail.c_str());
  SessionSettings s;
  ApplyCommandLine(line, s, ReadFakePasswordFile);
  EXPECT_EQ(s.password, GetParam().password);
  EXPECT_EQ(line.sessionName, GetParam().sessionName);
}

INSTANTIATE_TEST_SUITE_P(Table, KeptFieldsTest, testing::ValuesIn(kKeptCases));

// ---------------------------------------------------------------------------------------------
// Numbers as PuTTY reads them (atoi), and "-sercfg" lists.

struct NumberCase {
  std::string text;
  std::int32_t number;
  friend std::ostream& operator<<(std::ostream& out, const NumberCase& c) {
    return out << testing::PrintToString(c.text);
  }
};

const NumberCase kNumberCases[] = {
    {"22", 22},           {"", 0},           {"abc", 0},      {" 22", 22},
    {"\t7", 7},           {"+22", 22},       {"-1", -1},      {"22abc", 22},
    {"2 2", 2},           {"0x10", 0},       {"- 5", 0},      {"007", 7},
    {"65536", 65536},     {"2147483647", 2147483647},
    // Past the range: held at its end rather than wrapped into a small or negative port.
    {"2147483648", 2147483647}, {"99999999999999999999", 2147483647},
    {"-99999999999", -2147483647},
};

class ParseNumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(ParseNumberTest, ReadsAsAtoiDoes) {
  EXPECT_EQ(ParseNumber(GetParam().text), GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(Table, ParseNumberTest, testing::ValuesIn(kNumberCases));

struct SerialCase {
  std::string list;
  // speed, data bits, parity, stop half-bits, flow control
  std::array<std::int32_t, 5> values;
  friend std::ostream& operator<<(std::ostream& out, const SerialCase& c) {
    return out << testing::PrintToString(c.list);
  }
};

// From PuTTY's defaults: 9600, 8, none, 1 stop bit, XON/XOFF.
const SerialCase kSerialCases[] = {
    {"", {9600, 8, 0, 2, 1}},
    {"9600,8,n,1,N", {9600, 8, 0, 2, 0}},
    {"1.5", {9600, 8, 0, 3, 1}},
    {"19200,7,e,2,X", {19200, 7, 2, 4, 1}},
    {"5", {9600, 5, 0, 2, 1}},
    {"115200,9,o,R", {115200, 9, 1, 2, 2}},
    {"m", {9600, 8, 3, 2, 1}},
    {"m,s", {9600, 8, 4, 2, 1}},
    {"D", {9600, 8, 0, 2, 3}},
    {"1", {9600, 8, 0, 2, 1}},
    {"2", {9600, 8, 0, 4, 1}},
    {"10", {10, 8, 0, 2, 1}},
    {",,4800,", {4800, 8, 0, 2, 1}},
    // Letters are case-sensitive: 'N' is flow control, 'n' parity; others mean nothing.
    {"N,n", {9600, 8, 0, 2, 0}},
    {"E,x,abc,0", {9600, 8, 0, 2, 1}},
    {"1.5x", {1, 8, 0, 2, 1}},
};

class SerialConfigTest : public testing::TestWithParam<SerialCase> {};

TEST_P(SerialConfigTest, SetsEachItemItNames) {
  SessionSettings s;
  ApplySerialConfig(s, GetParam().list);
  EXPECT_EQ((std::array{s.serialSpeed, s.serialDataBits, s.serialParity, s.serialStopHalfBits,
                        s.serialFlowControl}),
            GetParam().values);
}

INSTANTIATE_TEST_SUITE_P(Table, SerialConfigTest, testing::ValuesIn(kSerialCases));

}  // namespace
