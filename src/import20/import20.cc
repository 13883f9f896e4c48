#include "import20/import20.h"

#include "import20/paf20.h"
#include "import21/marriage_check.h"

namespace rw {

void ImportPaf20(Conversion& c) {
  paf20::GedcomLines in(c);
  paf20::ReadIndividuals(c, in);  // to "0 EOF": one name record per individual
  paf20::NumberFamilies(c, in);   // reread: a marriage number for every family
  paf20::WriteFamilies(c, in);    // reread: one marriage record per family
  CheckMarriages(c);              // "*Unknown" where a spouse is missing
}

}  // namespace rw
