/*
 * Checks the text helpers of the modern export: the NAME value and its parts, the sex letter, and
 * the cutting of long text into pieces for continuation lines. Names run through SplitStoredName
 * and then ModernNameOf, so a failure there may come from either step. The cutting tests join the
 * pieces again before they check sizes and cut places.
 */
#include "export/modern_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "export/split_name.h"

namespace rw {
namespace {

TEST(ModernName, PartsWithTheirOwnBlanks) {
  struct Case {
    const char* stored;
    const char* value;
    const char* suffix;
  };
  // Runs of blanks shrink to one, the underscore placeholder gives an empty part, and a lone word
  // is a given name with an empty surname. A suffix loses its comma and stands both after the
  // closing slash and on its own.
  const Case cases[] = {
      {"John Smith", "John /Smith/", ""},
      {"Mary Ann Jane Louise Smith", "Mary Ann Jane Louise /Smith/", ""},
      {"John  Henry Smith", "John Henry /Smith/", ""},
      {"Mary Ann Van Buren", "Mary Ann /Van Buren/", ""},
      {"John Smith Jr", "John /Smith/ Jr", "Jr"},
      {"John Smith, Jr.", "John /Smith/ Jr.", "Jr."},
      {"William Henry Harrison Jr III", "William Henry /Harrison/ Jr III", "Jr III"},
      {"_____ Smith", "/Smith/", ""},
      {"John _____", "John //", ""},
      {"_____ _____", "//", ""},
      {"Smith", "Smith //", ""},
      {" John Smith", "John /Smith/", ""},
  };
  for (const Case& c : cases) {
    // Padding to 40 characters imitates the stored field; none of those blanks may reach the
    // value.
    ModernName name = ModernNameOf(SplitStoredName(PadTo(c.stored, 40)));
    EXPECT_EQ(name.value, c.value) << c.stored;
    EXPECT_EQ(name.suffix, c.suffix) << c.stored;
  }
  ModernName parts = ModernNameOf(SplitStoredName(PadTo("Ann  Beth de  Vries, Sr.", 40)));
  EXPECT_EQ(parts.given, "Ann Beth");
  EXPECT_EQ(parts.surname, "de Vries");
  EXPECT_EQ(parts.suffix, "Sr.");
}

TEST(ModernSex, OnlyMaleOrFemaleElseUnknown) {
  const std::pair<const char*, char> cases[] = {
      {"M", 'M'}, {"F", 'F'}, {"m", 'M'}, {"f", 'F'}, {"?", 'U'}, {" ", 'U'}, {"", 'U'}, {"X", 'U'},
  };
  for (const auto& [stored, sex] : cases) EXPECT_EQ(ModernSex(stored), sex) << stored;
}

std::string Joined(const std::vector<std::string_view>& pieces) {
  std::string out;
  for (std::string_view piece : pieces) out += piece;
  return out;
}

TEST(SplitForConc, PiecesFitAndJoinBack) {
  EXPECT_EQ(SplitForConc("", 10, 10), std::vector<std::string_view>{""});
  EXPECT_EQ(SplitForConc("short", 10, 10), std::vector<std::string_view>{"short"});
  EXPECT_EQ(SplitForConc("exactly10!", 10, 10), std::vector<std::string_view>{"exactly10!"});

  // Never next to a blank: "abcd efgh|" + " ijkl" would start a line with the blank.
  EXPECT_EQ(SplitForConc("abcd efgh ijkl", 9, 9),
            (std::vector<std::string_view>{"abcd efg", "h ijkl"}));
  // Ten bytes would end in a blank and nine would leave one at the next start, so the cut falls
  // back to eight.
  EXPECT_EQ(SplitForConc("abcd efgh ijkl", 10, 10),
            (std::vector<std::string_view>{"abcd efg", "h ijkl"}));

  // A UTF-8 sequence (two and three bytes here) is never cut.
  std::string accents = "\xC3\xA9\xC3\xA9\xC3\xA9\xE2\x82\xAC\xE2\x82\xAC";  // ééé€€
  for (size_t width = 4; width <= accents.size(); ++width) {
    std::vector<std::string_view> pieces = SplitForConc(accents, width, width);
    EXPECT_EQ(Joined(pieces), accents) << width;
    for (std::string_view piece : pieces) {
      EXPECT_LE(piece.size(), width);
      ASSERT_FALSE(piece.empty());
      // Bytes of the form 10xxxxxx continue a sequence, so a piece starting with one was cut
      // inside a character.
      EXPECT_NE(static_cast<unsigned char>(piece[0]) & 0xC0, 0x80) << width;
    }
  }

  // Only blanks between letters: a cut next to a blank cannot be avoided.
  std::vector<std::string_view> spaced = SplitForConc("a b c d e f", 4, 4);
  // Cuts after one to four bytes all touch a blank here, so the place of the cut is not checked.
  EXPECT_EQ(Joined(spaced), "a b c d e f");
  for (std::string_view piece : spaced) EXPECT_LE(piece.size(), 4u);
}

TEST(SplitForConc, ALongNoteLineWithinTheGedcomLimit) {
  std::string note;
  for (int i = 0; i < 200; ++i) note += "word\xC3\xA9 ";  // 7 bytes, blank after each
  const std::string first_prefix = "1 NOTE ";
  const std::string conc_prefix = "2 CONC ";
  std::vector<std::string_view> pieces =
      SplitForConc(note, kMaxGedcomLine - first_prefix.size(), kMaxGedcomLine - conc_prefix.size());
  // The note has 200 times 7, or 1400 bytes; a 255-byte line less its 7-byte prefix holds 248, so
  // at least six pieces are needed.
  ASSERT_GT(pieces.size(), 5u);
  EXPECT_EQ(Joined(pieces), note);
  for (size_t i = 0; i < pieces.size(); ++i) {
    std::string_view piece = pieces[i];
    EXPECT_LE((i == 0 ? first_prefix : conc_prefix).size() + piece.size(), kMaxGedcomLine);
    // The last piece is left out because the note itself ends in a blank.
    if (i + 1 < pieces.size()) {
      EXPECT_NE(piece.back(), ' ') << i;
      EXPECT_NE(pieces[i + 1].front(), ' ') << i;
    }
  }
}

}  // namespace
}  // namespace rw
