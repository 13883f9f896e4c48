#include "import21/note_records.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "base/text.h"
#include "import/gedcom_lines.h"
#include "import/html_text.h"
#include "import/import_steps.h"
#include "import21/cross_refs.h"

namespace rw::paf21 {
namespace {

constexpr size_t kLongestLine = 1 << 20;

bool IsNoteRecord(const RecordStart& record) {
  return record.tag == "NOTE" || record.tag == "SNOTE";
}

// Where the text of a note record's first line begins: after its tag and one blank.
size_t TextStart(std::string_view line, const RecordStart& record) {
  return std::min(line.size(),
                  static_cast<size_t>(record.tag.data() - line.data()) + record.tag.size() + 1);
}

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Whether a line begins as a GEDCOM line does: a level number, then a blank
// or the end of the line.
bool BeginsWithLevel(std::string_view line) {
  size_t digits = 0;
  while (digits < line.size() && IsDigit(line[digits])) ++digits;
  return digits > 0 && (digits == line.size() || line[digits] == ' ');
}

// Of the text as written: "@@" at its start is an escaped "@", no reference.
bool IsReference(std::string_view text) {
  text = Trim(text);
  return text.size() > 2 && text.front() == '@' && text[1] != '@' && text.back() == '@';
}

}  // namespace

// How many lines the reading goes on between handing over what it found.
constexpr int kLinesBetweenHandovers = 4096;

void NoteRecords::Index(Conversion& c, const std::string& source, Decode decode) {
  c_ = &c;
  decode_ = std::move(decode);
  report_at_ = c.report.entries().size();
  // Opened here, so that the file the import reads in the source's place
  // may lose its name once this returns.
  std::string error;
  reader_.set_max_line(kLongestLine);
  if (!reader_.Open(source, error)) GedcomReadError(c, error);
  started_ = true;
  reading_.Start([this] {
    try {
      Read();
    } catch (...) {
      Publish(0, true);  // the questions wait no longer; Finish throws it again
      throw;
    }
    Publish(std::numeric_limits<int>::max(), true);
  });
}

void NoteRecords::Read() {
  std::string_view line;
  using K = ImportReport::Kind;
  std::string record_tag = "(none)";  // of the record the line stands in
  bool past_trailer = false;
  int note_line = 0;             // the "1 NOTE" line whose lines are being read
  Start* note_record = nullptr;  // the note record being read
  int handover = kLinesBetweenHandovers;
  for (int number = 1; reader_.ReadLine(line); ++number) {
    std::string_view text = line;
    if (number == 1 && text.starts_with(kUtf8Mark)) text.remove_prefix(kUtf8Mark.size());
    // Most lines are of one digit and a blank, and only those of level 0
    // go on past the first few characters.
    const bool one_digit = text.size() >= 2 && text[1] == ' ' && IsDigit(text[0]);
    if (!one_digit && !BeginsWithLevel(text)) {
      if (!IsBlankText(text)) found_.Add(K::kNoLevel, record_tag, number);
      continue;
    }
    if (text[0] == '1') {
      if (!one_digit) continue;
      // Every "1 NOTE" line before this one has had all its lines.
      if (number >= handover) {
        if (stop_.load(std::memory_order_relaxed)) return;
        Publish(number, false);
        handover = number + kLinesBetweenHandovers;
      }
      note_line = text.starts_with("1 NOTE") ? number : 0;
      if (note_record != nullptr && text.starts_with("1 MIME ") && IsHtmlMime(text.substr(7))) {
        note_record->html = true;
      }
      continue;
    }
    if (text[0] == '2') {
      if (note_line != 0 && text.starts_with("2 MIME ") && IsHtmlMime(text.substr(7))) {
        html_found_.push_back(note_line);
        note_line = 0;
      }
      continue;
    }
    if (text[0] != '0') continue;
    if (number >= handover) {
      if (stop_.load(std::memory_order_relaxed)) return;
      Publish(number, false);
      handover = number + kLinesBetweenHandovers;
    }
    note_line = 0;
    note_record = nullptr;
    RecordStart record = RecordStartOf(text);
    record_tag = record.tag.empty() ? TagOf(text) : record.tag;
    if (past_trailer && !IsNoteRecord(record)) {
      found_.Add(K::kRecordPassedOver, record_tag + " after 0 TRLR", number);
      continue;
    }
    past_trailer = past_trailer || text.starts_with("0 TRLR");
    const bool named = record.pointer.kind == PointerKind::kIdentifier;
    if (named && record.tag == "INDI") ++individuals_;
    if (named && record.tag == "FAM") ++families_;
    if (!IsNoteRecord(record)) continue;
    const std::string tag(record.tag);
    if (!record.has_identifier) {
      found_.Add(K::kRecordPassedOver, tag + " without an identifier", number);
    } else if (record.pointer.kind == PointerKind::kVoid) {
      found_.Add(K::kRecordPassedOver, tag + " @VOID@", number);
    } else if (record.pointer.kind == PointerKind::kMalformed) {
      found_.Add(K::kRecordPassedOver, tag + " without a usable identifier", number);
    } else if (starts_.find(record.pointer.identifier) != starts_.end()) {
      found_.Add(K::kRecordPassedOver, tag + " of an identifier used before", number);
    } else {
      note_record = &starts_
                         .emplace(std::string(record.pointer.identifier),
                                  Start{reader_.line_start(), number, false, false, tag == "SNOTE"})
                         .first->second;
    }
  }
  if (!reader_.error().empty()) GedcomReadError(*c_, reader_.error());
}

void NoteRecords::Publish(int settled, bool done) {
  std::lock_guard<std::mutex> lock(mutex_);
  html_handed_.insert(html_handed_.end(), html_found_.begin(), html_found_.end());
  html_found_.clear();
  settled_handed_ = settled;
  done_handed_ = done;
  if (waiting_) handed_over_.notify_one();
}

void NoteRecords::WaitUntilSettled(int settled) {
  if (!started_ || finished_ || settled < settled_) return;
  bool read = false;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    waiting_ = true;
    handed_over_.wait(lock, [&] { return settled_handed_ > settled || done_handed_; });
    waiting_ = false;
    html_note_lines_.insert(html_note_lines_.end(), html_handed_.begin(), html_handed_.end());
    html_handed_.clear();
    settled_ = settled_handed_;
    read = done_handed_;
  }
  if (read) TakeWhatWasFound();
}

