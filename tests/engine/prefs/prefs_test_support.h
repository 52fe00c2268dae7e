// Shared pieces of the preference store tests: a temporary folder, a log capture, printing.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "tests/support/log_capture.h"
#include "tests/support/temporary_folder.h"

namespace engine::prefs {

inline void PrintTo(const Entry& entry, std::ostream* out) {
  *out << '{' << ::testing::PrintToString(entry.key) << ", ";
  std::visit([out](const auto& value) { *out << ::testing::PrintToString(value); }, entry.value);
  *out << '}';
}

}  // namespace engine::prefs

namespace test {

// Writes an entry with the setter of its type.
inline void SetEntry(engine::prefs::PreferenceStore& store, const engine::prefs::Entry& entry) {
  if (const auto* number = std::get_if<std::int32_t>(&entry.value)) {
    store.SetInt(entry.key, *number);
  } else {
    store.SetString(entry.key, std::get<std::string>(entry.value));
  }
}

// Names each case of a parameterised test by the `name` field of its parameter.
struct CaseName {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& param) const {
    return param.param.name;
  }
};

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace test
