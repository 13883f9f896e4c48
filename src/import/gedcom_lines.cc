#include "import/gedcom_lines.h"

#include <bit>
#include <cstring>
#include <optional>

#include "base/text.h"
#include "charset/line_convert.h"
#include "charset/utf16_stream.h"
#include "host/host_file.h"
#include "import/import_steps.h"

namespace rw {

namespace {

// The level number a line starts with; -1 when it starts with none.
int LevelOf(std::string_view line) {
  // Most lines are of one digit and a blank.
  if (line.size() >= 2 && line[1] == ' ' && IsDigit(line[0])) return line[0] - '0';
  int level = 0;
  size_t at = 0;
  for (; at < line.size() && at < 3 && IsDigit(line[at]); ++at)
    level = level * 10 + (line[at] - '0');
  if (at == 0 || (at < line.size() && line[at] != ' ')) return -1;
  return level;
}

// Lines are read eight bytes at a time as one word.
constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kLows = 0x7F7F7F7F7F7F7F7Full;
constexpr uint64_t kHighs = 0x8080808080808080ull;

uint64_t WordAt(const char* at) {
  uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// The high bit of each byte of the word that is ch, and of no other byte.
uint64_t BytesOf(uint64_t word, char ch) {
  const uint64_t x = word ^ (kOnes * static_cast<unsigned char>(ch));
  return ~(((x & kLows) + kLows) | x | kLows);
}

// Not 0 when a byte of the word is ch; which bits are set tells nothing
// more, but it takes fewer steps than BytesOf.
uint64_t AnyByteOf(uint64_t word, char ch) {
  const uint64_t x = word ^ (kOnes * static_cast<unsigned char>(ch));
  return (x - kOnes) & ~x & kHighs;
}

// Two bytes side by side that are both "@", in either byte order.
bool PairIn(uint64_t word) {
  const uint64_t signs = BytesOf(word, '@');
  return (signs & (signs >> 8)) != 0;
}

// The first byte of the word flagged, as an index into the bytes it was read from.
size_t FirstFlagged(uint64_t flags) {
  if constexpr (std::endian::native == std::endian::little) {
    return static_cast<size_t>(std::countr_zero(flags)) / 8;
  } else {
    return static_cast<size_t>(std::countl_zero(flags)) / 8;
  }
}

// Most lines are of 8 to 15 bytes and hold no "@" at all: two words that
// overlap tell. Elsewhere a search for "@" alone, and past the first one
// the rest is read byte by byte: what follows an "@" is mostly a short
// identifier.
inline bool AtPairIn(std::string_view line) {
  const char* const data = line.data();
  const size_t size = line.size();
  constexpr size_t kWord = sizeof(uint64_t);
  if (size >= kWord && size < 2 * kWord) {
    const uint64_t first = WordAt(data), last = WordAt(data + size - kWord);
    if ((AnyByteOf(first, '@') | AnyByteOf(last, '@')) == 0) return false;
    // Each two neighbours lie in one of the two words.
    return PairIn(first) || PairIn(last);
  }
  const char* const end = data + size;
  const char* at = static_cast<const char*>(std::memchr(data, '@', size));
  if (at == nullptr) return false;
  for (++at; at < end; ++at) {
    if (*at == '@' && at[-1] == '@') return true;
  }
  return false;
}

}  // namespace

bool HasAtPair(std::string_view line) { return AtPairIn(line); }

void GedcomLines::Next() {
  had_escape_ = false;
  if (ended_) return;
  ++line_number_;
  std::string_view read;
  if (c_.gedcom_in.ReadLine(read)) {
    if (charset_ == GedcomCharset::kCopied) return Take(read);
    ConvertLine(read, charset_, page_, converted_);
    return Take(converted_);
  }
  if (!c_.gedcom_in.error().empty()) GedcomReadError(c_, c_.gedcom_in.error());
  ended_ = true;
  Take(closing_line_);
}

void GedcomLines::NextLevelZero() {
  had_escape_ = false;
  if (ended_) return;
  std::string_view read;
  if (charset_ == GedcomCharset::kCopied) {
    // The reader passes over the lines where they lie.
    int passed = 0;
    const bool found = c_.gedcom_in.ReadLineStartingWith('0', read, passed);
    line_number_ += passed + 1;
    if (found) return Take(read);
  } else {
    // A line's first character is known once the line is converted.
    for (;;) {
      ++line_number_;
      if (!c_.gedcom_in.ReadLine(read)) break;
      ConvertLine(read, charset_, page_, converted_);
      if (!converted_.empty() && converted_[0] == '0') return Take(converted_);
    }
  }
  if (!c_.gedcom_in.error().empty()) GedcomReadError(c_, c_.gedcom_in.error());
  ended_ = true;
  Take(closing_line_);
}

void GedcomLines::NextWantedLevelZero() {
  for (;;) {
    SeekTowardWanted();
    NextLevelZero();
    if (ended_ || wanted_ == nullptr || wanted_(line_)) return;
  }
}

// Every line the first reading read up to the wanted line is known: those
// that do not start with "0" reading would pass over, and each that does is
// no wanted one, and reading would take it and go on. Only the path it
// leaves could differ, and taking a line of level 0 sets the path the same
// whatever lines came before it.
void GedcomLines::SeekTowardWanted() {
  if (first_reading_ || ended_) return;
  while (next_wanted_ < wanted_lines_.size() && wanted_lines_[next_wanted_].number <= line_number_)
    ++next_wanted_;
  if (next_wanted_ == wanted_lines_.size()) return;
  const WantedLine& to = wanted_lines_[next_wanted_];
  if (!to.level_zero) return;
  const int64_t here = line_number_ == 0 ? 0 : c_.gedcom_in.line_start();
  if (to.offset - here < seek_distance_) return;
  std::string error;
  if (!c_.gedcom_in.Seek(to.offset, error)) GedcomReadError(c_, error);
  line_number_ = to.number - 1;
}

// A line without a level number belongs to the structure it stands in and
// leaves the path as it is.
inline void GedcomLines::FollowLevels(int level) {
  if (level < 0) return;
  if (accounted_for_ && level <= accounted_level_) accounted_for_ = false;
  size_t at = static_cast<size_t>(level < kDeepestPathLevel ? level : kDeepestPathLevel);
  // The levels a line skips over hold no tag.
  for (size_t skipped = depth_; skipped < at; ++skipped) tags_[skipped].size = 0;
  depth_ = at + 1;
  PathTag& kept = tags_[at];
  // The path is told from level 1: a record's own tag is never part of it.
  if (at == 0) {
    kept.size = 0;
    return;
  }
  const char* const data = line_.data();
  const size_t size = line_.size();
  // Most lines: a level of one digit, a blank and the tag, which is mostly
  // shorter than eight characters: copied as one word where the line is
  // long enough, else byte by byte.
  if (size > 2 && data[0] != ' ' && data[1] == ' ' && data[2] != ' ' && data[2] != '@') {
    if (size >= 2 + sizeof(uint64_t)) {
      const uint64_t word = WordAt(data + 2);
      const uint64_t blanks = BytesOf(word, ' ');
      if (blanks != 0) {
        std::memcpy(kept.text.data(), &word, sizeof word);
        kept.size = FirstFlagged(blanks);
        return;
      }
    } else {
      size_t n = 0;
      for (size_t from = 2; from < size && data[from] != ' '; ++from) kept.text[n++] = data[from];
      kept.size = n;
      return;
    }
  }
  KeepUncommonTag(at);
}

void GedcomLines::KeepUncommonTag(size_t at) {
  std::string_view tag = TagOf(line_).substr(0, kLongestPathTag);
  tags_[at].size = tag.copy(tags_[at].text.data(), tag.size());
}

void GedcomLines::Take(std::string_view text) {
  line_ = text;
  if (AtPairIn(line_)) Unescape();
  level_ = LevelOf(line_);
  FollowLevels(level_);
  // The stand-in closing line is read from no file.
  if (first_reading_ && wanted_ != nullptr && !ended_ && IsLevelZero()) NoteIfWanted();
}

void GedcomLines::NoteIfWanted() {
  if (wanted_(line_)) {
    wanted_lines_.push_back(WantedLine{c_.gedcom_in.line_start(), line_number_, level_ == 0});
  }
}

// The written line is kept only where it differs, which is rare.
void GedcomLines::Unescape() {
  written_.assign(line_);
  unescaped_.assign(line_);
  had_escape_ = UnescapeAtSigns(unescaped_, gedcom7_);
  line_ = unescaped_;
}

std::string GedcomLines::TagPath() const {
  std::string path;
  for (size_t level = 1; level < depth_; ++level) {
    std::string_view tag = tags_[level].view();
    if (tag.empty()) continue;
    if (!path.empty()) path += ' ';
    path += tag;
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
  std::string_view line;
  std::string error;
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

void GedcomLines::Restart() {
  std::string error;
  if (!c_.gedcom_in.Rewind(error)) GedcomReadError(c_, error);
  ended_ = false;
  first_reading_ = false;
  next_wanted_ = 0;
  line_number_ = 0;
  line_ = "      ";
  level_ = -1;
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
