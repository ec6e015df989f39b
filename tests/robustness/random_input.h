// Seeded random input for the robustness tests: byte strings that lean towards the bytes that
// break parsers (line ends, NUL, 0xFF, ESC, digits, signs, separators), so a few thousand cases
// reach the awkward paths. Every test seeds its own generator, so a failure repeats exactly.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace robustness {

// A string literal's bytes, NULs included.
template <std::size_t N>
std::string literal(const char (&text)[N]) {
  return std::string(text, N - 1);
}

class RandomInput {
 public:
  explicit RandomInput(std::uint32_t seed) : engine_(seed) {}

  // 0..limit-1.
  int below(int limit) { return std::uniform_int_distribution<int>(0, limit - 1)(engine_); }
  bool chance(int percent) { return below(100) < percent; }
  unsigned char byte() { return static_cast<unsigned char>(below(256)); }

  // A byte from `alphabet` most of the time, else any byte at all.
  unsigned char biased(const std::string& alphabet) {
    if (!alphabet.empty() && chance(80)) return static_cast<unsigned char>(alphabet[below(static_cast<int>(alphabet.size()))]);
    return byte();
  }
  std::string bytes(int maxLength, const std::string& alphabet = kNasty) {
    std::string out;
    for (int n = below(maxLength + 1); n > 0; --n) out.push_back(static_cast<char>(biased(alphabet)));
    return out;
  }
  // One of the words, or now and then a mangled copy of one (a byte dropped, changed or doubled).
  std::string word(const std::vector<std::string>& words) {
    std::string w = words[below(static_cast<int>(words.size()))];
    if (!w.empty() && chance(15)) {
      std::size_t at = below(static_cast<int>(w.size()));
      switch (below(3)) {
        case 0: w.erase(at, 1); break;
        case 1: w[at] = static_cast<char>(biased(kNasty)); break;
        default: w.insert(at, 1, w[at]); break;
      }
    }
    return w;
  }
  // A decimal number text: small, past 16 or 32 bits, negative, signed twice, or long digit runs.
  std::string number() {
    switch (below(7)) {
      case 0: return std::to_string(below(40));
      case 1: return std::to_string(-below(40));
      case 2: return "99999999999999999999999";
      case 3: return "-2147483649";
      case 4: return std::to_string(32767 + below(3));
      case 5: return "+-" + std::to_string(below(9));
      default: return std::string(below(300), '9');
    }
  }
  std::mt19937& engine() { return engine_; }

  static inline const std::string kNasty = literal("\r\n\r\n \t;:/.-+0123456789\x1b[\xff\xfe\xfa\xf0\0aZ@#~\x7f\x1a\x0c\b");

 private:
  std::mt19937 engine_;
};

}  // namespace robustness
