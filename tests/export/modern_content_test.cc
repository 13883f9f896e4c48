// What both modern exports (GEDCOM 5.5.1 and GEDCOM 7) carry beyond the PAF
// 2.1 file, which stays as it was: names without the database's markers,
// suffixes after the name, links with their way back, one note across
// message lines and text files, and the fifth date and the date after
// marriage.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/text.h"
#include "export/export_fixture.h"

namespace rw {
namespace {

using N = NameRecord;
using M = MarriageRecord;
using test::Joined;
using test::Record;

constexpr ExportFormat kModernFormats[] = {ExportFormat::kModern, ExportFormat::kGedcom7};

const char* NameOf(ExportFormat format) {
  return format == ExportFormat::kGedcom7 ? "GEDCOM 7" : "GEDCOM 5.5.1";
}

class ModernContent : public test::ExportFixture {};

// The lines of the body that start with one of the prefixes, in order.
std::vector<std::string> LinesStarting(const std::vector<std::string>& body,
                                       const std::vector<std::string>& prefixes) {
  std::vector<std::string> out;
  for (const std::string& line : body) {
    for (const std::string& prefix : prefixes) {
      if (line.starts_with(prefix)) {
        out.push_back(line);
        break;
      }
    }
  }
  return out;
}

// A name part of underscores alone is empty, whole or cut by the field; the
// no-name marker gives no NAME line; a roman numeral or the usual suffix
// after the name is a suffix, and a lone word before it stays the surname.
TEST_F(ModernContent, NamesWithoutMarkersAndWithTheirSuffixes) {
  struct Case {
    const char* stored;
    std::vector<std::string> lines;  // NAME and NSFX
  } cases[] = {
      {"Alexandra Feodorovna of_Russia _____", {"1 NAME Alexandra Feodorovna of_Russia //"}},
      // 41 characters: the field keeps four of the five underscores.
      {"Maria Feodorovna Romanova of_Russia _____",
       {"1 NAME Maria Feodorovna Romanova of_Russia //"}},
      {"___ Smith", {"1 NAME /Smith/"}},
      {"-----", {}},
      {"Joseph Patrick Kennedy I", {"1 NAME Joseph Patrick /Kennedy/ I", "2 NSFX I"}},
      {"Henry Ford II", {"1 NAME Henry /Ford/ II", "2 NSFX II"}},
      {"Louis Charles Bourbon VIII", {"1 NAME Louis Charles /Bourbon/ VIII", "2 NSFX VIII"}},
      {"John Paul Jones X", {"1 NAME John Paul /Jones/ X", "2 NSFX X"}},
      {"Thomas Gray Esq", {"1 NAME Thomas /Gray/ Esq", "2 NSFX Esq"}},
      {"Carl Olaf Berg 3rd", {"1 NAME Carl Olaf /Berg/ 3rd", "2 NSFX 3rd"}},
      {"Sammy Davis Jr", {"1 NAME Sammy /Davis/ Jr", "2 NSFX Jr"}},
      {"John X", {"1 NAME John /X/"}},
      {"Anna Maria i", {"1 NAME Anna Maria /i/"}},
  };
  for (ExportFormat format : kModernFormats) {
    for (const Case& t : cases) {
      Person(1, t.stored, [](Record& r) {
        r.Text(N::sex, "F").Text(N::birth_date, "1900").Num2(N::marriages, 1);
      });
      Marriage(1, 0, 1, {});
      std::vector<std::string> expected = t.lines;
      for (const char* line : {"1 SEX F", "1 BIRT", "2 DATE 1900", "1 FAMS @F1@"}) {
        expected.push_back(line);
      }
      std::vector<std::string> body = Body(Export(format));
      ASSERT_FALSE(body.empty());
      EXPECT_EQ(body.front(), "0 @I1@ INDI") << t.stored;
      std::vector<std::string> person(body.begin() + 1,
                                      std::find(body.begin(), body.end(), "0 @F1@ FAM"));
      EXPECT_EQ(Joined(person), Joined(expected)) << NameOf(format) << ": " << t.stored;
    }
  }
  // The PAF 2.1 file splits the name as its readers expect, as before.
  Person(1, "Joseph Patrick Kennedy I");
  EXPECT_NE(Export(ExportFormat::kPaf21).find("1 NAME Joseph Patrick Kennedy/I/\r\n"),
            std::string::npos);
  Person(1, "-----");
  EXPECT_NE(Export(ExportFormat::kPaf21).find("1 NAME -----  //\r\n"), std::string::npos);
}

// A small family tree whose records disagree: a child listed by a second
// family, a child listed twice, a child whose parents' family does not list
// it, and a wife who does not list her marriage. Every modern link has its
// way back; the PAF 2.1 file keeps the links as the records hold them.
TEST_F(ModernContent, LinksBothWays) {
  Person(1, "Adam Baker", [](Record& r) { r.Text(N::sex, "M").Num2(N::marriages, 1); });
  Person(2, "Eve Baker", [](Record& r) { r.Text(N::sex, "F").Num2(N::marriages, 1); });
  Person(3, "Cain Baker", [](Record& r) { r.Text(N::sex, "M").Num2(N::parents_marriage, 1); });
  Person(4, "Noah Carter", [](Record& r) { r.Text(N::sex, "M").Num2(N::marriages, 2); });
  Person(5, "Ruth Carter", [](Record& r) { r.Text(N::sex, "F"); });
  Person(6, "Seth Carter", [](Record& r) { r.Text(N::sex, "M"); });
  Person(7, "Abel Baker", [](Record& r) { r.Text(N::sex, "M").Num2(N::parents_marriage, 1); });
  Marriage(1, 1, 2, {3});
  Marriage(2, 4, 5, {3, 6, 6});

  const std::vector<std::string> modern = {
      "0 @I1@ INDI", "1 FAMS @F1@", "0 @I2@ INDI", "1 FAMS @F1@", "0 @I3@ INDI",
      "1 FAMC @F1@", "1 FAMC @F2@", "0 @I4@ INDI", "1 FAMS @F2@", "0 @I5@ INDI",
      "1 FAMS @F2@", "0 @I6@ INDI", "1 FAMC @F2@", "0 @I7@ INDI", "1 FAMC @F1@",
      "0 @F1@ FAM",  "1 HUSB @I1@", "1 WIFE @I2@", "1 CHIL @I3@", "1 CHIL @I7@",
      "0 @F2@ FAM",  "1 HUSB @I4@", "1 WIFE @I5@", "1 CHIL @I3@", "1 CHIL @I6@",
  };
  const std::vector<std::string> paf = {
      "0 @I1@ INDI", "1 FAMS @F1@", "0 @I2@ INDI", "1 FAMS @F1@", "0 @I3@ INDI", "1 FAMC @F1@",
      "0 @I4@ INDI", "1 FAMS @F2@", "0 @I5@ INDI", "0 @I6@ INDI", "0 @I7@ INDI", "1 FAMC @F1@",
      "0 @F1@ FAM",  "1 HUSB @I1@", "1 WIFE @I2@", "1 CHIL @I3@", "0 @F2@ FAM",  "1 HUSB @I4@",
      "1 WIFE @I5@", "1 CHIL @I3@", "1 CHIL @I6@", "1 CHIL @I6@",
  };
  const std::vector<std::string> tags = {"0 @", "1 FAMS", "1 FAMC", "1 HUSB", "1 WIFE", "1 CHIL"};
  for (ExportFormat format : kModernFormats) {
    std::string file = Export(format);
    EXPECT_EQ(Joined(LinesStarting(Body(file), tags)), Joined(modern)) << NameOf(format);
    EXPECT_EQ(Joined(test::OneWayLinks(file)), "") << NameOf(format);
  }
  std::string file = Export(ExportFormat::kPaf21);
  EXPECT_EQ(Joined(LinesStarting(Body(file), tags)), Joined(paf));
  EXPECT_EQ(Joined(test::OneWayLinks(file)),
            Joined({"@F2@ CHIL @I3@: no way back", "@F2@ CHIL @I6@: no way back",
                    "@F2@ CHIL @I6@: twice", "@F2@ CHIL @I6@: no way back",
                    "@F2@ WIFE @I5@: no way back", "@I7@ FAMC @F1@: no way back"}));
}

// A marriage slot naming a family that names someone else gives no FAMS; a
// link to a record that holds no person gives no line.
TEST_F(ModernContent, LinksOnlyWhereBothSidesAgree) {
  Person(1, "Adam Baker", [](Record& r) { r.Num2(N::marriages, 1).Num2(N::marriages, 2, 2); });
  Person(2, "Eve Baker", [](Record& r) { r.Num2(N::marriages, 2); });
  Person(3, "*Unknown");
  Person(4, "Not used");
  Marriage(1, 1, 3, {4});
  Marriage(2, 0, 2, {});
  for (ExportFormat format : kModernFormats) {
    std::string file = Export(format);
    EXPECT_EQ(Joined(LinesStarting(Body(file),
                                   {"0 @", "1 FAMS", "1 FAMC", "1 HUSB", "1 WIFE", "1 CHIL"})),
              Joined({"0 @I1@ INDI", "1 FAMS @F1@", "0 @I2@ INDI", "1 FAMS @F2@", "0 @F1@ FAM",
                      "1 HUSB @I1@", "0 @F2@ FAM", "1 WIFE @I2@"}))
        << NameOf(format);
    EXPECT_EQ(Joined(test::OneWayLinks(file)), "") << NameOf(format);
  }
}

// A number field that disagrees with the record's place: a modern file
// names the person by the place, as the family's links do.
TEST_F(ModernContent, APersonIsNamedByTheRecordsPlace) {
  Record person = Record::Name(7);
  person.Text(N::name, "Adam Baker").Num2(N::marriages, 1);
  Store(db_->db.names, 1, person);
  Marriage(1, 1, 0, {});
  const std::vector<std::string> tags = {"0 @", "1 FAMS", "1 HUSB"};
  for (ExportFormat format : kModernFormats) {
    std::string file = Export(format);
    EXPECT_EQ(Joined(LinesStarting(Body(file), tags)),
              Joined({"0 @I1@ INDI", "1 FAMS @F1@", "0 @F1@ FAM", "1 HUSB @I1@"}))
        << NameOf(format);
  }
  EXPECT_NE(Export(ExportFormat::kPaf21).find("0 @I7@ INDI\r\n"), std::string::npos);
}

// A note runs on across message lines and message text files; a blank line,
// stored or in a text file, still starts another. The PAF 2.1 file also
// starts one at each text file, as it always did.
TEST_F(ModernContent, OneNoteAcrossMessageLinesAndTextFiles) {
  test::WriteFile(dir_ / "F1N1.TXT", "second line\r\n\r\nthird note\r\n");
  test::WriteFile(dir_ / "F2N1.TXT", "on in the second file\r\n");
  const char* lines[] = {"first line", "$$F1N1.TXT", "after the file",
                         "$$F2N1.TXT", "",           "last note"};
  for (int k = 1; k <= 6; ++k) Store(db_->db.messages, k, Record::Message(k, 1, lines[k - 1]));
  Person(1, "Ann Lee", [](Record& r) {
    for (int k = 1; k <= 6; ++k) r.Num2(N::messages, k, k);
  });
  const std::vector<std::string> modern = {
      "1 NOTE first line",     "2 CONT second line",           "1 NOTE third note",
      "2 CONT after the file", "2 CONT on in the second file", "1 NOTE last note",
  };
  for (ExportFormat format : kModernFormats) {
    std::vector<std::string> body = Body(Export(format));
    EXPECT_EQ(Joined(LinesStarting(body, {"1 NOTE", "2 CONT"})), Joined(modern)) << NameOf(format);
  }
  std::vector<std::string> body = Body(Export(ExportFormat::kPaf21));
  std::vector<std::string> paf = LinesStarting(body, {"1 NOTE", "2 CONT"});
  for (std::string& line : paf) line = std::string(TrimRight(line));
  EXPECT_EQ(Joined(paf),
            Joined({"1 NOTE first line", "1 NOTE second line", "1 NOTE third note",
                    "1 NOTE after the file", "1 NOTE on in the second file", "1 NOTE last note"}));
  EXPECT_EQ(screen_.find("Error trying to open"), std::string::npos) << screen_;
}

// The fifth date of a person and the date after marriage, each with its
// place, are events of their own; the PAF 2.1 file has no place for them.
TEST_F(ModernContent, FifthDateAndDateAfterMarriage) {
  Store(db_->db.locations, 1, Record::Location(1, 1, "Leeds, England", 5));
  Store(db_->db.locations, 2, Record::Location(2, 1, "York, England", 6));
  Store(db_->db.locations, 3, Record::Location(3, 2, "Hull, England", 5));
  Person(1, "Adam Baker", [](Record& r) {
    r.Text(N::sex, "M").Text(N::death_date, "1950");
    r.Text(N::fifth_date, "12 MAR 1950").Num2(N::fifth_place, 1).Num2(N::marriages, 1);
  });
  Person(2, "Eve Baker",
         [](Record& r) { r.Text(N::sex, "F").Num2(N::fifth_place, 3).Num2(N::marriages, 1); });
  Marriage(1, 1, 2, {}, [](Record& r) {
    r.Text(M::marriage_date, "1920").Text(M::after_marriage_date, "ABT 1925");
    r.Num2(M::after_marriage_place, 2);
  });
  const std::vector<std::string> modern = {
      "0 @I1@ INDI",
      "1 NAME Adam /Baker/",
      "1 SEX M",
      "1 DEAT",
      "2 DATE 1950",
      "1 EVEN",
      "2 TYPE Fifth date",
      "2 DATE 12 MAR 1950",
      "2 PLAC Leeds, England",
      "1 FAMS @F1@",
      "0 @I2@ INDI",
      "1 NAME Eve /Baker/",
      "1 SEX F",
      "1 EVEN",
      "2 TYPE Fifth date",
      "2 PLAC Hull, England",
      "1 FAMS @F1@",
      "0 @F1@ FAM",
      "1 HUSB @I1@",
      "1 WIFE @I2@",
      "1 MARR",
      "2 DATE 1920",
      "1 EVEN",
      "2 TYPE Date after marriage",
      "2 DATE ABT 1925",
      "2 PLAC York, England",
      "0 TRLR",
  };
  for (ExportFormat format : kModernFormats) {
    EXPECT_EQ(Joined(Body(Export(format))), Joined(modern)) << NameOf(format);
  }
  std::string paf = Export(ExportFormat::kPaf21);
  for (const char* absent : {"EVEN", "TYPE", "12 MAR 1950", "ABT 1925", "Leeds", "York", "Hull"}) {
    EXPECT_EQ(paf.find(absent), std::string::npos) << absent;
  }
}

// The link check finds what it is there to find.
TEST(OneWayLinks, FindsEachFault) {
  const std::string good =
      test::Gedcom({"0 HEAD", "0 @I1@ INDI", "1 FAMS @F1@", "0 @I2@ INDI", "1 FAMC @F1@",
                    "0 @F1@ FAM", "1 HUSB @I1@", "1 CHIL @I2@", "0 TRLR"});
  EXPECT_EQ(Joined(test::OneWayLinks(good)), "");
  struct Case {
    const char* from;
    const char* to;
    const char* fault;
  } cases[] = {
      {"1 FAMS @F1@", "1 NOTE x", "@F1@ HUSB @I1@: no way back"},
      {"1 HUSB @I1@", "1 WIFE @I2@", "@I1@ FAMS @F1@: no way back"},
      {"1 FAMC @F1@", "1 NOTE x", "@F1@ CHIL @I2@: no way back"},
      {"1 CHIL @I2@", "1 CHIL @I2@\r\n1 CHIL @I2@", "@F1@ CHIL @I2@: twice"},
  };
  for (const Case& t : cases) {
    std::string bad = good;
    bad.replace(bad.find(t.from), std::string_view(t.from).size(), t.to);
    EXPECT_NE(Joined(test::OneWayLinks(bad)).find(t.fault), std::string::npos) << t.to;
  }
}

}  // namespace
}  // namespace rw
