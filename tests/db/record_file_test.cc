/*
 * Checks record storage from the bottom up: the two- and five-character number codes, then records
 * as byte strings of fixed length, then files of such records. The record tests build on the
 * codes, and the file tests write records, read them back through the same object and compare the
 * bytes on disk. A written record may still wait in memory, so a test that looks for it on disk
 * calls Flush or Close first. The fixture gives its tests an open, empty marriage file; the
 * closing test instead keeps a byte string beside the file as a model.
 */
#include "db/record_file.h"

#include <gtest/gtest.h>

#include <random>

#include "base/text.h"
#include "db/num_codes.h"
#include "db/record_table.h"
#include "host/program_end.h"
#include "support/records.h"
#include "support/test_support.h"

namespace rw {
namespace {

// The initializer list gives exactly two characters even for code 0, so Codes(0, 0) is two NULs
// and not an empty string.
std::string Codes(int a, int b) { return {static_cast<char>(a), static_cast<char>(b)}; }

// The value is (k1 - 32) * 222 + (k2 - 32). For 1000 that is 4 * 222 + 112, hence 36 and 144. An
// exact multiple of 222 can be written in two ways, and the table pins which one the encoder
// picks: 222 gives 32, 254 but 444 gives 34, 32.
TEST(Num2, WorkedValues) {
  struct Case {
    int n;
    int k1;
    int k2;
  };
  const Case cases[] = {{0, 32, 32},     {1, 32, 33},       {221, 32, 253},   {222, 32, 254},
                        {223, 33, 33},   {443, 33, 253},    {444, 34, 32},    {666, 34, 254},
                        {1000, 36, 144}, {15500, 101, 214}, {32767, 179, 165}};
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeNum2(c.n), Codes(c.k1, c.k2)) << c.n;
    EXPECT_EQ(DecodeNum2(Codes(c.k1, c.k2)), c.n) << c.n;
  }
}

TEST(Num2, EveryNumberComesBackAndNeverHoldsAControlCharacter) {
  for (int n = 0; n <= 32767; ++n) {
    std::string field = EncodeNum2(n);
    ASSERT_EQ(field.size(), 2u);
    // Codes run past 127 (32767 begins with 179), so without the unsigned cast they would compare
    // as negative where char is signed.
    ASSERT_GE(static_cast<unsigned char>(field[0]), 32) << n;
    ASSERT_GE(static_cast<unsigned char>(field[1]), 32) << n;
    ASSERT_EQ(DecodeNum2(field), n) << n;
  }
}

// Stored fields may hold either form, so the decoder has to accept both: 444 is 2 * 222 + 0 as
// well as 1 * 222 + 222.
TEST(Num2, BothFormsOfMultiplesOf222Decode) {
  EXPECT_EQ(DecodeNum2(Codes(33, 32)), 222);  // the quotient-and-remainder form
  EXPECT_EQ(DecodeNum2(Codes(32, 254)), 222);
  EXPECT_EQ(DecodeNum2(Codes(34, 32)), 444);
  EXPECT_EQ(DecodeNum2(Codes(33, 254)), 444);
  EXPECT_EQ(DecodeNum2("  "), 0);
  EXPECT_EQ(DecodeNum2("!!"), 223);
  EXPECT_LT(DecodeNum2(Codes(0, 0)), 1);  // NUL bytes are no reference
}

TEST(Num5, DigitsLeftJustified) {
  EXPECT_EQ(EncodeNum5(7), "7    ");
  EXPECT_EQ(EncodeNum5(32767), "32767");
  EXPECT_EQ(DecodeNum5("12   "), 12);
  EXPECT_EQ(DecodeNum5(" 1 2 "), 12);
  EXPECT_EQ(DecodeNum5("     "), 0);
}

