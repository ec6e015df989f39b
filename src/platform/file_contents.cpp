// Reading and writing whole files.
#include "platform/file_contents.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {

bool readRegularFile(const std::string& path, std::string& data) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) return false;
  data = s.str();
  return true;
}

bool writeWholeFile(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << data;
  out.close();
  return static_cast<bool>(out);
}

}  // namespace platform
