/*
 * Checks the ten-character index keys that AlphaKey makes from names, and the index file that
 * BuildAlphaFile rebuilds from the name file. One table of names and keys serves both: the key
 * test runs through the whole of it, and the rebuild test takes its first fifteen rows as fifteen
 * people. The file tests share a fixture that opens a database in a temporary directory and
 * records what the scripted console is told, with pauses and column moves written as marks.
 * BuildAlphaFile leaves the name and location files closed, so a test must write its names before
 * that call.
 */
#include "alpha/alpha_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/records.h"
#include "support/scripted_console.h"
#include "support/test_support.h"

namespace rw {
namespace {

struct KeyCase {
  const char* name;
  const char* key;
};

// As a rule a key is five characters from the start of the surname, then five from the start of
// the whole name, in capitals and filled up with blanks. The five read on past the end of a short
// word: "John Li Jr" skips the suffix to find "Li", yet its key begins "LI JR". The rebuild test
// indexes rows 0 to 14, so the table needs at least fifteen.
constexpr KeyCase kKeyCases[] = {
    {"John Smith", "SMITHJOHN "},
    {"Mary Ann Smith", "SMITHMARY "},
    {"John Smith Jr", "SMITHJOHN "},
    {"John Smith Jr.", "SMITHJOHN "},
    {"John Smith III", "SMITHJOHN "},
    {"John J. Smith", "SMITHJOHN "},
    {"Dr. John Smith", "SMITHDR. J"},
    {"John Smith Dr.", "SMITHJOHN "},
    {"Smith", "SMITHSMITH"},
    {"Eva Lee", "LEE  EVA L"},
    {"John Li Jr", "LI JRJOHN "},
    {"Ann Jr", "JR   ANN J"},
    {"Al Smith", "SMITHAL SM"},
    {" Smith John", "JOHN  SMIT"},
    {"Maria {Bianchi}", "[BIANMARIA"},
    {"", "          "},
    {"*Unknown", "*UNKN*UNKN"},
    // The other suffixes, a word beginning "III", and suffixes in small letters.
    {"Karl Marx SR", "MARX KARL "},
    {"Hans Weber IV", "WEBERHANS "},
    {"Otto Graf IIIrd", "GRAF OTTO "},
    {"Hans Weber jr", "JR   HANS "},
    {"Hans Weber Jr Sr II", "WEBERHANS "},
    // Only positions 1-30 are searched; a word running past 30 is cut there.
    {"Anne Marie Louise Catherine Beaumont", "BEAUMANNE "},
    {"Anne Marie Louise Catherine   Beaumont", "CATHEANNE "},
    {"Anne Marie Louise Catherine Be", "BE   ANNE "},
    {"Abcdefghijklmnopqrstuvwxyzabcdefghij", "ABCDEABCDE"},
    // Codes above 96 are lowered by 32, 127-255 included.
    {"Ana ~Ruiz", "^RUIZANA ^"},
    {"Ana \x7fRuiz", "_RUIZANA _"},
    {"\xe9mile Zola", "ZOLA \xc9MILE"},
    // Names of every length up to the search's end, and runs of blanks
    // longer than eight at the end, between words and before a suffix.
    {"A", "     A    "},
    {"Al", "AL   AL   "},
    {"Ann Marie", "MARIEANN M"},
    {"Anne Marie", "MARIEANNE "},
    {"Anne Marie Louise Cath", "CATH ANNE "},
    {"Anne Marie Louise Cathe", "CATHEANNE "},
    {"John Smith          Jr", "SMITHJOHN "},
    {"John         Smith", "SMITHJOHN "},
    {"Ann        J.  Lee          Jr", "LEE  ANN  "},
    {"Jo                            Smith", "JO   JO   "},
    {"Karl Marx     II", "MARX KARL "},
    {"         Smith", "SMITH     "},
    {"A        Jr", "     A    "},
    {"A         Jr", "     A    "},
    {"Al       Jr.", "AL   AL   "},
};

TEST(AlphaKey, WorkedKeys) {
  for (const KeyCase& test : kKeyCases) {
    std::string name = std::string(test.name);
    // The key is made from the name as its record holds it, a field of 40 characters filled up
    // with blanks.
    name.resize(40, ' ');
    EXPECT_EQ(AlphaKey(name), test.key) << "'" << test.name << "'";
  }
}

// A database in a temporary directory, driven through a scripted console.
class AlphaFileTest : public ::testing::Test {
 protected:
  void SetUp() override { Reopen(); }

  void Reopen() {
    if (c_) c_->db.Flush();  // the new handles must see what the old ones wrote
    // The new conversion is opened before the assignment drops the old one, so for a moment both
    // hold the same files.
    c_ = test::OpenDatabase(console_, dir_.path());
  }

  void WriteName(int n, const std::string& name) {
    c_->db.names.Write(
        n, Record<NameRecord>(test::Record::Name(n).Text(NameRecord::name, name).bytes()));
  }

  std::string AlphaPath() const { return dir_ / "alphfile.DT4"; }
  std::string AlphaFile() const { return test::ReadFile(AlphaPath()); }