// Digits and blanks after them are read at once; every other field as the
// database reads it: blanks anywhere passed over, a leading sign, the first
// other character ending the number.
TEST(Num5, DecodedLikeTheDatabase) {
  struct Case {
    const char* field;
    int n;
  };
  // The last digit of "12345678" is dropped, while seven digits are read whole. A field with no
  // number in it gives 0, and the minus in "1-2" ends the number because it is not leading.
  const Case cases[] = {
      {"32767", 32767},     {"1    ", 1},          {"0    ", 0},  {"", 0},       {"-12  ", -12},
      {" 12  ", 12},        {"1 2  ", 12},         {"12a  ", 12}, {"12 a ", 12}, {"123456", 123456},
      {"1234567", 1234567}, {"12345678", 1234567}, {"x1   ", 0},  {"1-2  ", 1}};
  for (const Case& c : cases) EXPECT_EQ(DecodeNum5(c.field), c.n) << c.field;
}

// A field set in place holds what the encoded text would: the digits cut to
// five, blanks after them, a sign kept.
TEST(Num5, SetInPlaceAsEncoded) {
  struct Case {
    int n;
    const char* field;
  };
  const Case cases[] = {{0, "0    "},      {7, "7    "},   {10, "10   "},   {32767, "32767"},
                        {123456, "12345"}, {-12, "-12  "}, {99999, "99999"}};
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeNum5(c.n), c.field) << c.n;
    Record<LocationRecord> location = NewRecord<LocationRecord>(1);
    // Filling the field with x first makes a leftover character show if the in-place writer fails
    // to blank the rest of the field.
    location.SetText(LocationRecord::owner, "xxxxx");
    location.SetNum5(LocationRecord::owner, c.n);
    EXPECT_EQ(location.Text(LocationRecord::owner), c.field) << c.n;
  }
}

TEST(Census, SizeOverLengthPlusOneRoundedHalfToEven) {
  struct Case {
    int64_t size;
    int length;
    int64_t census;
  };
  const Case cases[] = {{0, 230, 1},           {2300, 230, 11},       {2310, 230, 11},
                        {2300 + 115, 230, 12}, {115, 230, 2},         {345, 230, 2},
                        {2300 + 116, 230, 12}, {2300 + 114, 230, 11}, {98 * 5, 98, 6}};
  for (const Case& c : cases) EXPECT_EQ(CensusValue(c.size, c.length), c.census) << c.size;
}

// The markers count in any letter case, but only at the very start of the name, and "Not used"
// must be followed by a blank: "Not usedSmith" and " Not used" are people. An all-blank name is
// nobody.
TEST(PersonTest, NameMarkers) {
  struct Case {
    const char* name;
    bool person;
  };
  const Case cases[] = {
      {"", false},          {"Not used", false},    {"not used Smith", false}, {"*Unknown", false},
      {"*UNKNOWN", false},  {"*unKnOwn  x", false}, {"Not usedSmith", true},   {" Not used", true},
      {"John Smith", true}, {"_____ Smith", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HoldsPerson(PadTo(c.name, 40)), c.person) << c.name;
  }
}

// --- Record values ---

using Marriage = Record<MarriageRecord>;

// Returns a copy of its own, so the result of Read can be passed directly and the bytes outlive
// that temporary record.
template <class Layout>
std::string BytesOf(const Record<Layout>& record) {
  return std::string(record.bytes());
}

// The date field is 15 characters wide. Setting "1954" over the longer text must also blank the
// old tail, and the wife and place set beforehand show whether either write spilled over.
TEST(RecordValue, TextIsCutOrPaddedToTheFieldWidthAndLeavesItsNeighboursAlone) {
  Marriage m;
  m.SetText(MarriageRecord::wife, "ww");
  m.SetText(MarriageRecord::marriage_place, "pp");
  m.SetText(MarriageRecord::marriage_date, "04 MAY 1954 and more text");
  EXPECT_EQ(m.Text(MarriageRecord::marriage_date), "04 MAY 1954 and");
  m.SetText(MarriageRecord::marriage_date, "1954");
  EXPECT_EQ(m.Text(MarriageRecord::marriage_date), "1954           ");
  EXPECT_EQ(m.Trimmed(MarriageRecord::marriage_date), "1954");
  EXPECT_EQ(m.Text(MarriageRecord::wife), "ww");
  EXPECT_EQ(m.Text(MarriageRecord::marriage_place), "pp");
  m.SetText(MarriageRecord::marriage_date, "");
  EXPECT_TRUE(m.IsBlank(MarriageRecord::marriage_date));
  EXPECT_EQ(m.bytes().size(), 98u);
}

