#include "export/format_lines.h"

#include "base/months.h"
#include "base/text.h"
#include "base/utf8.h"
#include "export/modern_text.h"
#include "export/split_name.h"

namespace rw {
namespace {

constexpr std::string_view kSubmitterRecord = "@U1@";

bool IsControl(unsigned char ch) { return ch < 0x20 || ch == 0x7F; }

// The submitter as typed on the command line: host text, meant to be UTF-8;
// a byte that is not is written as "?", so the file stays valid. Its "@"
// signs are left to Escaped.
std::string SubmitterName(std::string_view typed) {
  std::string out;
  for (size_t at = 0; at < typed.size();) {
    size_t length = Utf8Length(typed, at);
    if (length == 0) {
      out += '?';
      ++at;
      continue;
    }
    if (length == 1 && IsControl(static_cast<unsigned char>(typed[at]))) {
      out += ' ';
    } else {
      out.append(typed.substr(at, length));
    }
    at += length;
  }
  std::string name(Trim(out));
  return name.empty() ? "Unknown" : name;
}

// What follows the level of a line: "2 CONT" continues at level 2, any
// other tag at the next level.
std::string ConcHead(std::string_view head) {
  size_t blank = head.find(' ');
  std::string_view level = head.substr(0, blank);
  std::string_view tag = blank == std::string_view::npos ? "" : head.substr(blank + 1);
  int value = 0;
  for (char ch : level) value = value * 10 + (ch - '0');
  if (tag != "CONT") ++value;
  return std::to_string(value) + " CONC";
}

// "head value" of a modern file: GEDCOM 5.5.1 cuts a long value into CONC
// lines, GEDCOM 7 (which has no CONC) keeps it on one line.
void WriteCut(ExportRun& run, std::string_view head, std::string_view value) {
  if (value.empty()) {
    run.out.Line({head});
    return;
  }
  if (IsGedcom7(run)) {
    run.out.Line({head, " ", value});
    return;
  }
  std::string conc = ConcHead(head);
  std::vector<std::string_view> pieces =
      ConcPieces(value, kMaxGedcomLine - head.size() - 1, kMaxGedcomLine - conc.size() - 1);
  run.out.Line({head, " ", pieces.front()});
  for (size_t i = 1; i < pieces.size(); ++i) run.out.Line({conc, " ", pieces[i]});
}

// The text of a value as the format writes it: GEDCOM 5.5.1 doubles every
// "@", GEDCOM 7 only one that opens the value.
std::string Escaped(const ExportRun& run, std::string text) {
  if (IsGedcom7(run)) {
    if (!text.empty() && text.front() == '@') text.insert(0, 1, '@');
    return text;
  }
  return DoubledAts(text);
}

// The stored no-name marker: the person has no name to write.
bool IsNoName(std::string_view stored_name) { return Trim(stored_name) == "-----"; }

}  // namespace

std::string ModernText(std::string_view stored, CodePage page, bool keep_leading_blanks) {
  std::string clean(stored);
  for (char& ch : clean) {
    if (IsControl(static_cast<unsigned char>(ch))) ch = ' ';
  }
  std::string_view text = keep_leading_blanks ? TrimRight(clean) : Trim(clean);
  return CodePageToUtf8(text, page);
}

std::string DoubledAts(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    out += ch;
    if (ch == '@') out += '@';
  }
  return out;
}

std::vector<std::string_view> ConcPieces(std::string_view value, size_t first_width,
                                         size_t conc_width) {
  std::vector<std::string_view> pieces;
  size_t width = first_width;
  for (;;) {
    std::string_view piece = SplitForConc(value, width, width).front();
    if (piece.size() < value.size()) {
      size_t ats = 0;
      while (ats < piece.size() && piece[piece.size() - 1 - ats] == '@') ++ats;
      if (ats % 2 == 1) piece.remove_suffix(1);  // "@@" stays on one line
    }
    pieces.push_back(piece);
    value.remove_prefix(piece.size());
    if (value.empty()) return pieces;
    width = conc_width;
  }
}

std::string GedcomDateText(const Date& date) {
  std::string month(MonthAbbreviation(date.month));
  return std::to_string(date.day) + " " + month + " " + std::to_string(date.year);
}

std::string GedcomTimeText(const Date& date) {
  auto two = [](int n) {
    n = n < 0 ? 0 : n % 100;
    return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
  };
  return two(date.hour) + ":" + two(date.minute) + ":" + two(date.second);
}

