#include "import/gedcom_lines.h"

#include <optional>

#include "base/text.h"
#include "charset/line_convert.h"
#include "charset/utf16_stream.h"
#include "host/host_file.h"
#include "import/import_steps.h"

namespace rw {

void GedcomLines::Next() {
  had_escape_ = false;
  if (ended_) return;
  ++line_number_;
  if (charset_ == GedcomCharset::kCopied) {
    if (c_.gedcom_in.ReadLine(line_)) {
      Unescape();
      return FollowLevels();
    }
  } else if (c_.gedcom_in.ReadLine(raw_)) {
    ConvertLine(raw_, charset_, page_, line_);
    Unescape();
    return FollowLevels();
  }
  if (!c_.gedcom_in.error().empty()) GedcomReadError(c_, c_.gedcom_in.error());
  ended_ = true;
  line_ = closing_line_;
  FollowLevels();
}

// The written line is kept only where it differs, which is rare.
void GedcomLines::Unescape() {
  if (line_.find("@@") == std::string::npos) return;
  written_ = line_;
  had_escape_ = UnescapeAtSigns(line_, gedcom7_);
}

// A line without a level number belongs to the structure it stands in and
// leaves the path as it is.
void GedcomLines::FollowLevels() {
  int level = Level();
  if (level < 0) return;
  if (accounted_for_ && level <= accounted_level_) accounted_for_ = false;
  size_t at = static_cast<size_t>(level < kDeepestPathLevel ? level : kDeepestPathLevel);
  // The table only grows; the levels a line skips over hold no tag.
  if (tags_.size() < at + 1) tags_.resize(at + 1);
  for (size_t skipped = depth_; skipped < at; ++skipped) tags_[skipped].size = 0;
  std::string_view tag = TagOf(line_).substr(0, kLongestPathTag);
  tags_[at].size = tag.copy(tags_[at].text.data(), tag.size());
  depth_ = at + 1;
}

std::string GedcomLines::TagPath() const {
  std::string path;
  for (size_t level = 1; level < depth_; ++level) {
    if (tags_[level].size == 0) continue;
    if (!path.empty()) path += ' ';
    path += tags_[level].view();
  }
  return path;
}

void GedcomLines::MarkAccountedFor() {
  int level = Level();
  if (accounted_for_ || level < 1) return;  // a record's own line is never passed over whole
  accounted_for_ = true;
  accounted_level_ = level;
}

void GedcomLines::Decode(std::string& line) const {
  if (charset_ != GedcomCharset::kCopied) {
    std::string converted;
    ConvertLine(line, charset_, page_, converted);
    line.swap(converted);
  }
  UnescapeAtSigns(line, gedcom7_);
}

size_t ValueStart(std::string_view line) {
  size_t at = 0;
  while (at < line.size() && IsDigit(line[at])) ++at;
  if (at == 0 || at >= line.size() || line[at] != ' ') return std::string_view::npos;
  ++at;
  if (at < line.size() && line[at] == '@') {  // a record's identifier
    size_t close = line.find('@', at + 1);
    if (close == std::string_view::npos || close + 1 >= line.size() || line[close + 1] != ' ') {
      return std::string_view::npos;
    }
    at = close + 2;
  }
  size_t blank = line.find(' ', at);
  return blank == std::string_view::npos ? blank : blank + 1;
}

bool UnescapeAtSigns(std::string& line, bool gedcom7) {
  size_t value = ValueStart(line);
  if (value == std::string::npos) return false;
  if (gedcom7) {
    if (line.compare(value, 2, "@@") != 0) return false;
    line.erase(value, 1);
    return true;
  }
  size_t at = line.find("@@", value);
  if (at == std::string::npos) return false;
  // Each pair read left to right is one "@"; the text closes up behind it.
  size_t out = at;
  for (size_t in = at; in < line.size(); ++out) {
    bool pair = line.compare(in, 2, "@@") == 0;
    line[out] = line[in];
    in += pair ? 2 : 1;
  }
  line.resize(out);
  return true;
}

std::string ReadUtf16AsUtf8(Conversion& c, bool big_endian) {
  std::string error;
  std::optional<std::string> path = HostPath(c.gedcom_name);
  if (path) path = FindExisting(*path);
  HostFile in, out;
  if (!path || !in.Open(*path, HostFile::Mode::kRead, error)) GedcomReadError(c, error);
  if (!CreateTemporaryFile(out, error)) GedcomReadError(c, error);
  Utf16ToUtf8 converter(big_endian);
  std::string chunk(1 << 16, '\0'), utf8;
  int64_t read_at = 0, written = 0;
  for (;;) {
    size_t got = 0;
    if (!in.ReadAt(read_at, chunk.data(), chunk.size(), got, error)) GedcomReadError(c, error);
    utf8.clear();
    if (got == 0) {
      converter.Finish(utf8);
    } else {
      converter.Feed(std::string_view(chunk.data(), got), utf8);
    }
    if (!out.WriteAt(written, utf8.data(), utf8.size(), error)) GedcomReadError(c, error);
    written += static_cast<int64_t>(utf8.size());
    read_at += static_cast<int64_t>(got);
    if (got == 0) break;
  }
  c.gedcom_in.Close();
  if (!c.gedcom_in.Open(out.path(), error)) GedcomReadError(c, error);
  return out.path();
}

GedcomFileKind ExamineGedcomFile(Conversion& c) {
  HeaderCharScan char_scan;
  HeaderVersionScan version_scan;
  Utf8Survey survey;
  TextLabel label;
  std::string line, error;
  bool want_char = true, want_version = true;
  for (bool first = true; (want_char || want_version) && c.gedcom_in.ReadLine(line);
       first = false) {
    if (first) label.mark = MarkAtStart(line);
    survey.Take(line);
    if (want_char) want_char = char_scan.Take(line);
    if (want_version) want_version = version_scan.Take(line);
  }
  label.has_char_line = char_scan.found();
  label.char_value = char_scan.value();
  label.gedcom7 = version_scan.IsGedcom7();
  // Only the bytes can tell a file that names no set.
  if (label.mark == ByteOrderMark::kNone && !label.has_char_line && !label.gedcom7) {
    while (survey.valid() && c.gedcom_in.ReadLine(line)) survey.Take(line);
  }
  label.utf8_bytes = survey.IsUtf8Text();
  if (!c.gedcom_in.error().empty()) GedcomReadError(c, c.gedcom_in.error());
  if (!c.gedcom_in.Rewind(error)) GedcomReadError(c, error);
  return GedcomFileKind{CharsetOfLabel(label), label.gedcom7};
}

int GedcomLines::Level() const {
  int level = 0;
  size_t at = 0;
  for (; at < line_.size() && at < 3 && IsDigit(line_[at]); ++at)
    level = level * 10 + (line_[at] - '0');
  if (at == 0 || (at < line_.size() && line_[at] != ' ')) return -1;
  return level;
}

void GedcomLines::Restart() {
  std::string error;
  if (!c_.gedcom_in.Rewind(error)) GedcomReadError(c_, error);
  ended_ = false;
  line_number_ = 0;
  line_ = std::string(6, ' ');
  tags_.clear();
  depth_ = 0;
  accounted_for_ = false;
}

bool IsHeaderLine(std::string_view first_line) {
  ByteOrderMark mark = MarkAtStart(first_line);
  std::string_view bytes = first_line.substr(MarkLength(mark));
  std::string text;
  if (mark == ByteOrderMark::kUtf16Le || mark == ByteOrderMark::kUtf16Be) {
    // ASCII only: a character outside it is no character of the line sought.
    const size_t low = mark == ByteOrderMark::kUtf16Le ? 0 : 1;
    for (size_t at = 0; at + 1 < bytes.size(); at += 2) {
      text += bytes[at + 1 - low] == '\0' ? bytes[at + low] : '\x80';
    }
  } else {
    text = bytes;
  }
  constexpr std::string_view kHeader = "0 HEAD";
  return text.starts_with(kHeader) && (text.size() == kHeader.size() ||
                                       text[kHeader.size()] == ' ' || text[kHeader.size()] == '\t');
}

void GedcomReadError(const Conversion& c, const std::string& reason) {
  throw ProgramEnd{ExitStatus::kFailed,
                   "Error reading GEDCOM file " + c.gedcom_name + ": " + reason};
}

}  // namespace rw
