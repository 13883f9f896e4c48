// The PAF 2.1 import: notes stored as messages and message text files.

#include <gtest/gtest.h>

#include "import21/import21_support.h"

namespace rw {
namespace {

// Only a message line that reads as a reference to a text file is changed;
// every other one is stored as it stands.
TEST(StoreNote, AMessageLineThatReadsAsAFileReferenceGetsABlankInFront) {
  struct Case {
    const char* line;
    const char* message;
  };
  // A text that starts with "$$" would look like the records that point to a text file, such as
  // "$$C:\F1N57.TXT", so it gets the blank. A single "$", or a "$$" further in, is left alone. The
  // fourth case has two blanks after NOTE: the first ends the tag and the second is already text,
  // so its record equals that of the first case.
  const Case cases[] = {
      {"1 NOTE $$500 paid", " $$500 paid"},
      {"1 NOTE $ 500 paid", "$ 500 paid"},
      {"1 NOTE paid $$500", "paid $$500"},
      {"1 NOTE  $$500 paid", " $$500 paid"},  // a blank of its own already
      {"1 NOTE $$", " $$"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.line);
    NoteRun run;
    run.Store({k.line});
    EXPECT_EQ(run.Messages(), Records{Record::Message(1, 57, k.message)});
  }
}

// One count runs over text lines and separators alike. Counts 1 to 5 become message records, 6 to
// 25 fill the first file, and the rest go to the second file without a limit of 20: the 40-line
// case puts 15 texts and a separator there. A separator stands before a line that opens a new
// NOTE.
TEST(StoreNote, FiveLinesAreMessagesThenTwoTextFilesWithSeparatorsCounted) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::string> first;   // F1N57.TXT; no file when empty
    std::vector<std::string> second;  // F2N57.TXT
  };
  const std::vector<std::string> sep = {"  "};
  const Case cases[] = {
      {"5 lines", NoteLines(5, {}), {}, {}},
      {"6 lines", NoteLines(6, {}), {"L6"}, {}},
      {"6th is a NOTE", NoteLines(6, {6}), Join({sep, {"L6"}}), {}},
      {"25 lines", NoteLines(25, {}), Texts(6, 25), {}},
      {"26 lines", NoteLines(26, {}), Texts(6, 25), {"L26"}},
      {"NOTE counted 24 and its separator 25",
       NoteLines(25, {24}),
       Join({Texts(6, 23), sep, {"L24"}}),
       {"L25"}},
      {"NOTE counted 25 has no separator", NoteLines(26, {25, 26}), Texts(6, 25),
       Join({sep, {"L26"}})},
      {"40 lines", NoteLines(40, {30}), Texts(6, 25), Join({Texts(26, 29), sep, Texts(30, 40)})},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    NoteRun run;
    run.Store(k.lines);
    Records expected;
    for (int i = 1; i <= 5; ++i) {
      expected.push_back(Record::Message(i, 57, "L" + std::to_string(i)));
    }
    std::string shown;
    // A text file takes up a message record of its own, the sixth or seventh, whose text is "$$"
    // and the file's name.
    if (!k.first.empty()) {
      expected.push_back(Record::Message(6, 57, "$$C:\\F1N57.TXT"));
      shown += "Creating message text file:  C:\\F1N57.TXT\n";
    }
    if (!k.second.empty()) {
      expected.push_back(Record::Message(7, 57, "$$C:\\F2N57.TXT"));
      shown += "Creating message text file:  C:\\F2N57.TXT\n";
    }
    EXPECT_EQ(run.Messages(), expected);
    // Used slots hold the record numbers in order and the others must be zero: with six lines,
    // slots 1 to 6 hold 1 to 6 and slot 7 holds 0.
    for (int slot = 1; slot <= 7; ++slot) {
      int linked = slot <= static_cast<int>(expected.size()) ? slot : 0;
      EXPECT_EQ(run.person().record.Num2(NameRecord::messages, slot), linked) << slot;
    }
    EXPECT_EQ(run.TextFile("F1N57.TXT"), k.first);
    EXPECT_EQ(run.TextFile("F2N57.TXT"), k.second);
    // An empty list from TextFile does not tell a missing file from an empty one, so existence is
    // checked separately.
    EXPECT_EQ(test::FileExists(run.dir() / "F2N57.TXT"), !k.second.empty());
    EXPECT_EQ(run.transcript(), shown);
  }
}

