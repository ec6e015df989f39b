// Choosing the session's encoding, and the probe of the caller's terminal.
#include "doorkit/encoding_choice.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "doorkit/keys.h"
#include "doorkit/terminal/terminal.h"
#include "platform/clock.h"

namespace od::kit {
namespace {

constexpr unsigned char kEsc = 0x1B;
// An answer longer than this ("ESC [ 25 ; 1 R" is seven bytes) is no answer.
constexpr std::size_t kMaxReport = 16;

const char* nameOf(bool utf8) { return utf8 ? "UTF-8" : "CP437"; }

EncodingChoice chosen(bool utf8, const std::string& why) { return {utf8, std::string("Encoding ") + nameOf(utf8) + why}; }

// Where the probe puts the cursor before its first question. A screen of fewer rows puts it on its
// last row instead, but never on row 1: the row that function keys with a modifier carry in a
// sequence of the same form (Ctrl-F3 is ESC [ 1 ; 5 R on xterm-style terminals).
constexpr int kProbeRow = 25;

// A reported position.
struct Position {
  int row = 0, column = 0;
};

// Picks cursor-position reports (ESC [ row ; column R) out of what the terminal sends; every
// other byte is the caller's typing and goes to typed as it came.
class ReportReader {
 public:
  explicit ReportReader(std::string& typed) : typed_(typed) {}
  // True when the byte completed a report; position() then holds it.
  bool feed(unsigned char byte) {
    if (!held_.empty()) {
      const bool goesOn = held_.size() == 1 ? byte == '['
                                            : ((byte >= '0' && byte <= '9') || byte == ';') && held_.size() < kMaxReport;
      if (goesOn) {
        held_.push_back(static_cast<char>(byte));
        return false;
      }
      if (byte == 'R' && held_.size() > 2 && parse(held_.substr(2))) {
        report_ = held_ + 'R';
        held_.clear();
        return true;
      }
      giveBack();  // no answer: a key's sequence, kept whole; this byte starts afresh
    }
    if (byte == kEsc) held_.push_back(static_cast<char>(byte));
    else typed_.push_back(static_cast<char>(byte));
    return false;
  }
  // The bytes of an answer that never finished are keys too.
  void giveBack() {
    typed_ += held_;
    held_.clear();
  }
  // The last report was not the answer waited for: a key that looks like one, kept as typed.
  void passOn() { typed_ += report_; }
  Position position() const { return position_; }

 private:
  // "row;column", both numbers above 0.
  bool parse(const std::string& params) {
    const std::size_t semi = params.find(';');
    if (semi == 0 || semi == std::string::npos || semi + 1 == params.size() ||
        params.find(';', semi + 1) != std::string::npos)
      return false;
    const auto number = [](const char* digits) {
      return static_cast<int>(std::min(std::strtol(digits, nullptr, 10), 9999L));
    };
    position_ = {number(params.c_str()), number(params.c_str() + semi + 1)};
    return position_.row > 0 && position_.column > 0;
  }

  std::string& typed_;
  std::string held_;
  std::string report_;
  Position position_;
};

// Waits up to kProbeWaitMs for the report that isOurs accepts; other reports are keys. The
// position, or row 0 when none came (or the line dropped).
template <typename IsOurs>
Position awaitPosition(Terminal& terminal, ReportReader& reader, IsOurs isOurs) {
  const std::int64_t deadline = platform::clock().nowMilliseconds() + kProbeWaitMs;
  for (;;) {
    // What has arrived by the deadline still counts: the last read does not wait.
    const std::int64_t left = std::max<std::int64_t>(deadline - platform::clock().nowMilliseconds(), 0);
    const int byte = readByteOnClock(terminal, static_cast<int>(left));
    if (byte == kReadHangUp) return {};  // the next read of a key finds the line dropped too
    if (byte == kReadTimeout) {
      if (left == 0) return {};
      continue;
    }
    if (!reader.feed(static_cast<unsigned char>(byte))) continue;
    if (isOurs(reader.position())) return reader.position();
    reader.passOn();
  }
}

// Measures the box line at the first answer's place, in a session already found to be UTF-8:
// two columns make it a session of narrow stand-ins. Only a report on that row counts.
void measureAmbiguousWidth(Terminal& terminal, ReportReader& reader, Position before, EncodingChoice& choice) {
  const bool sent =
      terminal.write("\x1b[" + std::to_string(before.row) + ";1H" + kAmbiguousWidthCharacter + "\x1b[6n");
  const Position after = sent ? awaitPosition(terminal, reader, [&](Position at) { return at.row == before.row; })
                              : Position{};
  if (after.row == 0 || after.column - before.column != 2) return;
  choice.narrowStandIns = true;
  choice.note += "; the terminal draws ambiguous-width characters wide (a box line took 2 columns): box lines, blocks "
                 "and suits go as ASCII";
}

EncodingChoice probe(Terminal& terminal, std::string& typed) {
  ReportReader reader(typed);
  const std::string wait = " within " + std::to_string(kProbeWaitMs) + " ms";
  if (!terminal.write("\x1b[" + std::to_string(kProbeRow) + ";1H\x1b[6n")) return chosen(false, ": the line dropped");
  const Position before = awaitPosition(terminal, reader, [](Position at) {
    return at.column == 1 && at.row > 1 && at.row <= kProbeRow;
  });
  if (before.row == 0) {
    reader.giveBack();
    return chosen(false, ": the terminal did not answer the cursor-position request" + wait);
  }
  const bool sent = terminal.write(std::string(kProbeCharacter) + "\x1b[6n");
  // The character moves the cursor along its row, never off it.
  const Position after = sent ? awaitPosition(terminal, reader, [&](Position at) { return at.row == before.row; })
                              : Position{};
  EncodingChoice choice = after.row == 0
                              ? chosen(false, ": the terminal did not answer the second cursor-position request" + wait)
                              : encodingFromColumns(before.column, after.column);
  if (choice.utf8) measureAmbiguousWidth(terminal, reader, before, choice);
  reader.giveBack();
  terminal.write("\r\x1b[K");  // the characters go again, whatever the terminal made of them
  return choice;
}

}  // namespace

EncodingChoice encodingFromColumns(int before, int after) {
  const int moved = after - before;
  const std::string seen = ": the terminal moved " + std::to_string(moved) + " column" + (moved == 1 ? "" : "s") +
                           " for a character of 3 bytes";
  if (moved == 1 || moved == 2) return chosen(true, seen);
  if (moved == 3) return chosen(false, seen);
  return chosen(false, seen + ", which shows neither encoding");
}

EncodingChoice chooseEncoding(const EncodingSources& sources, Terminal& terminal, std::string& typed) {
  if (sources.option != Encoding::Auto) return chosen(sources.option == Encoding::Utf8, ", as the command line says");
  if (sources.localConsole) {
    return chosen(sources.consoleUtf8,
                  sources.consoleUtf8 ? ": the local console's locale" : ": the local console's locale is not UTF-8");
  }
  if (sources.setting != Encoding::Auto)
    return chosen(sources.setting == Encoding::Utf8, ", as the configuration file says");
  if (!sources.ansi) return chosen(false, ": a plain-text terminal is not asked");
  return probe(terminal, typed);
}

}  // namespace od::kit