// Slot s of the children starts at byte 47 + 2 * (s - 1), so slot 24 takes bytes 93 and 94. A slot
// never set is blank and reads as reference 0.
TEST(RecordValue, NumbersGoInTheirCodesAndSlotsCountFromOne) {
  Marriage m;
  m.SetNum5(MarriageRecord::number, 321);
  m.SetNum2(MarriageRecord::husband, 1000);
  m.SetNum2(MarriageRecord::children, 222, 24);
  m.SetNum2(MarriageRecord::children, 7, 1);
  EXPECT_EQ(m.Text(MarriageRecord::number), "321  ");
  EXPECT_EQ(m.Num5(MarriageRecord::number), 321);
  EXPECT_EQ(m.Text(MarriageRecord::husband), EncodeNum2(1000));
  EXPECT_EQ(m.Num2(MarriageRecord::children, 24), 222);
  EXPECT_EQ(m.bytes().substr(93, 2), EncodeNum2(222));  // the last slot ends at 95
  EXPECT_EQ(m.Reference(MarriageRecord::children, 1), 7);
  EXPECT_EQ(m.Reference(MarriageRecord::children, 2), 0);
  m.SetNum2(MarriageRecord::husband, 0);  // none: two blanks
  EXPECT_EQ(m.Text(MarriageRecord::husband), "  ");
}

// Each child moves up one slot and the 24th is lost. Slot 1 keeps its old value, so after a shift
// the first two slots are equal until the caller sets slot 1. The record mark shows whether the
// shift or the blanking ran beyond the slots.
TEST(RecordValue, ShiftingSlotsDropsTheLastAndBlankingClearsEverySlot) {
  Marriage m;
  for (int slot = 1; slot <= 24; ++slot) m.SetNum2(MarriageRecord::children, slot, slot);
  m.SetText(MarriageRecord::record_mark, "*");
  m.ShiftSlots(MarriageRecord::children);
  EXPECT_EQ(m.Num2(MarriageRecord::children, 1), 1);  // kept until set anew
  for (int slot = 2; slot <= 24; ++slot) {
    EXPECT_EQ(m.Num2(MarriageRecord::children, slot), slot - 1) << slot;
  }
  EXPECT_EQ(m.Text(MarriageRecord::record_mark), "*");
  m.Blank(MarriageRecord::children);
  EXPECT_EQ(m.bytes().substr(47, 48), std::string(48, ' '));
  EXPECT_EQ(m.Text(MarriageRecord::record_mark), "*");
}

TEST(RecordValue, ANewRecordIsBlankWithItsNumberAndRecordEnd) {
  EXPECT_EQ(BytesOf(NewRecord<NameRecord>(12)), test::Record::Name(12).bytes());
  EXPECT_EQ(BytesOf(NewRecord<MarriageRecord>(5)), test::Record::Marriage(5).bytes());
  EXPECT_EQ(BytesOf(NewRecord<MessageRecord>(3)), "3" + std::string(87, ' ') + "*\r\n");
  EXPECT_EQ(BytesOf(NewRecord<LocationRecord>(9)), "9" + std::string(56, ' ') + "*\r\n");
  // A record made without NewRecord is blanks throughout, with neither number nor record end.
  EXPECT_EQ(BytesOf(Record<AlphaRecord>()), std::string(10, ' '));
}

TEST(RecordValue, StoredBytesAreCutOrPaddedToTheLength) {
  EXPECT_EQ(BytesOf(Record<AlphaRecord>("SMITHJOHN")), "SMITHJOHN ");
  EXPECT_EQ(BytesOf(Record<AlphaRecord>("SMITHJOHNNY")), "SMITHJOHNN");
}

