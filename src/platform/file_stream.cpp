// fopen.
#include "platform/file_stream.h"

namespace platform {

std::FILE* openFileStream(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

}  // namespace platform
