// The door configuration file ZAB_KS.CFG as the program sees it: the kit reads the file and
// hands every line whose keyword it does not know to doorConfigKeyword, which fills
// doorSettings and the three netmail flags of the league record.
#pragma once

#include <string>

namespace door {

// Keywords, compared ignoring case:
//   LENGTH, MAX_GAMES or MaxGames     numbers from the value's leading digits (0 when none),
//                                     clamped to the 16-bit range
//   LEAGUE, ThisBBSAddress,           text, cut to 3, 23, 127 and 127 characters
//   NETMAILDIR, INBOUNDDIR,
//   BSOOutbound                       text, cut to 127 characters (empty: packets go by netmail)
//   CRASH, Hold, EraseOnSend          "Yes" sets the flag, "No" clears it (any case); any other
//                                     value leaves it as it was
// Every other keyword is ignored; a keyword given twice keeps the value of its last line.
void doorConfigKeyword(const std::string& keyword, const std::string& value);

}  // namespace door
