// The second pass of a PAF 2.1 import: the GEDCOM file read again from its
// first line, and every family record that an individual named written as
// its marriage record, linking husband, wife and children by their new
// person numbers.
#include <optional>

#include "dates/dates.h"
#include "db/text.h"
#include "import21/clear_steps.h"
#include "import21/paf21_import.h"
#include "import21/store_place.h"

namespace rw {
namespace {

constexpr int kChildSlots = 24;

void Reopen(Paf21Import& im) {
  std::string error;
  if (!im.c.gedcomIn.Rewind(error)) {
    throw ProgramEnd{1, "Error reading GEDCOM file " + im.c.gedcomName + ": " + error};
  }
  im.ended = false;
  im.line = std::string(6, ' ');
}

// The new person number of the individual named on a "1 HUSB", "1 WIFE" or
// "1 CHIL" line (0 when it has no record of its own); no value when the
// line names no individual.
std::optional<int> PersonReference(Paf21Import& im, std::string_view heading) {
  KeyLookup individual = GETNUM(im.refs, im.line, FirstAtSign(im.line) + 2);
  if (individual.entry == 0) {
    ShowLineError(im, heading);
    return std::nullopt;
  }
  return im.c.newPersonNumbers[static_cast<size_t>(individual.entry)];
}

void Child(Paf21Import& im, int& child_count) {
  std::optional<int> child = PersonReference(im, "ERROR IN   1 CHIL   LINE");
  if (!child) return;
  if (child_count > kChildSlots) {
    Console& screen = im.c.console;
    screen.Bell();
    screen.WriteLine("This person has over the limit of 24 children");
    screen.Pause(7);
    return;
  }
  im.c.db.marriages.SetNum2(MarriageRecord::children, *child, child_count++);
}

// The "2 DATE" and "2 PLAC" lines under "1 MARR"; the line that ends the
// event stays the current line.
void MarriageEvent(Paf21Import& im) {
  for (;;) {
    im.NextLine();
    if (im.Is("2 DATE")) {
      im.c.db.marriages.SetText(MarriageRecord::marriageDate, PadTo(TIDYDATE(im.line), 15));
    } else if (im.Is("2 PLAC")) {
      STOREPLACE(im.c, im.line, 6);
    } else {
      return;
    }
  }
}

// The lines of family record m up to the line that completes it, which
// stays the current line; then the marriage record is written.
void ReadFamilyLines(Paf21Import& im, int m) {
  RecordFile& marriages = im.c.db.marriages;
  int child_count = 1;
  im.NextLine();
  for (;;) {
    if (im.Is("1 CHEC") || im.IsLevelZero()) break;
    if (im.Is("1 HUSB")) {
      if (auto husband = PersonReference(im, "ERROR IN   1 HUSB   LINE")) {
        marriages.SetNum2(MarriageRecord::husband, *husband);
      }
    } else if (im.Is("1 WIFE")) {
      if (auto wife = PersonReference(im, "ERROR IN   1 WIFE   LINE")) {
        marriages.SetNum2(MarriageRecord::wife, *wife);
      }
    } else if (im.Is("1 CHIL")) {
      Child(im, child_count);
    } else if (im.Is("1 MARR")) {
      MarriageEvent(im);
      continue;  // the line that ended the event is dispatched anew
    }
    im.NextLine();
  }
  marriages.Write(m);
  im.c.marriageWritten[static_cast<size_t>(m)] = true;
}

void IgnoreFamily(Console& screen) {
  screen.Bell();
  screen.WriteLine();
  screen.WriteLine("The marriage number is in the GEDCOM file, but the husband and wife are not!");
  screen.WriteLine("The marriage will be ignored.");
  screen.Pause(5);
}

// The family record that starts at the current line. False when it is not
// imported (no individual named it, or its identifier is malformed); its
// lines are then passed over by the family search.
bool ReadFamily(Paf21Import& im) {
  CLEARMARR(im.c);
  KeyLookup family = GETNUMMAR(im.refs, im.line, FirstAtSign(im.line) + 2);
  if (family.entry == 0) {
    ShowLineError(im, "ERROR IN   0 FAM   LINE - the record is passed over");
    return false;
  }
  Console& screen = im.c.console;
  screen.MoveToColumn(1);
  screen.Write(family.key + std::string(30, ' '));
  int m = im.c.newMarriageNumbers[static_cast<size_t>(family.entry)];
  screen.MoveToColumn(10);
  screen.Write("new number is " + NumberText(m));
  if (m < 1) {
    IgnoreFamily(screen);
    return false;
  }
  im.c.db.marriages.SetNum5(MarriageRecord::number, m);
  ReadFamilyLines(im, m);
  return true;
}

bool IsFamilyRecord(const Paf21Import& im) {
  return im.IsLevelZero() && im.line.find("@ FAM") != std::string::npos;
}

}  // namespace

void ReadFamilies(Paf21Import& im) {
  Console& screen = im.c.console;
  screen.Pause(2);
  screen.WriteLine();
  screen.WriteLine();
  screen.WriteLine("WRITING NEW MARRIAGE FILE");
  screen.WriteLine();
  Reopen(im);
  for (;;) {
    if (im.Is("0 TRLR")) return;
    im.NextLine();
    // A record completed by a level-0 line goes on with that line.
    while (!im.Is("0 TRLR") && IsFamilyRecord(im) && ReadFamily(im)) {
    }
  }
}

}  // namespace rw
