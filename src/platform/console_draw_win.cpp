// ANSI output applied with SetConsoleCursorPosition, SetConsoleTextAttribute and the fill
// functions, where the console cannot interpret it itself.
//
// Positions count from the top left of the console's window, as a terminal's screen does.
#include "platform/console_draw_win.h"

#include <windows.h>

#include <string>
#include <vector>

namespace platform::win {
namespace {

// The state between calls: a sequence under way, and the rendition.
struct DrawState {
  enum class Mode { Text, Escape, Csi } mode = Mode::Text;
  std::string params;
  WORD attribute = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;
  bool reverse = false;
  COORD saved{0, 0};
};
DrawState g_state;

// Windows' colour bits for an ANSI colour number (red 1, green 2, blue 4 there; blue 1, green 2,
// red 4 here).
WORD colourBits(int ansi) { return static_cast<WORD>(((ansi & 1) << 2) | (ansi & 2) | ((ansi & 4) >> 2)); }

std::vector<int> numbers(const std::string& params) {
  std::vector<int> values{0};
  for (char c : params) {
    if (c == ';') values.push_back(0);
    else if (c >= '0' && c <= '9' && values.back() < 10000) values.back() = values.back() * 10 + (c - '0');
  }
  return values;
}

WORD shownAttribute() {
  WORD a = g_state.attribute;
  if (g_state.reverse) a = static_cast<WORD>((a & 0xFF00) | ((a & 0x0F) << 4) | ((a & 0xF0) >> 4));
  return a;
}

void selectRendition(HANDLE console, const std::vector<int>& values) {
  for (int v : values) {
    WORD& a = g_state.attribute;
    if (v == 0) {
      a = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;
      g_state.reverse = false;
    } else if (v == 1) a |= FOREGROUND_INTENSITY;
    else if (v == 22) a &= static_cast<WORD>(~FOREGROUND_INTENSITY);
    else if (v == 5) a |= BACKGROUND_INTENSITY;  // blink shows as a bright background, as on a PC
    else if (v == 25) a &= static_cast<WORD>(~BACKGROUND_INTENSITY);
    else if (v == 7) g_state.reverse = true;
    else if (v == 27) g_state.reverse = false;
    else if (v >= 30 && v <= 37) a = static_cast<WORD>((a & ~0x07) | colourBits(v - 30));
    else if (v == 39) a = static_cast<WORD>((a & ~0x07) | 0x07);
    else if (v >= 40 && v <= 47) a = static_cast<WORD>((a & ~0x70) | (colourBits(v - 40) << 4));
    else if (v == 49) a = static_cast<WORD>(a & ~0x70);
  }
  ::SetConsoleTextAttribute(console, shownAttribute());
}

// Fills count cells from at with blanks of the current colours.
void blank(HANDLE console, COORD at, DWORD count) {
  DWORD done = 0;
  ::FillConsoleOutputCharacterA(console, ' ', count, at, &done);
  ::FillConsoleOutputAttribute(console, shownAttribute(), count, at, &done);
}

void applySequence(HANDLE console, char final) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!::GetConsoleScreenBufferInfo(console, &info)) return;
  if (!g_state.params.empty() && g_state.params[0] == '?') return;  // cursor visibility, modes
  const std::vector<int> v = numbers(g_state.params);
  const int n = v[0] > 0 ? v[0] : 1;
  const SHORT top = info.srWindow.Top, left = info.srWindow.Left;
  const SHORT bottom = info.srWindow.Bottom, right = info.srWindow.Right;
  COORD at = info.dwCursorPosition;
  auto clampTo = [&](int row, int column) {
    COORD c;
    c.Y = static_cast<SHORT>(row < top ? top : row > bottom ? bottom : row);
    c.X = static_cast<SHORT>(column < left ? left : column > right ? right : column);
    return c;
  };
  switch (final) {
    case 'H':
    case 'f': {
      const int row = v[0] > 0 ? v[0] : 1;
      const int column = v.size() > 1 && v[1] > 0 ? v[1] : 1;
      ::SetConsoleCursorPosition(console, clampTo(top + row - 1, left + column - 1));
      return;
    }
    case 'A': ::SetConsoleCursorPosition(console, clampTo(at.Y - n, at.X)); return;
    case 'B': ::SetConsoleCursorPosition(console, clampTo(at.Y + n, at.X)); return;
    case 'C': ::SetConsoleCursorPosition(console, clampTo(at.Y, at.X + n)); return;
    case 'D': ::SetConsoleCursorPosition(console, clampTo(at.Y, at.X - n)); return;
    case 'G':
    case '`': ::SetConsoleCursorPosition(console, clampTo(at.Y, left + n - 1)); return;
    case 'd': ::SetConsoleCursorPosition(console, clampTo(top + n - 1, at.X)); return;
    case 's': g_state.saved = at; return;
    case 'u': ::SetConsoleCursorPosition(console, g_state.saved); return;
    case 'J': {
      const DWORD width = static_cast<DWORD>(info.dwSize.X);
      const COORD windowStart{left, top};
      const DWORD fromStart = static_cast<DWORD>(at.Y - top) * width + static_cast<DWORD>(at.X);
      const DWORD all = static_cast<DWORD>(bottom - top + 1) * width;
      if (v[0] == 2) {
        blank(console, windowStart, all);
        ::SetConsoleCursorPosition(console, windowStart);  // home, as ANSI.SYS does
      } else if (v[0] == 1) {
        blank(console, windowStart, fromStart + 1);
      } else {
        blank(console, at, all - fromStart);
      }
      return;
    }
    case 'K': {
      const DWORD width = static_cast<DWORD>(info.dwSize.X);
      const COORD lineStart{0, at.Y};
      if (v[0] == 2) blank(console, lineStart, width);
      else if (v[0] == 1) blank(console, lineStart, static_cast<DWORD>(at.X) + 1);
      else blank(console, at, width - static_cast<DWORD>(at.X));
      return;
    }
    case 'm': selectRendition(console, v); return;
    default: return;
  }
}

