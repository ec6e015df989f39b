// The text in what the door sent an ANSI caller, for finding a sentence in it: the escape
// sequences left out (a colour change inside a sentence does not hide it), and a move to the
// right read as the blanks it passes over, since the door moves over cells that already show a
// blank instead of sending it again.
#pragma once

#include <string>
#include <string_view>

std::string sentText(std::string_view sent);
