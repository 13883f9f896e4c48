#include "cli/commands.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "check/check.h"
#include "cli/args.h"
#include "cli/command_status.h"
#include "cli/import_summary.h"
#include "convert/conversion_run.h"
#include "convert/open_files.h"
#include "db/journal.h"
#include "host/database_lock.h"
#include "host/files.h"
#include "host/host_file.h"
#include "host/interrupt.h"
#include "host/replacing_writer.h"
#include "host/terminal_console.h"

namespace rw::cli {
namespace {

// The code page the database holds its text in, as the dialogue takes it.
CodePage DatabaseCodePageOfRun() { return DatabaseCodePage(std::getenv("RWGEDCOM_CODEPAGE")); }

// What every command's run starts with, as the dialogue's does. Names of
// files to write are host paths as typed.
void SetUp(Conversion& c, Direction direction, const std::string& db) {
  c.direction = direction;
  c.db.location = DatabaseInDirectory(db);
  c.exact_output_name = true;
}

ExitStatus Fail(const std::string& message) {
  std::fprintf(stderr, "rwgedcom: %s\n", message.c_str());
  return ExitStatus::kFailed;
}

// The dialect of a file, by the test the import makes of it: a PAF 2.0 file
// ends "0 EOF", a PAF 2.1 file "0 TRLR"; whichever comes first decides.
Dialect DialectOfFile(const std::string& path) {
  InterruptPointForTest("dialect scan");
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

// Writes the report file whole under a temporary name, then puts it in place.
bool WriteReport(const std::string& path, const std::string& text, std::string& error) {
  ReplacingWriter file;
  return file.CreateAt(path, error) && file.Write(text, error) && file.Commit(error);
}

// What the report file must not be, told before the import begins: a
// directory, a file other than a regular one, a file of the database (as
// far as its names tell before it is open), the GEDCOM file read, an
// existing file without --force, or a file of a directory that is not there
// or cannot be written. Empty when it may be written.
std::string ReportRefusal(Conversion& c, const ImportOptions& options, const ImportArgs& args) {
  const std::string& report = args.report;
  PathKind kind = KindOfPath(report);
  if (IsDirectory(report)) return "--report " + report + " is a directory";
  if (kind != PathKind::kAbsent && kind != PathKind::kRegular) {
    return "--report " + report + " is not a regular file";
  }
  const std::string dir = DirectoryOf(report);
  if (!IsDirectory(dir)) return "--report " + report + ": the directory " + dir + " does not exist";
  if (!IsWritable(dir))
    return "--report " + report + ": the directory " + dir + " cannot be written";
  std::optional<std::string> in = HostPath(args.in);
  if (SameFile(report, args.in) || (in && NamesOneFile(report, FindExisting(*in).value_or(*in)))) {
    return "--report " + report + " is the GEDCOM file being imported";
  }
  std::string reason = ProtectedOutputReason(c, report, &options);
  if (!reason.empty()) return "--report " + report + " is " + reason;
  if (kind != PathKind::kAbsent && !args.force) {
    return "--report " + report + " exists - add --force to write over it";
  }
  return "";
}

// After a kept import: what could not be told is said on standard error,
// with the status of its own, never that of a failed import.
ExitStatus Kept(const std::string& what, const std::string& error) {
  std::fprintf(stderr, "rwgedcom: imported, but %s could not be written: %s\n", what.c_str(),
               error.c_str());
  return ExitStatus::kImportedNotReported;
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

// Removes a file when it goes out of scope, however the scope is left.
class RemovedAtEnd {
 public:
  explicit RemovedAtEnd(const HostFile& file) : file_(file) {}
  RemovedAtEnd(const RemovedAtEnd&) = delete;
  RemovedAtEnd& operator=(const RemovedAtEnd&) = delete;
  ~RemovedAtEnd() {
    std::string ignored;
    if (!file_.path().empty()) RemoveFile(file_.path(), ignored);
  }

 private:
  const HostFile& file_;
};

ExitStatus RunExport(const ExportArgs& args) {
  if (!IsDirectory(args.db)) return Fail(args.db + " is not a directory");
  NoScreen screen;
  CommandStatus status;
  Conversion c(status);
  SetUp(c, Direction::kExport, args.db);
  ConversionOptions options;
  options.export_options =
      ExportOptions{args.format, args.submitter, DatabaseCodePageOfRun(), args.submitter_named};
  HostFile temporary;
  RemovedAtEnd remove_temporary(temporary);
  const bool to_standard_output = args.out == "-";
  std::string error;
  if (to_standard_output) {
    if (!CreateTemporaryFile(temporary, error)) return Fail(error);
    // Only its name is needed: the export replaces it, which a host may
    // refuse for a file held open (Windows does).
    temporary.Close();
    c.gedcom_name = temporary.path();
    c.gedcom_file_line = "-";
  } else {
    c.gedcom_name = args.out;
    if (IsDirectory(args.out)) return Fail(args.out + " is a directory");
    std::string reason = ProtectedOutputReason(c, args.out);
    if (!reason.empty()) return Fail(args.out + " is " + reason);
    if (KindOfPath(args.out) != PathKind::kAbsent && !args.force) {
      return Fail(args.out + " exists - add --force to write over it");
    }
  }
  ExitStatus result = RunAnswered(c, screen, options, StandardConverters(), nullptr);
  status.EndProgress();
  if (result != ExitStatus::kDone) {
    std::fputs(status.EndReport().c_str(), stderr);
    return result;
  }
  if (to_standard_output && !CopyToStandardOutput(temporary.path(), error)) return Fail(error);
  // Each file was named as it was met; the count says the written file lacks them.
  if (const int unread = status.UnreadTextFiles(); unread > 0) {
    std::fprintf(
        stderr,
        "rwgedcom: %d message text file%s could not be read; %s was written without %s text%s\n",
        unread, unread == 1 ? "" : "s", to_standard_output ? "the GEDCOM file" : args.out.c_str(),
        unread == 1 ? "its" : "their", args.strict ? " (--strict: exit status 1)" : "");
    if (args.strict) result = ExitStatus::kFailed;
  }
  if (const int cut = status.CutTextFiles(); cut > 0) {
    std::fprintf(
        stderr, "rwgedcom: %d message text file%s cut; %s was written without the rest%s\n", cut,
        cut == 1 ? " was" : "s were", to_standard_output ? "the GEDCOM file" : args.out.c_str(),
        args.strict ? " (--strict: exit status 1)" : "");
    if (args.strict) result = ExitStatus::kFailed;
  }
  return result;
}

ExitStatus RunImport(const ImportArgs& args) {
  if (!IsDirectory(args.db)) return Fail(args.db + " is not a directory");
  if (IsDirectory(args.in)) return Fail(args.in + " is a directory");
  if (KindOfPath(args.in) == PathKind::kAbsent) return Fail(args.in + " does not exist");
  std::string notes = NormaliseMessageTextPath(args.notes);
  if (notes.size() > kLongestMessageTextPath) {
    std::fprintf(stderr, "rwgedcom: --notes '%s' is longer than %zu characters\n",
                 args.notes.c_str(), kLongestMessageTextPath);
    return ExitStatus::kUsage;
  }
  NoScreen screen;
  CommandStatus status;
  Conversion c(status);
  SetUp(c, Direction::kImport, args.db);
  c.gedcom_name = args.in;
  ConversionOptions options;
  ImportOptions& import = options.import_options;
  import.message_text_path = notes;
  import.message_text_base = c.db.location.dir;
  import.code_page = DatabaseCodePageOfRun();
  if (!args.report.empty()) {
    std::string refusal = ReportRefusal(c, import, args);
    if (!refusal.empty()) return Fail(refusal);
  }
  import.dialect = args.dialect == DialectChoice::kPaf20   ? Dialect::kPaf20
                   : args.dialect == DialectChoice::kPaf21 ? Dialect::kPaf21
                                                           : DialectOfFile(args.in);
  if (import.dialect == Dialect::kPaf20)
    import.date_format = static_cast<DateFormat>(args.date_format);
  import.title_placement = args.title;
  RecordsBefore before;
  std::string refusal;
  // With the database open and nothing changed yet: the report must not be
  // a file its message lines name either.
  auto after_census = [&](Conversion& run) {
    before = RecordsOf(run);
    if (args.report.empty()) return;
    std::string reason = ProtectedOutputReason(run, args.report, &import);
    if (reason.empty()) return;
    refusal = "--report " + args.report + " is " + reason;
    throw ProgramEnd{ExitStatus::kFailed, ""};
  };
  const ExitStatus result = RunAnswered(c, screen, options, StandardConverters(), after_census);
  status.EndProgress();
  if (!refusal.empty()) return Fail(refusal);
  if (result != ExitStatus::kDone) {
    std::fputs(status.EndReport().c_str(), stderr);
    return result;
  }
  // The import is kept: from here on no failure may look like a failed import.
  ExitStatus kept = ExitStatus::kDone;
  std::string error;
  if (!args.report.empty()) {
    try {
      InterruptPointForTest("report");
      if (!WriteReport(args.report, ReportText(c.report), error)) {
        kept = Kept("the report " + args.report, error);
      }
    } catch (const ProgramEnd& end) {
      kept = Kept("the report " + args.report, end.message);
    }
  }
  std::string summary = ImportSummary(c, before);
  if (std::fputs(summary.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    kept = Kept("the summary on standard output", "standard output was closed or full");
  }
  return kept;
}

ExitStatus RunCheck(const CheckArgs& args) {
  CheckResult result = CheckDatabase(args.db);
  if (!result.notice.empty()) std::fprintf(stderr, "rwgedcom: %s\n", result.notice.c_str());
  std::string report = FormatCheckReport(args.db, result);
  std::fputs(report.c_str(), result.error.empty() ? stdout : stderr);
  if (std::fflush(stdout) != 0) return ExitStatus::kFailed;
  return result.status();
}

ExitStatus RunRecover(const RecoverArgs& args) {
  if (!IsDirectory(args.db)) return Fail(args.db + " is not a directory");
  const std::string dir = args.db;
  const std::string journal = DatabaseFilePath(dir, Journal::kFileName);
  const std::string nothing = "No unfinished import in " + dir + ".";
  // The undo runs only under the exclusive lock.
  DatabaseLock lock;
  std::string error;
  switch (lock.Acquire(dir, LockMode::kExclusive, error)) {
    case LockResult::kAcquired: break;
    case LockResult::kBusy: return Fail("The database is in use by another run - try again later.");
    case LockResult::kCannotCreate:
    case LockResult::kRefused:
      if (KindOfPath(journal) == PathKind::kAbsent) {
        std::printf("%s\n", nothing.c_str());
        return std::fflush(stdout) == 0 ? ExitStatus::kDone : ExitStatus::kFailed;
      }
      return Fail("An unfinished import cannot be undone here (" + error +
                  ") - nothing was changed.");
  }
  RecoveryResult result = RecoverJournal(
      dir, args.force ? JournalTrust::kOnTheUsersWord : JournalTrust::kIfItMatches, error);
  std::string line = RecoveryLine(result, journal, error);
  bool done = result == RecoveryResult::kNoJournal || result == RecoveryResult::kDiscarded ||
              result == RecoveryResult::kUndone;
  if (done) {
    lock.ReleaseAndRemove();
  } else {
    lock.Release();
  }
  if (!done) return Fail(line);
  if (result == RecoveryResult::kNoJournal) line = nothing;
  if (result == RecoveryResult::kDiscarded) {
    line = "The import journal " + journal + " was torn before any change; it is removed.";
  }
  std::printf("%s\n", line.c_str());
  if (std::fflush(stdout) != 0) return ExitStatus::kFailed;
  return ExitStatus::kDone;
}

ExitStatus RunParsed(const ParsedArgs& parsed) {
  switch (parsed.command) {
    case Command::kExport: return RunExport(parsed.export_args);
    case Command::kImport: return RunImport(parsed.import_args);
    case Command::kCheck: return RunCheck(parsed.check_args);
    case Command::kRecover: return RunRecover(parsed.recover_args);
  }
  return ExitStatus::kUsage;
}

}  // namespace

ExitStatus RunCommand(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  ParsedArgs parsed = ParseArgs(args);
  if (parsed.outcome == ParsedArgs::Outcome::kHelp) {
    std::fputs(parsed.text.c_str(), stdout);
    return ExitStatus::kDone;
  }
  if (parsed.outcome == ParsedArgs::Outcome::kUsageError) {
    std::fprintf(stderr, "%s\n", parsed.text.c_str());
    return ExitStatus::kUsage;
  }
  // The run itself guards the conversion; this guards every step around it
  // (the dialect scan, the copy to standard output), so that an interrupt
  // or a lack of memory there ends the program in order too.
  try {
    return RunParsed(parsed);
  } catch (const ProgramEnd& end) {
    if (!end.message.empty()) std::fprintf(stderr, "rwgedcom: %s\n", end.message.c_str());
    return end.status;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "rwgedcom: Out of memory - the program stops.\n");
    return ExitStatus::kFailed;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "rwgedcom: Error - the program stops: %s\n", failure.what());
    return ExitStatus::kFailed;
  }
}

}  // namespace rw::cli