namespace {

void WriteSubmitter(ExportRun& run) {
  run.out.Line({"0 ", kSubmitterRecord, " SUBM"});
  std::string name = Escaped(run, SubmitterName(run.options.submitter));
  // One line: a submitter's name takes no CONC.
  WriteCut(run, "1 NAME", IsGedcom7(run) ? name : ConcPieces(name, 200, 200).front());
}

// The program that wrote the file, and when. Readers take the line after
// the date for its time when there is none.
void WriteSourceAndDate(GedcomWriter& out) {
  out.Line({"1 SOUR RWGEDCOM"});
  out.Line({"2 VERS ", RWGEDCOM_VERSION});
  out.Line({"2 NAME rwgedcom"});
  const Date now = Today();
  out.Line({"1 DATE ", GedcomDateText(now)});
  out.Line({"2 TIME ", GedcomTimeText(now)});
}

// GEDCOM 7: the version first, so that a reader knows it from the start; no
// CHAR (always UTF-8) and no FORM; a submitter only when one was named.
void WriteGedcom7Header(ExportRun& run) {
  GedcomWriter& out = run.out;
  out.Line({"0 HEAD"});
  out.Line({"1 GEDC"});
  out.Line({"2 VERS 7.0"});
  WriteSourceAndDate(out);
  if (!run.options.submitter_named) return;
  out.Line({"1 SUBM ", kSubmitterRecord});
  WriteSubmitter(run);
}

}  // namespace

void WriteModernHeader(ExportRun& run) {
  GedcomWriter& out = run.out;
  if (IsGedcom7(run)) {
    WriteGedcom7Header(run);
    return;
  }
  out.Line({"0 HEAD"});
  WriteSourceAndDate(out);
  out.Line({"1 GEDC"});
  out.Line({"2 VERS 5.5.1"});
  out.Line({"2 FORM LINEAGE-LINKED"});
  out.Line({"1 CHAR UTF-8"});
  out.Line({"1 SUBM ", kSubmitterRecord});
  WriteSubmitter(run);
}

void WriteValue(ExportRun& run, std::string_view head, std::string_view stored) {
  if (!IsModern(run)) {
    run.out.Line({head, " ", stored});
    return;
  }
  bool note_text = head.ends_with(" NOTE") || head.ends_with(" CONT");
  WriteCut(run, head, Escaped(run, ModernText(stored, run.options.code_page, note_text)));
}

void WriteNameLines(ExportRun& run, std::string_view stored_name) {
  if (!IsModern(run)) {
    GedcomName name = PrepareNameForExport(SplitStoredName(stored_name));
    run.out.Line({"1 NAME ", name.given, "/", name.surname, "/"});
    if (!name.title.empty()) run.out.Line({"1 TITL ", name.title});
    return;
  }
  if (IsNoName(stored_name)) return;
  ModernName name = ModernNameOf(SplitStoredName(stored_name, SuffixWords::kModern));
  // The slashes are the value's own: only the parts are made modern text.
  std::string value;
  std::string given = ModernText(name.given, run.options.code_page, false);
  std::string surname = ModernText(name.surname, run.options.code_page, false);
  std::string suffix = ModernText(name.suffix, run.options.code_page, false);
  if (!given.empty()) value = given + " ";
  value += "/" + surname + "/";
  if (!suffix.empty()) value += " " + suffix;
  WriteCut(run, "1 NAME", Escaped(run, value));
  if (!suffix.empty()) WriteCut(run, "2 NSFX", Escaped(run, suffix));
}

std::string SexValue(const ExportRun& run, std::string_view stored) {
  if (!IsModern(run)) return std::string(stored);
  return std::string(1, IsGedcom7(run) ? Gedcom7Sex(stored) : ModernSex(stored));
}

void WriteDate(ExportRun& run, std::string_view stored) {
  if (!IsModern(run)) {
    run.out.Line({"2 DATE ", TrimRight(stored)});
    return;
  }
  if (!IsGedcom7(run)) {
    WriteValue(run, "2 DATE", ModernDate(stored));
    return;
  }
  Gedcom7Date date = Gedcom7DateOf(stored);
  if (!date.present) return;
  WriteValue(run, "2 DATE", date.value);
  if (!date.phrase.empty()) WriteValue(run, "3 PHRASE", date.phrase);
}

void WriteEvent(ExportRun& run, std::string_view tag, std::string_view type,
                std::string_view stored_date, std::string_view place) {
  bool dated = !IsBlankText(stored_date);
  bool placed = !IsBlankText(place);
  if (!dated && !placed) return;
  run.out.Line({tag});
  if (!type.empty()) WriteValue(run, "2 TYPE", type);
  if (dated) WriteDate(run, stored_date);
  if (placed) WriteValue(run, "2 PLAC", place);
}

}  // namespace rw
