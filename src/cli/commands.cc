#include "cli/commands.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "check/check.h"
#include "cli/args.h"
#include "cli/import_summary.h"
#include "dialogue/census_options.h"
#include "dialogue/dialogue.h"
#include "dialogue/open_files.h"
#include "host/files.h"
#include "host/host_file.h"
#include "host/terminal_console.h"

namespace rw::cli {
namespace {

// The dialogue's screen, which a command does not show: it keeps the last
// rows written, so that a report that ends the run can be told on standard
// error, and passes on at once the notice of an unfinished import undone.
class QuietConsole : public Console {
 public:
  void ClearScreen() override {}
  void MoveTo(int, int) override {}
  void MoveToColumn(int column) override {
    if (column == 1) row_.clear();
  }
  void Write(std::string_view text) override {
    for (char ch : text) {
      if (ch != '\n') {
        row_.push_back(ch);
        continue;
      }
      if (row_.starts_with("An unfinished import was undone"))
        std::fprintf(stderr, "%s\n", row_.c_str());
      if (!row_.empty()) rows_.push_back(row_);
      if (rows_.size() > kKept) rows_.pop_front();
      row_.clear();
    }
  }
  void Bell() override {}
  bool ReadLine(std::string&) override { return false; }
  void Pause(int) override {}

  // The last rows shown before the end, for standard error.
  std::string Tail(size_t rows) const {
    std::string out;
    size_t from = rows_.size() > rows ? rows_.size() - rows : 0;
    for (size_t i = from; i < rows_.size(); ++i) out += "rwgedcom: " + rows_[i] + "\n";
    if (!row_.empty()) out += "rwgedcom: " + row_ + "\n";
    return out;
  }

 private:
  static constexpr size_t kKept = 16;
  std::deque<std::string> rows_;
  std::string row_;
};

// One progress line per pass on standard error, rewritten in place; only
// when standard error is a terminal.
class TerminalProgress : public Progress {
 public:
  TerminalProgress() : on_(IsTerminal(2)) {}
  ~TerminalProgress() override { End(); }
  void Show(std::string_view pass, int done, int total) override {
    if (!on_) return;
    int percent = total > 0 ? static_cast<int>(100LL * done / total) : -1;
    if (pass == pass_ && percent == percent_ && (total > 0 || done % 500 != 0)) return;
    if (pass != pass_) End();
    pass_ = std::string(pass);
    percent_ = percent;
    if (total > 0) {
      std::fprintf(stderr, "\r%s: %d of %d (%d%%)", pass_.c_str(), done, total, percent);
    } else {
      std::fprintf(stderr, "\r%s: %d", pass_.c_str(), done);
    }
    std::fflush(stderr);
    shown_ = true;
  }
  void End() {
    if (shown_) std::fputc('\n', stderr);
    shown_ = false;
  }

