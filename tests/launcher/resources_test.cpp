// The resources of the built launcher.exe, read back the way Windows and Explorer read them:
// the version block through the version API, the icon and the manifest as resources of the file
// loaded as data, and the manifest once more as the activation context the loader would make.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

std::string LauncherPath() {
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string result(path, length);
  // Cut after the last separator byte; a trail byte of 0x5C in a CP932 folder name is not one.
  std::size_t cut = 0;
  for (const char* p = result.c_str(); *p != '\0'; p = CharNextA(p)) {
    if (*p == '\\') cut = static_cast<std::size_t>(p - result.c_str()) + 1;
  }
  return result.substr(0, cut) + "launcher.exe";
}

std::string ToCp932(const wchar_t* text) {
  int size = WideCharToMultiByte(932, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(932, 0, text, -1, out.data(), size, nullptr, nullptr);
  out.resize(static_cast<std::size_t>(size) - 1);
  return out;
}

// --- version block ----------------------------------------------------------------------------

class VersionBlock : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string path = LauncherPath();
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    ASSERT_NE(size, 0u) << path << ": no version block, error " << GetLastError();
    ansi_.resize(size);
    ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, ansi_.data()));

    std::wstring wide_path(path.size() + 1, L'\0');
    wide_path.resize(static_cast<std::size_t>(MultiByteToWideChar(
        CP_ACP, 0, path.c_str(), -1, wide_path.data(), static_cast<int>(wide_path.size())) - 1));
    size = GetFileVersionInfoSizeW(wide_path.c_str(), &ignored);
    ASSERT_NE(size, 0u);
    wide_.resize(size);
    ASSERT_TRUE(GetFileVersionInfoW(wide_path.c_str(), 0, size, wide_.data()));
  }

  static std::vector<char> ansi_;
  static std::vector<char> wide_;
};

std::vector<char> VersionBlock::ansi_;
std::vector<char> VersionBlock::wide_;

TEST_F(VersionBlock, DeclaresJapaneseInCodePage932Only) {
  void* data = nullptr;
  UINT size = 0;
  ASSERT_TRUE(VerQueryValueA(ansi_.data(), "\\VarFileInfo\\Translation", &data, &size));
  // Explorer picks the string table from this list: one pair, the one the strings are in.
  ASSERT_EQ(size, 2 * sizeof(WORD));
  const WORD* pair = static_cast<const WORD*>(data);
  EXPECT_EQ(pair[0], 0x0411);
  EXPECT_EQ(pair[1], 932);
}

TEST_F(VersionBlock, FixedVersionsAre0_1_0_1) {
  void* data = nullptr;
  UINT size = 0;
  ASSERT_TRUE(VerQueryValueA(ansi_.data(), "\\", &data, &size));
  ASSERT_GE(size, sizeof(VS_FIXEDFILEINFO));
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(data);
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
  EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u) << "marked debug or pre-release";

  const struct {
    const char* name;
    DWORD high, low;
  } kVersions[] = {
      {"file", fixed->dwFileVersionMS, fixed->dwFileVersionLS},
      {"product", fixed->dwProductVersionMS, fixed->dwProductVersionLS},
  };
  for (const auto& v : kVersions) {
    SCOPED_TRACE(v.name);
    EXPECT_EQ(HIWORD(v.high), 0);
    EXPECT_EQ(LOWORD(v.high), 1);
    EXPECT_EQ(HIWORD(v.low), 0);
    EXPECT_EQ(LOWORD(v.low), 1);
  }
}

// Each string, read by a Unicode caller (Explorer) and by an ANSI one on a Japanese system, which
// gets code page 932 bytes. A script read in the wrong code page shows up in both.
TEST_F(VersionBlock, StringsReadTheSameThroughBothInterfaces) {
  const struct {
    const char* name;
    const wchar_t* value;
  } kStrings[] = {
      {"FileVersion", L"0.1.0.1"},
      {"ProductVersion", L"0.1.0.1"},
      {"OriginalFilename", L"launcher.exe"},
      {"InternalName", L"launcher"},
      {"FileDescription", L"PuTTY のコマンドラインで TeraTerm を起動するランチャー"},
      {"ProductName", L"TeraTerm 起動ランチャー"},
      {"CompanyName", L"launcher 開発者一同"},
      {"LegalCopyright", L"Copyright (C) 2026 The launcher authors. MIT ライセンス"},
  };
  for (const auto& s : kStrings) {
    SCOPED_TRACE(s.name);
    const std::string key = std::string("\\StringFileInfo\\041103a4\\") + s.name;

    void* data = nullptr;
    UINT size = 0;
    ASSERT_TRUE(VerQueryValueA(ansi_.data(), key.c_str(), &data, &size));
    EXPECT_EQ(std::string(static_cast<const char*>(data)), ToCp932(s.value));

    const std::wstring wide_key(key.begin(), key.end());
    ASSERT_TRUE(VerQueryValueW(wide_.data(), wide_key.c_str(), &data, &size));
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(data)), s.value);
  }
}

