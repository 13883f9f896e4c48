// What the user chose for one run, built once by the dialogue or the
// command line and handed to the converters as values they only read.
#pragma once

#include <string>

#include "charset/code_page.h"
#include "dates/date_format.h"

namespace rw {

// The GEDCOM dialect chosen for an import.
enum class Dialect { kPaf20, kPaf21, kMyRoots };

// Where an import puts the title of a "1 TITL" line. The dialogue takes any
// number as typed; one that is none of these places no title.
enum class TitlePlacement : int { kBefore = 1, kAfter = 2, kOccupation = 3 };

struct ImportOptions {
  Dialect dialect = Dialect::kPaf21;
  DateFormat date_format = DateFormat::kAsInFile;
  TitlePlacement title_placement = TitlePlacement{0};
  // The DOS directory (with its final backslash) the message text files are
  // named in, as the "$$" references hold them.
  std::string message_text_path;
  // The host directory in which a message text file of a relative name is
  // created (the command line's database directory, so that the "$$"
  // reference holds the bare name the old program finds from there); empty:
  // the working directory, as the dialogue does.
  std::string message_text_base;
  // The code page the database holds its text in (RWGEDCOM_CODEPAGE).
  CodePage code_page = CodePage::k437;
};

// The GEDCOM an export writes: the PAF 2.1 file of the dialogue, GEDCOM
// 5.5.1 in UTF-8 for today's programs (the command line's default), or
// FamilySearch GEDCOM 7.0.
enum class ExportFormat { kPaf21, kModern, kGedcom7 };

struct ExportOptions {
  ExportFormat format = ExportFormat::kPaf21;
  std::string submitter = "Unknown";  // named in a modern export's header
  CodePage code_page = CodePage::k437;
  // Whether the submitter was named: a GEDCOM 5.5.1 file always has a
  // submitter record, a GEDCOM 7 file only a named one.
  bool submitter_named = false;
};

// The options of one run; those of its direction are the ones used.
struct ConversionOptions {
  ImportOptions import_options;
  ExportOptions export_options;
};

}  // namespace rw
