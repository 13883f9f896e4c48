#include "import21/import21.h"

#include "import21/marriage_check.h"
#include "import21/paf21_import.h"

namespace rw {

void Paf21Import::NextLine() {
  if (ended || c.gedcomIn.ReadLine(line)) return;
  if (!c.gedcomIn.error().empty()) {
    throw ProgramEnd{1, "Error reading GEDCOM file " + c.gedcomName + ": " + c.gedcomIn.error()};
  }
  ended = true;
  line = "0 TRLR";
}

void ShowLineError(Paf21Import& im, std::string_view heading) {
  Console& screen = im.c.console;
  screen.WriteLine(heading);
  screen.WriteLine(im.line);
  screen.WriteLine();
  screen.Pause(2);
}

void ImportPaf21(Conversion& c) {
  Paf21Import im(c);
  try {
    ReadIndividuals(im);
    ReadFamilies(im);
    CheckMarriages(c);
  } catch (const ProgramEnd& end) {
    // A report that stops the import gets a row of its own, not the end of a progress row.
    if (!end.message.empty()) c.console.WriteLine();
    throw;
  }
}

}  // namespace rw