// --- resources of the file loaded as data ------------------------------------------------------

class LauncherResources : public testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryExA(LauncherPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module_, nullptr) << "error " << GetLastError();
  }
  void TearDown() override {
    if (module_ != nullptr) FreeLibrary(module_);
  }

  // The resource's bytes, empty when it is missing.
  std::string Resource(LPCSTR type, LPCSTR name) const {
    HRSRC found = FindResourceA(module_, name, type);
    if (found == nullptr) return {};
    HGLOBAL loaded = LoadResource(module_, found);
    const void* bytes = LockResource(loaded);
    if (bytes == nullptr) return {};
    return std::string(static_cast<const char*>(bytes), SizeofResource(module_, found));
  }

  HMODULE module_ = nullptr;
};

#pragma pack(push, 2)
struct GroupIconHeader {
  WORD reserved;
  WORD type;
  WORD count;
};
struct GroupIconEntry {
  BYTE width;
  BYTE height;
  BYTE colours;
  BYTE reserved;
  WORD planes;
  WORD bits;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)
static_assert(sizeof(GroupIconEntry) == 14);

// The side and bit depth that an icon image's own header declares, whichever form it is in.
struct ImageHeader {
  std::uint32_t width = 0, height = 0, bits = 0;
  bool png = false;
};

ImageHeader ReadImageHeader(const std::string& image) {
  ImageHeader h;
  auto be32 = [&](std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(image.data() + at);
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
  };
  if (image.size() >= 26 && image.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 &&
      image.compare(12, 4, "IHDR") == 0) {
    h.png = true;
    h.width = be32(16);
    h.height = be32(20);
    const unsigned depth = static_cast<unsigned char>(image[24]);
    const unsigned colour_type = static_cast<unsigned char>(image[25]);
    h.bits = colour_type == 6 ? depth * 4 : 0;  // only RGBA carries alpha per pixel
  } else if (image.size() >= sizeof(BITMAPINFOHEADER)) {
    BITMAPINFOHEADER bih;
    std::memcpy(&bih, image.data(), sizeof bih);
    if (bih.biSize != sizeof bih) return h;
    h.width = static_cast<std::uint32_t>(bih.biWidth);
    h.height = static_cast<std::uint32_t>(bih.biHeight) / 2;  // the colour image and the mask
    h.bits = bih.biBitCount;
  }
  return h;
}

TEST_F(LauncherResources, IconGroupHasFourImagesOf32BitsWithAlpha) {
  const std::string group = Resource(RT_GROUP_ICON, MAKEINTRESOURCEA(1));
  ASSERT_GE(group.size(), sizeof(GroupIconHeader));
  GroupIconHeader header;
  std::memcpy(&header, group.data(), sizeof header);
  EXPECT_EQ(header.type, 1) << "not an icon group";
  ASSERT_EQ(group.size(), sizeof header + header.count * sizeof(GroupIconEntry));

  std::map<unsigned, GroupIconEntry> by_side;
  for (WORD i = 0; i < header.count; ++i) {
    GroupIconEntry entry;
    std::memcpy(&entry, group.data() + sizeof header + i * sizeof entry, sizeof entry);
    const unsigned side = entry.width == 0 ? 256 : entry.width;  // one byte: 0 stands for 256
    EXPECT_TRUE(by_side.emplace(side, entry).second) << "two images of " << side;
  }

  const unsigned kSides[] = {16, 32, 48, 256};
  ASSERT_EQ(by_side.size(), std::size(kSides));
  for (unsigned side : kSides) {
    SCOPED_TRACE("side " + std::to_string(side));
    ASSERT_EQ(by_side.count(side), 1u);
    const GroupIconEntry& entry = by_side[side];
    EXPECT_EQ(entry.height, entry.width);
    EXPECT_EQ(entry.bits, 32);
    EXPECT_EQ(entry.colours, 0);

    // The directory is only a promise: the image it points to must be that image.
    const std::string image = Resource(RT_ICON, MAKEINTRESOURCEA(entry.id));
    ASSERT_EQ(image.size(), entry.bytes) << "icon " << entry.id;
    const ImageHeader h = ReadImageHeader(image);
    EXPECT_EQ(h.width, side);
    EXPECT_EQ(h.height, side);
    EXPECT_EQ(h.bits, 32u);
    if (!h.png) {
      // An alpha channel left at 0 makes Windows ignore it and draw the mask's jagged edges;
      // one at 255 throughout leaves a square. The picture needs both clear and solid pixels.
      const std::size_t pixels = std::size_t{side} * side;
      ASSERT_GE(image.size(), sizeof(BITMAPINFOHEADER) + pixels * 4);
      std::size_t clear = 0, solid = 0;
      for (std::size_t i = 0; i < pixels; ++i) {
        const auto alpha = static_cast<unsigned char>(image[sizeof(BITMAPINFOHEADER) + i * 4 + 3]);
        clear += alpha == 0;
        solid += alpha == 255;
      }
      EXPECT_GT(clear, 0u);
      EXPECT_GT(solid, 0u);
    }

    // Windows builds the icon from the group through this call; it must accept every image.
    HICON icon = CreateIconFromResourceEx(
        reinterpret_cast<PBYTE>(const_cast<char*>(image.data())), entry.bytes, TRUE, 0x00030000,
        static_cast<int>(side), static_cast<int>(side), LR_DEFAULTCOLOR);
    EXPECT_NE(icon, nullptr) << "error " << GetLastError();
    if (icon != nullptr) DestroyIcon(icon);
  }
}

