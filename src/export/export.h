// The export: the whole database as one GEDCOM file, in the PAF 2.1 dialect
// or as GEDCOM 5.5.1 in UTF-8 (ExportOptions::format).
#pragma once

#include "run/conversion.h"
#include "run/options.h"

namespace rw {

// Writes the header, one individual record per person, one family record per
// marriage in use and the trailer to the open GEDCOM file, then "FINISHED".
void ExportGedcom(Conversion& c, const ExportOptions& options);

}  // namespace rw
