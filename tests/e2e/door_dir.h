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
    root = makeTempDir("kestrova-e2e-");
    path = root + "/";
  }
  // The door directory at folders (one or more names, '/' between them) below a new temporary one.
  explicit DoorDir(const std::string& folders) : DoorDir() {
    path += folders + "/";
    std::filesystem::create_directories(path);
  }
  // A door that is still ending may remove its own files meanwhile; try again once then.
  ~DoorDir() {
    std::error_code error;
    if (std::filesystem::remove_all(root, error) == static_cast<std::uintmax_t>(-1)) std::filesystem::remove_all(root, error);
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
  std::string root;  // the temporary folder made for it
};

