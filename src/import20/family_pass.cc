// The family passes: every family record gets a marriage number, then one
// marriage record with its spouses, marriage event and children.
#include <array>
#include <vector>

#include "base/text.h"
#include "import/import_steps.h"
#include "import20/paf20.h"
#include "import20/refnum.h"

namespace rw::paf20 {
namespace {

constexpr int kChildSlots = MarriageRecord::children.count;
// A sibling chain that comes back to a person already reached stops after
// this many moves in all; one without a loop is followed to its end.
constexpr int kLoopMoves = 24;

bool StartsFamily(const GedcomLines& in) {
  return in.IsLevelZero() && in.line().find("@FAMI") != std::string::npos;
}

int& MarriageNumberOf(Paf20Import& im, int family) {
  return im.tables.new_marriage_numbers[static_cast<size_t>(family)];
}

// The new person number of the individual named on a reference line
// (0 when it had no record in the file).
int PersonOf(Paf20Import& im, std::string_view ref) {
  int individual = IndividualIndex(ReferenceNumber(ref, FirstAtSign(ref)), ref);
  return im.tables.new_person_numbers[static_cast<size_t>(individual)];
}

// "2 OTHE" names a further family of the spouse: it goes into the spouse's
// first free marriages slot.
void FurtherMarriage(Paf20Import& im, std::string_view line, int line_number, int spouse,
                     bool husband) {
  if (spouse == 0) {
    Stop(
        "A \"2 OTHE\" line follows a spouse who has no record in the GEDCOM file - "
        "the import stops at \"" +
        std::string(line.substr(0, 60)) + "\"");
  }
  int at = FirstAtSign(line);
  if (at == 0) return;  // names no family
  int other = FamilyIndex(ReferenceNumber(line, at), line);
  Record<NameRecord> person = im.c.db.names.Read(spouse);
  int free_slot = 0;
  for (int slot = 1; slot <= kSpouseSlots && free_slot == 0; ++slot) {
    if (person.IsBlank(NameRecord::marriages, slot)) free_slot = slot;
  }
  if (free_slot == 0) {
    im.c.report.Add(ImportReport::Kind::kOverLimit, "ninth or later marriage", line_number);
    im.c.status.OverLimit(husband ? Limit::kSpousesOfPerson : Limit::kHusbandsOfPerson, spouse);
    return;
  }
  int& marriage = MarriageNumberOf(im, other);
  if (marriage == 0) marriage = im.c.TakeMarriageNumber();
  person.SetNum2(NameRecord::marriages, marriage, free_slot);
  im.c.db.names.Write(spouse, person);
}

// "1 HUSB" or "1 WIFE": the reference line, then any "2 OTHE" line. The
// line after them is left current; true when it still needs dispatching.
bool SpouseReference(Paf20Import& im, GedcomLines& in, Record<MarriageRecord>& marriage,
                     MarriageRecord::Field spouse) {
  in.Next();
  int person = PersonOf(im, in.line());
  marriage.SetNum2(spouse, person);
  in.Next();
  if (!in.Is("2 OTHE")) return true;
  FurtherMarriage(im, in.line(), in.line_number(), person,
                  spouse.offset == MarriageRecord::husband.offset);
  return false;
}

// The children list, slot 1 first, as the record's Num2 fields hold it.
class ChildSlots {
 public:
  explicit ChildSlots(Record<MarriageRecord>& marriage) : marriage_(marriage) {}
  void SetFirst(int child) { marriage_.SetNum2(MarriageRecord::children, child, 1); }
  // Every child moves on one slot (the 24th is dropped) and child becomes the first.
  void PutInFront(int child) {
    marriage_.ShiftSlots(MarriageRecord::children);
    SetFirst(child);
  }

 private:
  Record<MarriageRecord>& marriage_;
};

// The persons that the sibling links put in front of a child, in the order
// they are put there. Only the last 24 of them can stay in the record, so
// that is all that is kept. A chain without a loop is followed to its end;
// its result is remembered for every person on it, so that families naming
// children of one long chain cost no more than the chain itself. A chain
// that comes back to a person already reached stops after 24 moves in all.
class SiblingChains {
 public:
  explicit SiblingChains(const Paf20Tables& tables)
      : tables_(tables),
        chains_(static_cast<size_t>(kMaxSiblingPerson) + 1),
        reached_(static_cast<size_t>(kMaxSiblingPerson) + 1, 0) {}

