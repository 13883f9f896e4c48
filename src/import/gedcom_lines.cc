#include "import/gedcom_lines.h"

#include "db/text.h"

namespace rw {

void GedcomLines::Next() {
  if (ended_ || c_.gedcom_in.ReadLine(line_)) return;
  if (!c_.gedcom_in.error().empty()) GedcomReadError(c_, c_.gedcom_in.error());
  ended_ = true;
  line_ = closing_line_;
}

int GedcomLines::Level() const {
  int level = 0;
  size_t at = 0;
  for (; at < line_.size() && at < 3 && IsDigit(line_[at]); ++at) level = level * 10 + (line_[at] - '0');
  if (at == 0 || (at < line_.size() && line_[at] != ' ')) return -1;
  return level;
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
