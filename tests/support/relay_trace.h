#pragma once

// Reads Wine's relay trace (WINEDEBUG=+pid,+relay): one line per call into a DLL and one per
// return, "pid:tid:Call dll.Function(args) ret=caller" and "pid:tid:Ret  dll.Function()
// retval=value ret=caller".

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

struct RelayCall {
  std::string function;   // without the DLL's name
  std::string firstArgument;
  std::uint32_t result = 0;
};

// The calls that process pid made from code in [imageStart, imageEnd), in order, each with its
// result; calls made inside the DLLs themselves are left out.
inline std::vector<RelayCall> CallsFromImage(std::string_view trace, std::uint32_t pid,
                                             std::uint32_t imageStart, std::uint32_t imageEnd) {
  std::vector<RelayCall> calls;
  std::vector<std::size_t> open;
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%04x:", static_cast<unsigned>(pid));
  std::size_t lineStart = 0;
  while (lineStart < trace.size()) {
    std::size_t lineEnd = trace.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = trace.size();
    const std::string_view line = trace.substr(lineStart, lineEnd - lineStart);
    lineStart = lineEnd + 1;
    if (line.substr(0, 5) != prefix) continue;
    const std::size_t retAt = line.rfind(" ret=");
    if (retAt == std::string_view::npos) continue;
    const std::uint32_t caller =
        static_cast<std::uint32_t>(std::stoul(std::string(line.substr(retAt + 5)), nullptr, 16));
    if (caller < imageStart || caller >= imageEnd) continue;
    const bool isCall = line.find(":Call ") != std::string_view::npos;
    const std::size_t nameStart = line.find(isCall ? ":Call " : ":Ret  ") + 6;
    const std::size_t paren = line.find('(', nameStart);
    const std::string qualified(line.substr(nameStart, paren - nameStart));
    const std::string function = qualified.substr(qualified.find('.') + 1);
    if (isCall) {
      const std::size_t argumentEnd = line.find_first_of(",)", paren);
      calls.push_back({function, std::string(line.substr(paren + 1, argumentEnd - paren - 1))});
      open.push_back(calls.size() - 1);
      continue;
    }
    const std::size_t valueAt = line.find("retval=");
    if (open.empty() || valueAt == std::string_view::npos) continue;
    calls[open.back()].result = static_cast<std::uint32_t>(
        std::stoul(std::string(line.substr(valueAt + 7, 8)), nullptr, 16));
    open.pop_back();
  }
  return calls;
}
