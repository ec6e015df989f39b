// The key codes the kit hands out for keys that are not characters, as the key decoder makes
// them from the caller's escape sequences.
#pragma once

namespace od {

// Key codes od_get_key returns for keys that are not characters (cursor keys and their kin).
// Ordinary keys come back as their character code 1..255; Enter is '\r'. KeyOutsideCodePage is a
// character typed on a UTF-8 terminal that code page 437 has no byte for: a key was pressed (a
// "press any key" goes on), but no prompt takes it as text.
enum ExtendedKey : int {
  KeyUp = 0x100, KeyDown, KeyLeft, KeyRight, KeyHome, KeyEnd, KeyInsert, KeyDelete, KeyPageUp, KeyPageDown,
  KeyF1, KeyF2, KeyF3, KeyF4, KeyF5, KeyF6, KeyF7, KeyF8, KeyF9, KeyF10, KeyF11, KeyF12,
  KeyOutsideCodePage,
};

}  // namespace od
