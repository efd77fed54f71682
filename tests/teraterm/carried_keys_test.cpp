// PuTTY's cache values read into known-hosts lines. The keys were made with OpenSSH's
// ssh-keygen, and PuTTY's form of each worked out from its public key apart from this code;
// the made-up ones (zero, top bits set, largest values) were encoded the same way.

#include "teraterm/known_hosts.h"

#include <gtest/gtest.h>

#include <string>

#include "putty/host_key_cache.h"

namespace {

// A value of PuTTY's cache as PuTTY reads it, then as the known-hosts file may take it.
CacheEntry Carry(std::string_view name, bool isText, std::string_view data) {
  // Sends a value through both steps, PuTTY's reading and then the known-hosts carry. Each table
  // test therefore sees only the combined outcome: carried with a key, or not carried with a
  // SkipReason.
  return CarryToKnownHosts(ReadCacheValue(name, isText, data));
}

// One row of the key table. The name becomes the test's suffix through the generator given to
// INSTANTIATE_TEST_SUITE_P, so it must be unique and contain only letters, digits and underscores.
struct KeyCase {
  const char* name;
  const char* type;  // PuTTY's
  // A std::string rather than a const char*, so that a row can be built by concatenation, as
  // EcdsaP521LargestX does with std::string(130, 'f').
  std::string data;
  // The expected text after the host field; the test adds the host in front and "\r\n" after it.
  const char* key;   // "type base64" as OpenSSH writes it
  // Prints only the row's name, so that a failure names the case instead of dumping several
  // hundred hex digits.
  friend std::ostream& operator<<(std::ostream& out, const KeyCase& c) { return out << c.name; }
};

// The first row doubles as known-good data for ValueNameTest and CacheValueTest, which read
// kKeyCases[0].data. Putting another row first would change what those tests feed in.
const KeyCase kKeyCases[] = {
    // PuTTY's own example in its cache and OpenSSH's form of it; x is even.
    {"Ed25519Example", "ssh-ed25519",
     "0x71713f58db65394aa30b36ee41b08a93c0fed5984571c1c7e7c945aaab140b56,"
     "0x73f675299baa91f4ae27b3f6f62e7dfe025eaa28b15384b7a5bbbe35bf89775b",
     "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIFt3ib81vrult4RTsSiqXgL+fS729rMnrvSRqpspdfZz"},
    // x is odd: its low bit goes into the top bit of the last byte.
    {"Ed25519OddX", "ssh-ed25519",
     "0x39397640060c4fd633b75364910ba58228a5f9f1a1d64694f57b51fd90de99a1,"
     "0x27615b973225ccd5989f93471898593fa467637db9df35f9548677cbee08b107",
     "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIAexCO7Ld4ZU+TXfuX1jZ6Q/WZgYR5OfmNXMJTKXW2Gn"},
    {"Ed25519ZeroY", "ssh-ed25519", "0x1,0x0",
     "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAACA"},
    {"Ed25519LargestY", "ssh-ed25519",
     "0x2,0x7fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff",
     "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIP////////////////////////////////////////9/"},
    // e = 65537 needs no 0x00 in front; n's top bit is set and gets one.
    {"Rsa1024", "rsa2",
     "0x10001,0xabbabd26552ce5d28fdca743dbea015b363204ed8186d5bbcbb37c9185d8581cdb488ef935f00c99c"
     "0d3c35e7716c707e23f1b74d2bc070df02fb3818c5b08872fbd74478839839dbd13417f27affb662802debe0f284"
     "c9c76006cf336c86a565e28c1ff5b51861273dda4804affa2cd98a150d743d1e60517066da66c85a915",
     "ssh-rsa AAAAB3NzaC1yc2EAAAADAQABAAAAgQCrur0mVSzl0o/cp0Pb6gFbNjIE7YGG1bvLs3yRhdhYHNtIjvk18AyZ"
     "wNPDXncWxwfiPxt00rwHDfAvs4GMWwiHL710R4g5g529E0F/J6/7ZigC3r4PKEycdgBs8zbIalZeKMH/W1GGEnPdpIBK"
     "/6LNmKFQ10PR5gUXBm2mbIWpFQ=="},
    {"RsaTopBitOfSingleByte", "rsa2", "0x80,0x7fff",
     "ssh-rsa AAAAB3NzaC1yc2EAAAACAIAAAAACf/8="},
    {"RsaZeroIsEmptyMpint", "rsa2", "0x0,0xff00", "ssh-rsa AAAAB3NzaC1yc2EAAAAAAAAAAwD/AA=="},
    {"Dss1024", "dss",
     "0xd5dce6b45d4a3e877cc318028ec2806dd94df3e3d60279efda1e267dd68395c8cb719905175e33eb1151eb20b2"
     "283762b6426362187c318c1edbae629842d06d938ac310d183fee67a7a876b5432c8bb9812c9e4f59a4b5eccfa50"
     "812c0bbf840c3acd6818e896184b2dfb7e7a7129fcd49111d74dc48f671cf0e96d31051aef,"
     "0xbd909a1336e47ffadcd46191d8337dffad1fc54f,"
     "0x4cb77e5fdc855142cd8067f978d4fc5da6b8509df17a1b1ef378cd7cefcf5742f51050e74c35a082a978703ebc"
     "cca8c15736f7cee98622445894f4eb9543736b79f41a10eb8b5c4b78f6f56969ff983935df2c708f09cd7947c7d6"
     "5272911c19f19368dfcc550858c97b7c9f89b5f102ca75f7cebff50e49035ef9554d78393b,"
     "0xb729e88ebf2200b196b629cd3ec01c0348a5a59ed61b74619326c0ba7e2bb8103c0d8695576030e5c3be5c1b7c"
     "806825453bed8f985730adc234b60f8c3bb6e2d35cb5830080565edb81cb8baf504c09cf47dc4be0564d28d271dd"
     "063bfafcf5d8096a101862764ce0140863a531d623aa52ade8a681faf51d000aae161c948e",
     "ssh-dss AAAAB3NzaC1kc3MAAACBANXc5rRdSj6HfMMYAo7CgG3ZTfPj1gJ579oeJn3Wg5XIy3GZBRdeM+sRUesgsig3Y"
     "rZCY2IYfDGMHtuuYphC0G2TisMQ0YP+5np6h2tUMsi7mBLJ5PWaS17M+lCBLAu/hAw6zWgY6JYYSy37fnpxKfzUkRHXT"
     "cSPZxzw6W0xBRrvAAAAFQC9kJoTNuR/+tzUYZHYM33/rR/FTwAAAIBMt35f3IVRQs2AZ/l41PxdprhQnfF6Gx7zeM18"
     "789XQvUQUOdMNaCCqXhwPrzMqMFXNvfO6YYiRFiU9OuVQ3NrefQaEOuLXEt49vVpaf+YOTXfLHCPCc15R8fWUnKRHBnx"
     "k2jfzFUIWMl7fJ+JtfECynX3zr/1DkkDXvlVTXg5OwAAAIEAtynojr8iALGWtinNPsAcA0ilpZ7WG3RhkybAun4ruBA8"
     "DYaVV2Aw5cO+XBt8gGglRTvtj5hXMK3CNLYPjDu24tNctYMAgFZe24HLi69QTAnPR9xL4FZNKNJx3QY7+vz12AlqEBhi"
     "dkzgFAhjpTHWI6pSreimgfr1HQAKrhYclI4="},
    // y has 63 hex digits: padded to 32 bytes.
    {"EcdsaP256", "ecdsa-sha2-nistp256",
     "nistp256,0xbbc8f60a547892eea11ef12525975fa1fa1bec1582d0d1fd54aa7aed37f79916,"
     "0xcf87e83507b6b23d12db36f73e6b97dcae403d93892dc608266151c581e01e1",
     "ecdsa-sha2-nistp256 AAAAE2VjZHNhLXNoYTItbmlzdHAyNTYAAAAIbmlzdHAyNTYAAABBBLvI9gpUeJLuoR7xJSWX"
     "X6H6G+wVgtDR/VSqeu0395kWDPh+g1B7ayPRLbNvc+a5fcrkA9k4ktxggmYVHFgeAeE="},
    // y's first byte is zero: a whole byte of padding.
    {"EcdsaP256ShortY", "ecdsa-sha2-nistp256",
     "nistp256,0xa0716d02d25332fa2c19a472fa24263731858f12f0edd2be08a3d73b4690d5d9,"
     "0xa0d0cce76ff54115aa986ae257fc15719c4f33d0ba3c975b43a9d1027fc20b",
     "ecdsa-sha2-nistp256 AAAAE2VjZHNhLXNoYTItbmlzdHAyNTYAAAAIbmlzdHAyNTYAAABBBKBxbQLSUzL6LBmkcvok"
     "JjcxhY8S8O3Svgij1ztGkNXZAKDQzOdv9UEVqphq4lf8FXGcTzPQujyXW0Op0QJ/wgs="},
    {"EcdsaP384", "ecdsa-sha2-nistp384",
     "nistp384,0xe927f3464e19c53f2a823e7575d4f2b8e8a5645a82ae3f3a30744c4fa9587bdf2dcfc7b91c458ad92"
     "6315b40de60e135,0xa1af4b4542160cc620c398e4f1bb79fbf4989003cc5d37cdb711c83f0b61fa749113c522c5"
     "d39b385549c171d03a7bd1",
     "ecdsa-sha2-nistp384 AAAAE2VjZHNhLXNoYTItbmlzdHAzODQAAAAIbmlzdHAzODQAAABhBOkn80ZOGcU/KoI+dXXU"
     "8rjopWRagq4/OjB0TE+pWHvfLc/HuRxFitkmMVtA3mDhNaGvS0VCFgzGIMOY5PG7efv0mJADzF03zbcRyD8LYfp0kRPF"
     "IsXTmzhVScFx0Dp70Q=="},
    {"EcdsaP384ZeroX", "ecdsa-sha2-nistp384", "nistp384,0x0,0x1",
     "ecdsa-sha2-nistp384 AAAAE2VjZHNhLXNoYTItbmlzdHAzODQAAAAIbmlzdHAzODQAAABhBAAAAAAAAAAAAAAAAAAA"
     "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
     "AAAAAAAAAAAAAAAAAQ=="},
    // 521 bits: coordinates of 66 bytes.
    {"EcdsaP521", "ecdsa-sha2-nistp521",
     "nistp521,0x157da19dfbfd3f5e3f697126569624b2f1744d531a3ff7cbfcfa26e86f004334d96e01656dbe7d94f"
     "d7f3178dacf17851300a5a1b1c93a44fa5ca82730fd58e31a5,0x1761c555720bf6f1bac53155b64a2d50c59e2e6"
     "d2932b81c3ff991a525a7c900a42e0a2c7ac1929f477b6f9f7146d31d3480e196bd1ad162b26716cb0788655d56f",
     "ecdsa-sha2-nistp521 AAAAE2VjZHNhLXNoYTItbmlzdHA1MjEAAAAIbmlzdHA1MjEAAACFBAFX2hnfv9P14/aXEmVp"
     "YksvF0TVMaP/fL/Pom6G8AQzTZbgFlbb59lP1/MXjazxeFEwClobHJOkT6XKgnMP1Y4xpQF2HFVXIL9vG6xTFVtkotUM"
     "WeLm0pMrgcP/mRpSWnyQCkLgosesGSn0d7b59xRtMdNIDhlr0a0WKyZxbLB4hlXVbw=="},
    {"EcdsaP521LargestX", "ecdsa-sha2-nistp521",
     "nistp521,0x1" + std::string(130, 'f') + ",0x1234",
     "ecdsa-sha2-nistp521 AAAAE2VjZHNhLXNoYTItbmlzdHA1MjEAAAAIbmlzdHA1MjEAAACFBAH/////////////////"
     "/////////////////////////////////////////////////////////////////////wAAAAAAAAAAAAAAAAAAAAAA"
     "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAASNA=="},
};

// The fixture adds nothing; it only binds KeyCase as the parameter type.
class KeyTypeTest : public testing::TestWithParam<KeyCase> {};

// Each key is filed under port 22 and host box.example. Port 22 gives a bare host field, so the
// expected line is simply "box.example " followed by the key.
TEST_P(KeyTypeTest, GivesOpenSshsKey) {
  const KeyCase& c = GetParam();
  const CacheEntry entry = Carry(std::string(c.type) + "@22:box.example", true, c.data);
  // ASSERT stops the case before the key is compared when nothing was carried, and prints the
  // SkipReason as its numeric value.
  ASSERT_TRUE(entry.carried) << static_cast<int>(entry.reason);
  // The whole line is compared, so the test checks the host field, the single blank, the OpenSSH
  // type name and base64, and the CRLF ending together.
  EXPECT_EQ(KnownHostsLine(entry.key), std::string("box.example ") + c.key + "\r\n");
}

// The lambda names each instance after the row, e.g. Table/KeyTypeTest.GivesOpenSshsKey/Rsa1024.
INSTANTIATE_TEST_SUITE_P(Table, KeyTypeTest, testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Value names: the port and the host as the known-hosts line names them, or why the value is
// skipped. The data is the Ed25519 example throughout.
struct NameCase {
  // A std::string so that a row can carry an embedded NUL, as the "a\0b" row does with its
  // explicit length of 18, and a 256-byte host.
  std::string valueName;
  // The exact text HostField must return for a carried value. When it is null, only carried ==
  // false and reason are checked.
  const char* hostField;  // nullptr: skipped
  SkipReason reason;
  // PrintToString escapes tabs, NULs and high bytes, so rows such as "\x95\x5C.example" print
  // readably in gtest's output.
  friend std::ostream& operator<<(std::ostream& out, const NameCase& c) {
    return out << testing::PrintToString(c.valueName);
  }
};

// A filler for rows that are carried; the test never reads reason when hostField is given.
constexpr SkipReason kNone = SkipReason::NotText;  // unused where hostField is given

// Rows run from carried names to skipped ones. "@2222:server.example" gives
// "[server.example]:2222", while "@022:a" reads port 22 and gives a bare "a". Escapes are undone
// exactly once, so "%252A" becomes "%2A", which still holds '%' and is rejected. IPv6 needs eight
// groups, or fewer with a single "::", each of at most four hex digits. A trailing dotted quad
// must have four parts of at most 255. A port must be plain digits from 1 to 65535. Type names
// match exactly, so "RSA2" and "ssh-rsa" are not carried, and an empty type fails as
// TypeNotCarried rather than NameUnreadable.
const NameCase kNameCases[] = {
    {"ssh-ed25519@2222:server.example", "[server.example]:2222", kNone},
    {"ssh-ed25519@22:server.example", "server.example", kNone},
    {"ssh-ed25519@1:a", "[a]:1", kNone},
    {"ssh-ed25519@65535:a", "[a]:65535", kNone},
    {"ssh-ed25519@022:a", "a", kNone},  // the port's value counts
    {"ssh-ed25519@22:Server_1-a.Example", "Server_1-a.Example", kNone},
    {"ssh-ed25519@22:192.0.2.7", "192.0.2.7", kNone},
    // PuTTY escapes a leading '.'.
    {"ssh-ed25519@22:%2Ebox", ".box", kNone},
    {"ssh-ed25519@22:%2ebox", ".box", kNone},
    // IPv6: bare for port 22, in brackets otherwise.
    {"ssh-ed25519@22:fe80::1", "fe80::1", kNone},
    {"ssh-ed25519@2022:2001:db8::1", "[2001:db8::1]:2022", kNone},
    {"ssh-ed25519@22:::", "::", kNone},
    {"ssh-ed25519@22:1:2:3:4:5:6:7:8", "1:2:3:4:5:6:7:8", kNone},
    {"ssh-ed25519@22:::ffff:192.0.2.1", "::ffff:192.0.2.1", kNone},
    {"ssh-ed25519@22:1::", "1::", kNone},
    // Hosts that would make TeraTerm trust the key for other servers, or that are no host.
    {"ssh-ed25519@22:%2A", nullptr, SkipReason::HostNotPlain},
    {"ssh-ed25519@22:*.example", nullptr, SkipReason::HostNotPlain},
    {"ssh-ed25519@22:a%3F.example", nullptr, SkipReason::HostNotPlain},
    {"ssh-ed25519@22:!a.example", nullptr, SkipReason::HostNotPlain},
    {"ssh-ed25519@22:a.example,b.example", nullptr, SkipReason::HostNotPlain},
    {"ssh-ed25519@22:a.example%0Aother.example", nullptr, SkipReason::HostNotPlain},
    {"ssh-ed25519@22:a.example%0D%0Aother.example", nullptr, SkipReason::HostNotPlain},
    {"ssh-ed25519@22:a.example%20other.example", nullptr, SkipReason::HostNotPlain},
    {"ssh-ed25519@22:a.example%09other.example", nullptr, SkipReason::HostNotPlain},
    {"ssh-ed25519@22:a.example\tother.example", nullptr, SkipReason::HostNotPlain},
    {std::string("ssh-ed25519@22:a\0b", 18), nullptr, SkipReason::HostNotPlain},
    {"ssh-ed25519@22:a%00b", nullptr, SkipReason::HostNotPlain},
    {"ssh-ed25519@22:#a", nullptr, SkipReason::HostNotPlain},
    {"ssh-ed25519@22:a@b", nullptr, SkipReason::HostNotPlain},
    {"ssh-ed25519@22:%", nullptr, SkipReason::HostNotPlain},
    {"ssh-ed25519@22:a%2", nullptr, SkipReason::HostNotPlain},
    {"ssh-ed25519@22:a%zz", nullptr, SkipReason::HostNotPlain},
    {"ssh-ed25519@22:%252A", nullptr, SkipReason::HostNotPlain},  // one unescaping only
    {"ssh-ed25519@22:\x95\x5C.example", nullptr, SkipReason::HostNotPlain},
    {"ssh-ed25519@22:%E3%81%82.example", nullptr, SkipReason::HostNotPlain},
    {"ssh-ed25519@22:", nullptr, SkipReason::HostNotPlain},
    {"ssh-ed25519@22:" + std::string(256, 'a'), nullptr, SkipReason::HostNotPlain},
    {"ssh-ed25519@22:[::1]", nullptr, SkipReason::HostNotPlain},
    {"ssh-ed25519@22:[a]:2222", nullptr, SkipReason::HostNotPlain},
    {"ssh-ed25519@22:fe80::1%25eth0", nullptr, SkipReason::HostNotPlain},
    {"ssh-ed25519@22:a:b", nullptr, SkipReason::HostNotPlain},
    {"ssh-ed25519@22:a.example:22", nullptr, SkipReason::HostNotPlain},
    {"ssh-ed25519@22::::", nullptr, SkipReason::HostNotPlain},
    {"ssh-ed25519@22:1::2::3", nullptr, SkipReason::HostNotPlain},
    {"ssh-ed25519@22:1:2:3:4:5:6:7:8:9", nullptr, SkipReason::HostNotPlain},
    {"ssh-ed25519@22:1:2:3:4:5:6:7", nullptr, SkipReason::HostNotPlain},
    {"ssh-ed25519@22:1:2:3:4:5:6:7::8", nullptr, SkipReason::HostNotPlain},
    {"ssh-ed25519@22:12345::1", nullptr, SkipReason::HostNotPlain},
    {"ssh-ed25519@22:1:", nullptr, SkipReason::HostNotPlain},
    {"ssh-ed25519@22::1", nullptr, SkipReason::HostNotPlain},
    {"ssh-ed25519@22:::1.2.3.256", nullptr, SkipReason::HostNotPlain},
    {"ssh-ed25519@22:::1.2.3", nullptr, SkipReason::HostNotPlain},
    {"ssh-ed25519@22:::1.2.3.4:1", nullptr, SkipReason::HostNotPlain},
    // Names without '@' or a port.
    {"ssh-ed25519", nullptr, SkipReason::NameUnreadable},
    {"ssh-ed25519:server.example", nullptr, SkipReason::NameUnreadable},
    {"ssh-ed25519@server.example", nullptr, SkipReason::NameUnreadable},
    {"ssh-ed25519@:server.example", nullptr, SkipReason::NameUnreadable},
    {"ssh-ed25519@0:server.example", nullptr, SkipReason::NameUnreadable},
    {"ssh-ed25519@65536:server.example", nullptr, SkipReason::NameUnreadable},
    {"ssh-ed25519@4294967318:server.example", nullptr, SkipReason::NameUnreadable},
    {"ssh-ed25519@-22:server.example", nullptr, SkipReason::NameUnreadable},
    {"ssh-ed25519@+22:server.example", nullptr, SkipReason::NameUnreadable},
    {"ssh-ed25519@ 22:server.example", nullptr, SkipReason::NameUnreadable},
    {"ssh-ed25519@22x:server.example", nullptr, SkipReason::NameUnreadable},
    {"", nullptr, SkipReason::NameUnreadable},
    // Types TeraTerm cannot use, or that are no PuTTY type name.
    {"ssh-ed448@22:server.example", nullptr, SkipReason::TypeNotCarried},
    {"ssh-rsa@22:server.example", nullptr, SkipReason::TypeNotCarried},
    {"RSA2@22:server.example", nullptr, SkipReason::TypeNotCarried},
    {"@22:server.example", nullptr, SkipReason::TypeNotCarried},
    {"ecdsa-sha2-nistp256k1@22:server.example", nullptr, SkipReason::TypeNotCarried},
};

// The fixture only binds NameCase as the parameter type.
class ValueNameTest : public testing::TestWithParam<NameCase> {};

// Only the value name varies from row to row. The data is always the first key row's, and the type
// in every carried row is ssh-ed25519, so the data matches the type.
TEST_P(ValueNameTest, GivesHostAndPortOrSkips) {
  const NameCase& c = GetParam();
  const CacheEntry entry = Carry(c.valueName, true, kKeyCases[0].data);
  if (c.hostField == nullptr) {
    EXPECT_FALSE(entry.carried);
    EXPECT_EQ(entry.reason, c.reason);
    // A skipped row has no host to compare, so the case ends here.
    return;
  }
  // For carried rows, ASSERT keeps HostField from being checked on an entry that failed, and
  // reports its reason as a number.
  ASSERT_TRUE(entry.carried) << static_cast<int>(entry.reason);
  // Checks the host and port together, because their combination decides between the bare form and
  // the "[host]:port" form.
  EXPECT_EQ(HostField(entry.key.host, entry.key.port), c.hostField);
}

// No name generator is given, so gtest numbers the instances; the operator<< above shows which
// value name failed.
INSTANTIATE_TEST_SUITE_P(Table, ValueNameTest, testing::ValuesIn(kNameCases));

// Data: carried, or skipped as unreadable.
struct DataCase {
  // Pairs with the data to form "type@22:box", so the name is always readable and only the data
  // decides the result.
  const char* type;
  std::string data;
  bool carried;
  friend std::ostream& operator<<(std::ostream& out, const DataCase& c) {
    // Prints only the first 40 characters of the data, so the 4096-digit rows do not flood the
    // failure output.
    return out << c.type << " " << testing::PrintToString(c.data.substr(0, 40));
  }
};

// Sixty-four hex digits whose first is 1 (binary 0001) give 4 × 64 − 3 = 253 bits. That fits every
// nistp256 coordinate and is used for both x and y.
const std::string kX = "0x" + std::string(64, '1');  // a 253-bit number

// Size limits count the value's bits, not its digits. 4096 'f's make 16,384 bits and are carried;
// "0x1" followed by 4096 zeros is 2^16384, one bit more, and is skipped. Leading zeros in front of
// the 'f's change nothing. The same pattern gives 2^256, 2^384, 2^521 and 2^255 as the first
// rejected values for P-256, P-384, P-521 and each Ed25519 coordinate. Field counts are exact: two
// for rsa2 and ssh-ed25519, four for dss, and a curve name plus two for ECDSA. The prefix must be
// lowercase "0x", while the digits may be either case.
const DataCase kDataCases[] = {
    {"rsa2", "0x10001,0xab", true},
    {"rsa2", "0x10001,0x00ab", true},        // leading zeros change no value
    {"rsa2", "0x10001,0xAB", true},          // nor does upper case
    {"rsa2", "0x3,0x" + std::string(4096, 'f'), true},      // a modulus of 16,384 bits
    {"rsa2", "0x3,0x1" + std::string(4096, '0'), false},    // and of one bit more
    {"rsa2", "0x3,0x00000" + std::string(4096, 'f'), true},
    {"dss", "0x" + std::string(4096, 'f') + ",0x2,0x3,0x4", true},
    {"dss", "0x1" + std::string(4096, '0') + ",0x2,0x3,0x4", false},
    {"rsa2", "0x10001", false},
    {"rsa2", "0x10001,0xab,0x1", false},
    {"rsa2", "0x10001,0xab,", false},
    {"rsa2", ",0x10001,0xab", false},
    {"rsa2", "0x10001,,0xab", false},
    {"rsa2", "", false},
    {"rsa2", "0x10001,0x", false},
    {"rsa2", "0x10001,ab", false},
    {"rsa2", "0x10001,0Xab", false},
    {"rsa2", "0x10001,0xag", false},
    {"rsa2", "0x10001,-0xab", false},
    {"rsa2", "0x10001, 0xab", false},
    {"rsa2", "0x10001,0xab\r\n", false},
    {"rsa2", std::string("0x10001,0xab\0,0x1", 17), false},
    {"dss", "0x1,0x2,0x3", false},
    {"ecdsa-sha2-nistp256", "nistp256," + kX + "," + kX, true},
    {"ecdsa-sha2-nistp256", "nistp256,0x" + std::string(64, 'f') + ",0x1", true},
    {"ecdsa-sha2-nistp256", "nistp256,0x1" + std::string(64, '0') + ",0x1", false},
    {"ecdsa-sha2-nistp256", "nistp256,0x1,0x1" + std::string(64, '0'), false},
    {"ecdsa-sha2-nistp256", "nistp384," + kX + "," + kX, false},
    {"ecdsa-sha2-nistp256", "NISTP256," + kX + "," + kX, false},
    {"ecdsa-sha2-nistp256", kX + "," + kX, false},
    {"ecdsa-sha2-nistp256", "nistp256," + kX, false},
    {"ecdsa-sha2-nistp256", "nistp256," + kX + "," + kX + "," + kX, false},
    {"ecdsa-sha2-nistp384", "nistp384,0x" + std::string(96, 'f') + ",0x1", true},
    {"ecdsa-sha2-nistp384", "nistp384,0x1" + std::string(96, '0') + ",0x1", false},
    {"ecdsa-sha2-nistp521", "nistp521,0x2" + std::string(130, '0') + ",0x1", false},
    // Each Ed25519 coordinate is below 2^255.
    {"ssh-ed25519", "0x8" + std::string(63, '0') + ",0x1", false},
    {"ssh-ed25519", "0x1,0x8" + std::string(63, '0'), false},
    {"ssh-ed25519", "0x1,0x1" + std::string(64, '0'), false},
    {"ssh-ed25519", "0x1", false},
    {"ssh-ed25519", "0x1,0x2,0x3", false},
};

// The fixture only binds DataCase as the parameter type.
class CacheDataTest : public testing::TestWithParam<DataCase> {};

TEST_P(CacheDataTest, IsCarriedOrUnreadable) {
  const DataCase& c = GetParam();
  // Every row uses port 22 and host "box", so any skip comes from the type or the data.
  const CacheEntry entry = Carry(std::string(c.type) + "@22:box", true, c.data);
  // Carried rows are only checked for being carried; their keys are not compared here, since
  // KeyTypeTest covers that.
  EXPECT_EQ(entry.carried, c.carried);
  if (!c.carried) {
    // Every row expected to fail must fail with DataUnreadable, not some other reason, which shows
    // that the name "type@22:box" was read without trouble.
    EXPECT_EQ(entry.reason, SkipReason::DataUnreadable);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, CacheDataTest, testing::ValuesIn(kDataCases));

// The name, type and data all come from rows that are carried elsewhere, so isText being false is
// the only thing left to cause the NotText skip.
TEST(CacheValueTest, AValueThatIsNoTextIsSkippedWhateverItHolds) {
  const CacheEntry entry = Carry("ssh-ed25519@22:box", false, kKeyCases[0].data);
  EXPECT_FALSE(entry.carried);
  EXPECT_EQ(entry.reason, SkipReason::NotText);
}

}  // namespace
