// The GEDCOM file as the passes of an import read it: one current line,
// tested by its first characters. Past the end of the file the current line
// is the dialect's closing line ("0 TRLR" or "0 EOF"), so a file that ends
// without one reads as if it had it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "charset/code_page.h"
#include "charset/gedcom_charset.h"
#include "run/conversion.h"

namespace rw {

class GedcomLines {
 public:
  GedcomLines(Conversion& c, std::string_view closing_line) : c_(c), closing_line_(closing_line) {}

  const std::string& line() const { return line_; }
  bool Is(std::string_view tag) const { return line_.starts_with(tag); }
  bool IsLevelZero() const { return !line_.empty() && line_[0] == '0'; }
  // The level number the line starts with; -1 when it starts with none.
  int Level() const;
  // The file is over: the current line is the stand-in closing line.
  bool ended() const { return ended_; }
  // The number of the current line in the file, from 1.
  int line_number() const { return line_number_; }

  // The next line; a read error ends the program with a report.
  void Next();
  // From here on every line is turned from the file's character set into
  // the database's code page as it is read, before any field is cut.
  void set_charset(GedcomCharset charset, CodePage page) {
    charset_ = charset;
    page_ = page;
  }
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
  void FollowLevels();
  Conversion& c_;
  std::string closing_line_;
  std::string line_;
  std::string raw_;
  bool ended_ = false;
  int line_number_ = 0;
  std::vector<std::string> tags_;  // by level: the current line's and those it lies under
  int accounted_level_ = -1;       // of the line accounted for that the current line lies under
  bool accounted_for_ = false;
  GedcomCharset charset_ = GedcomCharset::kCopied;
  CodePage page_ = CodePage::k437;
};

// The character set of the open GEDCOM file, from its byte-order mark and
// its header's "1 CHAR" line; the file is read from its first line again
// afterwards. A read error ends the program with a report.
GedcomCharset DetectCharset(Conversion& c);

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
