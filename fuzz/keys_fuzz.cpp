// Typed bytes from the fuzzer through the key decoder, then as the keys of a line input and of
// a question. What must hold: every key is a byte or one of the kit's key codes (0 is "no key");
// there are never more keys than bytes and nothing is held back after a flush; without an ESC
// every byte is its own key; a typed line never outgrows its buffer or leaves its range of
// codes; an answer is always one from the list.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "doorkit/terminal/key_decoder.h"
#include "doorkit/od.h"
#include "fuzz_check.h"
#include "support/door_harness.h"

namespace {

bool isKey(int key) { return (key >= 0 && key <= 0xFF) || (key >= od::KeyUp && key <= od::KeyF12); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const int maxLength = in.ConsumeIntegralInRange<int>(0, 80);
  const auto lowest = in.ConsumeIntegral<unsigned char>();
  const auto highest = in.ConsumeIntegral<unsigned char>();
  const bool lowerCaseList = in.ConsumeBool();
  const std::string bytes = in.ConsumeRemainingBytesAsString();

  od::kit::KeyDecoder decoder;
  std::vector<int> keys;
  for (unsigned char b : bytes) decoder.feed(b, keys);
  decoder.flush(keys);
  FUZZ_CHECK(!decoder.pending(), "nothing held back after a flush");
  FUZZ_CHECK(keys.size() <= bytes.size(), "no more keys than bytes");
  for (int key : keys) FUZZ_CHECK(isKey(key), "a key is a byte or a key code");
  if (bytes.find('\x1b') == std::string::npos) {
    std::vector<int> plain;
    for (unsigned char b : bytes) plain.push_back(b);
    FUZZ_CHECK(keys == plain, "without an ESC every byte is its own key");
  }

  // The same bytes typed into a line of exactly the room asked for, on the heap.
  {
    DoorHarness door(CallerOptions{});
    door.keys(bytes);
    std::unique_ptr<char[]> buffer(new char[maxLength + 1]);
    buffer[0] = '\0';
    door.run([&] { od::od_input_str(buffer.get(), maxLength, lowest, highest); });
    const std::size_t length = strnlen(buffer.get(), maxLength + 1);
    FUZZ_CHECK(length <= static_cast<std::size_t>(maxLength), "a typed line fits its buffer");
    for (std::size_t k = 0; k < length; ++k) {
      unsigned char c = static_cast<unsigned char>(buffer[k]);
      FUZZ_CHECK(c >= lowest && c <= highest, "a typed line keeps its range of codes");
    }
    FUZZ_CHECK(od::kit::screen().cursorRow() >= 1 && od::kit::screen().cursorColumn() <= od::kit::kScreenColumns,
               "the cursor stays on the screen");
  }
  {
    DoorHarness door(CallerOptions{});
    door.keys(bytes);
    const char* list = lowerCaseList ? "yn\n\r" : "YNQ";
    door.run([&] {
      for (;;) {
        char answer = od::od_get_answer(list);
        if (answer == '\0') return;
        FUZZ_CHECK(std::strchr(list, answer) != nullptr, "an answer comes from the list");
      }
    });
  }
  return 0;
}
