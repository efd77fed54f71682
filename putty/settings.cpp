#include "putty/settings.h"

#include <algorithm>

namespace {

struct ProtocolName {
  std::string_view name;
  Protocol protocol;
  std::int32_t defaultPort;
};

constexpr ProtocolName kProtocolNames[] = {
    {"ssh", Protocol::kSsh, 22},       {"telnet", Protocol::kTelnet, 23},
    {"rlogin", Protocol::kRlogin, 513}, {"raw", Protocol::kRaw, 23},
    {"serial", Protocol::kSerial, 0},   {"supdup", Protocol::kSupdup, 95},
    {"ssh-connection", Protocol::kSshConnection, 22},
};

const StoredValue* Find(const StoredSession& stored, SessionValue value) {
  const auto& slot = stored[static_cast<std::size_t>(value)];
  return slot ? &*slot : nullptr;
}

// PuTTY reads a text as a C string: a REG_MULTI_SZ or an odd value ends at its first zero.
std::string AsText(const StoredValue& value) {
  return value.text.substr(0, value.text.find('\0'));
}

// The proxy method: ProxyMethod when it is one PuTTY knows, else the older ProxyType, whose
// SOCKS is SOCKS4 only when ProxySOCKSVersion says 4. A type PuTTY does not name leaves the
// method unknown.
std::int32_t ReadProxyMethod(const StoredSession& stored) {
  const StoredValue* method = Find(stored, SessionValue::kProxyMethod);
  if (method != nullptr && method->number <= 8) return static_cast<std::int32_t>(method->number);
  const StoredValue* type = Find(stored, SessionValue::kProxyType);
  const StoredValue* version = Find(stored, SessionValue::kProxySOCKSVersion);
  switch (type != nullptr ? type->number : 0) {
    case 0: return 0;
    case 1: return 3;
    case 2: return version != nullptr && version->number == 4 ? 1 : 2;
    case 3: return 4;
    case 4: return 5;
    default: return kUnknownProxyMethod;
  }
}

// PuTTY reads a font only whole: its name, boldness, character set and height, each a value
// of its own. IsBold and CharSet of -1 and a height of INT_MIN count as missing.
std::int32_t ReadFontCharSet(const StoredSession& stored) {
  const StoredValue* name = Find(stored, SessionValue::kFont);
  const StoredValue* bold = Find(stored, SessionValue::kFontIsBold);
  const StoredValue* charSet = Find(stored, SessionValue::kFontCharSet);
  const StoredValue* height = Find(stored, SessionValue::kFontHeight);
  if (name == nullptr || bold == nullptr || charSet == nullptr || height == nullptr ||
      bold->number == 0xFFFFFFFF || charSet->number == 0xFFFFFFFF ||
      height->number == 0x80000000) {
    return 0;  // ANSI_CHARSET, of PuTTY's default font
  }
  return static_cast<std::int32_t>(charSet->number);
}

}  // namespace

std::optional<Protocol> ProtocolNamed(std::string_view name) {
  for (const ProtocolName& row : kProtocolNames) {
    if (row.name == name) return row.protocol;
  }
  return std::nullopt;
}

std::int32_t DefaultPort(Protocol protocol) {
  for (const ProtocolName& row : kProtocolNames) {
    if (row.protocol == protocol) return row.defaultPort;
  }
  return 22;
}

std::vector<std::string> ParsePortForwardings(std::string_view stored) {
  std::vector<std::string> items;
  // Each item's key as stored: one holds one forwarding, the later replacing the earlier,
  // also where its value alone could not be set up.
  std::vector<std::string> keys;
  const auto set = [&](std::string itemKey, std::string item) {
    const auto found = std::find(keys.begin(), keys.end(), itemKey);
    if (found != keys.end()) {
      items[static_cast<std::size_t>(found - keys.begin())] = std::move(item);
      return;
    }
    keys.push_back(std::move(itemKey));
    items.push_back(std::move(item));
  };
  std::string key;
  std::string value;
  bool inValue = false;
  auto finish = [&] {
    // A listen address family has no counterpart in the terminal; 'A' is any.
    if (!key.empty() && (key[0] == '4' || key[0] == '6' || key[0] == 'A')) key.erase(0, 1);
    if (!key.empty() && key[0] == 'D') {
      set('L' + key.substr(1), key);
    } else if (!key.empty()) {
      // Without 'L' or 'R' PuTTY listens locally.
      if (key[0] != 'L' && key[0] != 'R') key.insert(0, 1, 'L');
      set(key, key + ':' + value);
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

  // PuTTY's rule: the port counts only with a protocol it knows; otherwise ssh on 22. A
  // session without a port connects to 22 whatever its protocol, as putty.exe sets it.
  const StoredValue* protocol = Find(stored, SessionValue::kProtocol);
  if (const std::optional<Protocol> known =
          protocol != nullptr ? ProtocolNamed(AsText(*protocol)) : std::nullopt;
      known.has_value()) {
    settings.protocol = known.value();
    const StoredValue* port = Find(stored, SessionValue::kPortNumber);
    if (port != nullptr) settings.port = static_cast<std::int32_t>(port->number);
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
  settings.proxyMethod = ReadProxyMethod(stored);
  settings.fontCharSet = ReadFontCharSet(stored);
  return settings;
}
