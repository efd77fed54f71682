#include "hostkeys/report.h"

namespace {

// "N 件": N items.
std::string Count(std::size_t n) { return std::to_string(n) + " \x8C\x8F"; }

// Indexed by SkipReason.
constexpr std::array<const char*, kSkipReasonCount> kSkipReasonText = {
    // A value that is no text (REG_SZ).
    "\x95\xB6\x8E\x9A\x97\xF1\x81iREG_SZ\x81j\x82\xC5\x82\xCD\x82\xC8\x82\xA2\x92l",
    // A value whose name cannot be read.
    "\x96\xBC\x91O\x82\xF0\x93\xC7\x82\xDF\x82\xC8\x82\xA2\x92l",
    // A value whose host holds what no host name or address may.
    "\x83z\x83X\x83g\x96\xBC\x82\xE2\x83" "A\x83h\x83\x8C\x83X\x82\xC6\x82\xB5\x82\xC4\x8Eg"
    "\x82\xA6\x82\xC8\x82\xA2\x95\xB6\x8E\x9A\x82\xF0\x8A\xDC\x82\xDE\x92l",
    // A type of key TeraTerm cannot use (ssh-ed448 and others).
    "TeraTerm \x82\xAA\x8Eg\x82\xA6\x82\xC8\x82\xA2\x8E\xED\x97\xDE\x82\xCC\x8C\xAE\x81issh-ed448 "
    "\x82\xC8\x82\xC7\x81j",
    // A value whose key data cannot be read.
    "\x8C\xAE\x82\xCC\x83" "f\x81[\x83^\x82\xF0\x93\xC7\x82\xDF\x82\xC8\x82\xA2\x92l",
};

// Indexed by FileState: what became of the file, followed by its path where it is known.
constexpr std::array<const char*, 6> kFileStateText = {
    // Nothing new, so the file was not changed:
    "\x90V\x82\xB5\x82\xA2\x8C\xAE\x82\xAA\x82\xC8\x82\xA2\x82\xBD\x82\xDF\x81" "A\x83t\x83@\x83"
    "C\x83\x8B\x82\xCD\x95\xCF\x8DX\x82\xB5\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1: ",
    // The file written:
    "\x8F\x91\x82\xAB\x8D\x9E\x82\xF1\x82\xBE\x83t\x83@\x83" "C\x83\x8B: ",
    // PuTTY's host keys could not be read, so nothing was written.
    "PuTTY \x82\xCC\x83z\x83X\x83g\x8C\xAE\x82\xF0\x93\xC7\x82\xDF\x82\xC8\x82\xA9\x82\xC1\x82\xBD"
    "\x82\xBD\x82\xDF\x81" "A\x89\xBD\x82\xE0\x8F\x91\x82\xAB\x8D\x9E\x82\xF1\x82\xC5\x82\xA2\x82"
    "\xDC\x82\xB9\x82\xF1\x81" "B",
    // TeraTerm's settings folder is unknown (neither portable.ini nor APPDATA).
    "TeraTerm \x82\xCC\x90\xDD\x92\xE8\x83t\x83H\x83\x8B\x83_\x81[\x82\xAA\x82\xED\x82\xA9\x82\xE8"
    "\x82\xDC\x82\xB9\x82\xF1\x81iportable.ini \x82\xE0 APPDATA \x82\xE0\x82\xA0\x82\xE8\x82\xDC"
    "\x82\xB9\x82\xF1\x81j\x81" "B",
    // A file could not be read, so nothing was written:
    "\x83t\x83@\x83" "C\x83\x8B\x82\xF0\x93\xC7\x82\xDF\x82\xC8\x82\xA9\x82\xC1\x82\xBD\x82\xBD"
    "\x82\xDF\x81" "A\x89\xBD\x82\xE0\x8F\x91\x82\xAB\x8D\x9E\x82\xF1\x82\xC5\x82\xA2\x82\xDC\x82"
    "\xB9\x82\xF1: ",
    // The file could not be written; the old file is as it was:
    "\x83t\x83@\x83" "C\x83\x8B\x82\xC9\x8F\x91\x82\xAB\x8D\x9E\x82\xDF\x82\xDC\x82\xB9\x82\xF1"
    "\x82\xC5\x82\xB5\x82\xBD\x81" "B\x8C\xB3\x82\xCC\x83t\x83@\x83" "C\x83\x8B\x82\xCD\x82\xBB"
    "\x82\xCC\x82\xDC\x82\xDC\x82\xC5\x82\xB7: ",
};

// A box taller than the screen hides its OK button; the rest are counted.
constexpr std::size_t kHostsListed = 15;

bool Failed(FileState state) {
  return state != FileState::Untouched && state != FileState::Written;
}

}  // namespace

