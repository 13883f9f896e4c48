/*
 * Runs code and programs in child processes under chosen limits, and gives tests scratch folders,
 * whole-file access and an opened database. RunInChild and RunBinary both fork, go through
 * StartChild in the child, and turn the wait status into one number with StatusOf. A child that is
 * to become nobody needs ShareWithAll called on its folder first, while the caller still has the
 * rights to change it. TempDir and ScopedEnv undo their work in their destructors.
 */
#include "support/test_support.h"

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dialogue/dialogue_screen.h"

namespace rw::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "rwtest.XXXXXX").string();
  // mkdtemp writes the chosen name over the X characters in place, so it needs a writable buffer.
  char* made = mkdtemp(pattern.data());
  if (made == nullptr) std::abort();
  path_ = made;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Make read-only parts removable again before removing.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    // The rights are added before the iterator moves on, since that step is what opens this
    // directory to descend into it.
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::operator/(std::string_view name) const {
  return path_ + "/" + std::string(name);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  // With a missing file nothing is inserted and the result stays empty.
  out << in.rdbuf();
  return out.str();
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name) {
  // The old value is copied before setenv, which may invalidate the pointer getenv gave. had_
  // tells a variable that was unset from one that was set but empty.
  if (const char* old = std::getenv(name)) {
    had_ = true;
    old_ = old;
  }
  setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
  if (had_) {
    setenv(name_.c_str(), old_.c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}

bool BecomeNobody() {
  if (geteuid() != 0) return true;
  const gid_t group = kNobody;
  // The groups go first: once setuid has given up root, the process may no longer change them.
  return setgroups(1, &group) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0 &&
         geteuid() == static_cast<uid_t>(kNobody);
}

namespace {

// In a child: what RunInChild and RunBinary set up before the work.
void StartChild(const ChildOptions& options) {
  if (options.timeout_seconds > 0) alarm(options.timeout_seconds);  // kept across exec
  if (options.as_nobody && !BecomeNobody()) _exit(125);
  if (options.address_space > 0) {
    rlimit limit{options.address_space, options.address_space};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(125);
  }
  if (options.file_size > 0) {
    // With the signal ignored, an oversized write returns an error instead of ending the process.
    // An ignored signal stays ignored across exec, so this reaches RunBinary's program too.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{options.file_size, options.file_size};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(125);
  }
}

int StatusOf(int status) {
  // A child ended by signal 9 gives 128 + 9 = 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

int RunInChild(const std::function<int()>& body, const ChildOptions& options) {
  // Output still buffered here would be copied into the child and could appear twice if the child
  // flushed it.
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    StartChild(options);
    // Ends the child without returning into the test runner. Only the low 8 bits of the result
    // survive, so 256 would read as 0.
    _exit(body());
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return StatusOf(status);
}

void ShareWithAll(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ignored;
  // The folders above it up to the system's temporary folder (which every
  // user may search), and no further: nothing outside the tests' own changes.
  const fs::path temporary = fs::weakly_canonical(fs::temp_directory_path(), ignored);
  // Both paths are resolved through links so that they can compare equal. For /tmp/a/b/db the loop
  // changes /tmp/a/b and /tmp/a, then stops at /tmp.
  for (fs::path up = fs::weakly_canonical(dir, ignored).parent_path();
       !up.empty() && up != up.root_path() && up != temporary; up = up.parent_path()) {
    fs::permissions(up, fs::perms::others_exec, fs::perm_options::add, ignored);
  }
  fs::permissions(dir, fs::perms::all, fs::perm_options::add, ignored);
  for (auto it = fs::recursive_directory_iterator(dir, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    // Changing a link's permissions would change its target, which may lie outside dir.
    if (it->is_symlink()) continue;
    fs::perms all = it->is_directory() ? fs::perms::all
                                       : fs::perms::owner_read | fs::perms::owner_write |
                                             fs::perms::group_read | fs::perms::group_write |
                                             fs::perms::others_read | fs::perms::others_write;
    fs::permissions(it->path(), all, fs::perm_options::add, ignored);
  }
}

RunResult RunBinary(const std::vector<std::string>& args, std::string_view input,
                    const std::string& working_dir, bool with_stderr, const ChildOptions& options) {
  // Plain files carry input and output, so the child cannot block on a full pipe while the parent
  // waits for it to end.
  TempDir scratch;
  std::string in_path = scratch / "stdin";
  std::string out_path = scratch / "stdout";
  WriteFile(in_path, input);
  pid_t pid = fork();
  if (pid == 0) {
    if (!working_dir.empty() && chdir(working_dir.c_str()) != 0) _exit(126);
    if (!freopen(in_path.c_str(), "rb", stdin)) _exit(126);
    if (!freopen(out_path.c_str(), "wb", stdout)) _exit(126);
    // Follows the reopening of stdout, so that both streams share the output file.
    if (with_stderr) dup2(fileno(stdout), fileno(stderr));
    // Comes after the redirections: the scratch folder is open to its owner only, and a child
    // already turned into nobody could not open files there.
    StartChild(options);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // execv does not search PATH, and a relative args[0] is resolved after the chdir, so against
    // working_dir.
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  RunResult result;
  result.status = StatusOf(status);
  result.output = ReadFile(out_path);
  return result;
}

std::string SamplesDir() {
  const char* from_env = std::getenv("RW_SAMPLES");
  return from_env != nullptr ? from_env : RW_SAMPLES;
}

std::string CaseName(std::string_view words) {
  std::string name;
  bool word_start = true;
  for (char ch : words) {
    const bool alphanumeric =
        (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
    if (!alphanumeric) {
      word_start = true;
      continue;
    }
    // A digit also uses up the word start: "2nd try" gives "2ndTry". Capitals already present are
    // kept.
    name += word_start && ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
    word_start = false;
  }
  return name;
}

std::string Gedcom(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::unique_ptr<Conversion> OpenDatabase(Console& console, const std::string& dir) {
  // The dialogue's screen over the console, for the converters to report
  // to; kept to the end of the tests, as a conversion does not own it.
  static std::deque<DialogueScreen> screens;
  // A deque keeps references to its elements valid when more are added at the end, so earlier
  // conversions keep their screens.
  auto c = std::make_unique<Conversion>(screens.emplace_back(console));
  c->db.location = DatabaseInDirectory(dir);
  std::string error;
  for (size_t i = 0; i < 4; ++i) {
    // Index i pairs a file with its name, so files() and kRecordFileNames must keep the same
    // order.
    if (!c->db.files()[i]->Open(c->db.location.Shown(kRecordFileNames[i]), error)) std::abort();
  }
  // The counts are taken only once all four files are open; each next number starts equal to its
  // file's census.
  c->people_census = c->next_person_number = static_cast<int>(c->db.names.Census());
  c->marriage_census = c->next_marriage_number = static_cast<int>(c->db.marriages.Census());
  c->next_message_number = static_cast<int>(c->db.messages.Census());
  c->next_location_number = static_cast<int>(c->db.locations.Census());
  return c;
}

}  // namespace rw::test
