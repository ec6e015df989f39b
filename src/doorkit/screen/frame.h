// Frames and composed pieces: drawing on a draft of the caller's screen and sending only the
// change.
//
// A frame is everything the door draws between two waits for the caller (a key read, a look for
// a key, a pause, the end of the run). While frames are on (the door's own run turns them on in
// od_init), the first writer after a wait starts one: writers draw on a draft and send nothing;
// the next wait sends the difference between the screen the caller has and the draft, cell by
// cell, in whatever order and with whatever clears cost the fewest bytes (a clear of the screen
// only where it is the cheapest way to the new screen), then puts the cursor and the colour where
// the door left them. Text written and wiped again within one frame never goes out; a screen
// drawn again over itself costs only what changed. Bytes the model cannot follow (a RIP screen,
// art with sequences the interpreter does not know) go out as they are, after the frame so far.
// A hang-up meanwhile loses only the picture: the door's files are written by its own calls.
//
// A composed piece (beginComposing .. endComposing, a window and the text put in it) is drawn the
// same way; without a frame around it, endComposing sends the piece's change in reading order,
// so a piece of text reaches the caller in one piece. Pieces nest inside each other and inside a
// frame; only the outermost sends. No input may be read inside a piece. Plain-text callers get
// their text as it comes, frames or not.
#pragma once

#include "doorkit/screen/screen_model.h"

namespace od::kit {

void beginComposing();
void endComposing();

void setFrames(bool on);
// Sends the frame drawn so far, if any. Every wait for the caller calls it.
void flushFrame();
// Back to no frame and no piece, frames off (a new session).
void forgetFrame();

// The model a writer draws on: the draft of the frame, which this starts when frames are on and
// none is open.
ScreenModel& drawingScreen();
// The draft was cleared: the whole screen is compared when it goes out, so a clear may be sent.
void noteDraftCleared();
// A bell rung while drawing on the draft: no cell holds it, so it goes out with the frame, once
// however often it rang.
void noteDraftBell();
// Whether art interpreted into `after` left cells the model is unsure of that `before` was sure
// of, or the colour or cursor unknown.
bool anyNewlyUnsure(const ScreenModel& before, const ScreenModel& after);

}  // namespace od::kit
