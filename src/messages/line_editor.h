// The numbered-line editor for callers without ANSI: one line at a time, words wrapped to the
// next line, the text left in the message body buffer.
#pragma once

namespace messages {

// Edits the body buffer from empty, lines of width W (taken as 80 outside 2..80) and at most
// maxLines lines. Keys: Ctrl-Z, Ctrl-K or Esc save (after the word being typed), Ctrl-C aborts,
// Enter ends a line, Tab gives blanks to the next multiple of 8, Backspace erases one character
// and Delete the whole line. Returns 0 when the caller aborted, else the number of lines used.
// Lines ended with Enter end in CR LF; a wrapped line runs on into the next.
int lineEditor(int width, int maxLines);

}  // namespace messages
