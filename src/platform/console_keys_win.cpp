// Console key events into the bytes of a caller's terminal.
#include "platform/console_keys_win.h"

namespace platform::win {
namespace {

const char* sequenceOf(WORD key) {
  switch (key) {
    case VK_UP: return "\x1b[A";
    case VK_DOWN: return "\x1b[B";
    case VK_RIGHT: return "\x1b[C";
    case VK_LEFT: return "\x1b[D";
    case VK_HOME: return "\x1b[H";
    case VK_END: return "\x1b[K";
    case VK_INSERT: return "\x1b[@";
    case VK_DELETE: return "\x7f";
    case VK_PRIOR: return "\x1b[V";
    case VK_NEXT: return "\x1b[U";
    case VK_ESCAPE: return "\x1b";
    default: return nullptr;
  }
}

}  // namespace

std::string keyEventBytes(const KEY_EVENT_RECORD& key) {
  if (const char* sequence = sequenceOf(key.wVirtualKeyCode)) return sequence;
  const wchar_t c = key.uChar.UnicodeChar;
  const bool control = key.dwControlKeyState & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED);
  const bool alt = key.dwControlKeyState & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED);
  if (c == 0) {
    // Ctrl-Z and its kind where the console gives no character (AltGr is Ctrl with Alt).
    if (control && !alt && key.wVirtualKeyCode >= 'A' && key.wVirtualKeyCode <= 'Z')
      return std::string(1, static_cast<char>(key.wVirtualKeyCode - 'A' + 1));
    return "";
  }
  if (c < 0x80) return std::string(1, static_cast<char>(c));
  char byte = 0;
  BOOL lost = FALSE;
  const int n = ::WideCharToMultiByte(437, WC_NO_BEST_FIT_CHARS, &c, 1, &byte, 1, nullptr, &lost);
  if (n != 1 || lost) return "";
  return std::string(1, byte);
}

}  // namespace platform::win