bool writeText(HANDLE console, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    DWORD written = 0;
    if (!::WriteConsoleA(console, text.data() + done, static_cast<DWORD>(text.size() - done), &written, nullptr) ||
        written == 0)
      return false;
    done += written;
  }
  return true;
}

}  // namespace

namespace {
void* g_drawn = nullptr;
}  // namespace

void setDrawnConsole(void* handle) {
  g_drawn = handle;
  g_state = DrawState{};
}

void* drawnConsole() { return g_drawn; }

bool canDrawOnConsole(void* handle) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  return handle && ::GetConsoleScreenBufferInfo(static_cast<HANDLE>(handle), &info);
}

bool drawOnConsole(void* handle, std::string_view bytes) {
  HANDLE console = static_cast<HANDLE>(handle);
  std::string text;
  for (const char c : bytes) {
    switch (g_state.mode) {
      case DrawState::Mode::Text:
        if (c == '\x1b' || c == '\f') {
          if (!writeText(console, text)) return false;
          text.clear();
          if (c == '\f') {
            g_state.params = "2";
            applySequence(console, 'J');
          } else {
            g_state.mode = DrawState::Mode::Escape;
          }
        } else {
          text.push_back(c);
        }
        break;
      case DrawState::Mode::Escape:
        g_state.params.clear();
        g_state.mode = c == '[' ? DrawState::Mode::Csi : DrawState::Mode::Text;
        break;
      case DrawState::Mode::Csi:
        if (c >= 0x40 && c <= 0x7E) {
          applySequence(console, c);
          g_state.mode = DrawState::Mode::Text;
        } else if (g_state.params.size() < 32) {
          g_state.params.push_back(c);
        }
        break;
    }
  }
  return writeText(console, text);
}

}  // namespace platform::win
