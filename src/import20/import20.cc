#include "import20/import20.h"

#include "import/marriage_check.h"
#include "import20/paf20.h"

namespace rw {

void ImportPaf20(Conversion& c) {
  GedcomLines in(c, "0 EOF");
  try {
    paf20::ReadIndividuals(c, in);  // to "0 EOF": one name record per individual
    paf20::NumberFamilies(c, in);   // reread: a marriage number for every family
    paf20::WriteFamilies(c, in);    // reread: one marriage record per family
    CheckMarriages(c);              // "*Unknown" where a spouse is missing
  } catch (const ProgramEnd& end) {
    // A report that stops the import gets a row of its own, not the end of a progress row.
    if (!end.message.empty()) c.console.WriteLine();
    throw;
  }
}

}  // namespace rw
