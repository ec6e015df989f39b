// The result codes of the league's sending operations (netmail, packets, the BSO outbound), and how
// each is shown and logged. The league's own code passes them on as they are.
#pragma once

namespace fidonet {

using LeagueResult = int;

constexpr LeagueResult kLeagueSuccess = 0;
constexpr LeagueResult kGeneralFailure = 2;     // the message file cannot be written
constexpr LeagueResult kBadParameter = 3;
constexpr LeagueResult kNotEnoughMemory = 4;
constexpr LeagueResult kMissingNetmailDir = 5;
constexpr LeagueResult kFileOpenError = 6;
constexpr LeagueResult kMissingBsoOutbound = 7;  // the BSO outbound setting names no directory
constexpr LeagueResult kAttachPathTooLong = 8;   // the packet's path does not fit a netmail subject

// Shows the result's text and writes its log line (success is shown, not logged); a value
// that is no result shows nothing.
void showLeagueResult(LeagueResult result);

}  // namespace fidonet
