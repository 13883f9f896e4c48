// Fixtures shared by the tests: temporary directories, whole-file reads and
// writes, environment variables, the real binary run through a pipe, and a
// Conversion over a database folder. Records are built in records.h.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/console.h"
#include "run/conversion.h"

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

// How a child process runs. as_nobody: it first becomes the unprivileged
// user and group 65534, so that permissions refuse it what they refuse a
// user (root is refused nothing) and a case of a read-only file runs as
// root too; what it needs must be reachable by that user (ShareWithAll).
// timeout_seconds (0: none): a child still running then is ended by
// SIGALRM (status 142), so a call that blocks fails the test instead of hanging it.
// address_space (0: no limit): the child's address space is limited to that
// many bytes (RLIMIT_AS), as a machine short of memory would have it.
// file_size (0: no limit): no file of the child grows past that many bytes
// (RLIMIT_FSIZE, its signal ignored), as a full disk would have it: a write
// past it fails with "File too large".
struct ChildOptions {
  bool as_nobody = false;
  unsigned timeout_seconds = 0;
  size_t address_space = 0;
  size_t file_size = 0;
};
constexpr int kNobody = 65534;
constexpr int kTimedOut = 128 + 14;

// In a child process only: becomes the user and group 65534 when root
// (nothing to do otherwise). False when that fails.
bool BecomeNobody();

// Runs body in a forked child and returns its exit status: body's result,
// or 128 + the signal that ended it. Report what the child found through
// the status; a failed EXPECT in the child is not seen by the test.
int RunInChild(const std::function<int()>& body, const ChildOptions& options);

// Makes dir and everything below it reachable, readable and writable by
// every user (directories 0777, files 0666), and the directories above it
// up to the system's temporary folder searchable, so that a child run as
// nobody can work there (dir lies in a TempDir).
void ShareWithAll(const std::string& dir);

// Runs the real binary with the given standard input; returns its exit
// status and what it wrote to standard output (and error, when asked).
struct RunResult {
  int status = -1;
  std::string output;
};
RunResult RunBinary(const std::vector<std::string>& args, std::string_view input,
                    const std::string& working_dir = "", bool with_stderr = true,
                    const ChildOptions& options = {});

// The folder of real GEDCOM files kept beside the project: RW_SAMPLES from
// the environment when set, else the folder the build was configured with.
std::string SamplesDir();

// A test case name from words: "a loop of two" gives "ALoopOfTwo" (letters
// and digits only, as parameterised test names must be).
std::string CaseName(std::string_view words);

// GEDCOM text from lines: each line ended by CR LF.
std::string Gedcom(const std::vector<std::string>& lines);

// A Conversion over the database files in dir (each created empty when
// missing), with the census taken as the dialogue takes it: the four next
// numbers, people_census and marriage_census. Its location is the host
// directory dir.
std::unique_ptr<Conversion> OpenDatabase(Console& console, const std::string& dir);

}  // namespace rw::test