// --- Record files ---

class RecordFileTest : public ::testing::Test {
 protected:
  // Members are built in this order and destroyed in reverse: path_ needs dir_ to exist, and file_
  // goes away before its directory does.
  test::TempDir dir_;
  std::string path_ = dir_ / "MARRFILE.DT4";
  RecordFileOf<MarriageRecord> file_;
  void SetUp() override {
    std::string error;
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on a file that did
    // not open.
    ASSERT_TRUE(file_.Open(path_, error)) << error;
  }
};

// Writing record 3 into an empty file makes it 3 * 98 = 294 bytes long, and the census is 294 / 98
// + 1 = 4 both before and after the flush.
TEST_F(RecordFileTest, WritePastTheEndExtendsTheFileAndReadsBack) {
  Marriage m = NewRecord<MarriageRecord>(3);
  m.SetNum2(MarriageRecord::husband, 1000);
  m.SetNum2(MarriageRecord::children, 222, 24);
  file_.Write(3, m);
  EXPECT_EQ(file_.Census(), 4);  // counted before it is stored
  file_.Flush();
  EXPECT_EQ(test::ReadFile(path_).size(), 3u * 98);
  EXPECT_EQ(file_.Census(), 4);

  Marriage read = file_.Read(3);
  EXPECT_EQ(read.Text(MarriageRecord::number), "3    ");
  EXPECT_EQ(read.Num2(MarriageRecord::husband), 1000);
  EXPECT_EQ(read.Num2(MarriageRecord::children, 24), 222);
  EXPECT_TRUE(read.IsBlank(MarriageRecord::children, 23));
  EXPECT_EQ(read.bytes().substr(95), "*\r\n");
  EXPECT_EQ(test::ReadFile(path_).substr(2 * 98), read.bytes());  // stored whole, as written
}

// The second value has no marriage date, so the date of the first must vanish rather than be
// merged in. The read sees the new value before it is flushed, and Close alone is enough to store
// it.
TEST_F(RecordFileTest, RewritingARecordStoresTheWholeNewValue) {
  Marriage first = NewRecord<MarriageRecord>(1);
  first.SetText(MarriageRecord::marriage_date, "1954");
  file_.Write(1, first);
  file_.Flush();
  Marriage second = NewRecord<MarriageRecord>(1);
  second.SetNum2(MarriageRecord::wife, 2);
  file_.Write(1, second);
  EXPECT_EQ(BytesOf(file_.Read(1)), second.bytes());
  file_.Close();
  EXPECT_EQ(test::ReadFile(path_), second.bytes());
}

// Reading is lenient where writing is strict: record 0 and numbers past the end give blanks,
// though Write(0) ends the program.
TEST_F(RecordFileTest, ReadPastTheEndIsABlankRecord) {
  file_.Write(1, NewRecord<MarriageRecord>(1));
  EXPECT_EQ(BytesOf(file_.Read(7)), std::string(98, ' '));
  EXPECT_EQ(BytesOf(file_.Read(2)), std::string(98, ' '));
  EXPECT_EQ(BytesOf(file_.Read(0)), std::string(98, ' '));
}

TEST_F(RecordFileTest, PartialLastRecordReadsWithBlanksForTheMissingPart) {
  // The file is closed while its bytes are replaced from outside, then opened anew. It is then 103
  // bytes long, and 103 / 98 + 1 rounds to a census of 2.
  file_.Close();
  test::WriteFile(path_, std::string(98, 'a') + "12345");
  std::string error;
  ASSERT_TRUE(file_.Open(path_, error));
  EXPECT_EQ(file_.Census(), 2);
  EXPECT_EQ(BytesOf(file_.Read(2)), "12345" + std::string(93, ' '));
}

// 32767 is the highest record number, the same top value the two-character code is tested up to.
TEST_F(RecordFileTest, NumbersPastTheLimitAreNeverWritten) {
  EXPECT_THROW(file_.Write(32768, Marriage()), ProgramEnd);
  EXPECT_THROW(file_.Write(0, Marriage()), ProgramEnd);
  EXPECT_EQ(test::ReadFile(path_).size(), 0u);
}

