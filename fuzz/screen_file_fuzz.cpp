// Screen files with SAUCE records and art libraries from the fuzzer's bytes, shown to a caller
// as the door shows its named screens. What must hold: both SAUCE removers give a prefix of the
// file, and the same one when there is a record; whatever the files hold, a screen is shown or not without the door
// ending, the cursor stays on the 25 x 80 screen, and showing never changes a file.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "doorkit/od.h"
#include "doorkit/screen/screen_file.h"
#include "fuzz_check.h"
#include "screens/art_library.h"
#include "screens/screen_show.h"
#include "support/door_harness.h"

namespace art = screens::art;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::uint8_t flags = in.ConsumeIntegral<std::uint8_t>();
  const std::string name = in.ConsumeRandomLengthString(20);

  // Every file named by the flags gets a slice of the bytes: the sysop's own screen files and
  // the three libraries.
  static const char* const kFiles[] = {"ZAB_KS_1.ANS", "ZAB_KS_1.ASC", "ZAB_KS_1.RIP",
                                       "ZAB_ANS.ART",  "ZAB_ASC.ART",  "ZAB_RIP.ART"};
  std::vector<std::pair<std::string, std::string>> files;
  for (int i = 0; i < 6; ++i)
    if (flags & (1 << i)) files.emplace_back(kFiles[i], in.ConsumeRandomLengthString(4096));
  if (!files.empty()) files.back().second += in.ConsumeRemainingBytesAsString();

  for (const auto& [file, bytes] : files) {
    std::string_view kit = od::kit::withoutSauce(bytes);
    std::string builder = art::dropSauce(bytes);
    FUZZ_CHECK(bytes.compare(0, kit.size(), kit) == 0, "the kit's SAUCE removal leaves a prefix");
    FUZZ_CHECK(bytes.compare(0, builder.size(), builder) == 0, "the builder's SAUCE removal leaves a prefix");
    // Both remove a record alike; only the builder also drops a lone end-of-file byte.
    if (kit.size() != bytes.size()) {
      FUZZ_CHECK(builder == kit, "the kit and the builder remove the same SAUCE record");
    } else {
      FUZZ_CHECK(builder == bytes || (builder.size() + 1 == bytes.size() && bytes.back() == '\x1a'),
                 "without a record the builder drops at most the end-of-file byte");
    }
  }

  CallerOptions options;
  options.ansi = flags & 0x40;
  options.rip = options.ansi && (flags & 0x80);
  options.avatar = options.ansi && !options.rip && (flags & 0x80) == 0 && (size & 1);
  DoorHarness door(options);
  door.terminal().setHangUpWhenEmpty(false);
  for (const auto& [file, bytes] : files) door.writeFile(file, bytes);

  for (const char* shown : {name.c_str(), "ZAB_KS_1"}) {
    int result = -1;
    FUZZ_CHECK(door.run([&] { result = screens::showScreen(shown); }) == -1, "showing a screen never ends the door");
    FUZZ_CHECK(result == 0 || result == 1, "shown or not");
    const od::kit::ScreenModel& m = od::kit::screen();
    FUZZ_CHECK(m.cursorRow() >= 1 && m.cursorRow() <= od::kit::kScreenRows && m.cursorColumn() >= 1 &&
                   m.cursorColumn() <= od::kit::kScreenColumns,
               "the cursor stays on the screen");
  }
  for (const auto& [file, bytes] : files) FUZZ_CHECK(door.readFile(file) == bytes, "showing changed " + file);
  return 0;
}
