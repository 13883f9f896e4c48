/*
 * Checks how a stored 40-character name becomes the given part, surname and title of the PAF 2.1
 * export. SPLITNAME cuts the field into raw parts, and PrepareNameForExport then cleans the suffix
 * into a title and lays out the blanks of the given part. The table runs both steps together; the
 * other two tests look at each step alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/split_name.h"

namespace rw {
namespace {

// In the NAME column every blank is written as "~" so the blanks show.
struct NameCase {
  const char* stored;
  const char* name_value;
  const char* title;  // "" for no TITL line
};

// Case and position matter: "sr" is a suffix but "iii" becomes the surname, and a leading "Van" is
// the given name instead of a surname prefix. The last name fills all 40 characters, so no padding
// follows it.
constexpr NameCase kNameCases[] = {
    {"John Smith", "John~~/Smith/", ""},
    {"John Henry Smith", "John~Henry~/Smith/", ""},
    {"John  Henry Smith", "John~~Henry/Smith/", ""},
    {"Mary Ann Jane Louise Smith", "Mary_Ann~Jane~Louise/Smith/", ""},
    {"Anna Beth Cara Dora Emma Fox", "Anna_Beth_Cara~Dora~Emma/Fox/", ""},
    {"Mary Ann Van Buren", "Mary~Ann~/Van~Buren/", ""},
    {"Jan de Vries", "Jan~~/de~Vries/", ""},
    {"Anna St. John", "Anna~~/St.~John/", ""},
    {"Bob Mc Donald", "Bob~~/Mc~Donald/", ""},
    {"Ludwig van der Berg", "Ludwig~van~der/Berg/", ""},
    {"Van Halen", "Van~~/Halen/", ""},
    {"John Smith Jr", "John~~/Smith/", "Jr"},
    {"John Smith, Jr.", "John~~/Smith/", "Jr."},
    {"Robert E. Lee, Jr.", "Robert~E.~/Lee/", "Jr."},
    {"John Smith M.D.", "John~~/Smith/", "M.D."},
    {"William Henry Harrison Jr III", "William~Henry~/Harrison/", "Jr III"},
    {"Mary Smith II", "Mary~~/Smith/", "II"},
    {"John Smith iii", "John~Smith~/iii/", ""},
    {"John Q. Public", "John~Q.~/Public/", ""},
    {"John Smith,", "John~~/Smith/", ""},
    {"John Smith.", "John~Smith.~//", ""},
    {"John Jr", "John~Jr~//", ""},
    {"A Jr", "A~~/Jr/", ""},
    {"Smith", "Smith~~//", ""},
    // Beyond the table: the other prefixes and suffixes, and a full field.
    {"Karl von Trapp", "Karl~~/von~Trapp/", ""},
    {"Ian Mac Leod sr", "Ian~~/Mac~Leod/", "sr"},
    {"Henry Tudor IV", "Henry~~/Tudor/", "IV"},
    {"Abcdefgh Jklmnopqrs Tuvwxyzab Van Dorens", "Abcdefgh~Jklmnopqrs~Tuvwxyzab/Van~Dorens/", ""},
};

std::string Dotted(std::string text) {
  for (char& ch : text) {
    if (ch == ' ') ch = '~';
  }
  return text;
}

TEST(SplitName, EveryNameOfTheTable) {
  for (const NameCase& t : kNameCases) {
    std::string field = t.stored;
    field.resize(40, ' ');
    GedcomName name = PrepareNameForExport(SPLITNAME(field));
    EXPECT_EQ(Dotted(name.given + "/" + name.surname + "/"), t.name_value) << t.stored;
    EXPECT_EQ(name.title, t.title) << t.stored;
  }
}

TEST(SplitName, SuffixKeepsItsCommaAndBlanksUntilPrepared) {
  std::string field = "John Smith, Jr.";
  field.resize(40, ' ');
  SplitName split = SPLITNAME(field);
  EXPECT_EQ(split.given, "John");
  EXPECT_EQ(split.surname, "Smith");
  // The text takes 15 of the 40 characters, so 25 padding blanks stay on the suffix.
  EXPECT_EQ(split.suffix, ", Jr." + std::string(25, ' '));
}

// Blanks are counted from the right: the last two stay and earlier ones become underscores, so
// three blanks between A and B give "A_~~B". When there are fewer than two, the missing ones are
// added at the end.
TEST(SplitName, GivenPartAlwaysHoldsTwoBlanks) {
  struct Case {
    const char* given;
    const char* part;
  } cases[] = {
      {"", "~~"},
      {"  Anna  ", "Anna~~"},
      {"Anna Beth", "Anna~Beth~"},
      {"Anna  Beth", "Anna~~Beth"},
      {"A B C", "A~B~C"},
      {"A   B", "A_~~B"},
      {"A B C D E F G", "A_B_C_D_E~F~G"},
  };
  for (const Case& t : cases) {
    GedcomName name = PrepareNameForExport(SplitName{t.given, "Fox", ""});
    EXPECT_EQ(Dotted(name.given), t.part) << "[" << t.given << "]";
  }
}

}  // namespace
}  // namespace rw
