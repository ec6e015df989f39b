// The shortest bytes that take the caller's cursor from where the model has it to a new cell.
#pragma once

#include <string>

#include "doorkit/screen/encoder.h"
#include "doorkit/screen/screen_model.h"

namespace od::kit {

// Nothing when the cursor is already there. Otherwise the shortest of: an absolute position;
// a relative move (up/down, then left/right); CR first, then line feeds and a move right. A
// move left may be backspaces, a move right may resend the glyphs already in the cells passed
// over, when they are plain glyphs in the colour the terminal has now. When the cursor's place
// is not certain (start of session, a pending wrap), only the absolute position will do.
std::string cursorMove(const ScreenModel& model, const Encoder& encoder, int row, int column);

}  // namespace od::kit
