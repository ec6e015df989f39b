// Frames and composed pieces on one draft of the caller's screen.
#include "doorkit/screen/frame.h"

#include <vector>

#include "doorkit/screen/writer.h"

namespace od::kit {
namespace {

struct DraftState {
  ScreenModel draft;     // kept for the run: a writer may hold it past a frame's end
  int composing = 0;     // pieces open, the frame counting as one
  bool drafting = false;
  bool frameOpen = false;
  bool cleared = false;
  bool bell = false;
  bool framesOn = false;
};
DraftState g;

bool addressableCaller() { return encoderFor(callerMode()).addressable(); }

void startDraft() {
  g.draft = shownScreen();
  g.drafting = true;
  g.cleared = false;
  drawOn(&g.draft);
}

// The draft's change onto the caller's screen.
void sendDraft(bool frame) {
  g.drafting = false;
  drawOn(nullptr);
  Writer out(shownScreen(), callerMode());
  const ScreenModel& shown = out.model();
  const ScreenModel& draft = g.draft;
  std::vector<Writer::Spot> spots;
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= kScreenColumns; ++c) {
      const Cell& want = draft.cell(r, c);
      const Cell& now = shown.cell(r, c);
      // A cell the piece did not touch stays as it is, even one the kit is unsure of. After a
      // clear every cell counts, so that the writer may weigh a clear of its own.
      const bool changed = !(want == now) || (now.unsure && !want.unsure);
      if (!changed && !(frame && g.cleared)) continue;
      // A blank's foreground cannot be seen, except where the cursor stays.
      const bool underCursor = r == draft.cursorRow() && c == draft.cursorColumn();
      spots.push_back(Writer::Spot{r, c, want, frame && want.ch == ' ' && !underCursor});
    }
  }
  if (!spots.empty()) {
    out.endAt(draft.cursorRow(), draft.cursorColumn());
    if (frame) out.paintSpots(spots.data(), static_cast<int>(spots.size()));
    else out.paintSpotsInReadingOrder(spots.data(), static_cast<int>(spots.size()));
  }
  out.moveTo(draft.cursorRow(), draft.cursorColumn());
  out.setAttr(draft.currentAttr());
  if (g.bell) out.text("\a");
  g.bell = false;
}

}  // namespace

void setFrames(bool on) { g.framesOn = on; }

ScreenModel& drawingScreen() {
  if (g.framesOn && g.composing == 0 && addressableCaller()) {
    g.frameOpen = true;
    g.composing = 1;
    startDraft();
  }
  return screen();
}

void beginComposing() {
  drawingScreen();
  if (g.composing++ > 0 || !addressableCaller()) return;
  startDraft();
}

void endComposing() {
  if (g.composing == 0 || --g.composing > 0 || !g.drafting) return;
  sendDraft(false);
}

void flushFrame() {
  if (!g.frameOpen) return;
  g.frameOpen = false;
  g.composing = 0;
  if (g.drafting) sendDraft(true);
}

void forgetFrame() {
  g.composing = 0;
  g.drafting = g.frameOpen = g.cleared = g.bell = g.framesOn = false;
  drawOn(nullptr);
}

void noteDraftBell() {
  if (g.drafting && &screen() == &g.draft) g.bell = true;
}

void noteDraftCleared() {
  if (g.drafting && &screen() == &g.draft) g.cleared = true;
}

bool anyNewlyUnsure(const ScreenModel& before, const ScreenModel& after) {
  if (after.terminalAttr() < 0) return true;
  for (int r = 1; r <= kScreenRows; ++r)
    for (int c = 1; c <= kScreenColumns; ++c)
      if (after.cell(r, c).unsure && !before.cell(r, c).unsure) return true;
  return false;
}

}  // namespace od::kit
