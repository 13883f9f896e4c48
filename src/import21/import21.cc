#include "import21/import21.h"

#include "host/host_file.h"
#include "import/marriage_check.h"
#include "import21/paf21_import.h"

namespace rw {

namespace paf21 {

void ShowLineError(Paf21Import& im, std::string_view heading, ImportReport::Kind kind,
                   std::string_view what) {
  im.c.report.Add(kind, what, im.in.line_number());
  Console& console = im.c.console;
  console.WriteLine(heading);
  console.WriteLine(im.in.written_line());
  console.WriteLine();
  console.Pause(2);
}

std::optional<std::string_view> ReferencedIdentifier(Paf21Import& im, std::string_view heading,
                                                     std::string_view what) {
  // A value with an escaped "@" is text, never a pointer.
  Pointer pointer =
      im.in.had_escape() ? Pointer{PointerKind::kMalformed, {}} : PointerOf(im.in.line());
  switch (pointer.kind) {
    case PointerKind::kIdentifier: return pointer.identifier;
    case PointerKind::kVoid:
      im.c.report.Add(ImportReport::Kind::kVoidPointer, what, im.in.line_number());
      return std::nullopt;
    case PointerKind::kMalformed: break;
  }
  ShowLineError(im, heading, ImportReport::Kind::kNoIdentifier, what);
  return std::nullopt;
}

}  // namespace paf21

void ImportPaf21(Conversion& c) {
  paf21::Paf21Import im(c);
  try {
    GedcomFileKind kind = ExamineGedcomFile(c);
    const GedcomCharset charset = kind.charset;
    std::string source = c.gedcom_name;
    if (charset == GedcomCharset::kUtf16Le || charset == GedcomCharset::kUtf16Be) {
      source = ReadUtf16AsUtf8(c, charset == GedcomCharset::kUtf16Be);
    }
    im.in.set_charset(charset, c.code_page);
    im.in.set_gedcom7(kind.gedcom7);
    im.notes.Index(c, source, [&im](std::string& line) { im.in.Decode(line); });
    // Both readers have the stand-in open, so its name can go now.
    std::string ignored;
    if (source != c.gedcom_name) RemoveFile(source, ignored);
    paf21::ReadIndividuals(im);
    paf21::ReadFamilies(im);
    CheckMarriages(c);
  } catch (const ProgramEnd& end) {
    // A report that stops the import gets a row of its own, not the end of a progress row.
    if (!end.message.empty()) c.console.WriteLine();
    throw;
  }
}

}  // namespace rw