  const std::vector<int>& From(int child, std::string_view line) {
    path_.assign(1, child);
    ++walk_;
    for (int at = child;;) {
      CheckSiblingPerson(at, line);
      Chain& known = chains_[static_cast<size_t>(at)];
      if (known.state == kLoopFree) break;
      if (known.state == kLoops) return Looping(child, line);
      reached_[static_cast<size_t>(at)] = walk_;
      int sibling = tables_.sibling_refs[static_cast<size_t>(at)];
      if (sibling <= 0) {
        known = Chain{kLoopFree, 0, {}};
        break;
      }
      at = tables_.new_person_numbers[static_cast<size_t>(sibling)];
      if (at <= kMaxSiblingPerson && reached_[static_cast<size_t>(at)] == walk_)
        return Looping(child, line);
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
    return chains_[static_cast<size_t>(child)].last;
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
  const std::vector<int>& Looping(int child, std::string_view line) {
    for (int at : path_) chains_[static_cast<size_t>(at)].state = kLoops;
    ++walk_;
    looped_.clear();
    bool looped = false;
    for (int64_t moves = 0, at = child;; ++moves) {
      CheckSiblingPerson(static_cast<int>(at), line);
      if (reached_[static_cast<size_t>(at)] == walk_) looped = true;
      reached_[static_cast<size_t>(at)] = walk_;
      int sibling = tables_.sibling_refs[static_cast<size_t>(at)];
      if (sibling <= 0 || (looped && moves >= kLoopMoves)) break;
      at = tables_.new_person_numbers[static_cast<size_t>(sibling)];
      looped_.push_back(static_cast<int>(at));
    }
    if (looped_.size() > kChildSlots) looped_.erase(looped_.begin(), looped_.end() - kChildSlots);
    return looped_;
  }

  const Paf20Tables& tables_;
  std::vector<Chain> chains_;  // by person number
  std::vector<int> reached_;   // the walk that last reached each person
  int walk_ = 0;
  std::vector<int> path_;
  std::vector<int> looped_;
};

// "1 CHIL": the child named on the reference line takes slot 1, then each
// sibling of the chain is put in front of the ones before it.
void Children(Paf20Import& im, GedcomLines& in, Record<MarriageRecord>& marriage,
              SiblingChains& chains) {
  in.Next();
  int child = PersonOf(im, in.line());
  ChildSlots slots(marriage);
  slots.SetFirst(child);
  for (int sibling : chains.From(child, in.line())) slots.PutInFront(sibling);
}

// One family record, from its level-0 line to the line that ends it, which
// is left current.
void WriteFamily(Paf20Import& im, GedcomLines& in, SiblingChains& chains) {
  const std::string_view line = in.line();
  int family = FamilyIndex(ReferenceNumber(line, FirstAtSign(line)), line);
  int& marriage = MarriageNumberOf(im, family);
  // Numbered by the first family pass, unless a reference line there hid
  // the end of the file.
  if (marriage == 0) marriage = im.c.TakeMarriageNumber();
  im.c.status.RecordKey(Pass::kMarriages, family);
  im.c.status.RecordNumber(Pass::kMarriages, marriage);
  Record<MarriageRecord> record = NewRecord<MarriageRecord>(marriage);
  bool read_next = true;
  for (;;) {
    if (read_next) in.Next();
    read_next = true;
    if (in.Is("1 HUSB")) {
      read_next = !SpouseReference(im, in, record, MarriageRecord::husband);
    } else if (in.Is("1 WIFE")) {
      read_next = !SpouseReference(im, in, record, MarriageRecord::wife);
    } else if (in.Is("1 CHIL")) {
      Children(im, in, record, chains);
    } else if (in.Is("1 MARR")) {
      ReadEventLines(im.c, in, record, im.event_lines);
      read_next = false;
    } else if (in.Is("1 CHEC") || in.IsLevelZero()) {
      im.c.db.marriages.Write(marriage, record);
      im.tables.marriage_written[static_cast<size_t>(marriage)] = true;
      im.c.status.RecordStored(Pass::kMarriages, marriage - im.c.marriage_census + 1, 0);
      return;
    } else {
      ReportPassedOver(im.c, in, "FAM");
    }
  }
}

}  // namespace

void NumberFamilies(Paf20Import& im, GedcomLines& in) {
  im.c.status.PassStarted(Pass::kMarriageNumbers);
  in.Restart();
  for (in.Next(); !IsEnd(in); in.Next()) {
    if (!StartsFamily(in)) continue;
    int family = FamilyIndex(ReferenceNumber(in.line(), FirstAtSign(in.line())), in.line());
    int& marriage = MarriageNumberOf(im, family);
    if (marriage == 0) marriage = im.c.TakeMarriageNumber();
  }
}

void WriteFamilies(Paf20Import& im, GedcomLines& in) {
  im.c.status.PassStarted(Pass::kMarriages);
  in.Restart();
  SiblingChains chains(im.tables);
  for (;;) {
    if (IsEnd(in)) return;
    in.Next();
    // A family that ends at a level-0 line hands that line on to this test.
    while (!IsEnd(in) && StartsFamily(in)) {
      WriteFamily(im, in, chains);
    }
  }
}

}  // namespace rw::paf20