// The first element with this name, from '<' to '>'; empty when there is none.
std::string Element(const std::string& xml, const std::string& name, std::size_t from = 0) {
  for (std::size_t at = xml.find("<" + name, from); at != std::string::npos;
       at = xml.find("<" + name, at + 1)) {
    const std::size_t after = at + 1 + name.size();
    const char next = after < xml.size() ? xml[after] : '\0';
    if (next == ' ' || next == '\n' || next == '\r' || next == '\t' || next == '/' || next == '>') {
      return xml.substr(at, xml.find('>', at) - at + 1);
    }
  }
  return {};
}

std::string Attribute(const std::string& element, const std::string& name) {
  for (const char quote : {'"', '\''}) {
    const std::string opening = " " + name + "=" + quote;
    std::size_t at = element.find(opening);
    if (at == std::string::npos) {
      at = element.find("\n" + opening.substr(1));
      if (at == std::string::npos) continue;
    }
    at += opening.size();
    return element.substr(at, element.find(quote, at) - at);
  }
  return "(missing)";
}

TEST_F(LauncherResources, ManifestAsksForNoElevationAndCommonControls6) {
  const std::string manifest = Resource(RT_MANIFEST, MAKEINTRESOURCEA(1));
  ASSERT_FALSE(manifest.empty()) << "no manifest of id 1";

  const std::string level = Element(manifest, "requestedExecutionLevel");
  const std::size_t dependency = manifest.find("<dependentAssembly");
  ASSERT_NE(dependency, std::string::npos) << "no dependency";
  const std::string controls = Element(manifest, "assemblyIdentity", dependency);

  const struct {
    const std::string& element;
    const char* attribute;
    const char* value;
  } kAttributes[] = {
      {level, "level", "asInvoker"},
      {level, "uiAccess", "false"},
      {controls, "type", "win32"},
      {controls, "name", "Microsoft.Windows.Common-Controls"},
      {controls, "version", "6.0.0.0"},
      {controls, "publicKeyToken", "6595b64144ccf1df"},
      {controls, "language", "*"},
  };
  for (const auto& a : kAttributes) {
    EXPECT_EQ(Attribute(a.element, a.attribute), a.value) << "in " << a.element;
  }
  const std::string architecture = Attribute(controls, "processorArchitecture");
  EXPECT_TRUE(architecture == "*" || architecture == "x86") << architecture;

  const char* const kSupportedOs[] = {
      "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // 7
      "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // 8
      "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // 8.1
      "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // 10 and 11
  };
  for (const char* id : kSupportedOs) {
    EXPECT_NE(manifest.find("<supportedOS Id=\"" + std::string(id) + "\"/>"), std::string::npos)
        << id;
  }
}

// The loader's view of the same manifest: a typo in the XML or in the dependency's identity
// makes the program fail to start on Windows, and makes this context fail to build.
TEST(LauncherActivationContext, LoaderAcceptsTheManifest) {
  const std::string path = LauncherPath();
  ACTCTXA request = {};
  request.cbSize = sizeof request;
  request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
  request.lpSource = path.c_str();
  request.lpResourceName = MAKEINTRESOURCEA(1);
  HANDLE context = CreateActCtxA(&request);
  ASSERT_NE(context, INVALID_HANDLE_VALUE) << "error " << GetLastError();

  ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION run_level = {};
  EXPECT_TRUE(QueryActCtxW(0, context, nullptr, RunlevelInformationInActivationContext,
                           &run_level, sizeof run_level, nullptr));
  EXPECT_EQ(run_level.RunLevel, ACTCTX_RUN_LEVEL_AS_INVOKER);
  EXPECT_EQ(run_level.UiAccess, 0u);

  // Only the count is read: the element's layout has grown between SDKs.
  alignas(8) unsigned char compatibility[512] = {};
  EXPECT_TRUE(QueryActCtxW(0, context, nullptr, CompatibilityInformationInActivationContext,
                           compatibility, sizeof compatibility, nullptr));
  DWORD elements = 0;
  std::memcpy(&elements, compatibility, sizeof elements);
  EXPECT_EQ(elements, 4u);

  ReleaseActCtx(context);
}

}  // namespace
