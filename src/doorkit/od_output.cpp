// The kit's text output operations: formatted text with colour names, ANSI text, single and
// repeated characters, clearing, the cursor and the colour.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "doorkit/screen/colour_codes.h"
#include "doorkit/od.h"
#include "doorkit/session/log.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "doorkit/screen/writer.h"
#include "platform/file_stream.h"

namespace od {
namespace {

// Formatted text longer than this is cut; nothing the door prints comes near it.
constexpr int kMaxFormatted = 64 * 1024;

// Text with colour names between two code characters: the names change the colour, the rest
// is text. A code character with no partner after it is text, as is everything after it.
void writeWithColourNames(kit::Writer& out, std::string_view text, char codeChar) {
  while (!text.empty()) {
    const std::size_t open = text.find(codeChar);
    const std::size_t close = open == std::string_view::npos ? open : text.find(codeChar, open + 1);
    if (close == std::string_view::npos) {
      out.text(text);
      return;
    }
    out.text(text.substr(0, open));
    if (auto attr = kit::parseColourName(text.substr(open + 1, close - open - 1))) out.setAttr(*attr);
    text.remove_prefix(close + 1);
  }
}

}  // namespace

void _od_printf(const char* format, ...) {
  char small[1024];
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int needed = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  std::string_view text;
  std::vector<char> large;
  if (needed < 0) {
    text = {};
  } else if (needed < static_cast<int>(sizeof small)) {
    text = {small, static_cast<std::size_t>(needed)};
  } else {
    large.resize(static_cast<std::size_t>(std::min(needed, kMaxFormatted)) + 1);
    const int written = std::vsnprintf(large.data(), large.size(), format, again);
    text = {large.data(), static_cast<std::size_t>(std::clamp(written, 0, static_cast<int>(large.size()) - 1))};
  }
  va_end(again);
  kit::Writer out;
  writeWithColourNames(out, text, od_control.colourChar ? od_control.colourChar : '`');
}

void od_disp_emu(const char* text, bool remoteEcho) {
  // Without remote echo the text is for the local console only; the model is the caller's
  // screen, so it changes only when the local console is all there is.
  if (!text || (!remoteEcho && !od_control.forceLocal && !od_control.localMode)) return;
  kit::Writer out;
  out.ansi(text);
}

void od_disp_str(const char* text) {
  if (!text) return;
  kit::Writer out;
  out.text(text);
}

void od_putch(char ch) {
  kit::Writer out;
  out.text(std::string_view(&ch, 1));
}

void od_repeat(char ch, int count) {
  kit::Writer out;
  out.repeat(static_cast<unsigned char>(ch), count);
}

void od_clr_scr() {
  kit::Writer out;
  out.clearScreen();
}

void od_forget_screen() { kit::shownScreen().markAllUnsure(); }

void od_clr_line() {
  kit::Writer out;
  out.clearToEndOfLine();
}

void od_set_cursor(int row, int column) {
  kit::Writer out;
  out.moveTo(row, column);
}

void od_paint_cells(const PaintCell* cells, int count) {
  if (!cells || count <= 0) return;
  std::vector<kit::Writer::Spot> spots;
  spots.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const PaintCell& c = cells[i];
    spots.push_back(kit::Writer::Spot{c.row, c.column, kit::Cell{c.ch, c.attribute}, c.anyForeground});
  }
  kit::Writer out;
  out.paintSpots(spots.data(), count);
}

void od_compose_begin() { kit::beginComposing(); }
void od_compose_end() { kit::endComposing(); }

void od_set_color(int foreground, int background) {
  od_set_attrib(((background & 0x0F) << 4) | (foreground & 0x0F));
}

void od_set_attrib(int attribute) {
  if (attribute < 0 || attribute > 0xFF) return;  // not an attribute: the colour stays
  kit::screen().setAttr(static_cast<std::uint8_t>(attribute));
}

void od_log_write(const char* text) {
  if (!text || od_control.loggingDisabled || od_control.logFile.empty()) return;
  std::string line = kit::formatLogLine(platform::clock().localTime(), text);
  std::FILE* file = platform::openFileStream(platform::doorPath(od_control.logFile), "ab");
  if (!file) return;
  std::fwrite(line.data(), 1, line.size(), file);
  std::fclose(file);
}

}  // namespace od
