// The PAF 2.1 import of files from today's programs: identifiers, events,
// names, notes, character sets and dates.

#include <gtest/gtest.h>

#include "import21/import21_support.h"

namespace rw {
namespace {

// Identifiers are compared whole: long ones that share their first eight
// characters are different people.
TEST(Import21Modern, LongIdentifiersStayApart) {
  std::vector<std::string> lines;
  for (int i = 0; i < 50; ++i) {
    std::string id = "@I1022334345" + std::to_string(10 + i) + "@";
    lines.push_back("0 " + id + " INDI");
    lines.push_back("1 NAME Person" + std::to_string(i) + " /Long/");
  }
  lines.insert(lines.begin() + 2, "1 FAMS @F1234_567810@");
  lines.insert(lines.begin() + 5, "1 FAMS @F1234_567810@");
  lines.insert(lines.begin() + 8, "1 FAMC @F1234_567811@");
  for (const char* l :
       {"0 @F1234_567810@ FAM", "1 HUSB @I102233434510@", "1 WIFE @I102233434511@",
        "0 @F1234_567811@ FAM", "1 HUSB @I102233434511@", "1 CHIL @I102233434512@"}) {
    lines.push_back(l);
  }
  Paf21Run run;
  ASSERT_FALSE(run.Import(Modern(lines)));
  ASSERT_EQ(run.Names().size(), 51u);  // and the placeholder wife of the second family
  EXPECT_EQ(run.NameField(50, NameRecord::name), Padded("Person49 Long", 40));
  ASSERT_EQ(run.Marriages().size(), 2u);
  EXPECT_EQ(run.MarriageField(1, MarriageRecord::husband), EncodeNum2(1));
  EXPECT_EQ(run.MarriageField(1, MarriageRecord::wife), EncodeNum2(2));
  EXPECT_EQ(run.MarriageField(2, MarriageRecord::husband), EncodeNum2(2));
  EXPECT_EQ(run.MarriageField(2, MarriageRecord::children), EncodeNum2(3));
  EXPECT_EQ(run.NameField(3, NameRecord::parents_marriage), EncodeNum2(2));
}

// An event's date and place are taken wherever they stand among its lines;
// deeper structures (a source with its own date) are passed over.
TEST(Import21Modern, EventDetailsBeforeTheDateAreNoEnd) {
  Paf21Run run;
  ASSERT_FALSE(run.Import(
      Modern({"0 @I1@ INDI", "1 NAME Ann /Early/", "1 BIRT", "2 TYPE natural", "2 _UID 1234",
              "2 SOUR @S1@", "3 PAGE 12", "3 DATE 1 JAN 2000", "2 DATE 4 MAY 1954", "2 RIN 7",
              "2 PLAC Leeds", "3 MAP", "4 LATI N53.8", "1 DEAT Y", "2 PLAC York", "1 SEX F"})));
  EXPECT_EQ(run.NameField(1, NameRecord::birth_date), Padded(" 4 MAY 1954", 15));
  EXPECT_EQ(run.NameField(1, NameRecord::death_date), Padded("", 15));
  EXPECT_EQ(run.NameField(1, NameRecord::sex), "F");
  EXPECT_EQ(run.Locations(),
            (Records{Record::Location(1, 1, "Leeds", 1), Record::Location(2, 1, "York", 3)}));
}

// The first of each value is the preferred one; later ones are passed over,
// their places too. A later FAMC still numbers its family.
TEST(Import21Modern, TheFirstValueIsStored) {
  Paf21Run run;
  ASSERT_FALSE(run.Import(Modern({"0 @I1@ INDI",
                                  "1 NAME Mary /Birth/",
                                  "1 NAME Mary /Married/",
                                  "2 TYPE married",
                                  "1 SEX F",
                                  "1 SEX M",
                                  "1 OCCU Weaver",
                                  "1 OCCU Spinner",
                                  "1 REFN 17",
                                  "1 REFN 18",
                                  "1 BIRT",
                                  "2 DATE 1 MAY 1900",
                                  "2 PLAC Leeds",
                                  "1 BIRT",
                                  "2 DATE 2 MAY 1900",
                                  "2 PLAC Hull",
                                  "1 FAMC @F1@",
                                  "1 FAMC @F2@",
                                  "0 @F1@ FAM",
                                  "1 MARR",
                                  "2 DATE 1880",
                                  "1 MARR",
                                  "2 DATE 1881",
                                  "2 PLAC Ripon",
                                  "0 @F2@ FAM",
                                  "1 CHIL @I1@"})));
  EXPECT_EQ(run.NameField(1, NameRecord::name), Padded("Mary Birth", 40));
  EXPECT_EQ(run.NameField(1, NameRecord::sex), "F");
  EXPECT_EQ(run.NameField(1, NameRecord::occupation), Padded("Weaver", 25));
  EXPECT_EQ(run.NameField(1, NameRecord::ref), Padded("17", 15));
  EXPECT_EQ(run.NameField(1, NameRecord::birth_date), Padded(" 1 MAY 1900", 15));
  EXPECT_EQ(run.NameField(1, NameRecord::parents_marriage), EncodeNum2(1));
  EXPECT_EQ(run.Locations(), (Records{Record::Location(1, 1, "Leeds", 1)}));
  EXPECT_EQ(run.MarriageField(1, MarriageRecord::marriage_date), Padded("1880", 15));
  EXPECT_EQ(run.MarriageField(2, MarriageRecord::children), EncodeNum2(1));
}

// A name made of its parts, and a person without any name kept all the same.
TEST(Import21Modern, NamesFromTheirPartsOrAStandIn) {
  struct Case {
    std::vector<std::string> lines;
    const char* name;
  };
  const Case cases[] = {
      {{"1 NAME", "2 GIVN John Paul", "2 SURN Smith"}, "John Paul Smith"},
      {{"1 NAME", "2 SURN Smith"}, "_____ Smith"},
      {{"1 NAME", "2 GIVN Ann", "1 NAME Ann /Valued/"}, "Ann Valued"},
      {{"1 NAME Ann /Valued/", "2 GIVN Other", "2 SURN Parts"}, "Ann Valued"},
      {{"1 SEX M"}, "-----"},
      {{"1 NAME", "1 SEX M"}, "-----"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::vector<std::string> lines = {"0 @I1@ INDI"};
    lines.insert(lines.end(), k.lines.begin(), k.lines.end());
    Paf21Run run;
    ASSERT_FALSE(run.Import(Modern(lines)));
    EXPECT_EQ(run.NameField(1, NameRecord::name), Padded(k.name, 40));
  }
}

// Note lines as written: CONC joins without a break, CONT and CONC count only
// under a note, and a shared note record is stored under each person that
// names it.
TEST(Import21Modern, NotesAsWritten) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::string> notes;
  };
  const Case cases[] = {
      {"CONC joins",
       {"0 @I1@ INDI", "1 NOTE The family emig", "2 CONC rated from Bergen", "2 CONT in 1850."},
       {"The family emigrated from Bergen", "in 1850."}},
      {"CONT under an address is no note",
       {"0 @I1@ INDI", "1 ADDR 12 Main St", "2 CONT Springfield", "1 NOTE One", "1 RESI",
        "2 CONT not a note"},
       {"One"}},
      {"a shared note, before and after",
       {"0 @N1@ NOTE Shared", "1 CONC  text", "1 CONT second line", "1 SOUR @S1@", "0 @I1@ INDI",
        "1 NOTE @N1@", "1 NOTE Own", "0 @I2@ INDI", "1 NOTE @N2@", "0 @N2@ NOTE", "1 CONT Later"},
       {"Shared text", "second line", "Own", "", "Later"}},
      {"a missing or self-naming note record stores nothing",
       {"0 @I1@ INDI", "1 NOTE @N9@", "1 NOTE @N3@", "0 @N3@ NOTE @N3@"},
       {}},
      {"padding is no text: 77 characters and two blanks are one line",
       {"0 @I1@ INDI", "1 NOTE " + std::string(77, 'n') + "  ", "2 CONT m   "},
       {std::string(77, 'n'), "m"}},
      {"CONC joins across a deeper line passed over",
       {"0 @I1@ INDI", "1 NOTE The family emigrated", "2 SOUR @S1@", "3 PAGE 4",
        "2 CONC  from Bergen."},
       {"The family emigrated from Bergen."}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Paf21Run run;
    ASSERT_FALSE(run.Import(Modern(k.lines)));
    std::vector<std::string> texts;
    for (const std::string& message : run.Messages()) {
      texts.emplace_back(TrimRight(test::FieldOf(message, MessageRecord::text)));
    }
    EXPECT_EQ(texts, k.notes);
  }
}

// Lines of a message text file hold no padding: an exported note line of 78
// characters read back is the text without its blanks.
TEST(Import21Modern, TextFileLinesKeepNoPadding) {
  std::vector<std::string> lines = {"0 @I1@ INDI"};
  for (int i = 1; i <= 7; ++i) lines.push_back("2 CONT " + Padded("L" + std::to_string(i), 78));
  lines[1] = "1 NOTE " + Padded("L1", 78);
  Paf21Run run;
  ASSERT_FALSE(run.Import(Modern(lines)));
  EXPECT_EQ(ReadFile(run.dir() / "F1N1.TXT"), "L6\r\nL7\r\n");
}

// A chain of 100,000 CONC lines goes through in bounded pieces of 78.
TEST(Import21Modern, AVeryLongConcChainIsWrapped) {
  std::vector<std::string> lines = {"0 @I1@ INDI", "1 NOTE start"};
  for (int i = 0; i < 100000; ++i) lines.push_back("2 CONC  x");
  Paf21Run run;
  ASSERT_FALSE(run.Import(Modern(lines)));
  EXPECT_EQ(run.Messages().size(), 7u);  // five note lines, then the two "$$" text files
  std::string first = ReadFile(run.dir() / "F1N1.TXT");
  EXPECT_NE(first.find(" x x x"), std::string::npos);
  EXPECT_FALSE(ReadFile(run.dir() / "F2N1.TXT").empty());
}

// The file's character set decides how its bytes are read; the database's
// code page (437 unless RWGEDCOM_CODEPAGE=850) how they are stored.
TEST(Import21Modern, CharacterSetsIntoTheCodePage) {
  struct Case {
    const char* what;
    std::string head;  // the header's CHAR line and a mark in front of the file
    std::string name;  // the NAME value as written
    const char* code_page;
    std::string stored;
  };
  const Case cases[] = {
      {"UTF-8", "1 CHAR UTF-8", "Jos\xC3\xA9 /\xC5\x81uk/", "437", "Jos\x82 Luk"},
      {"UTF-8 in 850", "1 CHAR UTF-8", "Jos\xC3\xA9 /\xC3\x98ye/", "850", "Jos\x82 \x9Dye"},
      {"accents the code page lacks", "1 CHAR UTF-8", "\xC5\x91z /\xC8\x99tefan/", "437",
       "oz stefan"},
      {"invalid UTF-8 reads as 1252", "1 CHAR UTF-8", "Ren\xE9 /X/", "437", "Ren\x82 X"},
      {"ANSI", "1 CHAR ANSI", "Ren\xE9 /X/", "437", "Ren\x82 X"},
      {"IBMPC copied", "1 CHAR IBMPC", "Ren\x82 /X/", "437", "Ren\x82 X"},
      {"unknown copied", "1 CHAR KLINGON", "Ren\xE9 /X/", "437", "Ren\xE9 X"},
      {"a mark wins over ANSEL",
       "\xEF\xBB\xBF"
       "1 CHAR ANSEL",
       "Jos\xC3\xA9 /X/", "437", "Jos\x82 X"},
      {"ANSEL", "1 CHAR ANSEL",
       "Ren\xE2"
       "e /M\xE8uller/",
       "437", "Ren\x82 M\x81ller"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    test::ScopedEnv page("RWGEDCOM_CODEPAGE", k.code_page);
    std::string mark, head = k.head;
    if (head.starts_with("\xEF\xBB\xBF")) {
      mark = head.substr(0, 3);
      head = head.substr(3);
    }
    Paf21Run run;
    run.set_code_page(std::string(k.code_page) == "850" ? CodePage::k850 : CodePage::k437);
    ASSERT_FALSE(run.Import(
        mark + test::Gedcom({"0 HEAD", head, "0 @I1@ INDI", "1 NAME " + k.name, "0 TRLR"})));
    EXPECT_EQ(run.NameField(1, NameRecord::name), Padded(k.stored, 40));
  }
}

// A UTF-16 file is read through UTF-8, shared notes and both passes too.
TEST(Import21Modern, Utf16FilesWithTheirMark) {
  const std::u16string text =
      u"0 HEAD\r\n1 CHAR UNICODE\r\n0 @I1@ INDI\r\n1 NAME Jos\u00e9 /\u0141uk/\r\n"
      u"1 FAMS @F1@\r\n1 NOTE @N1@\r\n0 @N1@ NOTE Caf\u00e9\r\n0 @F1@ FAM\r\n"
      u"1 HUSB @I1@\r\n0 TRLR\r\n";
  for (bool big_endian : {false, true}) {
    SCOPED_TRACE(big_endian ? "big-endian" : "little-endian");
    Paf21Run run;
    ASSERT_FALSE(run.Import(Utf16(text, big_endian)));
    EXPECT_EQ(run.NameField(1, NameRecord::name), Padded("Jos\x82 Luk", 40));
    EXPECT_EQ(run.Messages(), Records{Record::Message(1, 1, "Caf\x82")});
    EXPECT_EQ(run.MarriageField(1, MarriageRecord::husband), EncodeNum2(1));
  }
  // Without a mark nothing tells UTF-16: the bytes find no record, and the import ends.
  Paf21Run run;
  ASSERT_FALSE(run.Import(Utf16(text, false).substr(2)));
  EXPECT_TRUE(run.Names().empty());
}

TEST(Import21Modern, DatesOfTodaysProgramsFitTheirField) {
  struct Case {
    const char* written;
    const char* stored;
    bool cut = false;  // reported cut
  };
  const Case cases[] = {
      {"BET 1900 AND 1910", "1900-1910"},
      {"FROM 1900 TO 1910", "1900-1910"},
      {"@#DJULIAN@ 10 FEB 1710", "10 FEB 1710"},
      {"INT 1900 (about then)", "1900"},
      {"ABT 1900", "ABT 1900"},
      {"4 MAY 1954", " 4 MAY 1954"},
      {"10 FEB 1710/1711", "10 FEB 1710/11"},
      {"4 MAY 1900 or thereabou", " 4 MAY 1900 or ", true},
      {"4 MAY 1900 or thereabout", " 4 MAY 1900 or ", true},
      {"4 MAY 1900 or thereabouts, they say", " 4 MAY 1900 or ", true},
      {"12 JAN 1900 A.D", "12 JAN 1900 A.D"},
      {"12 JAN 1900 A.D.", "12 JAN 1900 A.D", true},
      {"1 JAN 1900 A.D", " 1 JAN 1900 A.D"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.written);
    Paf21Run run;
    ASSERT_FALSE(run.Import(Modern({"0 @I1@ INDI", "1 BIRT", std::string("2 DATE ") + k.written})));
    EXPECT_EQ(run.NameField(1, NameRecord::birth_date), Padded(k.stored, 15));
    const ImportReport& report = run.conversion().report;
    const bool cut = std::any_of(report.entries().begin(), report.entries().end(), [](auto& e) {
      return e.kind == ImportReport::Kind::kFieldCut && e.what == "date";
    });
    EXPECT_EQ(cut, k.cut);
  }
}

}  // namespace
}  // namespace rw
