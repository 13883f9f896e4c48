#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "export/export_run.h"
#include "export/format_lines.h"
#include "host/host_file.h"

namespace rw {
namespace {

using N = NameRecord;

constexpr std::string_view kNewNote = "1 NOTE";
constexpr std::string_view kContinued = "2 CONT";
// What is copied of one message text file at most, so that a "$$" line
// naming some huge file cannot make the GEDCOM file without end. It is far
// more than the import writes for the longest note a GEDCOM file may hold;
// a file cut is told.
constexpr int64_t kMaxTextFileBytes = int64_t{64} << 20;
constexpr size_t kMaxTextLine = 255;

std::string WithoutBlanks(std::string_view text) {
  std::string out;
  for (char ch : text) {
    if (ch != ' ') out += ch;
  }
  return out;
}

// Birth, christening, death and burial: dates trimmed, places all 40
// characters; in a modern file also the fifth date, which the PAF 2.1 file
// has no place for.
void WriteEvents(ExportRun& run, const RecordView& person) {
  static constexpr const char* kTags[5] = {"1 BIRT", "1 CHR", "1 DEAT", "1 BURI", "1 EVEN"};
  const int slots = IsModern(run) ? 5 : 4;
  for (int slot = 0; slot < slots; ++slot) {
    WriteEvent(run, kTags[slot], slot == 4 ? "Fifth date" : "", person.Text(N::dates[slot]),
               PlaceText(run.places, person.Reference(N::places[slot])));
  }
}

bool EndsInTxt(std::string_view name) {
  return name.size() >= 4 && Capitals(name.substr(name.size() - 4)) == ".TXT";
}

// A "$$" line may only bring in a message text file: a regular file (not a
// symlink) named *.TXT, which is neither the GEDCOM being written nor a file
// of the database. Anything else could leak a host file into the GEDCOM or
// copy the output into itself.
// Empty when it may; else why not, after the file's name.
std::string NotAMessageTextFile(const ExportRun& run, const std::string& host_path) {
  std::optional<std::string> existing = FindExisting(host_path);
  if (!existing) return host_path + ": No such file or directory";
  if (!EndsInTxt(*existing)) return *existing + ": not a message text file (*.TXT)";
  if (KindOfPath(*existing) != PathKind::kRegular) return *existing + ": not a regular file";
  const FileIdentity identity = IdentityOf(*existing);
  const auto among = [&identity](const std::vector<FileIdentity>& files) {
    return identity.known() && std::find(files.begin(), files.end(), identity) != files.end();
  };
  if (among(run.output_files)) return *existing + ": the GEDCOM file being written";
  if (among(run.database_files)) return *existing + ": a database file";
  return "";
}

// The host path to open for a "$$" reference: the first of its candidates
// that is there (a relative name in the database directory first, so a
// database keeps its own notes wherever the program starts), else the first
// too, so that the reason it is missing names the database's own path; no
// value when the name maps to none.
std::optional<std::string> TextFileToOpen(const Conversion& c, const std::string& name) {
  std::vector<std::string> candidates = MessageTextCandidates(c, name);
  if (candidates.empty()) return std::nullopt;
  for (const std::string& candidate : candidates) {
    if (FindExisting(candidate)) return candidate;
  }
  return candidates.front();
}

// The lines of a message text file, each trimmed; a blank line in it starts
// another note. In the PAF 2.1 file the text file also begins a new note and
// ends it; a modern file runs the note on across message lines and text
// files, so a paragraph is not cut where the database moved to a file.
void CopyMessageTextFile(ExportRun& run, const std::string& name, std::string_view& prefix) {
  TextReader& file = run.c.message_text_in;
  file.Close();
  std::string error;
  const std::optional<std::string> source = TextFileToOpen(run.c, name);
  // Found but not readable (a directory, a device, no permission) is as good as missing.
  std::string why =
      source ? NotAMessageTextFile(run, *source) : name + ": " + NoHostPathReason(name);
  if (why.empty() && !file.OpenAt(*source, error)) why = *source + ": " + error;
  if (!why.empty()) {
    run.c.status.MissingTextFile(name, why);
    return;
  }
  file.set_max_line(kMaxTextLine);
  // The last line begun before the cap is read whole (CR LF included), and
  // nothing further: a file without line ends is not read to its end.
  file.set_end(kMaxTextFileBytes + static_cast<int64_t>(kMaxTextLine) + 2);
  if (!IsModern(run)) prefix = kNewNote;
  std::string line;
  while (file.ReadLine(line)) {
    if (file.line_start() >= kMaxTextFileBytes) {
      run.c.status.TextFileCut(name, kMaxTextFileBytes);
      break;
    }
    std::string_view text = TrimRight(line);
    if (text.empty()) {
      prefix = kNewNote;
      continue;
    }
    WriteValue(run, prefix, text);
    prefix = kContinued;
  }
  if (!file.error().empty())
    throw ProgramEnd{ExitStatus::kFailed, "Error reading " + name + ": " + file.error()};
  if (!IsModern(run)) prefix = kNewNote;
}

// Message lines in slot order: consecutive lines form one note, a blank line
// ends it, and a "$$" line brings in the text file it names.
void WriteNotes(ExportRun& run, const RecordView& person) {
  std::string_view prefix = kNewNote;
  for (int slot = 1; slot <= N::messages.count; ++slot) {
    int k = person.Reference(N::messages, slot);
    if (k == 0) continue;
    const Record<MessageRecord> message = run.c.db.messages.Read(k);
    std::string_view text = message.Text(MessageRecord::text);
    if (IsBlankText(text)) {
      prefix = kNewNote;
    } else if (text.starts_with("$$")) {
      CopyMessageTextFile(run, std::string(TrimRight(text.substr(2))), prefix);
    } else {
      // The import puts a blank before note text that begins with "$$", so
      // that it is never taken for a reference; the file gets the text back.
      if (text.starts_with(" $$")) text.remove_prefix(1);
      WriteValue(run, prefix, text);
      prefix = kContinued;
    }
  }
}

// Links only to marriages that get a family record, so that every FAMS and
// FAMC names a family present in the file; a modern file's links are those
// of run.links, which the families write back.
void WriteFamilyLinks(ExportRun& run, int n, const RecordView& person) {
  if (IsModern(run)) {
    for (int m : run.links.OwnFamilies(n)) run.out.Line({"1 FAMS @F", std::to_string(m), "@"});
    for (int m : run.links.ParentFamilies(n)) run.out.Line({"1 FAMC @F", std::to_string(m), "@"});
    return;
  }
  for (int slot = 1; slot <= N::marriages.count; ++slot) {
    int m = person.Reference(N::marriages, slot);
    if (run.InUse(m)) run.out.Line({"1 FAMS @F", std::to_string(m), "@"});
  }
  int parents = person.Reference(N::parents_marriage);
  if (run.InUse(parents)) run.out.Line({"1 FAMC @F", std::to_string(parents), "@"});
}

void WriteIndividual(ExportRun& run, int n, const RecordView& person) {
  // A modern file names the person by the record's place, as every link to
  // it does, whatever the number field holds.
  std::string id = IsModern(run) ? std::to_string(n) : WithoutBlanks(person.Text(N::number));
  run.out.Line({"0 @I", id, "@ INDI"});
  WriteNameLines(run, person.Text(N::name));
  run.out.Line({"1 SEX ", SexValue(run, person.Text(N::sex))});
  if (!person.IsBlank(N::occupation)) WriteValue(run, "1 OCCU", person.Trimmed(N::occupation));
  WriteEvents(run, person);
  if (!person.IsBlank(N::ref)) WriteValue(run, "1 REFN", person.Text(N::ref));
  WriteNotes(run, person);
  WriteFamilyLinks(run, n, person);
}

}  // namespace

std::string PlaceText(RecordTable<LocationRecord>& places, int location) {
  if (location == 0) return std::string(LocationRecord::place.width, ' ');
  return std::string(places.Get(location).Text(LocationRecord::place));  // blanks past the end
}

void WriteIndividuals(ExportRun& run) {
  for (int n = 1; n <= run.names.count(); ++n) {
    RecordView person = run.names.Get(n);
    run.c.status.RecordReached(Pass::kExportNames, n, person.Text(N::name));
    if (HoldsPerson(person.Text(N::name))) WriteIndividual(run, n, person);
    run.c.status.RecordStored(Pass::kExportNames, n, run.names.count());
  }
}

}  // namespace rw
