// The caller's line from the fuzzer's bytes through the telnet and Enter decoder, on a raw
// telnet socket and on a clean channel. The first bytes choose where the stream is cut. What
// must hold: a stream cut anywhere decodes the same; no NUL or LF ever becomes a key; nothing
// comes out that did not go in; a clean channel changes nothing but the Enter forms and NULs.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "doorkit/terminal/telnet_decoder.h"
#include "fuzz_check.h"
#include "support/clean_channel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::uint32_t cuts = in.ConsumeIntegral<std::uint32_t>();
  const std::string bytes = in.ConsumeRemainingBytesAsString();
  for (bool telnet : {false, true}) {
    od::kit::TelnetDecoder whole(telnet), split(telnet), byByte(telnet);
    const std::string once = whole.decode(bytes);
    std::string pieces, single;
    std::uint32_t bits = cuts;
    for (std::size_t at = 0; at < bytes.size();) {
      std::size_t n = 1 + (bits & 7);
      bits = (bits >> 3) | (bits << 29);
      pieces += split.decode(std::string_view(bytes).substr(at, n));
      at += n;
    }
    for (unsigned char b : bytes) byByte.feed(b, single);
    FUZZ_CHECK(pieces == once, "a stream cut anywhere decodes the same");
    FUZZ_CHECK(single == once, "byte by byte decodes the same");
    FUZZ_CHECK(once.size() <= bytes.size(), "no more keys than bytes");
    FUZZ_CHECK(once.find('\0') == std::string::npos, "NUL is never a key");
    FUZZ_CHECK(once.find('\n') == std::string::npos, "LF is never a key");
    if (!telnet) FUZZ_CHECK(once == cleanChannel(bytes), "a clean channel only folds Enter and drops NUL");
  }
  return 0;
}
