#include "import/note_lines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "import/store_note.h"
#include "support/shortcuts.h"

namespace rw {
namespace {

using test::WrapNoteLine;

std::string Repeat(std::string_view text, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += text;
  return out;
}

const std::string k70 = Repeat("abcdefghij", 7);  // one word of 70 letters

TEST(NoteLinesTest, WrapsBeforeBlanks) {
  struct Case {
    std::string text;
    std::vector<std::string> stored;
  };
  const std::string k78 = k70 + "12345678";
  const Case cases[] = {
      {"", {""}},
      {"Short note.", {"Short note."}},
      {k78, {k78}},
      {k70 + " 12345678", {k70, " 12345678"}},      // the blank opens the next line
      {k70 + " 1234567", {k70 + " 1234567"}},       // 78: fits as it is
      {k70 + "   12345678", {k70, "   12345678"}},  // a run of blanks moves whole
      {k70 + " 1 " + k70, {k70 + " 1", " " + k70}},
      {"  " + k70 + " tail of it", {"  " + k70 + " tail", " of it"}},  // 77, then the rest
      {k78 + "9", {k78, "9"}},                                         // a long word is cut at 78
      {k78 + k78 + "xy", {k78, k78, "xy"}},
      {"a " + k78 + "9", {"a", " " + k70 + "1234567", "89"}},
      {Repeat(" ", 80), {""}},                 // blanks alone are padding
      {k70 + "1234567  ", {k70 + "1234567"}},  // 77 and padding: one line
      {k70 + " 1234567" + Repeat(" ", 200), {k70 + " 1234567"}},
      {"ends in blanks " + k70, {"ends in blanks", " " + k70}},
  };
  for (const Case& c : cases) EXPECT_EQ(WrapNoteLine(c.text), c.stored) << c.text;
}

TEST(NoteLinesTest, ConcJoinsWithoutBreakAndContStartsAgain) {
  std::vector<std::pair<std::string, bool>> stored;
  NoteLineWrapper wrapper(
      [&](std::string_view line, bool first) { stored.emplace_back(std::string(line), first); });
  wrapper.Begin("The family emi");      // 1 NOTE
  wrapper.Join("grated from Bergen ");  // 2 CONC
  wrapper.Join("in 1850.  ");           // 2 CONC, padded
  wrapper.Begin("");                    // 2 CONT, empty
  wrapper.Begin(k70);                   // 2 CONT
  wrapper.Join(" and the rest");        // 2 CONC
  wrapper.End();
  wrapper.End();  // nothing more
  const std::vector<std::pair<std::string, bool>> expected = {
      {"The family emigrated from Bergen in 1850.", true},
      {"", true},
      {k70 + " and the", true},
      {" rest", false},
  };
  EXPECT_EQ(stored, expected);
}

// Random texts of words and blank runs, given in random CONC pieces: every
// stored line fits, none but a cut word ends in a blank unless the text
// does, and the lines put together are the text.
TEST(NoteLinesTest, StoredLinesGiveTheTextBack) {
  std::mt19937 random(1850);
  for (int round = 0; round < 300; ++round) {
    std::string text;
    size_t words = random() % 40;
    for (size_t i = 0; i < words; ++i) {
      text += std::string(random() % 4, ' ');
      text += std::string(1 + random() % (i % 7 == 6 ? 120 : 12), static_cast<char>('a' + i % 26));
    }
    std::string joined;
    NoteLineWrapper wrapper([&](std::string_view line, bool) {
      EXPECT_LE(line.size(), kNoteLineWidth);
      if (line.size() < kNoteLineWidth && !line.empty()) {
        EXPECT_TRUE(line.back() != ' ' || joined.size() + line.size() == text.size()) << text;
      }
      joined += line;
    });
    wrapper.Begin("");
    for (size_t at = 0; at < text.size();) {
      size_t piece = 1 + random() % 100;
      wrapper.Join(std::string_view(text).substr(at, piece));
      at += piece;
    }
    wrapper.End();
    EXPECT_EQ(joined, text);
  }
}

TEST(NoteLinesTest, LongConcChainStreams) {
  size_t count = 0, total = 0;
  NoteLineWrapper wrapper([&](std::string_view line, bool) {
    ++count;
    total += line.size();
  });
  wrapper.Begin("x");
  for (int i = 0; i < 100000; ++i) wrapper.Join(i % 10 == 9 ? " " : "y");
  EXPECT_GT(count, 100000u / kNoteLineWidth);
  wrapper.End();
  EXPECT_EQ(total, 100000u);  // the blank it ends with is padding
}

// The note step keeps the blank that opens a stored line.
TEST(NoteLinesTest, NoteStepKeepsLeadingBlank) {
  for (const std::string& stored : WrapNoteLine(k70 + "   tail")) {
    EXPECT_EQ(ShortenedNoteText("2 CONT " + stored), stored);
  }
}

// A stored line that begins with "$$" leaves room for the blank that keeps
// it text in a message line: wrapped one earlier, and nothing lost.
TEST(NoteLinesTest, DollarLinesAreWrappedToLeaveRoomForABlank) {
  const std::string k76 = k70 + "123456";
  struct Case {
    std::string text;
    std::vector<std::string> stored;
  };
  const Case cases[] = {
      {"$$" + k70 + "12345", {"$$" + k70 + "12345"}},   // 77: fits
      {"$$" + k76, {"$$" + k70 + "12345", "6"}},        // 78: cut at 77
      {"$$" + k70 + " tails", {"$$" + k70, " tails"}},  // 78: before the blank
      {k76 + "$$" + k76, {k76 + "$$", k76}},            // only a line's own front counts
      {k76 + "xy$$" + k76, {k76 + "xy", "$$" + k70 + "12345", "6"}},
  };
  for (const Case& c : cases) EXPECT_EQ(WrapNoteLine(c.text), c.stored) << c.text;
  for (const std::string& text : {"$$" + k76, "$$" + k70 + " tails", std::string("$$500 paid")}) {
    std::string joined;
    for (const std::string& stored : WrapNoteLine(text)) {
      const std::string kept = AsNoteText(stored);
      EXPECT_LE(kept.size(), kNoteLineWidth) << kept;
      joined += kept.starts_with(" $$") ? kept.substr(1) : kept;
    }
    EXPECT_EQ(joined, text);
  }
  // A text longer than a message line takes: an inner blank goes first.
  EXPECT_EQ(AsNoteText("$$" + k70 + " 123456"), " $$" + k70 + "123456");
  EXPECT_EQ(AsNoteText("$$ paid"), " $$ paid");
  EXPECT_EQ(AsNoteText(" $$ paid"), " $$ paid");
  EXPECT_EQ(AsNoteText("paid $$"), "paid $$");
}

}  // namespace
}  // namespace rw
