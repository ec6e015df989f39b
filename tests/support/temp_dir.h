// A new, empty directory under the system's temporary folder, on Linux and on Windows alike.
#pragma once

#include <atomic>
#include <filesystem>
#include <random>
#include <string>

// The directory's path, without a separator at the end; prefix starts its name.
inline std::string makeTempDir(const std::string& prefix) {
  static std::atomic<unsigned> counter{0};
  static const unsigned seed = std::random_device{}();
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (;;) {
    const std::string name = prefix + std::to_string(seed) + "-" + std::to_string(counter++);
    std::error_code error;
    if (std::filesystem::create_directory(base / name, error)) return (base / name).string();
    if (error) return (base / name).string();
  }
}
