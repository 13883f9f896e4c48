#include "db/record_file.h"

#include <gtest/gtest.h>

#include <random>

#include "base/text.h"
#include "db/num_codes.h"
#include "host/program_end.h"
#include "support/test_support.h"

namespace rw {
namespace {

std::string Codes(int a, int b) { return {static_cast<char>(a), static_cast<char>(b)}; }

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
    ASSERT_GE(static_cast<unsigned char>(field[0]), 32) << n;
    ASSERT_GE(static_cast<unsigned char>(field[1]), 32) << n;
    ASSERT_EQ(DecodeNum2(field), n) << n;
  }
}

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

class RecordFileTest : public ::testing::Test {
 protected:
  test::TempDir dir_;
  std::string path_ = dir_ / "MARRFILE.DT4";
  RecordFile file_{MarriageRecord::kLength};
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(file_.Open(path_, error)) << error;
  }
};

TEST_F(RecordFileTest, WritePastTheEndExtendsTheFileAndReadsBack) {
  ClearMarriageRecord(file_);
  file_.SetNum5(MarriageRecord::number, 3);
  file_.SetNum2(MarriageRecord::husband, 1000);
  file_.SetNum2(MarriageRecord::children, 222, 24);
  file_.Write(3);
  EXPECT_EQ(file_.Census(), 4);  // counted before it is stored
  file_.Flush();
  EXPECT_EQ(test::ReadFile(path_).size(), 3u * 98);
  EXPECT_EQ(file_.Census(), 4);

  ASSERT_TRUE(file_.Read(3));
  EXPECT_EQ(file_.Text(MarriageRecord::number), "3    ");
  EXPECT_EQ(file_.Num2(MarriageRecord::husband), 1000);
  EXPECT_EQ(file_.Num2(MarriageRecord::children, 24), 222);
  EXPECT_TRUE(file_.IsBlank(MarriageRecord::children, 23));
  EXPECT_EQ(file_.record().substr(95), "*\r\n");
}

TEST_F(RecordFileTest, ReadPastTheEndIsABlankRecord) {
  file_.SetText(MarriageRecord::wife, "xx");
  EXPECT_FALSE(file_.Read(7));
  EXPECT_EQ(file_.record(), std::string(98, ' '));
  EXPECT_FALSE(file_.Read(0));
}

TEST_F(RecordFileTest, PartialLastRecordReadsWithBlanksForTheMissingPart) {
  file_.Close();
  test::WriteFile(path_, std::string(98, 'a') + "12345");
  std::string error;
  ASSERT_TRUE(file_.Open(path_, error));
  EXPECT_EQ(file_.Census(), 2);
  ASSERT_TRUE(file_.Read(2));
  EXPECT_EQ(file_.record(), "12345" + std::string(93, ' '));
}

TEST_F(RecordFileTest, NumbersPastTheLimitAreNeverWritten) {
  EXPECT_THROW(file_.Write(32768), ProgramEnd);
  EXPECT_THROW(file_.Write(0), ProgramEnd);
  EXPECT_EQ(test::ReadFile(path_).size(), 0u);
}

TEST_F(RecordFileTest, TextIsCutOrPaddedToTheFieldWidth) {
  file_.SetText(MarriageRecord::marriage_date, "04 MAY 1954 and more text");
  EXPECT_EQ(file_.Text(MarriageRecord::marriage_date), "04 MAY 1954 and");
  file_.SetText(MarriageRecord::marriage_date, "1954");
  EXPECT_EQ(file_.Text(MarriageRecord::marriage_date), "1954           ");
  EXPECT_EQ(file_.Trimmed(MarriageRecord::marriage_date), "1954");
  EXPECT_EQ(file_.Text(MarriageRecord::marriage_place).size(), 2u);
}

// Reads and writes in any order see the file as if every write had been
// stored at once: a model of the file's bytes is kept beside it. With a
// small span the written records are stored often, in many pieces.
TEST(RecordFileModel, ReadsSeeEveryEarlierWriteAndTheStoredFileMatches) {
  for (size_t max_span : {size_t{2} << 20, size_t{1000}}) {
    SCOPED_TRACE(max_span);
    test::TempDir dir;
    std::string path = dir / "MARRFILE.DT4";
    std::mt19937 random(7);
    std::string model = std::string(98 * 5, 'o');  // five records already there
    test::WriteFile(path, model);
    RecordFile file(MarriageRecord::kLength, max_span);
    std::string error;
    ASSERT_TRUE(file.Open(path, error));
    for (int step = 0; step < 20000; ++step) {
      int n = 1 + static_cast<int>(random() % (step < 10000 ? 400 : 40));
      size_t at = static_cast<size_t>(n - 1) * 98;
      switch (random() % 4) {
        case 0: {  // write
          std::string record(98, static_cast<char>('a' + random() % 26));
          record[0] = static_cast<char>(step);
          file.record() = record;
          file.Write(n);
          if (model.size() < at + 98) model.resize(at + 98, '\0');
          model.replace(at, 98, record);
          break;
        }
        case 3:
          if (random() % 50 == 0) file.Flush();
          [[fallthrough]];
        default: {  // read
          bool there = file.Read(n);
          std::string expected(98, ' ');
          if (at < model.size()) {
            expected.replace(0, std::min<size_t>(98, model.size() - at), model, at, 98);
          }
          ASSERT_EQ(there, at < model.size()) << "step " << step << " record " << n;
          ASSERT_EQ(file.record(), expected) << "step " << step << " record " << n;
          ASSERT_EQ(file.Census(), CensusValue(static_cast<int64_t>(model.size()), 98));
        }
      }
    }
    file.Close();
    EXPECT_EQ(test::ReadFile(path), model);
  }
}

TEST(ClearedRecords, NameRecordKeepsNumberAndReservedPairs) {
  RecordFile names(NameRecord::kLength);
  names.record().assign(230, 'x');
  ClearNameRecord(names);
  std::string expected = "xxxxx" + std::string(210, ' ') + std::string(12, 'x') + "*\r\n";
  EXPECT_EQ(names.record(), expected);
}

TEST(ClearedRecords, MarriageRecordKeepsNumber) {
  RecordFile marriages(MarriageRecord::kLength);
  marriages.record().assign(98, 'x');
  ClearMarriageRecord(marriages);
  EXPECT_EQ(marriages.record(), "xxxxx" + std::string(90, ' ') + "*\r\n");
}

}  // namespace
}  // namespace rw
