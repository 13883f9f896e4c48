// The character set of a GEDCOM file, from a byte-order mark at its start and
// the "1 CHAR" line of its header. A mark wins over the header.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rw {

enum class GedcomCharset {
  kCopied,  // the bytes are the database's code page already, or plain ASCII
  kUtf8,
  kUtf16Le,  // read through Utf16ToUtf8, then as UTF-8
  kUtf16Be,
  kAnsel,
  kWindows1252,
};

enum class ByteOrderMark { kNone, kUtf8, kUtf16Le, kUtf16Be };

// The mark the first bytes of a file begin with.
ByteOrderMark MarkAtStart(std::string_view first_bytes);
size_t MarkLength(ByteOrderMark mark);

// The set a "1 CHAR" value names (letter case and blanks around it do not
// matter): UTF-8; UNICODE (as UTF-8: a file whose header could be read a
// byte at a time has no UTF-16 in it); ANSEL; ANSI, WINDOWS, CP1252,
// WINDOWS-1252 or ISO-8859-1 (code page 1252, of which Latin-1 is a part);
// IBMPC, IBM WINDOWS, ASCII, none or any other value: copied as they are.
GedcomCharset CharsetOfHeader(std::string_view value);

// The set of a file: its mark's, else its header's.
GedcomCharset CharsetOfFile(ByteOrderMark mark, std::string_view header_value);

// Finds the "1 CHAR" value of a file's header, fed the file's raw lines from
// the first. The header is ASCII in every set but UTF-16, whose mark decides
// without it. A UTF-8 mark in front of the first line is passed over.
class HeaderCharScan {
 public:
  // Takes the next line; false once no further line can change the value
  // (the value is found, the header is over, or the file has no header).
  bool Take(std::string_view line);
  // The value; empty when the header has none.
  const std::string& value() const { return value_; }
  // The header has a "1 CHAR" line, with a value or not.
  bool found() const { return found_; }

 private:
  bool first_ = true;
  bool found_ = false;
  std::string value_;
};

// Finds the GEDCOM version of a file's header, the "2 VERS" line under
// "1 GEDC" (the one under "1 SOUR" is the writing program's), fed the raw
// lines as HeaderCharScan is.
class HeaderVersionScan {
 public:
  bool Take(std::string_view line);
  // The version is 7 or a 7.x: a file of GEDCOM 7, always UTF-8.
  bool IsGedcom7() const;

 private:
  bool first_ = true;
  bool in_gedc_ = false;
  std::string value_;
};

// Whether a file's bytes, fed a line at a time, are UTF-8 throughout and
// hold at least one character of more than one byte. It looks at each byte
// once and stops looking at the first that is not UTF-8.
class Utf8Survey {
 public:
  void Take(std::string_view line);
  // No byte so far breaks UTF-8; once false, further lines change nothing.
  bool valid() const { return valid_; }
  bool IsUtf8Text() const { return valid_ && multibyte_; }

 private:
  bool valid_ = true;
  bool multibyte_ = false;
};

// What a file says of its text.
struct TextLabel {
  ByteOrderMark mark = ByteOrderMark::kNone;
  bool has_char_line = false;
  std::string char_value;  // of the "1 CHAR" line
  bool gedcom7 = false;
  bool utf8_bytes = false;  // Utf8Survey's IsUtf8Text over the whole file
};

// The set of a file from all it says: a UTF-16 mark; else GEDCOM 7, whose
// text is UTF-8 whatever its header says; else its mark or header as
// CharsetOfFile has it; a file with neither mark nor "1 CHAR" line whose
// bytes are UTF-8 with a character of several bytes in them is UTF-8.
GedcomCharset CharsetOfLabel(const TextLabel& label);

}  // namespace rw
