#include "charset/gedcom_charset.h"

#include <array>
#include <optional>

#include "base/text.h"
#include "base/utf8.h"

namespace rw {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
// Longer than any name of a set; a longer value names none.
constexpr size_t kLongestValue = 32;

// Whether a line starts with the tag at this level, as a whole word.
bool IsTagLine(std::string_view line, std::string_view level_and_tag) {
  return line.starts_with(level_and_tag) &&
         (line.size() == level_and_tag.size() || line[level_and_tag.size()] == ' ');
}

}  // namespace

ByteOrderMark MarkAtStart(std::string_view first_bytes) {
  if (first_bytes.starts_with(kUtf8Mark)) return ByteOrderMark::kUtf8;
  if (first_bytes.starts_with("\xFF\xFE")) return ByteOrderMark::kUtf16Le;
  if (first_bytes.starts_with("\xFE\xFF")) return ByteOrderMark::kUtf16Be;
  return ByteOrderMark::kNone;
}

size_t MarkLength(ByteOrderMark mark) {
  switch (mark) {
    case ByteOrderMark::kUtf8: return 3;
    case ByteOrderMark::kUtf16Le:
    case ByteOrderMark::kUtf16Be: return 2;
    case ByteOrderMark::kNone: break;
  }
  return 0;
}

GedcomCharset CharsetOfHeader(std::string_view value) {
  const std::string name = Capitals(Trim(value));
  if (name == "UTF-8" || name == "UTF8" || name == "UNICODE") return GedcomCharset::kUtf8;
  if (name == "ANSEL") return GedcomCharset::kAnsel;
  static constexpr std::array<std::string_view, 6> kWindowsNames = {
      "ANSI", "WINDOWS", "CP1252", "WINDOWS-1252", "ISO-8859-1", "ISO8859-1"};
  for (std::string_view windows : kWindowsNames) {
    if (name == windows) return GedcomCharset::kWindows1252;
  }
  return GedcomCharset::kCopied;
}

GedcomCharset CharsetOfFile(ByteOrderMark mark, std::string_view header_value) {
  switch (mark) {
    case ByteOrderMark::kUtf8: return GedcomCharset::kUtf8;
    case ByteOrderMark::kUtf16Le: return GedcomCharset::kUtf16Le;
    case ByteOrderMark::kUtf16Be: return GedcomCharset::kUtf16Be;
    case ByteOrderMark::kNone: break;
  }
  return CharsetOfHeader(header_value);
}

namespace {

// What both header scans do with a line before they look at it: the first
// line must be "0 HEAD" (after a byte-order mark), and the next level-0 line
// ends the header. A value when that decides the scan (go on or stop); none
// when the line, trimmed, is one of the header's own.
std::optional<bool> HeaderBoundary(std::string_view& line, bool& first) {
  if (line.starts_with(kUtf8Mark) && first) line.remove_prefix(kUtf8Mark.size());
  line = TrimLeft(line);
  if (first) {
    first = false;
    return line.starts_with("0 HEAD");
  }
  if (line.starts_with("0")) return false;
  return std::nullopt;
}

}  // namespace

bool HeaderCharScan::Take(std::string_view line) {
  if (std::optional<bool> boundary = HeaderBoundary(line, first_)) return *boundary;
  if (!line.starts_with("1 CHAR") || (line.size() > 6 && line[6] != ' ')) return true;
  found_ = true;
  std::string_view value = Trim(line.substr(6));
  if (value.size() <= kLongestValue) value_ = std::string(value);
  return false;
}

bool HeaderVersionScan::Take(std::string_view line) {
  if (std::optional<bool> boundary = HeaderBoundary(line, first_)) return *boundary;
  if (line.starts_with("1")) in_gedc_ = IsTagLine(line, "1 GEDC");
  if (!in_gedc_ || !IsTagLine(line, "2 VERS")) return true;
  std::string_view value = Trim(line.substr(6));
  if (value.size() <= kLongestValue) value_ = std::string(value);
  return false;
}

bool HeaderVersionScan::IsGedcom7() const { return value_ == "7" || value_.starts_with("7."); }

void Utf8Survey::Take(std::string_view line) {
  for (size_t at = 0; valid_ && at < line.size();) {
    if (static_cast<unsigned char>(line[at]) < 0x80) {
      ++at;
      continue;
    }
    size_t length = Utf8Length(line, at);
    valid_ = length > 0;
    multibyte_ = true;
    at += length;
  }
}

GedcomCharset CharsetOfLabel(const TextLabel& label) {
  if (label.mark == ByteOrderMark::kUtf16Le || label.mark == ByteOrderMark::kUtf16Be) {
    return CharsetOfFile(label.mark, label.char_value);
  }
  if (label.gedcom7) return GedcomCharset::kUtf8;
  if (label.mark == ByteOrderMark::kNone && !label.has_char_line && label.utf8_bytes) {
    return GedcomCharset::kUtf8;
  }
  return CharsetOfFile(label.mark, label.char_value);
}

}  // namespace rw
