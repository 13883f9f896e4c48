// The GEDCOM file as the passes of an import read it: one current line,
// tested by its first characters. Past the end of the file the current line
// is the dialect's closing line ("0 TRLR" or "0 EOF"), so a file that ends
// without one reads as if it had it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "charset/code_page.h"
#include "charset/gedcom_charset.h"
#include "run/conversion.h"

namespace rw {

class GedcomLines {
 public:
  GedcomLines(Conversion& c, std::string_view closing_line)
      : c_(c), closing_line_(closing_line), tags_(kDeepestPathLevel + 1) {}

  // The current line: it holds until the next line is read, or Restart.
  std::string_view line() const { return line_; }
  bool Is(std::string_view tag) const { return line_.starts_with(tag); }
  bool IsLevelZero() const { return !line_.empty() && line_[0] == '0'; }
  // The level number the line starts with; -1 when it starts with none.
  int Level() const { return level_; }
  // The file is over: the current line is the stand-in closing line.
  bool ended() const { return ended_; }
  // The number of the current line in the file, from 1.
  int line_number() const { return line_number_; }

  // The next line; a read error ends the program with a report.
  void Next();
  // The next line that IsLevelZero (at the end of the file the closing
  // line), as if Next were called until then: the lines before it are read
  // only as far as their first character, for a pass that has nothing to do
  // with them.
  void NextLevelZero();
  // Which level-0 lines a later reading of the file stops at: set before
  // the file is first read, and from then on to Restart the lines it holds
  // for are kept with where they stand, so that NextWantedLevelZero can
  // seek past the lines between them.
  using LineTest = bool (*)(std::string_view line);
  void set_wanted(LineTest wanted) { wanted_ = wanted; }
  // As NextLevelZero called again until the line is one the wanted test
  // holds for (or the closing line). After Restart a long stretch of lines
  // that the first reading found no wanted line in is sought past rather
  // than read: the line, its number and its path come out as reading every
  // line would give them.
  void NextWantedLevelZero();
  // The least number of bytes a seek passes over; a shorter stretch is read.
  void set_seek_distance(int64_t bytes) { seek_distance_ = bytes; }
  // From here on every line is turned from the file's character set into
  // the database's code page as it is read, before any field is cut.
  void set_charset(GedcomCharset charset, CodePage page) {
    charset_ = charset;
    page_ = page;
  }
  // GEDCOM 7 writes "@" in a value as "@@" only at the value's start; the
  // versions before it write every "@" in a value so.
  void set_gedcom7(bool gedcom7) { gedcom7_ = gedcom7; }
  bool gedcom7() const { return gedcom7_; }
  // The current line's value held "@@": what reads like a pointer in it is text.
  bool had_escape() const { return had_escape_; }
  // The current line as the file writes it, before "@@" is read as "@": what
  // an error shows, so that it can be found in the file.
  std::string_view written_line() const { return had_escape_ ? std::string_view(written_) : line_; }
  // A line turned as Next turns it.
  void Decode(std::string& line) const;
  // Back to the first line; the current line is six blanks until Next.
  void Restart();

  // The tags of the lines the current line lies under, from level 1, and
  // its own: "BIRT DATE" for a "2 DATE" line under "1 BIRT". Tags are cut to
  // kLongestPathTag characters.
  std::string TagPath() const;
  // The current line (of level 1 or deeper) and the lines under it need no
  // report of their own: it was reported as a whole (passed over, a later
  // value, ...), or what it holds was taken whole. AccountedFor holds for
  // them until a line of its level or above.
  void MarkAccountedFor();
  bool AccountedFor() const { return accounted_for_; }

