// The full-screen editor's pop-up menu (save, abort, colour help) and the colour help screen;
// the message composer and the sysop's broadcast editor both hand editorMenuHook to the kit.
#pragma once

namespace messages {

// The kit calls this when the caller asks for the editor's menu: 1 ends editing (Save, or
// Abort, which empties the body buffer), 0 goes on editing.
int editorMenuHook();
// The colour names a message may use, shown over the screen, which comes back afterwards.
void showColourHelp();

}  // namespace messages
