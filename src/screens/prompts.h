// Questions, notices and pauses: the one look of every yes/no question and error notice. With
// graphics (ANSI or RIP) a question pops up in a window over the screen and leaves it untouched;
// without, the two texts are printed and the screen is restored from the saved copy afterwards.
// A pause and a typed line throw away what was typed ahead once they have their answer, so a
// burst of keys (a paste) cannot run on into the screen that follows. The yes/no questions keep
// it: in the game they come and go over the same board, and a player may type on through them.
#pragma once

#include <cstdint>

namespace screens {

// Key list "ANY" (any case) accepts every key. Lists hold upper-case letters, with "\n\r" where
// Enter is accepted. Returns the key (upper-cased for letters).
int askChoice(const char* first, const char* second, const char* keys, std::int16_t lowPlacement);
// A question answered with a typed line (text as od_input_text takes it, letters past ASCII
// included; at most maxLength characters, into answer): in the same window as askChoice's middle
// placement with graphics, answered on its second line; else printed on a line of its own over a
// saved screen, which comes back after.
void askLine(const char* question, char* answer, int maxLength);
// 25 blanks and "< Press any key to continue >"; waits for one key and returns it.
int pressAnyKey();
// Polls until a key arrives; letters come back upper-case; never 0.
int readUpperKey();
// Clears the screen; a RIP caller also gets the keys screen ZAB_KEYS.
void showKeysScreen();

// The screen buffer shared by the plain-text questions and the game's instructions key.
unsigned char* sharedScreenBuffer();

}  // namespace screens