// The first text has 30 + 1 + 30 + 1 + 18 = 80 characters, and losing both blanks brings it to 78,
// the width of a message record. A text without blanks has nothing to give up and stays at 80.
TEST(StoreNote, LongLinesLoseBlanksFromTheFrontUntilTheyFit) {
  std::string two_blanks = std::string(30, 'a') + " " + std::string(30, 'b') + " " +
                           std::string(18, 'c');  // 80 characters
  std::string solid(80, 'z');
  EXPECT_EQ(ShortenedNoteText("1 NOTE " + two_blanks),
            std::string(30, 'a') + std::string(30, 'b') + std::string(18, 'c'));
  EXPECT_EQ(ShortenedNoteText("1 NOTE " + solid), solid);
  // The text starts at column 8, so a cut after column 87 leaves exactly 80 characters.
  EXPECT_EQ(ShortenedNoteText("2 CONT " + solid + "beyond column 87"), solid);
  EXPECT_EQ(ShortenedNoteText("1 NOTE"), "");
  EXPECT_EQ(ShortenedNoteText("2 CONT   indented   "), "  indented");

  NoteRun run;
  std::vector<std::string> lines = NoteLines(5, {});
  lines.push_back("2 CONT " + solid);
  // Index 4 is the fifth line, the last to become a message record, while the line pushed above is
  // the sixth and goes to the file. The same 80 characters are cut to 78 in the record but stay
  // whole in the file.
  lines[4] = "2 CONT " + solid;
  run.Store(lines);
  EXPECT_EQ(run.Messages()[4], std::string(Record::Message(5, 57, std::string(78, 'z'))));
  EXPECT_EQ(run.TextFile("F1N57.TXT"), (std::vector<std::string>{solid}));
}

// The path is put in front unchanged and no backslash is added, so it must end in one, or in a
// drive's colon. At person 32767 the part before the dot is "F2N32767", eight characters, the most
// that a DOS file name allows.
TEST(StoreNote, TextFileNamesFollowThePathAsTyped) {
  EXPECT_EQ(MessageTextFileName("", 1, 57), "F1N57.TXT");
  EXPECT_EQ(MessageTextFileName("C:\\NOTES\\", 1, 57), "C:\\NOTES\\F1N57.TXT");
  EXPECT_EQ(MessageTextFileName("A:", 2, 32767), "A:F2N32767.TXT");

  NoteRun run;
  // The directory has to be there before the sixth line is stored, as a missing one ends the
  // import.
  std::filesystem::create_directory(run.dir() / "NOTES");
  run.options().message_text_path = "C:\\NOTES\\";
  run.Store(NoteLines(6, {}));
  EXPECT_EQ(run.Messages().back(), std::string(Record::Message(6, 57, "$$C:\\NOTES\\F1N57.TXT")));
  EXPECT_EQ(ReadFile(run.dir() / "NOTES/F1N57.TXT"), "L6\r\n");
}

TEST(StoreNote, ATextFileThatCannotBeCreatedEndsTheImportNamingIt) {
  NoteRun run;
  run.options().message_text_path = "C:\\MISSING\\";
  // The first five lines go through despite the missing directory, because the path is first used
  // for the sixth.
  for (const std::string& line : NoteLines(5, {}))
    StoreNote(run.conversion(), run.options(), run.person(), line);
  try {
    StoreNote(run.conversion(), run.options(), run.person(), "2 CONT L6");
    ADD_FAILURE() << "the sixth line was stored nowhere";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, ExitStatus::kFailed);
    EXPECT_NE(end.message.find("C:\\MISSING\\F1N57.TXT"), std::string::npos) << end.message;
  }
  // The lines went straight to StoreNote, so the records are flushed here before they are read
  // back.
  run.conversion().db.Flush();
  EXPECT_EQ(run.Messages().size(), 5u);  // no "$$" line refers to a file that is not there
}

