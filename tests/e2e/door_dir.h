// A temporary door directory for the end-to-end tests, removed afterwards.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_dir.h"

struct DoorDir {
  DoorDir() {
    path = makeTempDir("kestrova-e2e-");
    path += "/";
  }
  // A door that is still ending may remove its own files meanwhile; try again once then.
  ~DoorDir() {
    std::error_code error;
    if (std::filesystem::remove_all(path, error) == static_cast<std::uintmax_t>(-1)) std::filesystem::remove_all(path, error);
  }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path + name, std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(path + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(path + name); }
  std::string path;
};