TEST_F(RecordFileTest, ATableHoldsTheRecordsReadOnceAndReadsAnyOtherFromTheFile) {
  for (int n = 1; n <= 3; ++n) {
    Marriage m = NewRecord<MarriageRecord>(n);
    m.SetNum2(MarriageRecord::wife, 10 * n);
    file_.Write(n, m);
  }
  // The table takes the records through the file object, which has not been flushed, so it must
  // see writes that may still be waiting.
  RecordTable<MarriageRecord> table(file_, 2);
  EXPECT_EQ(table.count(), 2);
  EXPECT_TRUE(table.Has(2));
  EXPECT_FALSE(table.Has(3));
  EXPECT_EQ(table[1].Num2(MarriageRecord::wife), 10);
  EXPECT_EQ(table.Get(2).Num2(MarriageRecord::wife), 20);
  EXPECT_EQ(table.Get(3).Num2(MarriageRecord::wife), 30);  // beyond the table: from the file
  EXPECT_EQ(table.Get(9).bytes(), std::string(98, ' '));   // past the file's end
  EXPECT_EQ(table[2].Num2(MarriageRecord::wife), 20);      // the table's own are kept
}

// Records stored on a thread of their own read back while the store goes
// on, and whatever is written after it starts (a further record, or one of
// those being stored written anew) waits for it and ends up in the file.
TEST_F(RecordFileTest, RecordsStoredOnTheirOwnThreadReadBackAndLaterWritesWaitForThem) {
  struct Case {
    const char* what;
    int write_after;  // 0: none
  };
  // Record 301 lies just past the 300 being stored, so the file grows; record 150 lies among them,
  // and its old value must not reach the disk after the new one.
  for (const Case& c : {Case{"nothing after", 0}, Case{"a further record", 301},
                        Case{"one of those being stored", 150}}) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    const std::string path = dir / "MARRFILE.DT4";
    RecordFileOf<MarriageRecord> file;
    std::string error;
    ASSERT_TRUE(file.Open(path, error)) << error;
    std::string expected;
    for (int n = 1; n <= 300; ++n) {
      Marriage m = NewRecord<MarriageRecord>(n);
      m.SetNum2(MarriageRecord::wife, n);
      file.Write(n, m);
      expected += m.bytes();
    }
    file.StartStoring();
    for (int n = 1; n <= 300; ++n) ASSERT_EQ(file.Read(n).Num2(MarriageRecord::wife), n) << n;
    if (c.write_after > 0) {
      Marriage m = NewRecord<MarriageRecord>(c.write_after);
      m.SetNum2(MarriageRecord::husband, 7);
      file.Write(c.write_after, m);
      // For 301 this is 29400, the present end, so the expected bytes grow by one record; for 150
      // it is 14602 and the bytes are replaced in place.
      const size_t at = static_cast<size_t>(c.write_after - 1) * 98;
      if (expected.size() < at + 98) expected.resize(at + 98);
      expected.replace(at, 98, m.bytes());
      EXPECT_EQ(file.Read(c.write_after).Num2(MarriageRecord::husband), 7);
    }
    EXPECT_EQ(file.Census(), static_cast<int>(expected.size() / 98) + 1);
    // Close has to wait for the storing thread and then store the later write too, or the
    // comparison below would miss records.
    file.Close();
    EXPECT_EQ(test::ReadFile(path), expected);
  }
}