 private:
  static constexpr size_t kLongestPathTag = 32;
  // Where the tag path is kept for a line of a level deeper than this.
  static constexpr int kDeepestPathLevel = 99;
  // Makes text the current line.
  void Take(std::string_view text);
  // Follows the path to the current line, of this level, and keeps its tag there.
  void FollowLevels(int level);
  // The rare steps of taking a line, out of line so that the common path
  // saves no registers for them: a value with "@@", a tag past an
  // identifier or a blank, a wanted line of the first reading.
  [[gnu::noinline]] void Unescape();
  [[gnu::noinline]] void KeepUncommonTag(size_t at);
  [[gnu::noinline]] void NoteIfWanted();
  // Before the next line is read: to the next wanted line the first reading
  // kept, where that is far enough ahead and provably the line reading on
  // would stop at.
  void SeekTowardWanted();
  Conversion& c_;
  std::string closing_line_;
  // The current line: in the reader's buffer as read, or in one of the
  // strings below, or the closing line.
  std::string_view line_;
  std::string converted_;  // the line read, in the database's code page
  std::string unescaped_;  // the line read with its "@@" read as "@", when it had any
  int level_ = -1;         // of line_
  bool ended_ = false;
  int line_number_ = 0;
  // A tag of the path held in place, so that following a line copies a few
  // bytes and builds no string.
  struct PathTag {
    std::array<char, kLongestPathTag> text{};
    size_t size = 0;
    std::string_view view() const { return {text.data(), size}; }
  };
  // By level: the tags of the lines the current line lies under, and its
  // own, kept as each line is taken: the line's bytes are gone once the
  // next line is read, and a tag is a few bytes. A line without a level
  // keeps none, nor does a record's own line, which no path shows. An entry
  // from depth_ on is set before it is read.
  std::vector<PathTag> tags_;
  size_t depth_ = 0;          // the entries of tags_ in use; the last is the current line's
  int accounted_level_ = -1;  // of the line accounted for that the current line lies under
  bool accounted_for_ = false;
  GedcomCharset charset_ = GedcomCharset::kCopied;
  CodePage page_ = CodePage::k437;
  bool gedcom7_ = false;
  bool had_escape_ = false;
  std::string written_;  // the line before its escapes were read, when it had any
  // The wanted lines of the first reading, in the order of the file.
  struct WantedLine {
    int64_t offset = 0;
    int number = 0;
    bool level_zero = false;  // of level 0, which sets the path whatever came before
  };
  LineTest wanted_ = nullptr;
  std::vector<WantedLine> wanted_lines_;
  size_t next_wanted_ = 0;     // the first of wanted_lines_ that may lie ahead
  bool first_reading_ = true;  // no Restart yet
  int64_t seek_distance_ = int64_t{1} << 16;
};

// Where a line's value begins: after its level, a record's identifier, its
// tag and one blank; npos when it has none.
size_t ValueStart(std::string_view line);
// Whether "@@" stands anywhere in the line.
bool HasAtPair(std::string_view line);
// A value's "@@" turned into "@" as the version writes it; true when there was one.
bool UnescapeAtSigns(std::string& line, bool gedcom7);

// How the text of a GEDCOM file is read.
struct GedcomFileKind {
  GedcomCharset charset = GedcomCharset::kCopied;
  bool gedcom7 = false;  // "2 VERS 7.x" under "1 GEDC"
};

// The kind of the open GEDCOM file, from its byte-order mark, its header's
// "1 CHAR" and "1 GEDC" lines and, when it has neither mark nor "1 CHAR"
// line, its bytes (one pass over the file); the file is read from its first
// line again afterwards. A read error ends the program with a report.
GedcomFileKind ExamineGedcomFile(Conversion& c);

// A UTF-16 file, whose lines cannot be split at CR and LF bytes, is turned
// into UTF-8 in a temporary file, and the import reads that instead: the
// GEDCOM handle is opened on it. Returns its host path, which the caller
// removes once every reader has it open.
std::string ReadUtf16AsUtf8(Conversion& c, bool big_endian);

// Whether the first line of a file, as read with any byte-order mark before
// it (UTF-8, or UTF-16 in either order), is the header line "0 HEAD".
bool IsHeaderLine(std::string_view first_line);

// Ends the program with the report of a GEDCOM file that cannot be read.
[[noreturn]] void GedcomReadError(const Conversion& c, const std::string& reason);

}  // namespace rw
