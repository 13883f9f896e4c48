#include "import/gedcom_lines.h"

namespace rw {

void GedcomLines::Next() {
  if (ended_ || c_.gedcom_in.ReadLine(line_)) return;
  if (!c_.gedcom_in.error().empty()) GedcomReadError(c_, c_.gedcom_in.error());
  ended_ = true;
  line_ = closing_line_;
}

void GedcomLines::Restart() {
  std::string error;
  if (!c_.gedcom_in.Rewind(error)) GedcomReadError(c_, error);
  ended_ = false;
  line_ = std::string(6, ' ');
}

void GedcomReadError(const Conversion& c, const std::string& reason) {
  throw ProgramEnd{1, "Error reading GEDCOM file " + c.gedcom_name + ": " + reason};
}

}  // namespace rw
