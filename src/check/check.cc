#include "check/check.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string_view>
#include <utility>

#include "alpha/alpha_file.h"
#include "base/text.h"
#include "db/journal.h"
#include "db/marriage_rules.h"
#include "db/num_codes.h"
#include "db/record_file.h"
#include "db/record_table.h"
#include "db/records.h"
#include "host/database_lock.h"
#include "host/files.h"
#include "host/host_file.h"

namespace rw {
namespace {

using N = NameRecord;
using M = MarriageRecord;
using L = LocationRecord;
using Msg = MessageRecord;

enum class Load { kOk, kMissing, kFailed };

// One file read whole, through its record file: its complete records,
// numbered from 1 (those a database can number, and one more to tell a file
// that holds too many), and the size of the whole file.
template <class Layout>
class Table {
 public:
  std::string_view name() const { return Layout::kFileName; }
  int length() const { return Layout::kLength; }
  int count() const { return records_ ? records_->count() : 0; }
  // The records of the whole file, read or not.
  int64_t records() const { return size_ / Layout::kLength; }
  bool partial() const { return size_ % Layout::kLength != 0; }
  bool Has(int n) const { return n >= 1 && n <= count(); }

  RecordView Record(int n) const { return (*records_)[n]; }
  std::string_view Text(int n, Field f, int slot = 1) const { return Record(n).Text(f, slot); }
  // The record a Num2 field refers to; 0 for none (below 1).
  int Ref(int n, Field f, int slot = 1) const { return Record(n).Reference(f, slot); }
  bool HasNul(int n) const { return Record(n).bytes().find('\0') != std::string_view::npos; }

  // Reads the file of dir, read-only; on a failure result.error says why.
  Load Read(const std::string& dir, CheckResult& result) {
    const std::string path = dir + "/" + std::string(name());
    std::string error;
    if (!file_.OpenExisting(name(), path, /*writable=*/false, error)) {
      result.error = "Cannot read " + path + ": " + error;
      return Load::kFailed;
    }
    if (file_.absent()) return Load::kMissing;
    size_ = file_.SizeInBytes();
    // Past the records a database can number nothing is read; the file's
    // size still counts them all.
    const int64_t most = kMaxRecordNumber + 1;
    try {
      records_.emplace(file_, static_cast<int>(std::min(records(), most)));
    } catch (const ProgramEnd& end) {
      if (end.status != ExitStatus::kFailed) throw;
      result.error = "Cannot read " + path + ": " + end.message;
      return Load::kFailed;
    }
    return Load::kOk;
  }

 private:
  RecordFileOf<Layout> file_;
  std::optional<RecordTable<Layout>> records_;
  int64_t size_ = 0;
};

class Checker {
 public:
  explicit Checker(CheckResult& result) : result_(result) {}

  // A fault of a record (0: of no record), counted times.
  void Add(FaultKind kind, std::string_view file, int record, int times = 1) {
    Faults& list = found_[{kind, std::string(file)}];
    list.kind = kind;
    list.file = std::string(file);
    list.count += times;
    if (list.first.size() < kFirstFaultsShown) list.first.push_back(record);
  }

  // A fault of the directory that no record number tells: what is wrong, in words.
  void AddDetail(FaultKind kind, std::string_view file, std::string detail) {
    Add(kind, file, 0);
    found_[{kind, std::string(file)}].detail = std::move(detail);
  }

  void Finish() {
    for (auto& [key, list] : found_) result_.faults.push_back(std::move(list));
  }

