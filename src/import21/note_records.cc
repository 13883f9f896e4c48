#include "import21/note_records.h"

#include <algorithm>
#include <vector>

#include "db/text.h"
#include "import/gedcom_lines.h"
#include "import/html_text.h"

namespace rw::paf21 {
namespace {

constexpr size_t kLongestLine = 1 << 20;

// The identifier of a "0 @N12@ NOTE" line and where its text begins; no
// identifier when the line starts no note record.
std::string_view NoteIdentifier(std::string_view line, size_t& text_at) {
  if (!line.starts_with("0 @")) return {};
  size_t close = line.find('@', 3);
  if (close == std::string_view::npos || close == 3) return {};
  std::string_view rest = line.substr(close + 1);
  if (!rest.starts_with(" NOTE") || (rest.size() > 5 && rest[5] != ' ')) return {};
  text_at = std::min(line.size(), close + 7);
  return TrimRight(line.substr(3, close - 3));
}

// Of the text as written: "@@" at its start is an escaped "@", no reference.
bool IsReference(std::string_view text) {
  text = Trim(text);
  return text.size() > 2 && text.front() == '@' && text[1] != '@' && text.back() == '@';
}

}  // namespace

void NoteRecords::Index(Conversion& c, const std::string& source, Decode decode) {
  c_ = &c;
  decode_ = std::move(decode);
  std::string error;
  reader_.set_max_line(kLongestLine);
  if (!reader_.Open(source, error)) GedcomReadError(c, error);
  std::string line;
  int note_line = 0;        // the "1 NOTE" line whose lines are being read
  Start* record = nullptr;  // the note record being read
  for (int number = 1; reader_.ReadLine(line); ++number) {
    if (line.starts_with("1 ")) {
      note_line = line.starts_with("1 NOTE") ? number : 0;
      if (record != nullptr && line.starts_with("1 MIME ") && IsHtmlMime(line.substr(7))) {
        record->html = true;
      }
    } else if (note_line != 0 && line.starts_with("2 MIME ") && IsHtmlMime(line.substr(7))) {
      html_note_lines_.push_back(note_line);
      note_line = 0;
    }
    if (!line.starts_with("0")) continue;
    note_line = 0;
    record = nullptr;
    if (!line.starts_with("0 @")) continue;
    if (line.find("@ INDI") != std::string::npos) ++individuals_;
    if (line.find("@ FAM") != std::string::npos) ++families_;
    size_t text_at = 0;
    std::string_view identifier = NoteIdentifier(line, text_at);
    if (!identifier.empty() && starts_.find(identifier) == starts_.end()) {
      record = &starts_.emplace(std::string(identifier), Start{reader_.line_start(), number})
                    .first->second;
    }
  }
  if (!reader_.error().empty()) GedcomReadError(c, reader_.error());
}

void NoteRecords::Copy(std::string_view identifier,
                       const std::function<void(const NoteText&)>& take) {
  auto found = starts_.find(TrimRight(identifier));
  if (found == starts_.end()) return;
  found->second.referenced = true;
  std::string error, line;
  if (!reader_.Seek(found->second.offset, error) || !reader_.ReadLine(line)) {
    GedcomReadError(*c_, error.empty() ? reader_.error() : error);
  }
  size_t text_at = 0;
  NoteIdentifier(line, text_at);
  if (IsReference(std::string_view(line).substr(text_at))) return;
  if (decode_) decode_(line);
  NoteIdentifier(line, text_at);
  std::string_view first = std::string_view(line).substr(text_at);
  const bool html = found->second.html;
  take(NoteText{first, true, false, html});
  while (reader_.ReadLine(line)) {
    if (decode_) decode_(line);
    if (line.starts_with("0")) return;
    const bool cont = line.starts_with("1 CONT");
    const bool conc = line.starts_with("1 CONC");
    if (!cont && !conc) continue;
    take(NoteText{Columns(line, 8, static_cast<int>(line.size())), false, conc, html});
  }
  if (!reader_.error().empty()) GedcomReadError(*c_, reader_.error());
}

bool NoteRecords::IsHtmlNote(int line) const {
  return std::binary_search(html_note_lines_.begin(), html_note_lines_.end(), line);
}

void NoteRecords::ReportUnreferenced(ImportReport& report) const {
  std::vector<int> lines;
  for (const auto& [identifier, start] : starts_) {
    if (!start.referenced) lines.push_back(start.line);
  }
  std::sort(lines.begin(), lines.end());
  for (int line : lines) report.Add(ImportReport::Kind::kRecordPassedOver, "NOTE", line);
}

}  // namespace rw::paf21
