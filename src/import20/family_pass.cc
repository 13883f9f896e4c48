// The family passes: every family record gets a marriage number, then one
// marriage record with its spouses, marriage event and children.
#include <array>
#include <vector>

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

// The persons that the sibling links put in front of a child, in the order
// they are put there. Only the last 24 of them can stay in the record, so
// that is all that is kept. A chain without a loop is followed to its end;
// its result is remembered for every person on it, so that families naming
// children of one long chain cost no more than the chain itself. A chain
// that comes back to a person already reached stops after 24 moves in all.
class SiblingChains {
 public:
  explicit SiblingChains(Conversion& c)
      : c_(c), chains_(static_cast<size_t>(kMaxSiblingPerson) + 1),
        reached_(static_cast<size_t>(kMaxSiblingPerson) + 1, 0) {}

  const std::vector<int>& From(int q, std::string_view line) {
    path_.assign(1, q);
    ++walk_;
    for (int at = q;;) {
      CheckSiblingPerson(c_, at, line);
      Chain& known = chains_[static_cast<size_t>(at)];
      if (known.state == kLoopFree) break;
      if (known.state == kLoops) return Looping(q, line);
      reached_[static_cast<size_t>(at)] = walk_;
      int sibling = c_.siblingRefs[static_cast<size_t>(at)];
      if (sibling <= 0) {
        known = Chain{kLoopFree, 0, {}};
        break;
      }
      at = c_.newPersonNumbers[static_cast<size_t>(sibling)];
      if (at <= kMaxSiblingPerson && reached_[static_cast<size_t>(at)] == walk_) return Looping(q, line);
      path_.push_back(at);
    }
    // Back from the end: each person's pushes are its sibling, then the sibling's.
    for (size_t i = path_.size() - 1; i-- > 0;) {
      const Chain& next = chains_[static_cast<size_t>(path_[i + 1])];
      Chain& chain = chains_[static_cast<size_t>(path_[i])];
      chain.state = kLoopFree;
      chain.moves = next.moves + 1;
      chain.last.clear();
      if (next.moves < kChildSlots) chain.last.push_back(path_[i + 1]);
      chain.last.insert(chain.last.end(), next.last.begin(), next.last.end());
    }
    return chains_[static_cast<size_t>(q)].last;
  }

 private:
  enum State { kUnknown, kLoopFree, kLoops };
  struct Chain {
    State state = kUnknown;
    int64_t moves = 0;
    std::vector<int> last;  // the last (up to 24) persons put in front, in order
  };

  // Follows a chain with a loop move by move until 24 moves in all, or the
  // loop is found if that comes later; the persons that led into it are marked.
  const std::vector<int>& Looping(int q, std::string_view line) {
    for (int at : path_) chains_[static_cast<size_t>(at)].state = kLoops;
    ++walk_;
    looped_.clear();
    bool looped = false;
    for (int64_t moves = 0, at = q;; ++moves) {
      CheckSiblingPerson(c_, static_cast<int>(at), line);
      if (reached_[static_cast<size_t>(at)] == walk_) looped = true;
      reached_[static_cast<size_t>(at)] = walk_;
      int sibling = c_.siblingRefs[static_cast<size_t>(at)];
      if (sibling <= 0 || (looped && moves >= kLoopMoves)) break;
      at = c_.newPersonNumbers[static_cast<size_t>(sibling)];
      looped_.push_back(static_cast<int>(at));
    }
    if (looped_.size() > kChildSlots) looped_.erase(looped_.begin(), looped_.end() - kChildSlots);
    return looped_;
  }

  Conversion& c_;
  std::vector<Chain> chains_;  // by person number
  std::vector<int> reached_;   // the walk that last reached each person
  int walk_ = 0;
  std::vector<int> path_;
  std::vector<int> looped_;
};

// "1 CHIL": the child named on the reference line takes slot 1, then each
// sibling of the chain is put in front of the ones before it.
void Children(Conversion& c, GedcomLines& in, SiblingChains& chains) {
  in.Next();
  int q = PersonOf(c, in.line());
  ChildSlots slots(c.db.marriages);
  slots.SetFirst(q);
  for (int sibling : chains.From(q, in.line())) slots.PutInFront(sibling);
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
void WriteFamily(Conversion& c, GedcomLines& in, SiblingChains& chains) {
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
      Children(c, in, chains);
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
  SiblingChains chains(c);
  for (;;) {
    if (in.IsEnd()) return;
    in.Next();
    // A family that ends at a level-0 line hands that line on to this test.
    while (!in.IsEnd() && StartsFamily(in)) {
      WriteFamily(c, in, chains);
    }
  }
}

}  // namespace rw::paf20
