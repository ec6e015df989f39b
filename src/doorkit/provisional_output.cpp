// PROVISIONAL: a minimal stand-in for the kit's output side so that the other modules link and
// their tests run while the real writer is built. Colour codes are stripped, text goes into the
// screen model and out as plain bytes. The output work replaces this file and deletes it.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "doorkit/od.h"
#include "doorkit/screen_model.h"
#include "doorkit/terminal.h"

namespace od {
namespace {

void emit(std::string_view text) {
  for (unsigned char c : text) kit::screen().put(c);
  kit::sendBytes(text);
}

std::string stripColourCodes(const char* text) {
  std::string out;
  bool inCode = false;
  for (const char* p = text; *p; ++p) {
    if (*p == '`') { inCode = !inCode; continue; }
    if (!inCode) out.push_back(*p);
  }
  return out;
}

struct SavedWindow {
  int left, top, right, bottom;
  std::vector<kit::Cell> cells;
  int row, column;
};

}  // namespace

void _od_printf(const char* format, ...) {
  char buffer[4096];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  emit(stripColourCodes(buffer));
}

void od_disp_emu(const char* text, bool /*remoteEcho*/) { emit(text); }
void od_disp_str(const char* text) { emit(text); }
void od_putch(char ch) { emit(std::string_view(&ch, 1)); }
void od_repeat(char ch, int count) { emit(std::string(count > 0 ? count : 0, ch)); }
void od_clr_scr() { kit::screen().clear(); kit::sendBytes("\x1b[2J\x1b[H"); }
void od_clr_line() { kit::screen().clearToEndOfLine(); kit::sendBytes("\x1b[K"); }
void od_set_cursor(int row, int column) {
  kit::screen().setCursor(row, column);
  kit::sendBytes("\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H");
}
void od_set_color(int foreground, int background) { od_set_attrib((background << 4) | foreground); }
void od_set_attrib(int attribute) { kit::screen().setAttr(static_cast<std::uint8_t>(attribute)); }

bool od_draw_box(int left, int top, int right, int bottom) {
  const unsigned char* b = od_control.boxChars;
  for (int r = top; r <= bottom; ++r) {
    od_set_cursor(r, left);
    std::string line;
    for (int c = left; c <= right; ++c) {
      unsigned char ch = ' ';
      if (r == top) ch = c == left ? b[BoxUpperLeft] : c == right ? b[BoxUpperRight] : b[BoxTop];
      else if (r == bottom) ch = c == left ? b[BoxLowerLeft] : c == right ? b[BoxLowerRight] : b[BoxBottom];
      else if (c == left) ch = b[BoxLeft];
      else if (c == right) ch = b[BoxRight];
      line.push_back(static_cast<char>(ch));
    }
    emit(line);
  }
  return true;
}

int od_send_file(const char* path) {
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return 0;
  std::string data;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
  std::fclose(f);
  emit(data);
  return 1;
}

void* od_window_create(int left, int top, int right, int bottom, const char* title, int borderColour,
                       int /*titleColour*/, int /*insideColour*/, int /*reserved*/) {
  auto* w = new SavedWindow{left, top, right, bottom, {}, kit::screen().cursorRow(), kit::screen().cursorColumn()};
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) w->cells.push_back(kit::screen().cell(r, c));
  od_set_attrib(borderColour);
  od_draw_box(left, top, right, bottom);
  if (title && *title) {
    od_set_cursor(top, left + (right - left + 1 - static_cast<int>(std::strlen(title))) / 2);
    emit(title);
  }
  return w;
}

bool od_window_remove(void* window) {
  auto* w = static_cast<SavedWindow*>(window);
  if (!w) return false;
  size_t i = 0;
  for (int r = w->top; r <= w->bottom; ++r)
    for (int c = w->left; c <= w->right; ++c) kit::screen().cell(r, c) = w->cells[i++];
  kit::screen().setCursor(w->row, w->column);
  delete w;
  return true;
}

bool od_save_screen(void* buffer) {
  auto* out = static_cast<unsigned char*>(buffer);
  for (int r = 1; r <= kit::kScreenRows; ++r)
    for (int c = 1; c <= kit::kScreenColumns; ++c) {
      *out++ = kit::screen().ch(r, c);
      *out++ = kit::screen().attr(r, c);
    }
  *out++ = static_cast<unsigned char>(kit::screen().cursorRow());
  *out++ = static_cast<unsigned char>(kit::screen().cursorColumn());
  *out++ = kit::screen().currentAttr();
  return true;
}

bool od_restore_screen(void* buffer) {
  auto* in = static_cast<const unsigned char*>(buffer);
  for (int r = 1; r <= kit::kScreenRows; ++r)
    for (int c = 1; c <= kit::kScreenColumns; ++c) {
      kit::screen().cell(r, c) = kit::Cell{in[0], in[1]};
      in += 2;
    }
  kit::screen().setCursor(in[0], in[1]);
  kit::screen().setAttr(in[2]);
  return true;
}

}  // namespace od