  test::TempDir dir_;
  ScriptedConsole console_;
  std::unique_ptr<Conversion> c_;
};

constexpr char kClosingLines[] =
    "\n<PAUSE 1>\nAll done!\n\n"
    "It would be a good idea to run ROOTUTIL menu item Q to be sure the file\n"
    "structure is ok.\n<PAUSE 5>";

TEST_F(AlphaFileTest, RebuildsTheWholeNameFileOverAStaleIndex) {
  // 10 people already there with a stale index, then 5 added by an import.
  for (int n = 1; n <= 10; ++n) WriteName(n, kKeyCases[n - 1].name);
  // Ten stale keys of ten characters. The rebuilt file is 150 bytes long, so every one of them
  // must be overwritten.
  test::WriteFile(AlphaPath(), std::string(100, 'X'));
  Reopen();
  ASSERT_EQ(c_->next_person_number, 11);
  // These five are written after the database was opened with 11 as its next number. Finding their
  // keys shows that the rebuild also covers people added since then.
  for (int n = 11; n <= 15; ++n) WriteName(n, kKeyCases[n - 1].name);

  BuildAlphaFile(*c_);

  std::string expected;
  for (int n = 1; n <= 15; ++n) expected += kKeyCases[n - 1].key;
  EXPECT_EQ(AlphaFile(), expected);
  EXPECT_FALSE(c_->db.names.is_open());
  EXPECT_FALSE(c_->db.locations.is_open());
}

TEST_F(AlphaFileTest, EmptyNameFileWritesNoRecordButStillFinishes) {
  BuildAlphaFile(*c_);

  EXPECT_TRUE(test::FileExists(AlphaPath()));
  // With no names the index is still created, but it stays at length zero.
  EXPECT_EQ(AlphaFile(), "");
  EXPECT_EQ(console_.transcript(),
            std::string("\n\nConstructing alpha file - please wait\n<PAUSE 1>\n") + kClosingLines);
}

TEST_F(AlphaFileTest, ShowsOneProgressRowPerName) {
  WriteName(1, "John Smith");
  WriteName(2, "Eva Lee");
  console_.ClearTranscript();

  BuildAlphaFile(*c_);

  // A row is the name in 40 columns, two blanks, the key in ten columns and two more blanks. Each
  // row starts by going back to column 1, with no line end between rows.
  std::string row1 = "John Smith" + std::string(30, ' ') + "  SMITHJOHN   ";
  std::string row2 = "Eva Lee" + std::string(33, ' ') + "  LEE  EVA L  ";
  EXPECT_EQ(console_.transcript(), "\n\nConstructing alpha file - please wait\n<PAUSE 1>\n<COL 1>" +
                                       row1 + "<COL 1>" + row2 + kClosingLines);
}

TEST_F(AlphaFileTest, KeepsIndexRecordsBeyondTheLastName) {
  std::string old_index;
  for (char letter = 'a'; letter < 'a' + 8; ++letter) old_index += std::string(10, letter);
  test::WriteFile(dir_ / "ALPHFILE.DT4", old_index);  // as copied from DOS media
  WriteName(1, "Mary Ann Smith");
  WriteName(2, "");
  WriteName(3, "Smith");

  BuildAlphaFile(*c_);

  // The three new keys take the first 30 bytes, the empty name giving ten blanks. The last five
  // old keys, "d" to "h", stay as they were.
  EXPECT_EQ(test::ReadFile(dir_ / "ALPHFILE.DT4"),
            "SMITHMARY " + std::string(10, ' ') + "SMITHSMITH" + old_index.substr(30));
  // The index was found under its upper-case name and reused, so no second file may appear under
  // the lower-case one.
  EXPECT_FALSE(test::FileExists(AlphaPath()));
}

TEST_F(AlphaFileTest, ClosesTheLastMessageTextFileWithItsLines) {
  std::string error;
  const std::string name = c_->db.location.prefix + "F1N12.TXT";
  // The name carries the database's DOS prefix and has to be turned into a host path before the
  // file can be created. It is the same file that is read back from the temporary directory below.
  std::optional<std::string> path = HostPath(name);
  ASSERT_TRUE(path) << name;
  ASSERT_TRUE(c_->message_text_out.Create(*path, name, error)) << error;
  ASSERT_TRUE(c_->message_text_out.WriteLine("the sixth note line"));

  BuildAlphaFile(*c_);

  EXPECT_FALSE(c_->message_text_out.is_open());
  EXPECT_EQ(test::ReadFile(dir_ / "F1N12.TXT"), "the sixth note line\r\n");
}

TEST_F(AlphaFileTest, IndexThatCannotBeOpenedEndsTheProgram) {
  WriteName(1, "John Smith");
  // A directory under the index's name makes the open fail. It is put there after SetUp has opened
  // the database, so the error has to come out of BuildAlphaFile itself.
  std::filesystem::create_directory(AlphaPath());
  try {
    BuildAlphaFile(*c_);
    FAIL() << "no ProgramEnd";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, ExitStatus::kFailed);
    EXPECT_EQ(end.message, "Error trying to open file: " + c_->db.location.prefix +
                               "alphfile.DT4: it is a directory");
  }
  EXPECT_EQ(console_.transcript().find("All done!"), std::string::npos);
}

}  // namespace
}  // namespace rw
