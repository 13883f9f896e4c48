// What every fuzz target needs: a scratch database directory per input, and
// a snapshot of the database files to compare after an import.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/test_support.h"

namespace rw::fuzz {

// A fresh directory for one input (under /dev/shm when there is one).
class Scratch {
 public:
  Scratch();
  ~Scratch();
  const std::string& path() const { return path_; }
  std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
};

using test::ReadFile;
using test::WriteFile;

// The four main database files, by name.
constexpr std::array<const char*, 4> kDatabaseFiles = {"FAMLFILE.DT4", "MARRFILE.DT4",
                                                       "MESSFILE.DT4", "LOCATEFL.DT4"};

// A small database that already holds people, marriages (one without a
// wife, one without a husband), note lines and places.
void WriteFilledDatabase(const std::string& dir);

// Checks that an import left every record that was there before unchanged,
// except the husband and wife fields that the marriage check may fill where
// they were blank. Aborts (a finding) otherwise.
void CheckExistingRecordsKept(const std::string& dir, const std::array<std::string, 4>& before);
std::array<std::string, 4> SnapshotDatabase(const std::string& dir);

// Splits fuzz bytes into parts at a separator line.
std::vector<std::string> Split(std::string_view data, std::string_view separator);

}  // namespace rw::fuzz
