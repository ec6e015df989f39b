// The table of code page 437 and Unicode, and UTF-8.
#include "doorkit/terminal/cp437.h"

#include <cstdint>

namespace od::kit {
namespace {

// The glyphs of bytes 0x00 to 0x1F as the IBM PC draws them; NUL is a blank.
constexpr std::uint16_t kLowGlyphs[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
constexpr std::uint16_t kHouse = 0x2302;  // byte 0x7F

constexpr std::uint16_t kUpperHalf[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The stand-ins of the glyphs with an ambiguous East Asian width, each one ASCII column. The
// diamond is narrow everywhere, but goes with its fellow suits so that a hand reads H D C S.
struct StandIn {
  unsigned char byte;
  char ascii;
};
constexpr StandIn kStandIns[] = {
    // Suits and the other low glyphs.
    {0x03, 'H'}, {0x04, 'D'}, {0x05, 'C'}, {0x06, 'S'}, {0x07, '*'}, {0x09, 'o'}, {0x0B, 'm'}, {0x0C, 'f'},
    {0x0D, 'd'}, {0x12, '|'}, {0x14, 'P'}, {0x15, 'S'}, {0x18, '^'}, {0x19, 'v'}, {0x1A, '>'}, {0x1B, '<'},
    {0x1C, 'L'}, {0x1D, '-'}, {0x1E, '^'}, {0x1F, 'v'},
    // Accented letters as their letter, and the Spanish marks.
    {0x81, 'u'}, {0x82, 'e'}, {0x85, 'a'}, {0x88, 'e'}, {0x8A, 'e'}, {0x8D, 'i'}, {0x91, 'a'}, {0x92, 'A'},
    {0x95, 'o'}, {0x97, 'u'}, {0xA0, 'a'}, {0xA1, 'i'}, {0xA2, 'o'}, {0xA3, 'u'}, {0xA6, 'a'}, {0xA7, 'o'},
    {0xA8, '?'}, {0xAB, '/'}, {0xAC, '/'}, {0xAD, '!'},
    // Shades and blocks.
    {0xB1, '#'}, {0xB2, '#'}, {0xDB, '#'}, {0xDC, '_'}, {0xDD, '#'}, {0xDF, '~'}, {0xFE, '#'},
    // Box lines: verticals, horizontals and every corner or joint as a cross.
    {0xB3, '|'}, {0xBA, '|'}, {0xC4, '-'}, {0xCD, '='},
    {0xB4, '+'}, {0xB5, '+'}, {0xB6, '+'}, {0xB7, '+'}, {0xB8, '+'}, {0xB9, '+'}, {0xBB, '+'}, {0xBC, '+'},
    {0xBD, '+'}, {0xBE, '+'}, {0xBF, '+'}, {0xC0, '+'}, {0xC1, '+'}, {0xC2, '+'}, {0xC3, '+'}, {0xC5, '+'},
    {0xC6, '+'}, {0xC7, '+'}, {0xC8, '+'}, {0xC9, '+'}, {0xCA, '+'}, {0xCB, '+'}, {0xCC, '+'}, {0xCE, '+'},
    {0xCF, '+'}, {0xD0, '+'}, {0xD1, '+'}, {0xD2, '+'}, {0xD3, '+'}, {0xD4, '+'}, {0xD5, '+'}, {0xD6, '+'},
    {0xD7, '+'}, {0xD8, '+'}, {0xD9, '+'}, {0xDA, '+'},
    // Greek letters and the signs of mathematics.
    {0xE0, 'a'}, {0xE1, 's'}, {0xE2, 'G'}, {0xE3, 'p'}, {0xE4, 'S'}, {0xE5, 's'}, {0xE7, 't'}, {0xE8, 'F'},
    {0xE9, 'O'}, {0xEA, 'O'}, {0xEB, 'd'}, {0xEC, '8'}, {0xED, 'f'}, {0xEE, 'e'}, {0xEF, 'n'}, {0xF0, '='},
    {0xF1, '+'}, {0xF2, '>'}, {0xF3, '<'}, {0xF6, '/'}, {0xF7, '~'}, {0xF8, 'o'}, {0xFA, '.'}, {0xFB, 'v'},
    {0xFC, 'n'}, {0xFD, '2'},
};

// The accented letters of code page 437 as a base letter and a combining accent.
struct Composition {
  char base;
  std::uint16_t mark;
  unsigned char byte;
};
constexpr std::uint16_t kGrave = 0x300, kAcute = 0x301, kCircumflex = 0x302, kTilde = 0x303, kDiaeresis = 0x308,
                        kRing = 0x30A, kCedilla = 0x327;
constexpr Composition kCompositions[] = {
    {'C', kCedilla, 0x80},    {'u', kDiaeresis, 0x81}, {'e', kAcute, 0x82},     {'a', kCircumflex, 0x83},
    {'a', kDiaeresis, 0x84},  {'a', kGrave, 0x85},     {'a', kRing, 0x86},      {'c', kCedilla, 0x87},
    {'e', kCircumflex, 0x88}, {'e', kDiaeresis, 0x89}, {'e', kGrave, 0x8A},     {'i', kDiaeresis, 0x8B},
    {'i', kCircumflex, 0x8C}, {'i', kGrave, 0x8D},     {'A', kDiaeresis, 0x8E}, {'A', kRing, 0x8F},
    {'E', kAcute, 0x90},      {'o', kCircumflex, 0x93}, {'o', kDiaeresis, 0x94}, {'o', kGrave, 0x95},
    {'u', kCircumflex, 0x96}, {'u', kGrave, 0x97},     {'y', kDiaeresis, 0x98}, {'O', kDiaeresis, 0x99},
    {'U', kDiaeresis, 0x9A},  {'a', kAcute, 0xA0},     {'i', kAcute, 0xA1},     {'o', kAcute, 0xA2},
    {'u', kAcute, 0xA3},      {'n', kTilde, 0xA4},     {'N', kTilde, 0xA5},
};

// The lower-case letters past ASCII whose capitals code page 437 has, and those capitals.
constexpr unsigned char kLowerHigh[] = {0x87, 0x81, 0x82, 0x84, 0x86, 0x91, 0x94, 0xA4};
constexpr unsigned char kUpperHigh[] = {0x80, 0x9A, 0x90, 0x8E, 0x8F, 0x92, 0x99, 0xA5};

// The characters of text when it is well-formed UTF-8 (no overlong form, no surrogate, nothing
// past U+10FFFF); false at the first broken sequence. multiByte tells whether any character
// took more than one byte.
bool decodeUtf8(std::string_view text, std::u32string& out, bool& multiByte) {
  multiByte = false;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) {
      out.push_back(lead);
      continue;
    }
    const Utf8Lead begun = utf8Lead(lead);
    std::size_t more = static_cast<std::size_t>(begun.continuations);
    if (more == 0) return false;
    char32_t code = begun.bits;
    unsigned char low = begun.low, high = begun.high;
    if (text.size() - i < more) return false;
    for (; more > 0; --more) {
      const unsigned char next = static_cast<unsigned char>(text[i++]);
      if (next < low || next > high) return false;
      low = 0x80;
      high = 0xBF;
      code = (code << 6) | (next & 0x3F);
    }
    multiByte = true;
    out.push_back(code);
  }
  return true;
}

// The bytes a terminal acts on instead of drawing them.
bool acted(unsigned char byte) {
  return byte == 0 || byte == 0x07 || byte == 0x08 || byte == 0x09 || byte == 0x0A || byte == 0x0C ||
         byte == 0x0D || byte == 0x1B;
}

}  // namespace

char32_t cp437Unicode(unsigned char byte) {
  if (byte >= 0x80) return kUpperHalf[byte - 0x80];
  if (byte < 0x20) return kLowGlyphs[byte];
  if (byte == 0x7F) return kHouse;
  return byte;
}

int cp437FromUnicode(char32_t character) {
  if (character >= 0x20 && character < 0x7F) return static_cast<int>(character);
  if (character < 0xA0) return -1;  // controls, and the C1 controls after DEL
  for (int i = 0; i < 128; ++i)
    if (kUpperHalf[i] == character) return 0x80 + i;
  return -1;
}

char narrowStandIn(unsigned char byte) {
  for (const StandIn& s : kStandIns)
    if (s.byte == byte) return s.ascii;
  return 0;
}

Utf8Lead utf8Lead(unsigned char byte) {
  Utf8Lead lead;
  if (byte >= 0xC2 && byte <= 0xDF) {
    lead.continuations = 1;
    lead.bits = byte & 0x1F;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    lead.continuations = 2;
    lead.bits = byte & 0x0F;
    if (byte == 0xE0) lead.low = 0xA0;
    if (byte == 0xED) lead.high = 0x9F;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    lead.continuations = 3;
    lead.bits = byte & 0x07;
    if (byte == 0xF0) lead.low = 0x90;
    if (byte == 0xF4) lead.high = 0x8F;
  }
  return lead;
}

bool cp437TextByte(int key) { return key >= 0x20 && key <= 0xFE && key != 0x7F; }

unsigned char cp437Upper(unsigned char byte) {
  if (byte >= 'a' && byte <= 'z') return static_cast<unsigned char>(byte - ('a' - 'A'));
  for (std::size_t i = 0; i < sizeof kLowerHigh; ++i)
    if (kLowerHigh[i] == byte) return kUpperHigh[i];
  return byte;
}

std::string cp437UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(cp437Upper(static_cast<unsigned char>(c)));
  return out;
}

