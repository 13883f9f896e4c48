#include "import/gedcom_lines.h"

#include "charset/line_convert.h"
#include "db/text.h"

namespace rw {

void GedcomLines::Next() {
  if (ended_) return;
  if (charset_ == GedcomCharset::kCopied) {
    if (c_.gedcom_in.ReadLine(line_)) return;
  } else if (c_.gedcom_in.ReadLine(raw_)) {
    ConvertLine(raw_, charset_, page_, line_);
    return;
  }
  if (!c_.gedcom_in.error().empty()) GedcomReadError(c_, c_.gedcom_in.error());
  ended_ = true;
  line_ = closing_line_;
}

void GedcomLines::Decode(std::string& line) const {
  if (charset_ == GedcomCharset::kCopied) return;
  std::string converted;
  ConvertLine(line, charset_, page_, converted);
  line.swap(converted);
}

GedcomCharset DetectCharset(Conversion& c) {
  HeaderCharScan scan;
  std::string line, error;
  ByteOrderMark mark = ByteOrderMark::kNone;
  for (bool first = true; c.gedcom_in.ReadLine(line); first = false) {
    if (first) mark = MarkAtStart(line);
    if (!scan.Take(line)) break;
  }
  if (!c.gedcom_in.error().empty()) GedcomReadError(c, c.gedcom_in.error());
  if (!c.gedcom_in.Rewind(error)) GedcomReadError(c, error);
  return CharsetOfFile(mark, scan.value());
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
