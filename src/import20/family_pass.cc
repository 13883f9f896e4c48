// The family passes: every family record gets a marriage number, then one
// marriage record with its spouses, marriage event and children.
#include <array>

#include "dates/dates.h"
#include "import20/paf20.h"
#include "import20/refnum.h"
#include "import21/clear_steps.h"
#include "import21/store_place.h"

namespace rw::paf20 {
namespace {

constexpr int kChildSlots = 24;
// A sibling chain that comes back to a person already reached stops after
// this many moves in all; one without a loop is followed to its end.
constexpr int kLoopMoves = 24;

bool StartsFamily(const GedcomLines& in) {
  return in.IsLevel0() && in.line().find("@FAMI") != std::string::npos;
}

int& MarriageNumberOf(Conversion& c, int f) { return c.newMarriageNumbers[static_cast<size_t>(f)]; }

// The new person number of the individual named on a reference line
// (0 when it had no record in the file).
int PersonOf(Conversion& c, const std::string& ref) {
  int g = IndividualIndex(c, REFNUM(ref, FirstAt(ref)), ref);
  return c.newPersonNumbers[static_cast<size_t>(g)];
}

// "2 OTHE" names a further family of spouse s: it goes into the spouse's
// first free marriages slot.
void FurtherMarriage(Conversion& c, const std::string& line, int s, bool husband) {
  if (s == 0) {
    Stop(c, "A \"2 OTHE\" line follows a spouse who has no record in the GEDCOM file - "
            "the import stops at \"" + line.substr(0, 60) + "\"");
  }
  size_t at = FirstAt(line);
  if (at == 0) return;  // names no family
  int o = FamilyIndex(c, REFNUM(line, at), line);
  RecordFile& names = c.db.names;
  names.Read(s);
  int free_slot = 0;
  for (int slot = 1; slot <= 8 && free_slot == 0; ++slot) {
    if (names.IsBlank(NameRecord::marriages, slot)) free_slot = slot;
  }
  if (free_slot == 0) {
    c.console.WriteLine("PERSON NUMBER" + NumberText(s) +
                        (husband ? "HAS OVER THE RW LIMIT OF 8 SPOUSES"
                                 : "HAS OVER THE RW LIMIT OF 8 HUSBANDS"));
    c.console.Pause(4);
    return;
  }
  int& m = MarriageNumberOf(c, o);
  if (m == 0) m = c.TakeMarriageNumber();
  names.SetNum2(NameRecord::marriages, m, free_slot);
  names.Write(s);
}

// "1 HUSB" or "1 WIFE": the reference line, then any "2 OTHE" line. The
// line after them is left current; true when it still needs dispatching.
bool SpouseReference(Conversion& c, GedcomLines& in, Field spouse) {
  in.Next();
  int s = PersonOf(c, in.line());
  c.db.marriages.SetNum2(spouse, s);
  in.Next();
  if (!in.Is("2 OTHE")) return true;
  FurtherMarriage(c, in.line(), s, spouse.offset == MarriageRecord::husband.offset);
  return false;
}

// The children list, slot 1 first, as the record's Num2 fields hold it.
class ChildSlots {
 public:
  explicit ChildSlots(RecordFile& marriages) : marriages_(marriages) {}
  void SetFirst(int q) { marriages_.SetNum2(MarriageRecord::children, q, 1); }
  // Every child moves on one slot (the 24th is dropped) and q becomes the first.
  void PutInFront(int q) {
    std::string& record = marriages_.record();
    const Field f = MarriageRecord::children;
    record.replace(static_cast<size_t>(f.offset + f.width),
                   static_cast<size_t>(f.width * (kChildSlots - 1)),
                   record.substr(static_cast<size_t>(f.offset), static_cast<size_t>(f.width * (kChildSlots - 1))));
    SetFirst(q);
  }

