/*
 * Checks ResolveRegistryPath against a table of paths, each with the root it should return and the
 * subkey it should point at, and checks that RootKeyTable holds nine roots, each as a short name
 * followed by an HKEY_ name with the same root.
 */
#include "windows/root_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What ResolveRegistryPath returns when no root name matches the path's start.
constexpr RootKeyValue kNoRoot = 0;

struct PathCase {
  const char* path;
  RootKeyValue root;
  const char* subkey;  // nullptr: left as it was
  friend std::ostream& operator<<(std::ostream& out, const PathCase& c) {
    return out << testing::PrintToString(std::string(c.path));
  }
};

// A root matches only in exact case, only at the path's start, and only before a backslash or the
// end. One backslash is skipped, so a doubled one after HKCU leaves one at the subkey's front.
const PathCase kCases[] = {
    {"HKCU\\Software\\Brackenfold\\PuTTY\\Sessions", 0x80000001,
     "Software\\Brackenfold\\PuTTY\\Sessions"},
    {"HKEY_CURRENT_USER\\Software\\Brackenfold\\PuTTY\\Sessions", 0x80000001,
     "Software\\Brackenfold\\PuTTY\\Sessions"},
    {"hkcu\\Software", kNoRoot, nullptr},
    {"HKCUx\\Software", kNoRoot, nullptr},
    {"HKCU", 0x80000001, ""},
    {"HKCU\\", 0x80000001, ""},
    {"HKCU\\\\a", 0x80000001, "\\a"},
    {"", kNoRoot, nullptr},
    {"HK", kNoRoot, nullptr},
    {"HKU\\S-1-5-18", 0x80000003, "S-1-5-18"},
    {"HKEY_USERS", 0x80000003, ""},
    {"HKEY_USERSX", kNoRoot, nullptr},
    {"HKCR\\.txt", 0x80000000, ".txt"},
    {"HKEY_LOCAL_MACHINE\\SOFTWARE", 0x80000002, "SOFTWARE"},
    {"HKLM\\SOFTWARE", 0x80000002, "SOFTWARE"},
    {"HKPD", 0x80000004, ""},
    {"HKEY_PERFORMANCE_TEXT\\x", 0x80000050, "x"},
    {"HKPN\\x", 0x80000060, "x"},
    {"HKEY_CURRENT_CONFIG\\System", 0x80000005, "System"},
    {"HKDD\\x", 0x80000006, "x"},
    {"HKEY_DYN_DATA", 0x80000006, ""},
    {"Software\\HKCU", kNoRoot, nullptr},
};

class ResolveRegistryPathTest : public testing::TestWithParam<PathCase> {};

TEST_P(ResolveRegistryPathTest, SplitsRootAndSubkey) {
  const char* const untouched = "untouched";
  // Starts at a known pointer so that a case which must leave subkey alone can be told from one
  // that sets it to "".
  const char* subkey = untouched;
  EXPECT_EQ(ResolveRegistryPath(GetParam().path, subkey), GetParam().root);
  EXPECT_STREQ(subkey, GetParam().subkey == nullptr ? untouched : GetParam().subkey);
}

INSTANTIATE_TEST_SUITE_P(Table, ResolveRegistryPathTest, testing::ValuesIn(kCases));

TEST(RootKeyTable, EveryRootHasItsShortFormThenItsFullName) {
  ASSERT_EQ(RootKeyTable.size(), 18u);
  const std::string names[] = {"HKCR", "HKCU", "HKLM", "HKU", "HKPD", "HKPT", "HKPN", "HKCC",
                               "HKDD"};
  // Steps by pairs: entry i holds the short name and i + 1 the full name, so 18 entries cover the
  // nine names.
  for (std::size_t i = 0; i < RootKeyTable.size(); i += 2) {
    EXPECT_EQ(RootKeyTable[i].name, names[i / 2]);
    EXPECT_EQ(RootKeyTable[i].root, RootKeyTable[i + 1].root);
    EXPECT_EQ(RootKeyTable[i + 1].name.substr(0, 5), "HKEY_");
  }
}

}  // namespace
