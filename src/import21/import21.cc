#include "import21/import21.h"

#include "base/text.h"
#include "dates/dates.h"
#include "dates/modern_dates.h"
#include "host/host_file.h"
#include "import/marriage_check.h"
#include "import21/paf21_import.h"

namespace rw {

namespace paf21 {

namespace {

// The date field of a "2 DATE" line: simplified and tidied, for the field
// to cut to its width (a longer date reported cut).
std::string DateField(Conversion& c, const GedcomLines& in) {
  // Most dates are simplified as they stand, and are read from the line.
  std::string simplified;
  std::string_view line = in.line();
  if (line.size() > 7 && !IsSimplifiedDate(line.substr(7), in.gedcom7())) {
    simplified = SimplifiedDateLine(line, in.gedcom7());
    line = simplified;
  }
  const std::string_view value = Columns(line, 8, static_cast<int>(line.size()));
  std::string tidied = TidiedDateValue(value);
  if (tidied.size() > 15) c.report.Add(ImportReport::Kind::kFieldCut, "date", in.line_number());
  // The field tidies the value's first 24 characters: of a shorter value,
  // all of it (one text returned, so it is built where the caller takes it).
  if (value.size() > 24) tidied = TidyDate21(line);
  return tidied;
}

}  // namespace

Paf21Import::Paf21Import(Conversion& conversion, const ImportOptions& import_options,
                         Paf21Tables& t)
    : c(conversion),
      options(import_options),
      refs(conversion.status),
      tables(t),
      event_lines{DateField, PlaceForm::kPaf21, /*other_line_ends=*/false},
      in(conversion, "0 TRLR") {
  in.set_wanted(StopsFamilyPass);
}

void ShowLineError(Paf21Import& im, std::string_view heading, ImportReport::Kind kind,
                   std::string_view what) {
  im.c.report.Add(kind, what, im.in.line_number());
  im.c.status.LineError(heading, im.in.written_line());
}

namespace {

// A reference line that names no record: "@VOID@" is reported, anything
// else shown under heading as well.
void ReportNoIdentifier(Paf21Import& im, std::string_view heading, std::string_view what,
                        PointerKind kind) {
  if (kind == PointerKind::kVoid) {
    im.c.report.Add(ImportReport::Kind::kVoidPointer, what, im.in.line_number());
    return;
  }
  ShowLineError(im, heading, ImportReport::Kind::kNoIdentifier, what);
}

}  // namespace

std::optional<std::string_view> ReferencedIdentifier(Paf21Import& im, std::string_view heading,
                                                     std::string_view what) {
  // A value with an escaped "@" is text, never a pointer.
  const Pointer pointer =
      im.in.had_escape() ? Pointer{PointerKind::kMalformed, {}} : PointerOf(im.in.line());
  if (pointer.kind == PointerKind::kIdentifier) return pointer.identifier;
  ReportNoIdentifier(im, heading, what, pointer.kind);
  return std::nullopt;
}

}  // namespace paf21

void ImportPaf21(Conversion& c, const ImportOptions& options) {
  paf21::Paf21Tables tables;
  ImportPaf21(c, options, tables);
}

void ImportPaf21(Conversion& c, const ImportOptions& options, paf21::Paf21Tables& tables) {
  paf21::Paf21Import im(c, options, tables);
  try {
    GedcomFileKind kind = ExamineGedcomFile(c);
    const GedcomCharset charset = kind.charset;
    std::string source = c.gedcom_name;
    if (charset == GedcomCharset::kUtf16Le || charset == GedcomCharset::kUtf16Be) {
      source = ReadUtf16AsUtf8(c, charset == GedcomCharset::kUtf16Be);
    }
    im.in.set_charset(charset, options.code_page);
    im.in.set_gedcom7(kind.gedcom7);
    im.notes.Index(c, source, [&im](std::string& line) { im.in.Decode(line); });
    // Both readers have the stand-in open, so its name can go now.
    std::string ignored;
    if (source != c.gedcom_name) RemoveFile(source, ignored);
    paf21::ReadIndividuals(im);
    c.MessageTextsWritten();  // the families pass writes none
    // Nor does it write a name: the names are stored while it runs.
    c.db.names.StartStoring();
    paf21::ReadFamilies(im);
    im.notes.Finish();
    c.db.names.Flush();  // the marriage check adds names where spouses are missing
    CheckMarriages(c, tables.marriage_written);
  } catch (const ProgramEnd& end) {
    if (!end.message.empty()) c.status.ImportStopped();
    throw;
  }
}

}  // namespace rw
