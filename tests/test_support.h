// Fixtures shared by the tests: temporary directories, whole-file reads and
// writes, and database records built field by field.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/conversion.h"

namespace rw::test {

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  // path() + "/" + name
  std::string operator/(std::string_view name) const;

 private:
  std::string path_;
};

std::string ReadFile(const std::string& path);  // empty if missing
void WriteFile(const std::string& path, std::string_view bytes);
bool FileExists(const std::string& path);

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value);
  ~ScopedEnv();

 private:
  std::string name_;
  bool had_ = false;
  std::string old_;
};

// Runs the real binary with the given standard input; returns its exit
// status and what it wrote to standard output (and error, when asked).
struct RunResult {
  int status = -1;
  std::string output;
};
RunResult RunBinary(const std::vector<std::string>& args, std::string_view input,
                    const std::string& working_dir = "", bool with_stderr = true);

// The folder of real GEDCOM files kept beside the project: RW_SAMPLES from
// the environment when set, else the folder the build was configured with.
std::string SamplesDir();

// GEDCOM text from lines: each line ended by CR LF.
std::string Gedcom(const std::vector<std::string>& lines);

// A Conversion over the database files in dir (each created empty when
// missing), with the census taken as the dialogue takes it: the four next
// numbers, peopleCensus and marriageCensus. db.path is dir + "/".
std::unique_ptr<Conversion> OpenDatabase(Console& console, const std::string& dir);

// A record of the given length made of blanks with "*" CR LF at its end
// (alpha records, which have no end, are all blanks).
std::string BlankRecord(int length);

}  // namespace rw::test
