#include "putty/settings.h"

namespace {

struct ProtocolName {
  std::string_view name;
  Protocol protocol;
};

constexpr ProtocolName kProtocolNames[] = {
    {"ssh", Protocol::kSsh},       {"telnet", Protocol::kTelnet}, {"rlogin", Protocol::kRlogin},
    {"raw", Protocol::kRaw},       {"serial", Protocol::kSerial}, {"supdup", Protocol::kSupdup},
    {"ssh-connection", Protocol::kSshConnection},
};

const StoredValue* Find(const StoredSession& stored, SessionValue value) {
  const auto& slot = stored[static_cast<std::size_t>(value)];
  return slot ? &*slot : nullptr;
}

// PuTTY reads a text as a C string: a REG_MULTI_SZ or an odd value ends at its first zero.
std::string AsText(const StoredValue& value) {
  return value.text.substr(0, value.text.find('\0'));
}

// The older way of storing the proxy, read when ProxyMethod is missing. As in PuTTY, a type
// it does not name is SOCKS, and a SOCKS version other than 5 is SOCKS4.
std::int32_t ProxyMethodFromType(const StoredSession& stored) {
  const StoredValue* type = Find(stored, SessionValue::kProxyType);
  const StoredValue* version = Find(stored, SessionValue::kProxySOCKSVersion);
  switch (type != nullptr ? type->number : 0) {
    case 0: return 0;
    case 1: return 3;
    case 3: return 4;
    case 4: return 5;
    default: return version == nullptr || version->number == 5 ? 2 : 1;
  }
}

}  // namespace

std::optional<Protocol> ProtocolNamed(std::string_view name) {
  for (const ProtocolName& row : kProtocolNames) {
    if (row.name == name) return row.protocol;
  }
  return std::nullopt;
}

std::vector<std::string> ParsePortForwardings(std::string_view stored) {
  std::vector<std::string> items;
  std::string key;
  std::string value;
  bool inValue = false;
  auto finish = [&] {
    // A listen address family has no counterpart in the terminal.
    if (!key.empty() && (key[0] == '4' || key[0] == '6')) key.erase(0, 1);
    if (!key.empty() && (key[0] == 'L' || key[0] == 'R')) {
      items.push_back(key + ':' + value);
    } else if (!key.empty() && key[0] == 'D') {
      items.push_back(key);
    }
    key.clear();
    value.clear();
    inValue = false;
  };
  for (std::size_t i = 0; i < stored.size(); ++i) {
    char c = stored[i];
    if (c == '\\' && i + 1 < stored.size()) {
      c = stored[++i];
    } else if (c == ',') {
      finish();
      continue;
    } else if (c == '=' && !inValue) {
      inValue = true;
      continue;
    }
    (inValue ? value : key) += c;
  }
  finish();
  return items;
}

SessionSettings LoadSettings(const StoredSession& stored) {
  SessionSettings settings;
  for (std::size_t i = 0; i < kSessionValues.size(); ++i) {
    const SessionValueRow& row = kSessionValues[i];
    if (!stored[i]) continue;
    if (row.text != nullptr) settings.*row.text = AsText(*stored[i]);
    if (row.number != nullptr) settings.*row.number = static_cast<std::int32_t>(stored[i]->number);
  }

  // PuTTY's rule: the port counts only with a protocol it knows; otherwise ssh on 22.
  const StoredValue* protocol = Find(stored, SessionValue::kProtocol);
  if (const std::optional<Protocol> known =
          protocol != nullptr ? ProtocolNamed(AsText(*protocol)) : std::nullopt;
      known.has_value()) {
    settings.protocol = known.value();
    const StoredValue* port = Find(stored, SessionValue::kPortNumber);
    settings.port = port != nullptr ? static_cast<std::int32_t>(port->number)
                                    : (settings.protocol == Protocol::kTelnet ? 23 : 22);
  }

  if (const StoredValue* version = Find(stored, SessionValue::kSshProt)) {
    // Older files: 1 meant "SSH-1 only", 2 "SSH-2 only".
    const std::uint32_t n = version->number;
    settings.sshProtocol = n == 1 ? 0 : n == 2 ? 3 : static_cast<std::int32_t>(n);
  }
  if (const StoredValue* forwardings = Find(stored, SessionValue::kPortForwardings)) {
    settings.portForwardings = ParsePortForwardings(AsText(*forwardings));
  }
  if (const StoredValue* codePage = Find(stored, SessionValue::kLineCodePage)) {
    settings.lineCodePage = AsText(*codePage);
  }
  const StoredValue* method = Find(stored, SessionValue::kProxyMethod);
  settings.proxyMethod =
      method != nullptr ? static_cast<std::int32_t>(method->number) : ProxyMethodFromType(stored);
  return settings;
}