CacheReading ReadCache(const std::vector<CacheValue>& values) {
  CacheReading reading;
  for (const CacheValue& value : values) {
    CacheEntry entry = CarryToKnownHosts(ReadCacheValue(value.name, value.isText, value.data));
    if (entry.carried) {
      reading.keys.push_back(std::move(entry.key));
    } else {
      ++reading.skipped[static_cast<std::size_t>(entry.reason)];
    }
  }
  return reading;
}

int ExitCode(const Report& report) {
  if (Failed(report.file)) return 2;
  std::size_t skipped = 0;
  for (const std::size_t count : report.skipped) skipped += count;
  return skipped != 0 || !report.differing.empty() ? 1 : 0;
}

std::string ReportMessage(const Report& report) {
  std::string text;
  if (Failed(report.file)) {
    // Keys not added, since the file could not be written:
    text += "\x8F\x91\x82\xAB\x8D\x9E\x82\xDF\x82\xC8\x82\xA9\x82\xC1\x82\xBD\x82\xBD\x82\xDF\x92"
            "\xC7\x89\xC1\x82\xB5\x82\xC4\x82\xA2\x82\xC8\x82\xA2\x8C\xAE: ";
  } else {
    // Keys added to TeraTerm:
    text += "TeraTerm \x82\xC9\x92\xC7\x89\xC1\x82\xB5\x82\xBD\x8C\xAE: ";
  }
  text += Count(report.added) + "\n";
  // Keys already there:
  text += "\x93o\x98^\x8D\xCF\x82\xDD\x82\xBE\x82\xC1\x82\xBD\x8C\xAE: " + Count(report.present) +
          "\n";

  if (!report.differing.empty()) {
    // Hosts for which TeraTerm holds another key (TeraTerm's key was kept; check which key is
    // right):
    text += "\nTeraTerm \x82\xC9\x95\xCA\x82\xCC\x8C\xAE\x82\xAA\x93o\x98^\x8D\xCF\x82\xDD\x82\xCC"
            "\x83z\x83X\x83g\x81iTeraTerm \x82\xCC\x8C\xAE\x82\xF0\x8E" "c\x82\xB5\x82\xDC\x82\xB5"
            "\x82\xBD\x81" "B\x82\xC7\x82\xBF\x82\xE7\x82\xCC\x8C\xAE\x82\xAA\x90\xB3\x82\xB5\x82"
            "\xA2\x82\xA9\x8Am\x82\xA9\x82\xDF\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81j:\n";
    for (std::size_t i = 0; i < report.differing.size() && i < kHostsListed; ++i) {
      text += "  " + report.differing[i] + "\n";
    }
    if (report.differing.size() > kHostsListed) {
      // "and N more"
      text += "  \x82\xD9\x82\xA9 " + Count(report.differing.size() - kHostsListed) + "\n";
    }
  }

  std::size_t skipped = 0;
  for (const std::size_t count : report.skipped) skipped += count;
  if (skipped != 0) {
    // Values not carried:
    text += "\n\x88\xF8\x82\xAB\x8Cp\x82\xAA\x82\xC8\x82\xA9\x82\xC1\x82\xBD\x92l: " +
            Count(skipped) + "\n";
    for (std::size_t reason = 0; reason < kSkipReasonCount; ++reason) {
      if (report.skipped[reason] == 0) continue;
      text += std::string("  ") + kSkipReasonText[reason] + ": " + Count(report.skipped[reason]) +
              "\n";
    }
  }

  // With nothing to carry, the file may not even have been looked for.
  if (report.file == FileState::Untouched && report.path.empty()) {
    text.pop_back();
    return text;
  }
  text += "\n";
  text += kFileStateText[static_cast<std::size_t>(report.file)];
  if (report.file != FileState::CacheUnreadable && report.file != FileState::NotLocated) {
    text += report.path;
  }
  return text;
}
