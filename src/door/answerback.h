// The answerback test: the club symbol is Ctrl-E (ENQ), which some terminals answer with an
// answerback string that would arrive as keys in the middle of a game.
#pragma once

namespace door {

void runAnswerbackTest();

}  // namespace door
