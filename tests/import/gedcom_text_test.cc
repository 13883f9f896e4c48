// The text of GEDCOM files as the PAF 2.1 import reads it: GEDCOM 7 files
// and files that name no character set, "@@", calendar words and notes
// written in HTML.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "import/gedcom_lines.h"
#include "import/html_text.h"
#include "import/import_steps.h"
#include "import21/import21.h"
#include "support/records.h"
#include "support/samples.h"
#include "support/scripted_console.h"
#include "support/test_support.h"

namespace rw {
namespace {

using test::Records;

// What an import of one GEDCOM file stored, each text without its padding.
struct Stored {
  std::vector<std::string> names, birth_dates, messages, places, marriage_dates;
};

std::vector<std::string> Column(const Records& records, Field f) {
  std::vector<std::string> texts;
  for (const std::string& r : records) texts.emplace_back(TrimRight(test::FieldOf(r, f)));
  return texts;
}

std::optional<ProgramEnd> ImportInto(const test::TempDir& dir, const std::string& path) {
  ScriptedConsole console;
  auto c = test::OpenDatabase(console, dir.path());
  c->direction = Direction::kImport;
  c->gedcom_name = path;
  ImportOptions options;
  options.message_text_path = dir.path() + "/";
  options.title_placement = TitlePlacement::kBefore;
  std::string error;
  EXPECT_TRUE(c->gedcom_in.Open(path, error)) << error;
  std::optional<ProgramEnd> end;
  try {
    ImportPaf21(*c, options);
  } catch (const ProgramEnd& e) {
    end = e;
  }
  c->message_text_out.Finish();
  c->db.Flush();
  return end;
}

// The import of a file; first_text_file, when given, gets F1N1.TXT.
Stored Import(const std::string& path, std::string* first_text_file = nullptr) {
  test::TempDir dir;
  std::optional<ProgramEnd> end = ImportInto(dir, path);
  EXPECT_FALSE(end) << end->message;
  Records names = test::ReadRecords(dir / "FAMLFILE.DT4", NameRecord::kLength);
  Records marriages = test::ReadRecords(dir / "MARRFILE.DT4", MarriageRecord::kLength);
  if (first_text_file != nullptr && test::FileExists(dir / "F1N1.TXT")) {
    *first_text_file = test::ReadFile(dir / "F1N1.TXT");
  }
  return Stored{
      Column(names, NameRecord::name),
      Column(names, NameRecord::birth_date),
      Column(test::ReadRecords(dir / "MESSFILE.DT4", MessageRecord::kLength), MessageRecord::text),
      Column(test::ReadRecords(dir / "LOCATEFL.DT4", LocationRecord::kLength),
             LocationRecord::place),
      Column(marriages, MarriageRecord::marriage_date),
  };
}

Stored ImportText(const std::string& gedcom, std::string* first_text_file = nullptr) {
  test::TempDir dir;
  test::WriteFile(dir / "IN.GED", gedcom);
  return Import(dir / "IN.GED", first_text_file);
}

std::string Fixture(std::string_view name) {
  return std::string(RW_TEST_DATA "/text/") + std::string(name);
}

// Each fixture holds one feature; the database holds it in the DOS code
// page (437), as its value means it.
TEST(GedcomText, FixturesAreStoredAsTheFileMeansThem) {
  struct Case {
    const char* file;
    Stored stored;
  };
  const std::vector<std::string> none;
  const Case cases[] = {
      {"at_signs_551.ged",
       {{"Ann @ Home Early", "Bob Early"},
        {"", ""},
        {"mail me@example.com", "@@@ is three signs", "@N1@", "Shared @ text", "@N1@"},
        {"Inn @ the Bridge"},
        none}},
      {"at_signs_70.ged",
       {{"Ann Early"},
        {""},
        {"@me and me@@example.com", "@@@@ is four", "a @ inside", "@N1@"},
        {"@Home"},
        none}},
      {"calendars_70.ged",
       {{"John Doe", "Date2 Doe", "Date3 Doe", "Date4 Doe", "Date5 Doe", "Date6 Doe", "Date7 Doe",
         "Date8 Doe", "Date9 Doe", "*Unknown", "*Unknown", "*Unknown"},
        {" 1 JAN 1900", "10 FEB 1710", " 1 AUG 1900", "HEBREW 26 TVT 5", "FRENCH_R 27 THE",
         "12 AUG 1401 BCE", "1401 BCE", "1700-1710", "ABT 1850", "", "", ""},
        {"English"},
        {"Leeds"},
        {" 2 MAY 1920", ""}}},
      {"html_notes_70.ged",
       {{"Ann Early", "Bob Early", "Cy Early"},
        {"", "", ""},
        {"The family emigrated from Bergen & Oslo.", "Caf\x82 <here>", "Plain <b>kept</b> &amp;",
         "Shared \x82t\x82", "fish & chips < 5 &unknown; <b", "Line one", "Line two", "",
         "Line four", "Written over two lines"},
        none,
        none}},
      {"unlabelled_utf8.ged",
       {{"Ell\x82n B\x84rker"},
        {""},
        none,
        {"L\xA2"
         "dz"},
        none}},
      {"unlabelled_bytes.ged",
       {{"Ell\x82n B\x84rker"},
        {""},
        none,
        {"\xA2"
         "d\xE9"},
        none}},  // copied as they are
      {"gedcom7_no_bom.ged",
       {{"Ell\x82n B\x84rker", "Ren\x82 M\x81ller"},
        {"", ""},
        none,
        {"L\xA2"
         "dz"},
        none}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.file);
    Stored stored = Import(Fixture(k.file));
    EXPECT_EQ(stored.names, k.stored.names);
    EXPECT_EQ(stored.birth_dates, k.stored.birth_dates);
    EXPECT_EQ(stored.messages, k.stored.messages);
    EXPECT_EQ(stored.places, k.stored.places);
    EXPECT_EQ(stored.marriage_dates, k.stored.marriage_dates);
  }
}

// How a file's text is read follows from its header and, when the header
// names no set, from its bytes.
TEST(GedcomText, CharacterSetOfTheFileAsAWhole) {
  struct Case {
    const char* what;
    std::vector<std::string> head;  // after "0 HEAD"
    std::string name;               // the NAME value as written
    std::string stored;
  };
  const std::string utf8 = "Ell\xC3\xA9n /B\xC3\xA4rker/";
  const Case cases[] = {
      {"GEDCOM 7 whatever the header says",
       {"1 CHAR ANSEL", "1 GEDC", "2 VERS 7.0.1"},
       utf8,
       "Ell\x82n B\x84rker"},
      {"GEDCOM 7 with invalid bytes",
       {"1 GEDC", "2 VERS 7.0"},
       "Ren\xE9 \xC3\xA9 /X/",
       "Ren\x82 \x82 X"},
      {"the program's version is no GEDCOM version",
       {"1 SOUR X", "2 VERS 7.0", "1 CHAR IBMPC"},
       "Ren\x82 /X/",
       "Ren\x82 X"},
      {"a CHAR line without a value is a label", {"1 CHAR"}, utf8, "Ell\xC3\xA9n B\xC3\xA4rker"},
      {"plain ASCII", {}, "Ann /Early/", "Ann Early"},
      {"one byte that is no UTF-8 keeps the file as it is",
       {},
       utf8 + " \xE9",
       "Ell\xC3\xA9n B\xC3\xA4rker \xE9"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<std::string> lines = {"0 HEAD"};
    lines.insert(lines.end(), k.head.begin(), k.head.end());
    lines.push_back("0 @I1@ INDI");
    lines.push_back("1 NAME " + k.name);
    lines.push_back("0 TRLR");
    EXPECT_EQ(ImportText(test::Gedcom(lines)).names.front(), k.stored);
  }
  // The whole file counts: a second person's accents make the first one's read as UTF-8 too.
  Stored late = ImportText(test::Gedcom(
      {"0 HEAD", "0 @I1@ INDI", "1 NAME Ann /Early/", "0 @I2@ INDI", "1 NAME " + utf8, "0 TRLR"}));
  EXPECT_EQ(late.names, (std::vector<std::string>{"Ann Early", "Ell\x82n B\x84rker"}));
}

TEST(GedcomText, AtSignsOfAValue) {
  struct Case {
    const char* line;
    const char* gedcom5;
    const char* gedcom7;
  };
  const Case cases[] = {
      {"1 NOTE mail me@@example.com", "1 NOTE mail me@example.com", "1 NOTE mail me@@example.com"},
      {"1 NOTE @@me", "1 NOTE @me", "1 NOTE @me"},
      {"2 CONT @@@@@", "2 CONT @@@", "2 CONT @@@@"},
      {"1 NOTE @@", "1 NOTE @", "1 NOTE @"},
      {"1 NOTE @N1@", "1 NOTE @N1@", "1 NOTE @N1@"},
      {"0 @N1@ NOTE @@ text @@", "0 @N1@ NOTE @ text @", "0 @N1@ NOTE @ text @@"},
      {"0 @I@@1@ INDI", "0 @I@@1@ INDI", "0 @I@@1@ INDI"},  // no value
      {"1 NOTE", "1 NOTE", "1 NOTE"},
      {"2 DATE @#DJULIAN@ 1700", "2 DATE @#DJULIAN@ 1700", "2 DATE @#DJULIAN@ 1700"},
  };
  for (const Case& k : cases) {
    std::string line5 = k.line, line7 = k.line;
    const bool taken = UnescapeAtSigns(line5, false);
    EXPECT_EQ(taken, line5 != k.line) << k.line;
    EXPECT_EQ(line5, k.gedcom5);
    UnescapeAtSigns(line7, true);
    EXPECT_EQ(line7, k.gedcom7);
  }
}

// The search for "@@" reads a line in words of eight bytes: a pair is found
// wherever it stands, across the words' bounds and at the line's ends, and
// lone "@" signs, next to any letter, make none.
TEST(GedcomText, AtPairsWhereverTheyStand) {
  for (size_t size = 0; size <= 40; ++size) {
    const std::string blanks(size, 'x');
    EXPECT_FALSE(HasAtPair(blanks)) << size;
    for (size_t at = 0; at < size; ++at) {
      std::string lone = blanks;
      lone[at] = '@';
      EXPECT_FALSE(HasAtPair(lone)) << lone;
      // "@A" and "A@": letters a byte from "@" apart, which a quick word test mistakes.
      std::string beside = lone;
      if (at + 1 < size) beside[at + 1] = 'A';
      if (at > 0) beside[at - 1] = 'A';
      EXPECT_FALSE(HasAtPair(beside)) << beside;
      if (at + 2 < size) {
        std::string apart = lone;
        apart[at + 2] = '@';
        EXPECT_FALSE(HasAtPair(apart)) << apart;
      }
      if (at + 1 < size) {
        std::string pair = lone;
        pair[at + 1] = '@';
        EXPECT_TRUE(HasAtPair(pair)) << pair;
      }
    }
  }
  for (const char* line : {"1 FAMS @F12@", "0 @I1@ INDI", "1 NOTE @N1@ @@", "2 CONT @@"}) {
    EXPECT_EQ(HasAtPair(line), std::string_view(line).find("@@") != std::string_view::npos) << line;
  }
}

// The tag path of each line, as a report names a line passed over: tags of
// every length kept whole up to 32 characters, on lines short and long, a
// record's tag after its identifier, a skipped level holding no tag, and a
// line without a level leaving the path as it was.
TEST(GedcomText, TagPathOfEachLine) {
  struct Case {
    const char* line;
    const char* path;
  };
  const Case cases[] = {
      {"0 @I1@ INDI", ""},
      {"1 BIRT", "BIRT"},
      {"2 DATE 1 JAN 1900", "BIRT DATE"},
      {"3 TIME", "BIRT DATE TIME"},
      {"1 _MILT", "_MILT"},
      {"2 _ABCDEFG", "_MILT _ABCDEFG"},
      {"2 _ABCDEFG x", "_MILT _ABCDEFG"},
      {"2 _ABCDEFGH x", "_MILT _ABCDEFGH"},
      {"2 _ABCDEF x", "_MILT _ABCDEF"},
      {"2 X 1234567", "_MILT X"},
      {"3 SOUR @S1@", "_MILT X SOUR"},
      {"1 EVEN", "EVEN"},
      {"3 NOTE under a skipped level", "EVEN NOTE"},
      {"text without a level", "EVEN NOTE"},
      {"4 CONC more", "EVEN NOTE CONC"},
      {"1 _ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 long", "_ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"},
      {"2 X", "_ABCDEFGHIJKLMNOPQRSTUVWXYZ01234 X"},
      {"2 ABCDEFGH", "_ABCDEFGHIJKLMNOPQRSTUVWXYZ01234 ABCDEFGH"},
      {"0 @F1@ FAM", ""},
      {"1 MARR Y", "MARR"},
  };
  std::string text;
  for (const Case& k : cases) text += std::string(k.line) + "\n";
  test::TempDir dir;
  const std::string path = dir.path() + "/IN.GED";
  test::WriteFile(path, text);
  ScriptedConsole console;
  auto c = test::OpenDatabase(console, dir.path());
  std::string error;
  ASSERT_TRUE(c->gedcom_in.OpenAt(path, error)) << error;
  GedcomLines in(*c, "0 TRLR");
  for (const Case& k : cases) {
    in.Next();
    ASSERT_EQ(in.line(), k.line);
    EXPECT_EQ(in.TagPath(), k.path) << k.line;
  }
  c->gedcom_in.Close();
}

// escapes.ged, one of the GEDCOM 7 test files: only a leading "@@" is one "@".
TEST(GedcomText, EscapesOfTheGedcom7TestFile) {
  RW_SAMPLES_OR_SKIP(folder);
  const std::string path = folder + "/gedcom7/escapes.ged";
  if (!test::FileExists(path)) GTEST_SKIP() << "no GEDCOM 7 test files: " << path << " is missing";
  Stored stored = Import(path);
  EXPECT_EQ(stored.names, std::vector<std::string>{"John Doe"});
  EXPECT_EQ(stored.messages, (std::vector<std::string>{
                                 "me@example.com is an example email address.",
                                 "@me and @I are example social media handles.",
                                 "@@@@ has four @ characters where only the first is escaped.",
                             }));
}

// The plain text of HTML, fed in pieces, as the note lines it makes.
std::vector<std::string> PlainLines(const std::vector<std::string>& pieces) {
  std::vector<std::string> lines(1);
  HtmlText html(
      CodePage::k437, [&](std::string_view text) { lines.back() += text; },
      [&] { lines.emplace_back(); });
  for (const std::string& piece : pieces) {
    if (piece == "\n") {
      html.NewLine();
    } else {
      html.Feed(piece);
    }
  }
  html.Finish();
  return lines;
}

TEST(GedcomText, HtmlAsPlainText) {
  struct Case {
    std::vector<std::string> pieces;  // "\n" stands for a CONT line's break
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {{"<p>One</p><p>Two</p>"}, {"One", "Two"}},
      {{"a<br>b<BR/>c<br /><br>d"}, {"a", "b", "c", "", "d"}},
      {{"<P CLASS=\"x\">One</P>", "\n", "<p>Two</p>"}, {"One", "Two"}},
      {{"<p>Written", "\n", "  over   two lines</p>"}, {"Written over two lines"}},
      {{"&amp;&lt;&gt;&quot;&apos; &eacute;&Uuml;&szlig; &#65;&#x42;&#X43; x&nbsp;&nbsp;y"},
       {"&<>\"' \x82\x9A\xE1 ABC x  y"}},
      {{"&unknown; &#; &#xZZ; &#99999999; & ;"}, {"&unknown; &#; &#xZZ; &#99999999; & ;"}},
      {{"a < b <3 <> <b"}, {"a < b <3 <> <b"}},  // no tag, and one left open
      {{"<b", "old>bold</b", ">"}, {"bold"}},    // a tag across pieces
      {{"<a href=\"x\"", "\n", "title='y'>link</a>"}, {"link"}},
      {{"<!-- a note --><p></p>"}, {""}},
      {{"  <p>  lead</p>  "}, {"lead"}},
      {{"&am", "p;"}, {"&"}},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(PlainLines(k.pieces), k.lines) << k.pieces.front();
  }
  // A tag longer than any kept is text after all, and nothing of it is lost.
  std::string long_tag = "<b " + std::string(HtmlText::kLongestTag, 'x');
  EXPECT_EQ(PlainLines({long_tag + " tail"}), std::vector<std::string>{long_tag + " tail"});
  EXPECT_TRUE(IsHtmlMime(" Text/HTML "));
  EXPECT_TRUE(IsHtmlMime("text/html; charset=utf-8"));
  EXPECT_FALSE(IsHtmlMime("text/plain"));
  EXPECT_FALSE(IsHtmlMime("text/htmlx"));
}

// Long HTML lines and unclosed tags go through whole, in bounded pieces.
TEST(GedcomText, HtmlNotesOfAnySize) {
  std::string words, line_of_words;
  for (int i = 0; i < 10000; ++i) words += "<b>word</b> ";  // 120,000 characters
  for (int i = 0; i < 15; ++i) line_of_words += i == 0 ? "word" : " word";
  const std::vector<std::string> head = {"0 HEAD", "1 GEDC", "2 VERS 7.0", "0 @I1@ INDI"};
  auto note = [&](const std::string& text) {
    std::vector<std::string> lines = head;
    for (const char* line : {"1 NOTE ", "2 MIME text/html", "0 TRLR"}) lines.emplace_back(line);
    lines[4] += text;
    return test::Gedcom(lines);
  };
  std::string text_file;
  Stored stored = ImportText(note(words), &text_file);
  ASSERT_EQ(stored.messages.size(), 7u);  // five lines, then the two text files
  EXPECT_EQ(stored.messages[0], line_of_words);
  EXPECT_NE(text_file.find(line_of_words + "\r\n"), std::string::npos);
  EXPECT_EQ(text_file.find('<'), std::string::npos);
  // A tag never closed is text as written, all of it.
  Stored open = ImportText(note("<p " + std::string(100000, 'x')));
  ASSERT_EQ(open.messages.size(), 7u);
  EXPECT_EQ(open.messages[0], "<p");
  EXPECT_EQ(open.messages[1], " " + std::string(77, 'x'));
}

}  // namespace
}  // namespace rw
