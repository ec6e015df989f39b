// A small ANSI interpreter: the bytes of an ANSI stream (screen files, od_disp_emu text) applied
// to a screen model as a caller's ANSI terminal applies them.
//
// Understood: ESC[r;cH and ESC[r;cf, ESC[nA/B/C/D, ESC[s and ESC[u, ESC[nJ (0 below, 1 above,
// 2 all and home, as ANSI.SYS does), ESC[nK (0, 1, 2), ESC[...m (reset, bright, blink, the
// colours in ANSI order), and form feed as a clear screen. Everything else is passed over:
// ESC[?7h and the other private modes, other final bytes, ESC followed by anything but '['.
// A sequence may be split across calls. Parameters are kept in a fixed space and a sequence
// longer than any real one is ignored when its final byte comes, so no input can overrun.
#pragma once

#include <string>
#include <string_view>

#include "doorkit/screen_model.h"

namespace od::kit {

// Applies the bytes to the model. The model's terminal attribute follows the stream's colours.
void interpretAnsi(ScreenModel& model, std::string_view bytes);

// The text of an ANSI stream with its escape sequences taken out, for callers whose terminal
// does not understand them. Keeps the partial-sequence state in the model's escape state, so a
// sequence split across calls is taken out whole.
std::string stripAnsi(ScreenModel& model, std::string_view bytes);

}  // namespace od::kit
