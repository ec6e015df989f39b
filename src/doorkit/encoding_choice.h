// The session's character encoding, chosen by od_init from, in this order: the -E option, the
// configuration keyword Encoding, and, when both say Auto, the caller's terminal itself.
//
// The terminal is asked at the start of an ANSI session, as BBS software asks it: the cursor is
// put on row 25, column 1 and its position asked for (ESC[6n); then one character is sent that
// is three bytes long in UTF-8 and takes one column there, and the position is asked for again.
// A UTF-8 terminal moves one column (two, if it draws the character wide), a code-page-437
// terminal three, one glyph per byte. Each answer is waited for kProbeWaitMs at most; a terminal
// that does not answer the first question is taken as code page 437 and is sent nothing more.
// A UTF-8 terminal is then asked once more: a box line (U+2500, of ambiguous East Asian width)
// is put at the first answer's place and the position asked for. A terminal that took two
// columns for it draws the door's box lines, suits and blocks wide, and the session sends it
// one-column ASCII stand-ins for those glyphs; one that took one column, or did not answer, gets
// the glyphs themselves.
// The characters are wiped at once, and od_init draws the first screen after the probe. Only the
// answers to these questions count: the first reports column 1 of row 25 (or of a shorter
// screen's last row), the later ones the same row. Keys the caller types meanwhile are kept,
// those whose sequence looks like a report too (Ctrl-F3 is ESC[1;5R on xterm-style terminals); an
// answer that comes too late arrives among the keys, where the key decoder drops it (a
// cursor-position report of any row but 1 is no key).
//
// Plain-text callers are not asked: their terminal may not understand the question. The sysop's
// own console (local and batch modes) follows its locale unless the -E option says otherwise.
#pragma once

#include <string>

#include "doorkit/session/control.h"

namespace od::kit {

class Terminal;

// How long each of the terminal's two answers may take.
constexpr int kProbeWaitMs = 1000;

// The probe's character: U+2C61, a Latin letter that every terminal draws one column wide. None
// of its bytes (E2 B1 A1) is a C1 control, so a terminal of an 8-bit code page draws all three.
constexpr const char* kProbeCharacter = "\xE2\xB1\xA1";
// The glyph measured in a UTF-8 session: U+2500, the door's horizontal box line, which Unicode
// gives an ambiguous East Asian width.
constexpr const char* kAmbiguousWidthCharacter = "\xE2\x94\x80";

struct EncodingChoice {
  bool utf8 = false;
  std::string note;  // for the log: which encoding and why
  bool narrowStandIns = false;  // UTF-8, with ASCII stand-ins for the glyphs the terminal draws wide
};

// Where the choice comes from.
struct EncodingSources {
  Encoding option = Encoding::Auto;   // -E
  Encoding setting = Encoding::Auto;  // the configuration file
  bool localConsole = false;          // the sysop's own console, not a caller
  bool consoleUtf8 = false;           // the console's locale is UTF-8
  bool ansi = false;                  // the caller's terminal understands ANSI
};

// Chooses, asking the terminal when nothing else decides. Bytes that came from the terminal
// during the probe and were no answer are appended to typed: keys the caller pressed meanwhile.
EncodingChoice chooseEncoding(const EncodingSources& sources, Terminal& terminal, std::string& typed);

// The verdict of two reported columns, before and after the probe's character.
EncodingChoice encodingFromColumns(int before, int after);

}  // namespace od::kit
