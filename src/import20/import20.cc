#include "import20/import20.h"

#include "import/marriage_check.h"
#include "import20/paf20.h"

namespace rw {

void ImportPaf20(Conversion& c, const ImportOptions& options, paf20::Paf20Tables& tables) {
  paf20::Paf20Import im(c, options, tables);
  GedcomLines in(c, "0 EOF");
  try {
    paf20::ReadIndividuals(im, in);              // to "0 EOF": one name record per individual
    c.MessageTextsWritten();                     // the later passes write none
    paf20::NumberFamilies(im, in);               // reread: a marriage number for every family
    paf20::WriteFamilies(im, in);                // reread: one marriage record per family
    CheckMarriages(c, tables.marriage_written);  // "*Unknown" where a spouse is missing
  } catch (const ProgramEnd& end) {
    if (!end.message.empty()) c.status.ImportStopped();
    throw;
  }
}

void ImportPaf20(Conversion& c, const ImportOptions& options) {
  paf20::Paf20Tables tables;
  ImportPaf20(c, options, tables);
}

}  // namespace rw
