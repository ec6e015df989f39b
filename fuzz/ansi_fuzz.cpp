// The screen model's ANSI interpreter from the fuzzer's bytes. The first bytes choose where the
// stream is cut. What must hold: the cursor stays on the 25 x 80 screen after every piece; a
// stream cut anywhere draws the same screen as the whole stream; the text without the sequences
// is no longer than the stream and holds no ESC.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "doorkit/screen/ansi_interpreter.h"
#include "doorkit/screen/screen_model.h"
#include "fuzz_check.h"

namespace {

using od::kit::ScreenModel;

bool onScreen(const ScreenModel& m) {
  return m.cursorRow() >= 1 && m.cursorRow() <= od::kit::kScreenRows && m.cursorColumn() >= 1 &&
         m.cursorColumn() <= od::kit::kScreenColumns;
}

bool sameScreen(const ScreenModel& a, const ScreenModel& b) {
  if (a.cursorRow() != b.cursorRow() || a.cursorColumn() != b.cursorColumn()) return false;
  for (int r = 1; r <= od::kit::kScreenRows; ++r)
    for (int c = 1; c <= od::kit::kScreenColumns; ++c)
      if (!(a.cell(r, c) == b.cell(r, c))) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::uint32_t cuts = in.ConsumeIntegral<std::uint32_t>();
  const std::string stream = in.ConsumeRemainingBytesAsString();

  ScreenModel whole, split;
  od::kit::interpretAnsi(whole, stream);
  FUZZ_CHECK(onScreen(whole), "the cursor stays on the screen");
  // Pieces of 1 to 16 bytes, their lengths taken from the cut word in turn.
  std::uint32_t bits = cuts;
  for (std::size_t at = 0; at < stream.size();) {
    std::size_t n = 1 + (bits & 15);
    bits = (bits >> 4) | (bits << 28);
    od::kit::interpretAnsi(split, std::string_view(stream).substr(at, n));
    FUZZ_CHECK(onScreen(split), "the cursor stays on the screen after every piece");
    at += n;
  }
  FUZZ_CHECK(sameScreen(whole, split), "a stream cut anywhere draws the same screen");

  ScreenModel plain;
  std::string text = od::kit::stripAnsi(plain, stream);
  FUZZ_CHECK(text.size() <= stream.size(), "the text is no longer than the stream");
  FUZZ_CHECK(text.find('\x1b') == std::string::npos, "no ESC in the text");
  return 0;
}
