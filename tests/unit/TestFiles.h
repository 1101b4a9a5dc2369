// Whole-file writing and reading for the tests that set up and inspect files.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace vantrel::testing {

inline void WriteTestFile(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

inline std::string ReadTestFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace vantrel::testing
