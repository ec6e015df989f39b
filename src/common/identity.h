// Build-time identity of the program: names shown to callers and the names that every data,
// screen and exchange file is formed from.
#pragma once

namespace identity {
// KESTROVA_VERSION comes from the build (the project's version, kept in one place).
inline constexpr const char* kProgramName = "Kestrova v" KESTROVA_VERSION;
inline constexpr const char* kProgramVersion = "Version " KESTROVA_VERSION;
inline constexpr const char* kNotice = "Copyright (C) 2026 The Kestrova Developers. All rights reserved.";
inline constexpr const char* kDataVersion = "1.20";   // carried in league packets
inline constexpr const char* kBaseName = "ZAB_KS";    // prefix of the door's own file names
inline constexpr const char* kGameCode = "KS";        // two letters in exchange file names
inline constexpr const char* kProgramFile = "ZAB_KS.EXE";  // configuration and log names come from it
}  // namespace identity
