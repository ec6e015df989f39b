// _wfopen: the name in UTF-16, long names with their prefix.
#include "platform/file_stream.h"

#include "platform/handles_win.h"

namespace platform {

std::FILE* openFileStream(const std::string& path, const char* mode) {
  return ::_wfopen(win::widePath(path).c_str(), win::wideText(mode).c_str());
}

}  // namespace platform