 private:
  CheckResult& result_;
  std::map<std::pair<FaultKind, std::string>, Faults> found_;
};

struct Db {
  Table<N> names;
  Table<M> marriages;
  Table<Msg> messages;
  Table<L> locations;
  Table<AlphaRecord> alpha;
  std::vector<bool> live_people;     // by number: checked as a person, and linked to
  std::vector<bool> live_marriages;  // by number: in use, or referred to by a live person
};

bool IsPlaceholder(const Table<N>& names, int p) {
  return NameBegins(names.Text(p, N::name), "*UNKNOWN ");
}

// A record that is a person for the links: not NUL, not "Not used", and not
// empty (nothing between its number and its end). A nameless person that an
// import read without a NAME line still has its sex or links.
bool IsPersonRecord(const Table<N>& names, int p) {
  if (names.HasNul(p) || NameBegins(names.Text(p, N::name), "NOT USED ")) return false;
  return !IsBlankText(
      names.Record(p).bytes().substr(static_cast<size_t>(N::name.offset),
                                     static_cast<size_t>(N::reserved.offset - N::name.offset)));
}

// The marriage lists of a person hold m.
bool ListsMarriage(const Table<N>& names, int p, int m) {
  return ListsMarriage(names.Record(p), m);
}

// A marriage an import wrote for a family that a person named and the file
// never gave keeps its number; links to it are no fault, and the export
// leaves it out.
bool IsCleared(const Table<M>& marriages, int m) {
  return marriages.Has(m) && !marriages.HasNul(m) && IsClearedMarriage(marriages.Record(m));
}

// The export's rule for the marriages that get a family record.
bool InUse(const Db& db, int m) {
  return MarriageInUse(db.marriages.Record(m), m, [&db](int n) -> std::optional<RecordView> {
    if (!db.names.Has(n)) return std::nullopt;
    return db.names.Record(n);
  });
}

// A count or record number of a file for the report (which counts in int).
int RecordNumber(int64_t n) { return static_cast<int>(std::min<int64_t>(n, INT32_MAX)); }

// Partial records, NUL records, record ends and own numbers of one file.
template <class Layout>
void CheckRecords(Checker& out, const Table<Layout>& table, bool numbered) {
  if (table.partial()) {
    out.Add(FaultKind::kPartialRecord, table.name(), RecordNumber(table.records() + 1));
  }
  if (table.records() > kMaxRecordNumber) {
    // Every record past the last number is one too many.
    out.Add(FaultKind::kTooManyRecords, table.name(), kMaxRecordNumber + 1,
            RecordNumber(table.records() - kMaxRecordNumber));
  }
  const Field mark{table.length() - 3, 3};
  for (int n = 1; n <= table.count(); ++n) {
    if (table.HasNul(n)) {
      out.Add(FaultKind::kNulRecord, table.name(), n);
      continue;
    }
    if (!numbered) continue;
    if (table.Text(n, mark) != "*\r\n") out.Add(FaultKind::kBadRecordEnd, table.name(), n);
    if (DecodeNum5(table.Text(n, Field{0, 5})) != n) {
      out.Add(FaultKind::kNumberMismatch, table.name(), n);
    }
  }
}

void FindLiveRecords(Db& db) {
  db.live_people.assign(static_cast<size_t>(db.names.count()) + 1, false);
  for (int p = 1; p <= db.names.count(); ++p) {
    db.live_people[static_cast<size_t>(p)] = IsPersonRecord(db.names, p);
  }
  db.live_marriages.assign(static_cast<size_t>(db.marriages.count()) + 1, false);
  for (int m = 1; m <= db.marriages.count(); ++m) {
    db.live_marriages[static_cast<size_t>(m)] = !db.marriages.HasNul(m) && InUse(db, m);
  }
  // A marriage out of use still matters while a person refers to it.
  for (int p = 1; p <= db.names.count(); ++p) {
    if (!db.live_people[static_cast<size_t>(p)]) continue;
    auto refer = [&](int m) {
      if (db.marriages.Has(m) && !db.marriages.HasNul(m) && !IsCleared(db.marriages, m)) {
        db.live_marriages[static_cast<size_t>(m)] = true;
      }
    };
    for (int slot = 1; slot <= N::marriages.count; ++slot) {
      refer(db.names.Ref(p, N::marriages, slot));
    }
    refer(db.names.Ref(p, N::parents_marriage));
  }
}

// Whether the link can be followed; a link past the end is a fault of the
// record that holds it.
template <class From, class To>
bool Follow(Checker& out, const Table<From>& from, int n, const Table<To>& to, int k) {
  if (k == 0) return false;
  if (!to.Has(k)) {
    out.Add(FaultKind::kLinkPastEnd, from.name(), n);
    return false;
  }
  return !to.HasNul(k);
}

void CheckPerson(Checker& out, const Db& db, int p) {
  const Table<N>& names = db.names;
  for (int slot = 1; slot <= N::marriages.count; ++slot) {
    int m = names.Ref(p, N::marriages, slot);
    if (!Follow(out, names, p, db.marriages, m) || IsCleared(db.marriages, m)) continue;
    if (db.marriages.Ref(m, M::husband) != p && db.marriages.Ref(m, M::wife) != p) {
      out.Add(FaultKind::kMarriageNotNaming, names.name(), p);
    }
  }
  int parents = names.Ref(p, N::parents_marriage);
  if (Follow(out, names, p, db.marriages, parents) && !IsCleared(db.marriages, parents)) {
    bool listed = false;
    for (int slot = 1; slot <= M::children.count && !listed; ++slot) {
      listed = db.marriages.Ref(parents, M::children, slot) == p;
    }
    if (!listed) out.Add(FaultKind::kChildNotListed, names.name(), p);
  }
  for (int slot = 1; slot <= N::messages.count; ++slot) {
    int k = names.Ref(p, N::messages, slot);
    if (Follow(out, names, p, db.messages, k) && DecodeNum5(db.messages.Text(k, Msg::owner)) != p) {
      out.Add(FaultKind::kOwnedByAnother, names.name(), p);
    }
  }
  for (int slot = 1; slot <= 5; ++slot) {
    int k = names.Ref(p, N::places[slot - 1]);
    if (Follow(out, names, p, db.locations, k) &&
        (DecodeNum5(db.locations.Text(k, L::owner)) != p ||
         db.locations.Text(k, L::slot) != std::string(1, static_cast<char>('0' + slot)))) {
      out.Add(FaultKind::kOwnedByAnother, names.name(), p);
    }
  }
}

void CheckMarriage(Checker& out, const Db& db, int m) {
  const Table<M>& marriages = db.marriages;
  bool spouse_fault = !InUse(db, m);  // someone refers to it, but the husband does not
  auto person = [&](int k, bool spouse) {
    if (!Follow(out, marriages, m, db.names, k)) return false;
    if (!db.live_people[static_cast<size_t>(k)] || (!spouse && IsPlaceholder(db.names, k))) {
      out.Add(FaultKind::kLinkToNoPerson, marriages.name(), m);
      return false;
    }
    return true;
  };
  person(marriages.Ref(m, M::husband), true);
  int w = marriages.Ref(m, M::wife);
  if (person(w, true) && !ListsMarriage(db.names, w, m)) spouse_fault = true;
  if (spouse_fault) out.Add(FaultKind::kSpouseNotListing, marriages.name(), m);
  for (int slot = 1; slot <= M::children.count; ++slot) {
    person(marriages.Ref(m, M::children, slot), false);
  }
  const Field places[2] = {M::marriage_place, M::after_marriage_place};
  for (int i = 0; i < 2; ++i) {
    int k = marriages.Ref(m, places[i]);
    if (Follow(out, marriages, m, db.locations, k) &&
        (DecodeNum5(db.locations.Text(k, L::owner)) != m ||
         db.locations.Text(k, L::slot) != std::string(1, static_cast<char>('6' + i)))) {
      out.Add(FaultKind::kOwnedByAnother, marriages.name(), m);
    }
  }
}

// Each message line and location points back at its owner; the owner must
// link it. Records without an owner, and those of a person or marriage no
// longer in use, are passed over.
void CheckOwners(Checker& out, const Db& db) {
  for (int k = 1; k <= db.messages.count(); ++k) {
    if (db.messages.HasNul(k)) continue;
    int owner = DecodeNum5(db.messages.Text(k, Msg::owner));
    if (owner < 1) continue;
    if (!db.names.Has(owner)) {
      out.Add(FaultKind::kLinkPastEnd, db.messages.name(), k);
      continue;
    }
    if (!db.live_people[static_cast<size_t>(owner)]) continue;
    bool linked = false;
    for (int slot = 1; slot <= N::messages.count && !linked; ++slot) {
      linked = db.names.Ref(owner, N::messages, slot) == k;
    }
    if (!linked) out.Add(FaultKind::kMessageOwner, db.messages.name(), k);
  }
  for (int k = 1; k <= db.locations.count(); ++k) {
    if (db.locations.HasNul(k)) continue;
    int owner = DecodeNum5(db.locations.Text(k, L::owner));
    if (owner < 1) continue;
    char slot = db.locations.Text(k, L::slot)[0];
    if (slot < '1' || slot > '7') {
      out.Add(FaultKind::kLocationOwner, db.locations.name(), k);
      continue;
    }
    bool of_person = slot <= '5';
    if (!(of_person ? db.names.Has(owner) : db.marriages.Has(owner))) {
      out.Add(FaultKind::kLinkPastEnd, db.locations.name(), k);
      continue;
    }
    const std::vector<bool>& live = of_person ? db.live_people : db.live_marriages;
    if (!live[static_cast<size_t>(owner)]) continue;
    Field field = of_person     ? Field(N::places[slot - '1'])
                  : slot == '6' ? Field(M::marriage_place)
                                : Field(M::after_marriage_place);
    int link = of_person ? db.names.Ref(owner, field) : db.marriages.Ref(owner, field);
    if (link != k) out.Add(FaultKind::kLocationOwner, db.locations.name(), k);
  }
}

void CheckAlpha(Checker& out, const Db& db) {
  const Table<AlphaRecord>& alpha = db.alpha;
  if (alpha.partial()) {
    out.Add(FaultKind::kPartialRecord, alpha.name(), RecordNumber(alpha.records() + 1));
  }
  int last = std::max(alpha.count(), db.names.count());
  for (int n = 1; n <= last; ++n) {
    if (!alpha.Has(n) || !db.names.Has(n) ||
        alpha.Record(n).bytes() != AlphaKey(db.names.Text(n, N::name))) {
      out.Add(FaultKind::kAlphaOutOfStep, alpha.name(), n);
    }
  }
}

// A journal left in the directory, and whether the next run would apply it.
void CheckJournal(Checker& out, const std::string& dir) {
  JournalInspection journal = InspectJournal(dir);
  std::string name = journal.path.substr(journal.path.rfind('/') + 1);
  switch (journal.state) {
    case JournalState::kNone: return;
    case JournalState::kUnfinished: out.Add(FaultKind::kUnfinishedImport, name, 0); return;
    case JournalState::kTorn: out.Add(FaultKind::kTornJournal, name, 0); return;
    case JournalState::kMismatch:
      out.AddDetail(FaultKind::kForeignJournal, name, journal.detail);
      return;
    case JournalState::kDamaged:
      out.AddDetail(FaultKind::kDamagedJournal, name, journal.detail);
      return;
  }
}

bool AnyFileThere(const std::string& dir) {
  for (std::string_view name :
       {N::kFileName, M::kFileName, Msg::kFileName, L::kFileName, Journal::kFileName}) {
    if (FindExisting(dir + "/" + std::string(name))) return true;
  }
  return false;
}

void CheckFiles(const std::string& dir, CheckResult& result) {
  Db db;
  Checker out(result);
  int present = 0;
  std::vector<std::string_view> missing;
  bool failed = false;
  auto read = [&](auto& table) {
    if (failed) return;
    Load load = table.Read(dir, result);
    failed = load == Load::kFailed;
    if (load == Load::kOk) ++present;
    if (load == Load::kMissing) missing.push_back(table.name());
  };
  read(db.names);
  read(db.marriages);
  read(db.messages);
  read(db.locations);
  if (failed) return;
  if (present == 0) {
    result.error = "No Rootwell database in " + dir;
    return;
  }
  if (db.alpha.Read(dir, result) == Load::kFailed) return;
  for (std::string_view name : missing) out.Add(FaultKind::kMissingFile, name, 0);
  CheckJournal(out, dir);

  result.people = RecordNumber(db.names.records());
  result.marriages = RecordNumber(db.marriages.records());
  result.messages = RecordNumber(db.messages.records());
  result.locations = RecordNumber(db.locations.records());
  CheckRecords(out, db.names, true);
  CheckRecords(out, db.marriages, true);
  CheckRecords(out, db.messages, true);
  CheckRecords(out, db.locations, true);
  CheckRecords(out, db.alpha, false);

  FindLiveRecords(db);
  for (int p = 1; p <= db.names.count(); ++p) {
    if (db.live_people[static_cast<size_t>(p)]) CheckPerson(out, db, p);
  }
  for (int m = 1; m <= db.marriages.count(); ++m) {
    if (db.live_marriages[static_cast<size_t>(m)]) CheckMarriage(out, db, m);
  }
  CheckOwners(out, db);
  CheckAlpha(out, db);
  out.Finish();
}

}  // namespace

CheckResult CheckDatabase(const std::string& dir) {
  CheckResult result;
  if (!IsDirectory(dir)) {
    result.error = dir + " is not a directory";
    return result;
  }
  if (!AnyFileThere(dir)) {
    result.error = "No Rootwell database in " + dir;
    return result;
  }
  // No import changes the files while they are read.
  DatabaseLock lock;
  std::string error;
  switch (lock.Acquire(dir, LockMode::kShared, error)) {
    case LockResult::kBusy:
      result.error = "The database is in use by another run - try again later.";
      return result;
    case LockResult::kRefused:
      result.error = "The database cannot be locked (" + error + ") - nothing was checked.";
      return result;
    case LockResult::kCannotCreate:
      if (KindOfPath(DatabaseFilePath(dir, Journal::kFileName)) != PathKind::kAbsent) {
        result.error = "The database cannot be locked (" + error +
                       ") and an import journal is there - nothing was checked.";
        return result;
      }
      result.notice = "The database is read without a lock (" + error + ").";
      break;
    case LockResult::kAcquired: break;
  }
  CheckFiles(dir, result);
  lock.ReleaseAndRemove();
  return result;
}

namespace {

std::string_view Describe(FaultKind kind) {
  switch (kind) {
    case FaultKind::kMissingFile: return "file missing";
    case FaultKind::kPartialRecord: return "partial last record";
    case FaultKind::kNulRecord: return "records of NUL bytes";
    case FaultKind::kBadRecordEnd: return "records not ending in \"*\" CR LF";
    case FaultKind::kNumberMismatch: return "records whose number is not their position";
    case FaultKind::kTooManyRecords: return "more than 32767 records";
    case FaultKind::kLinkPastEnd: return "links past the end of a file";
    case FaultKind::kLinkToNoPerson: return "marriages naming a record that holds no person";
    case FaultKind::kSpouseNotListing: return "marriages whose husband or wife does not list them";
    case FaultKind::kMarriageNotNaming: return "people listing a marriage that does not name them";
    case FaultKind::kChildNotListed: return "people whose parents' marriage does not list them";
    case FaultKind::kMessageOwner: return "message lines whose owner does not link them";
    case FaultKind::kLocationOwner: return "locations whose owner does not link them";
    case FaultKind::kOwnedByAnother: return "links to a note line or location owned by another";
    case FaultKind::kAlphaOutOfStep: return "alpha entries out of step with the name file";
    case FaultKind::kUnfinishedImport: return "an unfinished import journal";
    case FaultKind::kTornJournal: return "an import journal torn before any change";
    case FaultKind::kForeignJournal:
      return "an import journal that does not match the database (never applied)";
    case FaultKind::kDamagedJournal: return "a damaged import journal (never applied)";
  }
  return "";
}

}  // namespace

std::string FormatCheckReport(const std::string& dir, const CheckResult& result) {
  if (!result.error.empty()) return result.error + "\n";
  std::string out = "Database " + dir + ": " + std::to_string(result.people) + " people, " +
                    std::to_string(result.marriages) + " marriages, " +
                    std::to_string(result.messages) + " message lines, " +
                    std::to_string(result.locations) + " locations\n";
  if (result.faults.empty()) return out + "No faults found.\n";
  for (const Faults& list : result.faults) {
    out += std::string(list.file) + ": " + std::string(Describe(list.kind)) + ": " +
           std::to_string(list.count);
    if (list.first.size() == 1 && list.first[0] == 0) {
      out += list.detail.empty() ? "\n" : " (" + list.detail + ")\n";
      continue;
    }
    out += list.count == 1 ? " (record " : " (records ";
    for (size_t i = 0; i < list.first.size(); ++i) {
      out += (i > 0 ? ", " : "") + std::to_string(list.first[i]);
    }
    out += static_cast<size_t>(list.count) > list.first.size() ? ", ...)\n" : ")\n";
  }
  return out + "Faults found.\n";
}

}  // namespace rw
