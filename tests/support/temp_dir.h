// A new, empty directory under the system's temporary folder, on Linux and on Windows alike.
// KESTROVA_TEST_TMP names another folder for it (the Windows tests take a short one, so that
// paths shown on the 80-column screen wrap where they do on Linux).
#pragma once

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

// The directory's path, without a separator at the end; prefix starts its name, six letters
// and digits end it.
inline std::string makeTempDir(const std::string& prefix) {
  static std::atomic<unsigned> counter{0};
  static const unsigned seed = std::random_device{}();
  const char* chosen = std::getenv("KESTROVA_TEST_TMP");
  const std::filesystem::path base = chosen && *chosen ? std::filesystem::path(chosen) : std::filesystem::temp_directory_path();
  std::error_code error;
  std::filesystem::create_directories(base, error);
  for (;;) {
    unsigned value = seed * 2654435761u + counter++ * 40503u;
    std::string name = prefix;
    for (int i = 0; i < 6; ++i, value /= 36) name.push_back("0123456789abcdefghijklmnopqrstuvwxyz"[value % 36]);
    if (std::filesystem::create_directory(base / name, error)) return (base / name).string();
    if (error) return (base / name).string();
  }
}