// A store on a thread of its own that fails is told by the next Flush, as
// a store on the program's own thread would be, and never reported twice.
TEST_F(RecordFileTest, AStoreOnItsOwnThreadThatFailsIsToldByTheNextFlush) {
  // The fixture's SetUp has already created the empty file, which is why it can be opened here as
  // an existing one.
  file_.Close();
  RecordFileOf<MarriageRecord> read_only;
  std::string error;
  ASSERT_TRUE(read_only.OpenExisting("MARRFILE.DT4", path_, /*writable=*/false, error)) << error;
  // Writes to a file opened read-only are accepted into memory; the failure comes only when they
  // are stored.
  read_only.Write(1, NewRecord<MarriageRecord>(1));
  read_only.Write(2, NewRecord<MarriageRecord>(2));
  read_only.StartStoring();
  const Marriage second = read_only.Read(2);  // read while it stores
  EXPECT_EQ(second.Text(MarriageRecord::number), "2    ");
  try {
    read_only.Flush();
    ADD_FAILURE() << "the failed store was not told";
  } catch (const ProgramEnd& end) {
    // rfind with position 0 tests for a prefix. The system's reason follows the colon and is left
    // unchecked. Both records are named in one range, "1-2", because they are stored together.
    EXPECT_EQ(end.message.rfind("Error writing records 1-2 of MARRFILE.DT4: ", 0), 0u)
        << end.message;
  }
  EXPECT_NO_THROW(read_only.Flush());
  EXPECT_EQ(test::ReadFile(path_).size(), 0u);
}

// Reads and writes in any order see the file as if every write had been
// stored at once: a model of the file's bytes is kept beside it. With a
// small span the written records are stored often, in many pieces.
TEST(RecordFileModel, ReadsSeeEveryEarlierWriteAndTheStoredFileMatches) {
  for (size_t max_span : {size_t{2} << 20, size_t{1000}}) {
    SCOPED_TRACE(max_span);
    test::TempDir dir;
    std::string path = dir / "MARRFILE.DT4";
    // The fixed seed gives both span sizes the same sequence of steps, so a failure can be
    // repeated and compared.
    std::mt19937 random(7);
    std::string model = std::string(98 * 5, 'o');  // five records already there
    test::WriteFile(path, model);
    RecordFileOf<MarriageRecord> file(max_span);
    std::string error;
    ASSERT_TRUE(file.Open(path, error));
    for (int step = 0; step < 30000; ++step) {
      // Anywhere, then among a few, then mostly at the end: appended, so
      // that spans fill and are stored as the file grows.
      const int records = static_cast<int>(model.size() / 98);
      // The three ranges are 1 to 400, 1 to 40, and from 12 before the last record to 2 after it.
      // With 400 records the third gives 388 to 402, and writing 402 leaves 401 as a gap. The max
      // keeps the number at 1 or more.
      int n = step < 10000   ? 1 + static_cast<int>(random() % 400)
              : step < 20000 ? 1 + static_cast<int>(random() % 40)
                             : std::max(1, records - 12 + static_cast<int>(random() % 15));
      size_t at = static_cast<size_t>(n - 1) * 98;
      // One step in four writes and the rest read; about one in 200 flushes just before its read.
      switch (random() % 4) {
        case 0: {  // write
          std::string record(98, static_cast<char>('a' + random() % 26));
          // The low byte of the step tells apart two writes that drew the same letter, and puts
          // every byte value, NUL included, through the file.
          record[0] = static_cast<char>(step);
          file.Write(n, Marriage(record));
          // Records skipped by a write past the end count as part of the file and read back as
          // NULs, unlike records beyond the end, which read as blanks.
          if (model.size() < at + 98) model.resize(at + 98, '\0');
          model.replace(at, 98, record);
          break;
        }
        case 3:
          if (random() % 50 == 0) file.Flush();
          [[fallthrough]];
        default: {  // read
          std::string expected(98, ' ');
          // The check must come before the replace, which throws when its start lies beyond the
          // end of the model.
          if (at < model.size()) {
            expected.replace(0, std::min<size_t>(98, model.size() - at), model, at, 98);
          }
          ASSERT_EQ(BytesOf(file.Read(n)), expected) << "step " << step << " record " << n;
          // Checked at every read, so the census must count records that are written but not yet
          // stored.
          ASSERT_EQ(file.Census(), CensusValue(static_cast<int64_t>(model.size()), 98));
        }
      }
    }
    file.Close();
    EXPECT_EQ(test::ReadFile(path), model);
  }
}

}  // namespace
}  // namespace rw
