// The key-by-key screen watch.
#include "support/step_watch.h"

#include <memory>

int StepWatchTerminal::readByte(int timeoutMs) {
  if (!inputEmpty() && beforeKey) beforeKey();
  return VirtualTerminal::readByte(timeoutMs);
}

StepWatchTerminal& watchSteps() {
  auto* old = dynamic_cast<od::kit::VirtualTerminal*>(od::kit::currentTerminal());
  auto watch = std::make_unique<StepWatchTerminal>();
  StepWatchTerminal& ref = *watch;
  if (old) {
    std::string keys;
    while (!old->inputEmpty()) keys.push_back(static_cast<char>(old->readByte(-1)));
    watch->pushKeys(keys);
  }
  od::kit::setTerminal(std::move(watch));
  return ref;
}

namespace {
bool blank(unsigned char ch) { return ch == ' ' || ch == 0 || ch == 0xFF; }
}  // namespace

bool sameLook(const od::kit::Cell& a, const od::kit::Cell& b) {
  if (blank(a.ch) && blank(b.ch)) return (a.attr & 0x70) == (b.attr & 0x70);
  return a == b;
}

int changedCells(const od::kit::ScreenModel& a, const od::kit::ScreenModel& b) {
  int n = 0;
  for (int r = 1; r <= od::kit::kScreenRows; ++r)
    for (int c = 1; c <= od::kit::kScreenColumns; ++c) n += !sameLook(a.cell(r, c), b.cell(r, c));
  return n;
}