void NoteRecords::Finish() { WaitUntilSettled(std::numeric_limits<int>::max()); }

void NoteRecords::TakeWhatWasFound() {
  finished_ = true;
  reading_.Wait();  // a reading that failed answers nothing: what it threw ends the run here
  c_->report.Insert(report_at_, std::move(found_));
}

NoteRecords::~NoteRecords() { stop_ = true; }

bool NoteRecords::Copy(std::string_view identifier,
                       const std::function<void(const NoteText&)>& take) {
  Finish();
  auto found = starts_.find(TrimRight(identifier));
  if (found == starts_.end()) return false;
  std::string error, line;
  if (!reader_.Seek(found->second.offset, error) || !reader_.ReadLine(line)) {
    GedcomReadError(*c_, error.empty() ? reader_.error() : error);
  }
  // Whether the text is a reference is told from the text as written, where
  // an escaped "@@" still shows.
  if (IsReference(std::string_view(line).substr(TextStart(line, RecordStartOf(line))))) return true;
  if (decode_) decode_(line);
  std::string_view first = std::string_view(line).substr(TextStart(line, RecordStartOf(line)));
  found->second.referenced = true;
  const bool html = found->second.html;
  take(NoteText{first, true, false, html});
  while (reader_.ReadLine(line)) {
    if (decode_) decode_(line);
    if (line.starts_with("0")) return true;
    const bool cont = line.starts_with("1 CONT");
    const bool conc = line.starts_with("1 CONC");
    if (!cont && !conc) continue;
    take(NoteText{Columns(line, 8, static_cast<int>(line.size())), false, conc, html});
  }
  if (!reader_.error().empty()) GedcomReadError(*c_, reader_.error());
  return true;
}

bool NoteRecords::IsHtmlNote(int line) {
  WaitUntilSettled(line);
  return std::binary_search(html_note_lines_.begin(), html_note_lines_.end(), line);
}

void NoteRecords::ReportUnreferenced(ImportReport& report) {
  Finish();
  std::vector<std::pair<int, bool>> lines;  // line, shared
  for (const auto& [identifier, start] : starts_) {
    if (!start.referenced) lines.emplace_back(start.line, start.shared);
  }
  std::sort(lines.begin(), lines.end());
  for (auto [line, shared] : lines) {
    report.Add(ImportReport::Kind::kRecordPassedOver, shared ? "SNOTE" : "NOTE", line);
  }
}

}  // namespace rw::paf21