 private:
  RecordFile& marriages_;
};

// "1 CHIL": the child named on the reference line takes slot 1, then each
// sibling of the chain is put in front of the ones before it.
void Children(Conversion& c, GedcomLines& in, std::vector<int>& reached, int& chain) {
  in.Next();
  const std::string& ref = in.line();
  int q = PersonOf(c, ref);
  ChildSlots slots(c.db.marriages);
  slots.SetFirst(q);
  ++chain;
  bool looped = false;
  for (int moves = 0;; ++moves) {
    CheckSiblingPerson(c, q, ref);
    if (reached[static_cast<size_t>(q)] == chain) looped = true;
    reached[static_cast<size_t>(q)] = chain;
    int sibling = c.siblingRefs[static_cast<size_t>(q)];
    if (sibling <= 0 || (looped && moves >= kLoopMoves)) return;
    q = c.newPersonNumbers[static_cast<size_t>(sibling)];
    slots.PutInFront(q);
  }
}

// "1 MARR": its date and place lines; the line that ends it is left current.
void MarriageEvent(Conversion& c, GedcomLines& in) {
  for (;;) {
    in.Next();
    if (in.Is("2 DATE")) {
      c.db.marriages.SetText(MarriageRecord::marriageDate, CONVDATE(in.line(), c.dateFormat));
    } else if (in.Is("2 PLAC")) {
      STOREPLACE(c, in.line(), 6, PlaceForm::kPaf20);
    } else {
      return;
    }
  }
}

void ShowProgress(Console& con, int f, int m) {
  con.MoveToColumn(1);
  con.Write(NumberText(f) + std::string(30, ' '));
  con.MoveToColumn(10);
  con.Write("new number is " + NumberText(m));
}

// One family record, from its level-0 line to the line that ends it, which
// is left current.
void WriteFamily(Conversion& c, GedcomLines& in, std::vector<int>& reached, int& chain) {
  RecordFile& marriages = c.db.marriages;
  CLEARMARR(c);
  const std::string& line = in.line();
  int f = FamilyIndex(c, REFNUM(line, FirstAt(line)), line);
  int& m = MarriageNumberOf(c, f);
  // Numbered by the first family pass, unless a reference line there hid
  // the end of the file.
  if (m == 0) m = c.TakeMarriageNumber();
  ShowProgress(c.console, f, m);
  marriages.SetNum5(MarriageRecord::number, m);
  bool read_next = true;
  for (;;) {
    if (read_next) in.Next();
    read_next = true;
    if (in.Is("1 HUSB")) {
      read_next = !SpouseReference(c, in, MarriageRecord::husband);
    } else if (in.Is("1 WIFE")) {
      read_next = !SpouseReference(c, in, MarriageRecord::wife);
    } else if (in.Is("1 CHIL")) {
      Children(c, in, reached, chain);
    } else if (in.Is("1 MARR")) {
      MarriageEvent(c, in);
      read_next = false;
    } else if (in.Is("1 CHEC") || in.IsLevel0()) {
      marriages.Write(m);
      c.marriageWritten[static_cast<size_t>(m)] = true;
      return;
    }
  }
}

}  // namespace

void NumberFamilies(Conversion& c, GedcomLines& in) {
  Console& con = c.console;
  con.Pause(2);
  con.WriteLine();
  con.WriteLine();
  con.WriteLine("READING MARRIAGE INFO");
  con.WriteLine();
  in.Restart();
  for (in.Next(); !in.IsEnd(); in.Next()) {
    if (!StartsFamily(in)) continue;
    int f = FamilyIndex(c, REFNUM(in.line(), FirstAt(in.line())), in.line());
    int& m = MarriageNumberOf(c, f);
    if (m == 0) m = c.TakeMarriageNumber();
  }
}

void WriteFamilies(Conversion& c, GedcomLines& in) {
  Console& con = c.console;
  con.Pause(2);
  con.WriteLine();
  con.WriteLine();
  con.WriteLine("WRITING NEW MARRIAGE FILE");
  con.WriteLine();
  in.Restart();
  // Persons reached by the sibling chain being followed, marked by chain.
  std::vector<int> reached(static_cast<size_t>(kMaxSiblingPerson) + 1, 0);
  int chain = 0;
  for (;;) {
    if (in.IsEnd()) return;
    in.Next();
    // A family that ends at a level-0 line hands that line on to this test.
    while (!in.IsEnd() && StartsFamily(in)) {
      WriteFamily(c, in, reached, chain);
    }
  }
}

}  // namespace rw::paf20
