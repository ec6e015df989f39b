// The league reset (the RESET run mode): the coordinator ends the tournament on every member.
#pragma once

namespace league {

void resetLeague();

}  // namespace league
