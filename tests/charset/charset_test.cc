/*
 * Checks how the text of a GEDCOM file becomes text in the database's code page, one stage at a
 * time. The first tests choose a character set from the byte order mark, the header lines and the
 * bytes themselves; the next convert single lines from that set to code page 437 or 850. The code
 * page tables are then checked by converting back and against iconv, and the last tests turn
 * UTF-16 into UTF-8 as a stream. Most tests are tables of input and expected bytes, so a new case
 * is usually one more row.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <functional>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "charset/code_page.h"
#include "charset/gedcom_charset.h"
#include "charset/line_convert.h"
#include "charset/utf16_stream.h"

namespace rw {
namespace {

constexpr CodePage k437 = CodePage::k437;
constexpr CodePage k850 = CodePage::k850;

// The output string starts with old text in it, so each conversion also proves that ConvertLine
// replaces what it is given and does not append to it.
std::string Convert(std::string_view line, GedcomCharset set, CodePage page) {
  std::string out = "left over from before";
  ConvertLine(line, set, page, out);
  return out;
}

// The value counts only as a whole, with blanks around it ignored: " 850 " is 850, but "8500" is
// not. No value, an empty one or a page that is not supported gives 437.
TEST(CodePageTest, EnvironmentValueChoosesCodePage) {
  EXPECT_EQ(DatabaseCodePage(nullptr), k437);
  EXPECT_EQ(DatabaseCodePage(""), k437);
  EXPECT_EQ(DatabaseCodePage("437"), k437);
  EXPECT_EQ(DatabaseCodePage("850"), k850);
  EXPECT_EQ(DatabaseCodePage(" 850 "), k850);
  EXPECT_EQ(DatabaseCodePage("852"), k437);
  EXPECT_EQ(DatabaseCodePage("8500"), k437);
}

struct CharsetCase {
  // A plain C string, so what reaches MarkAtStart ends at the first NUL. The whole mark must stand
  // in front of it, as FF FE and FE FF do in the UTF-16 rows.
  const char* first_bytes;
  const char* header_value;
  GedcomCharset expected;
};

TEST(GedcomCharsetTest, MarkWinsOverHeader) {
  using enum GedcomCharset;
  // Header values are compared whole, without regard to case or outer blanks: "IBM WINDOWS" is not
  // "WINDOWS" and falls to kCopied, as any unknown value does. "UNICODE" without a mark is read as
  // UTF-8. Literals are broken after a hex escape because the escape would swallow a following hex
  // digit or letter A to F.
  const CharsetCase cases[] = {
      {"0 HEAD", "UTF-8", kUtf8},
      {"0 HEAD", " utf-8 ", kUtf8},
      {"0 HEAD", "UTF8", kUtf8},
      {"0 HEAD", "UNICODE", kUtf8},
      {"0 HEAD", "ANSEL", kAnsel},
      {"0 HEAD", "ANSI", kWindows1252},
      {"0 HEAD", "WINDOWS", kWindows1252},
      {"0 HEAD", "windows-1252", kWindows1252},
      {"0 HEAD", "ISO-8859-1", kWindows1252},
      {"0 HEAD", "IBMPC", kCopied},
      {"0 HEAD", "IBM WINDOWS", kCopied},
      {"0 HEAD", "ASCII", kCopied},
      {"0 HEAD", "", kCopied},
      {"0 HEAD", "MACINTOSH", kCopied},
      {"\xEF\xBB\xBF"
       "0 HEAD",
       "", kUtf8},
      {"\xEF\xBB\xBF"
       "0 HEAD",
       "ANSEL", kUtf8},
      {"\xFF\xFE"
       "0\0",
       "ANSEL", kUtf16Le},
      {"\xFE\xFF\0"
       "0",
       "", kUtf16Be},
      {"0\0 \0H\0", "", kCopied},  // UTF-16 without a mark is not recognised
  };
  for (const CharsetCase& c : cases) {
    ByteOrderMark mark = MarkAtStart(c.first_bytes);
    EXPECT_EQ(CharsetOfFile(mark, c.header_value), c.expected)
        << c.first_bytes << " / " << c.header_value;
  }
  // The length is the number of bytes that belong to the mark, three for UTF-8, two for UTF-16 and
  // none where the file starts with text.
  EXPECT_EQ(MarkLength(MarkAtStart("\xEF\xBB\xBF"
                                   "0")),
            3u);
  EXPECT_EQ(MarkLength(MarkAtStart("\xFF\xFE")), 2u);
  EXPECT_EQ(MarkLength(MarkAtStart("0 HEAD")), 0u);
}

// The value a scan finds in a file's lines, and how many lines it read.
std::pair<std::string, size_t> ScanHeader(const std::vector<std::string>& lines) {
  HeaderCharScan scan;
  size_t taken = 0;
  for (const std::string& line : lines) {
    ++taken;
    // Take returns false once the scan needs no more lines. The line that ended it has already
    // been counted.
    if (!scan.Take(line)) break;
  }
  return {scan.value(), taken};
}

TEST(GedcomCharsetTest, HeaderScanStopsAtValueOrHeaderEnd) {
  struct Case {
    std::vector<std::string> lines;
    const char* value;
    size_t taken;
  };
  // In the first row the scan stops at the fourth of six lines, where the value is. A new record
  // ends the header, so the "CHAR" after "0 @I1@ INDI" is not seen, and a file that does not begin
  // with "0 HEAD" is given up at its first line. The tag must be exactly "CHAR" at level 1, and a
  // value of 1000 characters is dropped, not cut.
  const Case cases[] = {
      {{"0 HEAD", "1 SOUR X", "2 VERS 1", "1 CHAR UTF-8", "1 GEDC", "0 @I1@ INDI"}, "UTF-8", 4},
      {{"\xEF\xBB\xBF"
        "0 HEAD",
        "1 CHAR  ANSEL ", "0 TRLR"},
       "ANSEL",
       2},
      {{"0 HEAD", "1 SOUR X", "0 @I1@ INDI", "1 CHAR ANSEL"}, "", 3},
      {{"0 @I1@ INDI", "1 CHAR ANSEL"}, "", 1},
      {{"0 HEAD", "2 CHAR ANSEL", "1 CHARSET ANSEL", "1 CHAR"}, "", 4},
      {{"0 HEAD", "1 CHAR " + std::string(1000, 'X')}, "", 2},
      {{"0 HEAD", "1 SOUR X"}, "", 2},
  };
  for (const Case& c : cases) {
    auto [value, taken] = ScanHeader(c.lines);
    // The message quotes the second line, so every case needs at least two lines.
    EXPECT_EQ(value, c.value) << c.lines[1];
    EXPECT_EQ(taken, c.taken) << c.lines[1];
  }
}

TEST(GedcomCharsetTest, VersionScanTakesTheGedcVersionOnly) {
  struct Case {
    std::vector<std::string> lines;
    bool gedcom7;
    size_t taken;
  };
  // A "VERS" counts only while the level 1 line above it is "GEDC": under "SOUR" it is the version
  // of the program that wrote the file, and in the sixth row "1 NOTE x" has closed the "GEDC"
  // before the version comes. The number before the first point must be 7 as a whole, so "7" and
  // "7.1.2" pass and "70" does not.
  const Case cases[] = {
      {{"\xEF\xBB\xBF"
        "0 HEAD",
        "1 GEDC", "2 VERS 7.0", "0 TRLR"},
       true,
       3},
      {{"0 HEAD", "1 SOUR X", "2 VERS 7.0", "1 GEDC", "2 FORM LINEAGE-LINKED", "2 VERS 5.5.1"},
       false,
       6},
      {{"0 HEAD", "1 GEDC", "2 VERS  7 "}, true, 3},
      {{"0 HEAD", "1 GEDC", "2 VERS 7.1.2"}, true, 3},
      {{"0 HEAD", "1 GEDC", "2 VERS 70"}, false, 3},
      {{"0 HEAD", "1 GEDC", "1 NOTE x", "2 VERS 7.0", "0 TRLR"}, false, 5},
      {{"0 HEAD", "1 GEDCOM", "2 VERS 7.0", "0 TRLR"}, false, 4},
      {{"0 @I1@ INDI", "1 GEDC", "2 VERS 7.0"}, false, 1},
  };
  for (const Case& c : cases) {
    HeaderVersionScan scan;
    size_t taken = 0;
    for (const std::string& line : c.lines) {
      ++taken;
      // A version scan also stops early, as soon as it has the version it wants or sees that the
      // header is over.
      if (!scan.Take(line)) break;
    }
    EXPECT_EQ(scan.IsGedcom7(), c.gedcom7) << c.lines[1] << " / " << c.lines.back();
    EXPECT_EQ(taken, c.taken) << c.lines[1] << " / " << c.lines.back();
  }
}

TEST(GedcomCharsetTest, Utf8SurveyAndTheLabelAsAWhole) {
  struct Survey {
    std::vector<std::string> lines;
    bool utf8;
  };
  // One bad line spoils the survey for the whole file, as "Ren\x82" does after a good line. Plain
  // ASCII gives false too, because it holds nothing that speaks for UTF-8; copying such lines
  // leaves the same bytes anyway.
  const Survey surveys[] = {
      {{"plain", "ASCII"}, false},
      {{"Ell\xC3\xA9n",
        "\xC5\x81\xC3\xB3"
        "d\xC5\xBA \xF0\x9F\x98\x80"},
       true},
      {{"Ell\xC3\xA9n", "Ren\x82"}, false},
      {{"cut \xC3"}, false},
      {{"\xC0\xAF overlong"}, false},
      {{"\xED\xA0\x80 surrogate"}, false},
  };
  for (const Survey& c : surveys) {
    Utf8Survey survey;
    for (const std::string& line : c.lines) survey.Take(line);
    EXPECT_EQ(survey.IsUtf8Text(), c.utf8) << c.lines.back();
  }
  using enum GedcomCharset;
  constexpr ByteOrderMark kNone = ByteOrderMark::kNone;
  struct Label {
    TextLabel label;
    GedcomCharset expected;
  };
  // The rows fix the order of precedence: a mark first, then GEDCOM 7, then a "CHAR" line, and the
  // bytes only when there is none of these. A "CHAR" line without a value still counts as a label,
  // so the third row is kCopied although its bytes are UTF-8.
  const Label labels[] = {
      {{kNone, false, "", false, true}, kUtf8},        // unlabelled UTF-8
      {{kNone, false, "", false, false}, kCopied},     // unlabelled, other bytes
      {{kNone, true, "", false, true}, kCopied},       // "1 CHAR" without a value
      {{kNone, true, "IBMPC", false, true}, kCopied},  // a label wins over the bytes
      {{kNone, true, "ANSEL", true, false}, kUtf8},    // GEDCOM 7 is UTF-8
      {{kNone, false, "", true, false}, kUtf8},
      {{ByteOrderMark::kUtf16Le, false, "", true, false}, kUtf16Le},  // the mark decides
      {{ByteOrderMark::kUtf8, true, "ANSEL", false, false}, kUtf8},
  };
  for (const Label& c : labels) {
    EXPECT_EQ(CharsetOfLabel(c.label), c.expected)
        << c.label.char_value << " " << c.label.gedcom7 << " " << c.label.utf8_bytes;
  }
}

struct LineCase {
  GedcomCharset set;
  CodePage page;
  const char* line;
  const char* expected;
};

// Each row is converted on its own, so no mark or letter can carry over from one row to the next.
void ExpectConversions(const std::vector<LineCase>& cases) {
  for (const LineCase& c : cases) {
    EXPECT_EQ(Convert(c.line, c.set, c.page), c.expected)
        << "line \"" << c.line << "\" code page " << (c.page == k850 ? 850 : 437);
  }
}

TEST(LineConvertTest, Utf8Letters) {
  constexpr GedcomCharset kUtf8 = GedcomCharset::kUtf8;
  // A character keeps its own code where the page has one. Otherwise it loses its accents until
  // something fits, is spelled out or replaced by a near sign, and only then becomes "?". In 437
  // the word "Łódź" shows both: "ó" has the code A2, while "Ł" and "ź" fall back to "L" and "z".
  ExpectConversions({
      {kUtf8, k437, "1 NAME Jos\xC3\xA9 /Lindstr\xC3\xB6m/", "1 NAME Jos\x82 /Lindstr\x94m/"},
      {kUtf8, k850,
       "\xC3\x98"
       "ster\xC3\xB8",
       "\x9D"
       "ster\x9B"},  // Øster-ø: 850 has them
      {kUtf8, k437,
       "\xC3\x98"
       "ster\xC3\xB8",
       "Oster"
       "o"},                                   // 437 lacks them
      {kUtf8, k437, "Erd\xC5\x91s", "Erdos"},  // ő
      {kUtf8, k437,
       "\xC5\x81\xC3\xB3"
       "d\xC5\xBA",
       "L\xA2"
       "dz"},                                               // Łódź
      {kUtf8, k437, "Bra\xC8\x99ov \xC5\x9E", "Brasov S"},  // ș, Ş
      {kUtf8, k437,
       "\xC4\x90"
       "uro \xC4\xA7",
       "Duro h"},  // Đ, ħ
      {kUtf8, k437,
       "\xC5\x92"
       "dipe \xC5\x93",
       "OEdipe oe"},  // Œ, œ
      {kUtf8, k437,
       "\xC3\x9E"
       "ora \xC3\xB0",
       "THora d"},  // Þ, ð
      {kUtf8, k850,
       "\xC3\x9E"
       "ora \xC3\xB0",
       "\xE8"
       "ora \xD0"},
      {kUtf8, k437,
       "Stra\xC3\x9F"
       "e \xC3\x86",
       "Stra\xE1"
       "e \x92"},                                    // ß, Æ are in 437
      {kUtf8, k437, "\xC7\xBB", "\x86"},             // ǻ: å with its acute taken off
      {kUtf8, k437, "\xE1\xBB\x87", "e"},            // ệ
      {kUtf8, k437, "\xC6\x92 \xC3\x97", "\x9F x"},  // ƒ in 437, × not
      {kUtf8, k850, "\xC6\x92 \xC3\x97", "\x9F \x9E"},
      {kUtf8, k437, "\xCE\xB1\xCE\xB2", "\xE0?"},  // α is in 437, β is not
      {kUtf8, k437, "\xE4\xB8\xAD \xF0\x9F\x98\x80", "? ?"},
      {kUtf8, k437,
       "\xE2\x82\xAC"
       "5 \xE2\x80\x9Cq\xE2\x80\x9D \xE2\x80\x93 \xE2\x80\xA6",
       "EUR5 \"q\" - ..."},
      {kUtf8, k437, "\xE2\x80\xA0 1900", "+ 1900"},  // †
      {kUtf8, k437,
       "soft\xC2\xAD"
       "hyphen",
       "softhyphen"},
      {kUtf8, k850,
       "soft\xC2\xAD"
       "hyphen",
       "soft\xF0"
       "hyphen"},
  });
}

TEST(LineConvertTest, Utf8MarksMarkAndInvalidBytes) {
  constexpr GedcomCharset kUtf8 = GedcomCharset::kUtf8;
  // A combining mark is joined to the letter before it, and the result then goes through the same
  // fallbacks as a ready-made letter. Bytes that form no valid sequence are read one by one as
  // 1252 and fall back likewise: F4 90 80 80 becomes "ô", an unassigned code and two euro signs,
  // which gives 93, "?" and "EUREUR" in 437.
  ExpectConversions({
      {kUtf8, k437,
       "\xEF\xBB\xBF"
       "0 HEAD",
       "0 HEAD"},
      {kUtf8, k437, "Jose\xCC\x81", "Jos\x82"},    // e + combining acute
      {kUtf8, k437, "a\xCC\x8A\xCC\x81", "\x86"},  // a + ring + acute: ǻ, then å
      {kUtf8, k437, "e\xCC\xA3\xCC\x82", "e"},     // marks in either order: ệ
      {kUtf8, k437, "q\xCC\x81", "q"},             // no q with acute: mark dropped
      {kUtf8, k437, "\xCC\x81x", "x"},             // a mark on nothing
      // Bytes that are not UTF-8 read as code page 1252.
      {kUtf8, k437, "Jos\xE9 M\xFCller", "Jos\x82 M\x81ller"},
      {kUtf8, k850, "end \xC3", "end \xC7"},  // truncated: Ã
      {kUtf8, k437, "end \xC3", "end A"},
      {kUtf8, k437, "\xE2\x82", "\x83,"},  // truncated: â ‚
      {kUtf8, k437, "\xC3(", "A("},
      {kUtf8, k437, "\xC0\xAF", "A-"},  // overlong: À ¯
      {kUtf8, k437, "\xED\xA0\x80",
       "\xA1\xFF"
       "EUR"},                                           // a surrogate: í, no-break blank, €
      {kUtf8, k437, "\xF4\x90\x80\x80", "\x93?EUREUR"},  // past U+10FFFF
      {kUtf8, k437, "\x80\x81\x8D", "EUR??"},
      {kUtf8, k437, "\xF0\x9F\x98", "dY~"},  // truncated: ð Ÿ ˜
  });
}

TEST(LineConvertTest, AnselMarksStandBeforeTheirLetter) {
  constexpr GedcomCharset kAnsel = GedcomCharset::kAnsel;
  // ANSEL puts marks in front, so they have to be held until their letter arrives, and the first
  // mark is joined first. Ring then acute on "a" therefore passes through "å", while acute then
  // ring stops at "á". Marks that meet a blank or the end of the line are dropped and the blank
  // stays. Codes without a character become "?".
  ExpectConversions({
      {kAnsel, k437,
       "Jos\xE2"
       "e M\xE8"
       "uller",
       "Jos\x82 M\x81ller"},
      {kAnsel, k437,
       "\xF0"
       "c\xEA"
       "a\xE1"
       "e\xE3"
       "o\xE4"
       "n",
       "\x87\x86\x8A\x93\xA4"},
      {kAnsel, k437, "\xA1\xB1\xA2\xB2\xA5\xB5\xA6\xB6",
       "Ll"
       "Oo"
       "\x92\x91"
       "OEoe"},
      {kAnsel, k850, "\xA2\xB2\xA4\xB4\xBA", "\x9D\x9B\xE8\xE7\xD0"},
      {kAnsel, k437,
       "Stra\xCF"
       "e \xC7 \xC3 \xB9 \xC8",
       "Stra\xE1"
       "e \xE1 (C) \x9C EUR"},
      {kAnsel, k437,
       "\xE9"
       "s\xEE"
       "o\xF7"
       "s\xF2"
       "z",
       "sosz"},  // š ő ș ẓ
      {kAnsel, k437,
       "\xEA\xE2"
       "a",
       "\x86"},  // ring then acute: ǻ, then å
      {kAnsel, k437,
       "\xE2\xEA"
       "a",
       "\xA0"},  // acute first: á, the ring does not go on it
      {kAnsel, k437,
       "\xE3\xF2"
       "e",
       "e"},                         // ệ
      {kAnsel, k437, "e\xE2", "e"},  // a mark with no letter after it
      {kAnsel, k437, "\xE2 x", " x"},
      {kAnsel, k437, "\x80\xA0\xBB\xFC\xFF", "?????"},
  });
}

TEST(LineConvertTest, Windows1252AndCopied) {
  constexpr GedcomCharset kWindows = GedcomCharset::kWindows1252;
  // The range 80 to 9F is where 1252 has its quotes, dashes and extra letters; its five unassigned
  // codes give "?". A copied line keeps every byte, even C3 A9, which would be one letter if it
  // were read as UTF-8.
  ExpectConversions({
      {kWindows, k437, "\x80 \x8A\x9A \x8C\x9C \x9F \x83", "EUR Ss OEoe Y \x9F"},
      {kWindows, k437, "\x93q\x94 \x91q\x92 \x96\x97 \x85", "\"q\" 'q' -- ..."},
      {kWindows, k437, "\x81\x8D\x8F\x90\x9D", "?????"},
      {kWindows, k437, "Jos\xE9 \xD8 \xA0", "Jos\x82 O \xFF"},
      {kWindows, k850, "Jos\xE9 \xD8 \xA0", "Jos\x82 \x9D \xFF"},
      {GedcomCharset::kCopied, k437, "Jos\x82 \xC3\xA9 \xFF", "Jos\x82 \xC3\xA9 \xFF"},
      {GedcomCharset::kUtf8, k437, "plain \x01 ASCII", "plain \x01 ASCII"},
  });
}

TEST(LineConvertTest, EveryLatinLetterGetsAtLeastItsPlainLetter) {
  // Failures are collected in one string, so a single run names every letter that is missing. A
  // letter that fails in both code pages appears twice.
  std::string missing;
  for (char32_t ch = 0x00C0; ch <= 0x017F; ++ch) {
    // These two signs stand among the letters but are not letters, so they have no plain letter to
    // fall back to.
    if (ch == 0x00D7 || ch == 0x00F7) continue;  // × ÷
    std::string utf8, out;
    AppendUtf8(ch, utf8);
    for (CodePage page : {k437, k850}) {
      ConvertLine(utf8, GedcomCharset::kUtf8, page, out);
      if (out.empty() || out.find('?') != std::string::npos) missing += utf8 + " ";
    }
  }
  EXPECT_EQ(missing, "");
}

TEST(CodePageTest, HighBytesRoundTripThroughUtf8) {
  for (CodePage page : {k437, k850}) {
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
      const std::string dos(1, static_cast<char>(byte));
      const std::string utf8 = CodePageToUtf8(dos, page);
      // Every high byte stands for a character outside ASCII, which takes at least two bytes in
      // UTF-8.
      EXPECT_GE(utf8.size(), 2u) << byte;
      // Coming back to the same byte also proves that no two high bytes share a character, since
      // one of the pair would then return as the other.
      EXPECT_EQ(Convert(utf8, GedcomCharset::kUtf8, page), dos) << byte;
    }
  }
  // The same byte differs between the pages: 9B is the cent sign in 437 and "ø" in 850.
  EXPECT_EQ(CodePageToUtf8("Jos\x82 \x9B", k437), "Jos\xC3\xA9 \xC2\xA2");
  EXPECT_EQ(CodePageToUtf8("Jos\x82 \x9B", k850), "Jos\xC3\xA9 \xC3\xB8");
  EXPECT_EQ(CodePageToUtf8("plain", k437), "plain");
}

// Our tables against the C library's, where it has the code pages.
TEST(CodePageTest, TablesAgreeWithIconv) {
  struct Set {
    const char* name;
    std::function<std::string(const std::string&)> ours;
  };
  const Set sets[] = {
      {"CP437", [](const std::string& b) { return CodePageToUtf8(b, k437); }},
      {"CP850", [](const std::string& b) { return CodePageToUtf8(b, k850); }},
  };
  for (const Set& set : sets) {
    // The name of the target set comes first in iconv_open and that of the source second.
    iconv_t cd = iconv_open("UTF-8", set.name);
    // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv's own failure value
    if (cd == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "iconv has no " << set.name;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
      std::string in(1, static_cast<char>(byte));
      // One character is converted at a time and needs at most four bytes in UTF-8, so eight are
      // enough.
      char buffer[8];
      char* in_ptr = in.data();
      char* out_ptr = buffer;
      size_t in_left = 1, out_left = sizeof buffer;
      ASSERT_NE(iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left), static_cast<size_t>(-1));
      // iconv moves out_ptr past what it wrote, so the result is the range from the start of the
      // buffer up to there.
      EXPECT_EQ(std::string(buffer, out_ptr), set.ours(in)) << set.name << " " << byte;
    }
    iconv_close(cd);
  }
}

std::string FromUtf16(std::string_view bytes, bool big_endian, size_t chunk) {
  Utf16ToUtf8 stream(big_endian);
  std::string out;
  // The chunk size must be above zero or the loop would not advance. The last chunk may be
  // shorter, as substr stops at the end.
  for (size_t at = 0; at < bytes.size(); at += chunk) stream.Feed(bytes.substr(at, chunk), out);
  // Finish is what reports an odd byte or a lone high half left at the end; until then the stream
  // must wait for more input.
  stream.Finish(out);
  return out;
}

TEST(Utf16Test, ChunksSplitAnywhere) {
  using namespace std::string_view_literals;
  // "0 Jé𝄞\r\n" with a mark in front.
  const std::string_view little =
      "\xFF\xFE"
      "0\0 \0J\0\xE9\0\x34\xD8\x1E\xDD\r\0\n\0"sv;
  // The break after "\0" is needed because a digit following it would be read as part of the same
  // octal escape. The sv suffix keeps the NUL bytes, which a conversion from a plain C string
  // would end at.
  const std::string_view big =
      "\xFE\xFF\0"
      "0\0 \0J\0\xE9\xD8\x34\xDD\x1E\0\r\0\n"sv;
  const std::string expected = "0 J\xC3\xA9\xF0\x9D\x84\x9E\r\n";
  // The sizes run from single bytes, which cut through every code unit, the surrogate pair and the
  // mark, up to all 18 bytes at once. Both texts have the same length, so one limit serves for
  // both. The pair D834 DD1E must still come out as one character of four bytes.
  for (size_t chunk = 1; chunk <= little.size(); ++chunk) {
    EXPECT_EQ(FromUtf16(little, false, chunk), expected) << chunk;
    EXPECT_EQ(FromUtf16(big, true, chunk), expected) << chunk;
  }
}

TEST(Utf16Test, BrokenInputBecomesReplacement) {
  using namespace std::string_view_literals;
  const std::string bad = "\xEF\xBF\xBD";
  struct Case {
    std::string_view bytes;
    std::string expected;
  };
  // Only the broken half is replaced: after a high half without its partner, the "B" that follows
  // is still read as itself.
  const Case cases[] = {
      {"A\0\x34\xD8"sv, "A" + bad},  // a high half at the end
      {"\x34\xD8"
       "B\0"sv,
       bad + "B"},  // a high half without its low half
      {"\x1E\xDD"
       "B\0"sv,
       bad + "B"},                         // a low half alone
      {"A\0B"sv, "A" + bad},               // an odd byte at the end
      {"A\0\xFF\xFE"sv, "A\xEF\xBB\xBF"},  // a mark past the start is a character
  };
  // Feeding single bytes makes the stream remember a half unit or a high half between calls in
  // every case.
  for (const Case& c : cases) EXPECT_EQ(FromUtf16(c.bytes, false, 1), c.expected);
}

}  // namespace
}  // namespace rw