bool cp437EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && cp437UpperCase(a) == cp437UpperCase(b);
}

int cp437Composed(char32_t base, char32_t mark) {
  for (const Composition& c : kCompositions)
    if (static_cast<char32_t>(c.base) == base && c.mark == mark) return c.byte;
  return -1;
}

std::string utf8TextToCp437(std::string_view text) {
  std::u32string characters;
  bool multiByte = false;
  if (!decodeUtf8(text, characters, multiByte) || !multiByte) return std::string(text);
  std::string out;
  for (char32_t c : characters) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    const int composed = out.empty() ? -1 : cp437Composed(static_cast<unsigned char>(out.back()), c);
    if (composed >= 0) {
      out.back() = static_cast<char>(composed);
      continue;
    }
    const int byte = cp437FromUnicode(c);
    if (byte < 0) return std::string(text);
    out.push_back(static_cast<char>(byte));
  }
  return out;
}

void appendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

std::string cp437GlyphUtf8(unsigned char byte) {
  std::string out;
  appendUtf8(out, cp437Unicode(byte));
  return out;
}

std::string cp437ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char b : bytes) {
    if (acted(b)) out.push_back(static_cast<char>(b));
    else appendUtf8(out, cp437Unicode(b));
  }
  return out;
}

}  // namespace od::kit
