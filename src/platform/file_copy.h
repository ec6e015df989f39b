// Copying one file to another, byte for byte, without a shell.
#pragma once

#include <string>

namespace platform {

enum class CopyResult { Copied, SourceFailed, DestinationFailed, DestinationExists, WriteFailed };

// Copies from to to. The destination is created or emptied; with exclusive it must not exist
// yet (DestinationExists when it does), so two runs never write into one file. A copy that
// fails part-way removes the destination again.
CopyResult copyFile(const std::string& from, const std::string& to, bool exclusive = false);

}  // namespace platform
