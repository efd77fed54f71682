#include "putty/forwarding.h"

#include <algorithm>
#include <utility>

#include "putty/host.h"
#include "putty/options.h"

namespace {

// The TCP service names of Windows' own services file, aliases included: what PuTTY's look-up
// of a port that is no number finds on a machine that has not changed that file.
constexpr std::string_view kServiceNames[] = {
    "echo", "discard", "sink", "null", "systat", "users", "daytime", "qotd", "quote",
    "chargen", "ttytst", "source", "ftp-data", "ftp", "ssh", "telnet", "smtp", "mail", "time",
    "timserver", "nameserver", "name", "nicname", "whois", "domain", "gopher", "finger", "http",
    "www", "www-http", "hosts2-ns", "kerberos", "krb5", "kerberos-sec", "hostname",
    "hostnames", "iso-tsap", "rtelnet", "pop2", "postoffice", "pop3", "sunrpc", "rpcbind",
    "portmap", "auth", "ident", "tap", "uucp-path", "sqlserv", "nntp", "usenet", "epmap",
    "loc-srv", "netbios-ns", "nbname", "netbios-ssn", "nbsession", "imap", "imap4", "sql-net",
    "sqlsrv", "pcmail-srv", "print-srv", "bgp", "irc", "ipx", "rtsps", "mftp", "ldap",
    "https", "MCom", "microsoft-ds", "kpasswd", "crs", "exec", "login", "cmd", "shell",
    "printer", "spooler", "efs", "ulp", "timed", "timeserver", "tempo", "newdate", "irc-serv",
    "courier", "rpc", "conference", "chat", "netnews", "readnews", "uucp", "uucpd", "klogin",
    "kshell", "krcmd", "dhcpv6-client", "dhcpv6-server", "afpovertcp", "rtsp", "remotefs",
    "rfs", "rfs_server", "nntps", "whoami", "ms-shuttle", "ms-rome", "http-rpc-epmap",
    "hmmp-ind", "hmmp-op", "ldaps", "sldap", "doom", "msexch-routing", "kerberos-adm",
    "mdbs_daemon", "ftps-data", "ftps", "telnets", "imaps", "ircs", "pop3s", "spop3", "kpop",
    "nfsd-status", "nfa", "activesync", "opsmgr", "ms-sql-s", "ms-sql-m", "ms-sna-server",
    "ms-sna-base", "wins", "ingreslock", "stt", "pptconference", "pptp", "msiccp",
    "remote-winsock", "ms-streaming", "msmq", "msnp", "ssdp", "close-combat", "knetd", "mzap",
    "qwave", "directplay", "ms-olap3", "ms-olap4", "ms-olap1", "ms-olap2", "ms-theater",
    "wlbs", "ms-v-worlds", "sms-rcinfo", "sms-xfer", "sms-chat", "sms-remctrl", "msolap-ptp2",
    "icslap", "cifs", "xbox", "ms-dotnetster", "ms-rule-engine", "msft-gc", "msft-gc-ssl",
    "ms-cluster-net", "ms-wbt-server", "ms-la", "pnrp-port", "teredo", "p2pgroup",
    "ws-discovery", "dvcprov-port", "msfw-control", "msdts1", "sdp-portmapper", "net-device",
    "ipsec-msft", "llmnr", "wsd", "rrac", "dccm", "ms-licensing", "directplay8", "man",
    "rasadv", "imip-channels", "directplaysrvr", "nfsd", "nfs", "l2tp", "radius", "radacct",
};

// The colon between where an "L" or "R" forwarding listens and where it connects: its
// second-to-last outside brackets; npos with fewer than two.
std::size_t SplitColon(std::string_view body) {
  std::size_t previous = std::string_view::npos;
  std::size_t last = std::string_view::npos;
  for (std::size_t colon = FindColonOutsideBrackets(body); colon != std::string_view::npos;
       colon = FindColonOutsideBrackets(body, colon + 1)) {
    previous = last;
    last = colon;
  }
  return previous;
}

// A port as PuTTY reads it: atoi, and a service name where that gives 0.
bool IsUsablePort(std::string_view port) {
  if (ParseNumber(port) != 0) return true;
  return std::find(std::begin(kServiceNames), std::end(kServiceNames), port) !=
         std::end(kServiceNames);
}

// The port of "[addr:]port": what follows its first colon outside brackets.
std::string_view ListenPort(std::string_view listen) {
  const std::size_t colon = FindColonOutsideBrackets(listen);
  return colon == std::string_view::npos ? listen : listen.substr(colon + 1);
}

// The key as its letter and the rest; no letter for one that has no key.
std::pair<char, std::string_view> KeyOf(std::string_view forwarding) {
  if (forwarding.empty()) return {'\0', {}};
  const std::string_view body = forwarding.substr(1);
  if (forwarding[0] == 'D') return {'L', body};
  if (forwarding[0] != 'L' && forwarding[0] != 'R') return {'\0', {}};
  const std::size_t split = SplitColon(body);
  if (split == std::string_view::npos) return {'\0', {}};
  return {forwarding[0], body.substr(0, split)};
}

}  // namespace

std::optional<std::string> ForwardingKey(std::string_view forwarding) {
  const auto [letter, rest] = KeyOf(forwarding);
  if (letter == '\0') return std::nullopt;
  return letter + std::string(rest);
}

void SetForwarding(std::vector<std::string>& forwardings, std::string forwarding) {
  const auto key = KeyOf(forwarding);
  for (std::string& existing : forwardings) {
    if (key.first != '\0' && KeyOf(existing) == key) {
      existing = std::move(forwarding);
      return;
    }
  }
  forwardings.push_back(std::move(forwarding));
}

bool PuttySetsUpForwarding(std::string_view forwarding) {
  const auto [letter, listen] = KeyOf(forwarding);
  if (letter == '\0' || !IsUsablePort(ListenPort(listen))) return false;
  if (forwarding[0] == 'D') return true;
  // Past where it listens and its colon: where it connects, with one colon before the port.
  return IsUsablePort(ListenPort(forwarding.substr(1 + listen.size() + 1)));
}