// Person 1 takes records 1 to 6, five texts and a file reference, so the reference of person 2 is
// record 12, linked from slot 6. File numbers start again at 1 for the second person, and the old
// F1N2.TXT is overwritten, not added to.
TEST(StoreNote, ASecondPersonClosesTheFirstPersonsFileAndAnOldFileIsReplaced) {
  Paf21Run run;
  WriteFile(run.dir() / "F1N2.TXT", "earlier work\r\n");
  std::vector<std::string> lines = {"0 @I1@ INDI"};
  for (const std::string& l : NoteLines(7, {})) lines.push_back(l);
  lines.push_back("0 @I2@ INDI");
  for (const std::string& l : NoteLines(6, {})) lines.push_back(l);
  lines.push_back("0 TRLR");
  ASSERT_FALSE(run.Import(test::Gedcom(lines)));
  EXPECT_EQ(ReadFile(run.dir() / "F1N1.TXT"), "L6\r\nL7\r\n");
  EXPECT_EQ(ReadFile(run.dir() / "F1N2.TXT"), "L6\r\n");
  EXPECT_EQ(run.NameField(2, NameRecord::messages, 6), EncodeNum2(12));
  EXPECT_EQ(run.Messages()[11], std::string(Record::Message(12, 2, "$$C:\\F1N2.TXT")));
}

// The file is read for its note records while its persons are stored:
// whether a "1 NOTE" is HTML and what that reading reports must come out as
// if it had read the whole file first, in a file of many thousands of lines.
TEST(Import21Notes, ALongFileReadForItsNotesWhileItsPersonsAreStored) {
  constexpr int kPersons = 3000;
  std::vector<std::string> lines = {"0 HEAD", "1 CHAR UTF-8"};
  std::vector<std::string> expected_texts;
  using K = ImportReport::Kind;
  std::vector<std::tuple<K, std::string, int>> from_notes, from_persons;
  for (int i = 1; i <= kPersons; ++i) {
    const std::string n = std::to_string(i);
    lines.push_back("0 @I" + n + "@ INDI");
    lines.push_back("1 NAME P" + n + " /X/");
    lines.push_back("1 NOTE <b>n</b>" + n);
    // HTML on every seventh note and on the notes about the first lines
    // where the reading hands over what it found.
    const bool html = i % 7 == 0 || (lines.size() > 4090 && lines.size() < 4100) ||
                      (lines.size() > 8185 && lines.size() < 8200);
    // The MIME line makes the note HTML, and its tags are dropped: person 7 gives "n7", while
    // person 8 keeps "<b>n</b>8". The MIME line is still reported as passed over, by the storing
    // of the person.
    if (html) {
      lines.push_back("2 MIME text/html");
      from_persons.emplace_back(K::kTagPassedOver, "INDI NOTE MIME",
                                static_cast<int>(lines.size()));
    }
    expected_texts.push_back(html ? "n" + n : "<b>n</b>" + n);
    // A line without a level is reported by the note reading, so it belongs to the first list
    // although it stands among a person's lines.
    if (i % 400 == 0) {
      lines.push_back("stray " + n);
      from_notes.emplace_back(K::kNoLevel, "INDI", static_cast<int>(lines.size()));
    }
    if (i % 300 == 0) {
      lines.push_back("1 RESI");
      from_persons.emplace_back(K::kTagPassedOver, "INDI RESI", static_cast<int>(lines.size()));
    }
  }
  lines.push_back("0 TRLR");
  // The note reading goes on past the trailer and reports this record, so its entry comes ahead of
  // those for much earlier lines.
  lines.push_back("0 @S1@ SOUR");
  from_notes.emplace_back(K::kRecordPassedOver, "SOUR after 0 TRLR",
                          static_cast<int>(lines.size()));
  Paf21Run run;
  ASSERT_FALSE(run.Import(test::Gedcom(lines)));
  std::vector<std::string> texts;
  for (const std::string& message : run.Messages()) {
    texts.emplace_back(TrimRight(test::FieldOf(message, MessageRecord::text)));
  }
  EXPECT_EQ(texts, expected_texts);
  // What the note reading found stands first, as it was found first.
  std::vector<std::tuple<K, std::string, int>> seen, expected = from_notes;
  expected.insert(expected.end(), from_persons.begin(), from_persons.end());
  for (const ImportReport::Entry& e : run.conversion().report.entries()) {
    seen.emplace_back(e.kind, e.what, e.line);
  }
  EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace rw
