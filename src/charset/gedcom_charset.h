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

 private:
  bool first_ = true;
  std::string value_;
};

}  // namespace rw
