// The answerback test: the club symbol is Ctrl-E (ENQ), which some terminals answer with an
// answerback string that would arrive as keys in the middle of a game. A UTF-8 session sends
// the club as a character, not as ENQ, and is not tested.
#pragma once

namespace door {

void runAnswerbackTest();

}  // namespace door
