// What every fuzz target shares: a property check that stops the run with a plain message (a
// failed property is a finding like a crash, and libFuzzer keeps the input that broke it), and
// small helpers over the fuzzer's bytes.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#define FUZZ_CHECK(condition, what)                                                              \
  do {                                                                                           \
    if (!(condition)) {                                                                          \
      std::fprintf(stderr, "\nPROPERTY FAILED: %s\n  (%s, %s:%d)\n", std::string(what).c_str(), \
                   #condition, __FILE__, __LINE__);                                              \
      std::abort();                                                                              \
    }                                                                                            \
  } while (0)

namespace fuzz {

inline std::string_view bytesOf(const unsigned char* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// LF line ends made CR LF; a text that holds no CR means the same either way to every reader
// that takes both.
inline std::string withCrLf(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace fuzz