 private:
  bool on_;
  bool shown_ = false;
  std::string pass_;
  int percent_ = -2;
};

// The database path as the record files' names begin: a host directory
// with its separator (no backslashes in it, so it stays as it is).
std::string DatabasePathOf(const std::string& dir) {
  return dir.empty() || dir.back() == '/' ? dir : dir + "/";
}

// What every command's run starts with, as the dialogue's does.
void SetUp(Conversion& c, Direction direction, const std::string& db) {
  c.code_page = DatabaseCodePage(std::getenv("RWGEDCOM_CODEPAGE"));
  c.direction = direction;
  c.db.path = DatabasePathOf(db);
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "rwgedcom: %s\n", message.c_str());
  return 1;
}

// The dialect of a file, by the test the import makes of it: a PAF 2.0 file
// ends "0 EOF", a PAF 2.1 file "0 TRLR"; whichever comes first decides.
Dialect DialectOfFile(const std::string& path) {
  TextReader in;
  std::string error, line;
  if (!in.Open(path, error)) return Dialect::kPaf21;
  in.set_max_line(64);
  while (in.ReadLine(line)) {
    if (line.starts_with("0 EOF")) return Dialect::kPaf20;
    if (line.starts_with("0 TRLR")) return Dialect::kPaf21;
  }
  return Dialect::kPaf21;
}

bool WriteWholeFile(const std::string& path, const std::string& text, std::string& error) {
  HostFile file;
  return file.Open(path, HostFile::Mode::kReplace, error) &&
         file.WriteAt(0, text.data(), text.size(), error);
}

// Copies a finished file to standard output.
bool CopyToStandardOutput(const std::string& path, std::string& error) {
  HostFile file;
  if (!file.Open(path, HostFile::Mode::kRead, error)) return false;
  std::string chunk(1 << 16, '\0');
  for (int64_t at = 0;;) {
    size_t got = 0;
    if (!file.ReadAt(at, chunk.data(), chunk.size(), got, error)) return false;
    if (got == 0) break;
    if (std::fwrite(chunk.data(), 1, got, stdout) != got) break;
    at += static_cast<int64_t>(got);
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    error = "standard output could not be written (closed early?)";
    return false;
  }
  return true;
}

int RunExport(const ExportArgs& args) {
  if (!IsDirectory(args.db)) return Fail(args.db + " is not a directory");
  QuietConsole console;
  Conversion c(console);
  SetUp(c, Direction::kExport, args.db);
  c.export_format = args.format;
  c.submitter = args.submitter;
  c.ask_before_overwrite = false;
  HostFile temporary;
  const bool to_standard_output = args.out == "-";
  std::string error;
  if (to_standard_output) {
    if (!CreateTemporaryFile(temporary, error)) return Fail(error);
    c.gedcom_name = temporary.path();
    c.gedcom_file_line = "-";
  } else {
    c.gedcom_name = args.out;
    if (IsDirectory(args.out)) return Fail(args.out + " is a directory");
    if (IsDatabaseFileName(c, args.out)) return Fail(args.out + " is a database file");
    if (KindOfPath(args.out) != PathKind::kAbsent && !args.force) {
      return Fail(args.out + " exists - add --force to write over it");
    }
  }
  TerminalProgress progress;
  c.progress = &progress;
  int status = RunAnswered(c, StandardConverters(), nullptr);
  progress.End();
  if (status != 0) {
    std::fputs(console.Tail(3).c_str(), stderr);
  } else if (to_standard_output && !CopyToStandardOutput(temporary.path(), error)) {
    status = Fail(error);
  }
  if (to_standard_output) RemoveFile(temporary.path(), error);
  return status;
}

int RunImport(const ImportArgs& args) {
  if (!IsDirectory(args.db)) return Fail(args.db + " is not a directory");
  if (IsDirectory(args.in)) return Fail(args.in + " is a directory");
  if (KindOfPath(args.in) == PathKind::kAbsent) return Fail(args.in + " does not exist");
  std::string notes = NormaliseMessageTextPath(args.notes);
  if (notes.size() > kLongestMessageTextPath) {
    std::fprintf(stderr, "rwgedcom: --notes '%s' is longer than %zu characters\n",
                 args.notes.c_str(), kLongestMessageTextPath);
    return 2;
  }
  QuietConsole console;
  Conversion c(console);
  SetUp(c, Direction::kImport, args.db);
  c.gedcom_name = args.in;
  c.message_text_path = notes;
  c.dialect = args.dialect == DialectChoice::kPaf20   ? Dialect::kPaf20
              : args.dialect == DialectChoice::kPaf21 ? Dialect::kPaf21
                                                      : DialectOfFile(args.in);
  if (c.dialect == Dialect::kPaf20) c.date_format = args.date_format;
  c.title_placement = static_cast<int>(args.title);
  TerminalProgress progress;
  c.progress = &progress;
  RecordsBefore before;
  int status =
      RunAnswered(c, StandardConverters(), [&before](Conversion& run) { before = RecordsOf(run); });
  progress.End();
  if (status != 0) {
    std::fputs(console.Tail(4).c_str(), stderr);
    return status;
  }
  std::string summary = ImportSummary(c, before);
  std::fputs(summary.c_str(), stdout);
  std::string error;
  if (!args.report.empty() && !WriteWholeFile(args.report, ReportText(c.report), error)) {
    return Fail("the report could not be written: " + error);
  }
  if (std::fflush(stdout) != 0) return 1;
  return 0;
}

int RunCheck(const CheckArgs& args) {
  CheckResult result = CheckDatabase(args.db);
  std::string report = FormatCheckReport(args.db, result);
  std::fputs(report.c_str(), result.error.empty() ? stdout : stderr);
  if (std::fflush(stdout) != 0) return 1;
  return result.status();
}

}  // namespace

int RunCommand(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  ParsedArgs parsed = ParseArgs(args);
  if (parsed.outcome == ParsedArgs::Outcome::kHelp) {
    std::fputs(parsed.text.c_str(), stdout);
    return 0;
  }
  if (parsed.outcome == ParsedArgs::Outcome::kUsageError) {
    std::fprintf(stderr, "%s\n", parsed.text.c_str());
    return 2;
  }
  switch (parsed.command) {
    case Command::kExport: return RunExport(parsed.export_args);
    case Command::kImport: return RunImport(parsed.import_args);
    case Command::kCheck: return RunCheck(parsed.check_args);
  }
  return 2;
}

}  // namespace rw::cli
