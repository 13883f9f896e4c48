// What the tests of the PAF 2.1 import share: a run of one import over a
// fresh database, the expected records of the fixture, and readers of what
// an import stored.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "base/text.h"
#include "convert/conversion_run.h"
#include "dialogue/dialogue_screen.h"
#include "import/import_steps.h"
#include "import/store_note.h"
#include "import/store_place.h"
#include "import21/convname.h"
#include "import21/cross_refs.h"
#include "import21/import21.h"
#include "support/records.h"
#include "support/samples.h"
#include "support/scripted_console.h"
#include "support/test_support.h"

namespace rw {
namespace {

using test::ReadFile;
using test::ReadRecords;
using test::Record;
using test::Records;
using test::TempDir;
using test::WriteFile;

// A person the marriage check adds for a missing spouse.
inline Record Placeholder(int n, const char* sex, int marriage) {
  return std::move(Record::Name(n)
                       .Text(NameRecord::name, "*Unknown")
                       .Text(NameRecord::sex, sex)
                       .Num2(NameRecord::marriages, marriage));
}

inline std::string FixtureText() { return ReadFile(RW_TEST_DATA "/import21/family.ged"); }

// One import through a Conversion over a fresh database in a temporary
// directory. Message text files go to drive C:, which is that directory.
class Paf21Run {
 public:
  Paf21Run() : drive_("RWGEDCOM_DRIVE_C", dir_.path()) {}

  // The ProgramEnd that stopped the import; none when it returned.
  std::optional<ProgramEnd> Import(std::string_view gedcom, int title_placement = 1) {
    WriteFile(dir_ / "IN.GED", gedcom);
    return ImportFile(dir_ / "IN.GED", title_placement);
  }

  std::optional<ProgramEnd> ImportFile(const std::string& path, int title_placement = 1,
                                       int next_person = 0) {
    c_ = test::OpenDatabase(console_, dir_.path());
    if (next_person > 0) c_->next_person_number = next_person;
    c_->direction = Direction::kImport;
    c_->gedcom_name = path;
    ImportOptions options;
    options.message_text_path = "C:\\";
    options.title_placement = static_cast<TitlePlacement>(title_placement);
    options.code_page = code_page_;
    std::string error;
    EXPECT_TRUE(c_->gedcom_in.Open(path, error)) << error;
    std::optional<ProgramEnd> end;
    try {
      tables_ = std::make_unique<paf21::Paf21Tables>();
      ImportPaf21(*c_, options, *tables_);
    } catch (const ProgramEnd& e) {
      end = e;
    }
    c_->message_text_out.Finish();  // the alpha file step closes it in a whole run
    c_->db.Flush();                 // as the program does at its end
    return end;
  }

  const TempDir& dir() const { return dir_; }
  Conversion& conversion() { return *c_; }
  const paf21::Paf21Tables& tables() const { return *tables_; }
  void set_code_page(CodePage page) { code_page_ = page; }
  Records Names() const { return ReadRecords(dir_ / "FAMLFILE.DT4", NameRecord::kLength); }
  Records Marriages() const { return ReadRecords(dir_ / "MARRFILE.DT4", MarriageRecord::kLength); }
  Records Messages() const { return ReadRecords(dir_ / "MESSFILE.DT4", MessageRecord::kLength); }
  Records Locations() const { return ReadRecords(dir_ / "LOCATEFL.DT4", LocationRecord::kLength); }
  // A field of name record n (from 1) as stored.
  std::string NameField(int n, Field f, int slot = 1) const { return FieldOf(Names(), n, f, slot); }
  std::string MarriageField(int n, Field f, int slot = 1) const {
    return FieldOf(Marriages(), n, f, slot);
  }
  const std::string& transcript() const { return console_.transcript(); }

 private:
  static std::string FieldOf(const Records& records, int n, Field f, int slot) {
    if (n < 1 || static_cast<size_t>(n) > records.size()) return "<no record>";
    return std::string(test::FieldOf(records[static_cast<size_t>(n - 1)], f, slot));
  }

  TempDir dir_;
  test::ScopedEnv drive_;
  ScriptedConsole console_;
  std::unique_ptr<Conversion> c_;
  std::unique_ptr<paf21::Paf21Tables> tables_;
  CodePage code_page_ = CodePage::k437;
};

inline std::string Padded(std::string_view text, size_t width) { return PadTo(text, width); }

// --- Notes ---

// StoreNote for person 57 over a fresh database; text files on drive C:.
class NoteRun {
 public:
  NoteRun()
      : drive_("RWGEDCOM_DRIVE_C", dir_.path()), c_(test::OpenDatabase(console_, dir_.path())) {
    options_.message_text_path = "C:\\";
  }
  void Store(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) StoreNote(*c_, options_, person_, line);
    c_->db.Flush();
    ASSERT_TRUE(c_->message_text_out.Finish());
  }
  std::vector<std::string> TextFile(const char* name) const {
    std::string bytes = ReadFile(dir_ / name);
    std::vector<std::string> lines;
    for (size_t at = 0; at < bytes.size();) {
      size_t end = bytes.find("\r\n", at);
      lines.push_back(bytes.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }
  Records Messages() const { return ReadRecords(dir_ / "MESSFILE.DT4", MessageRecord::kLength); }
  const TempDir& dir() const { return dir_; }
  Conversion& conversion() { return *c_; }
  ImportOptions& options() { return options_; }
  ImportPerson& person() { return person_; }
  const std::string& transcript() const { return console_.transcript(); }

 private:
  TempDir dir_;
  test::ScopedEnv drive_;
  ScriptedConsole console_;
  std::unique_ptr<Conversion> c_;
  ImportOptions options_;
  ImportPerson person_{57};
};

// Note lines numbered 1..n: "1 NOTE" at line 1 and the given numbers, "2 CONT" elsewhere.
inline std::vector<std::string> NoteLines(int n, std::vector<int> notes) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) {
    bool note = i == 1 || std::find(notes.begin(), notes.end(), i) != notes.end();
    lines.push_back((note ? "1 NOTE L" : "2 CONT L") + std::to_string(i));
  }
  return lines;
}

inline std::vector<std::string> Texts(int from, int to) {
  std::vector<std::string> out;
  for (int i = from; i <= to; ++i) out.push_back("L" + std::to_string(i));
  return out;
}

inline std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// --- Whole imports ---

// The first free numbers of a database before the fixture goes in.
struct Start {
  int person = 1;
  int marriage = 1;
  int message = 1;
  int location = 1;
};

// What family.ged adds: four persons, two marriages (F9 is named by no one),
// two note lines and four places. Marriage 2 has no wife; placeholder is the
// number the marriage check gives the "*Unknown" wife it adds.
struct FixtureRecords {
  Records names, marriages, messages, locations;
};

inline FixtureRecords FixtureExpected(Start s, int placeholder) {
  int p1 = s.person, p2 = p1 + 1, p3 = p1 + 2, p4 = p1 + 3;
  int m1 = s.marriage, m2 = m1 + 1;
  int l1 = s.location;
  int n1 = s.message;
  using N = NameRecord;
  using M = MarriageRecord;
  FixtureRecords r;
  r.names = {
      Record::Name(p1)
          .Text(N::name, "Rev. William Hartley")
          .Text(N::birth_date, "12 MAR 1870")
          .Num2(N::birth_place, l1)
          .Text(N::death_date, " 4 JAN 1941")
          .Num2(N::death_place, l1 + 1)
          .Num2(N::after_death_place, l1 + 2)
          .Text(N::ref, "1001")
          .Text(N::occupation, "Minister")
          .Text(N::sex, "M")
          .Num2(N::marriages, m1)
          .Num2(N::messages, n1, 1)
          .Num2(N::messages, n1 + 1, 2),
      Record::Name(p2)
          .Text(N::name, "Mary Ann Smith")
          .Text(N::after_birth_date, " 3 JUN 1872")
          .Text(N::sex, "F")
          .Num2(N::parents_marriage, m2)
          .Num2(N::marriages, m1),
      Record::Name(p3).Text(N::name, "John _____").Text(N::sex, "?").Num2(N::parents_marriage, m1),
      Record::Name(p4).Text(N::name, "_____ Smith").Text(N::sex, "M").Num2(N::marriages, m2),
  };
  r.marriages = {
      Record::Marriage(m1)
          .Num2(M::husband, p1)
          .Num2(M::wife, p2)
          .Text(M::marriage_date, " 1 MAY 1895")
          .Num2(M::marriage_place, l1 + 3)
          .Num2(M::children, p3, 1),
      Record::Marriage(m2).Num2(M::husband, p4).Num2(M::wife, placeholder).Num2(M::children, p2, 1),
  };
  r.messages = {Record::Message(n1, p1, "Came to Boston in 1893."),
                Record::Message(n1 + 1, p1, "Kept a diary.")};
  r.locations = {Record::Location(l1, p1, "Leeds, Yorkshire, England", 1),
                 Record::Location(l1 + 1, p1, "Boston", 3),
                 Record::Location(l1 + 2, p1, "Mount Hope Cemetery, Boston", 4),
                 Record::Location(l1 + 3, m1, "Boston, Suffolk, Massachusetts", 6)};
  return r;
}

// --- Identifiers of any form, pointers to nothing, shared notes ---

inline std::string Import21Fixture(std::string_view name) {
  return ReadFile(std::string(RW_TEST_DATA "/import21/") + std::string(name));
}

// The stored name of person n, "-" for none.
inline std::string StoredName(const Records& names, int n) {
  if (n < 1 || static_cast<size_t>(n) > names.size()) return n == 0 ? "-" : "<no record>";
  return std::string(TrimRight(test::FieldOf(names[static_cast<size_t>(n - 1)], NameRecord::name)));
}

// Every stored person as "name of husband + wife", by the names stored.
inline std::vector<std::string> StoredPeople(const Paf21Run& run) {
  Records names = run.Names(), marriages = run.Marriages();
  std::vector<std::string> people;
  for (const std::string& person : names) {
    std::string text(TrimRight(test::FieldOf(person, NameRecord::name)));
    int m = test::Num2Of(person, NameRecord::parents_marriage);
    if (m >= 1 && static_cast<size_t>(m) <= marriages.size()) {
      const std::string& parents = marriages[static_cast<size_t>(m - 1)];
      text += " of " + StoredName(names, test::Num2Of(parents, MarriageRecord::husband)) + " + " +
              StoredName(names, test::Num2Of(parents, MarriageRecord::wife));
    } else if (m != 0) {
      text += " of marriage " + std::to_string(m);
    }
    people.push_back(text);
  }
  return people;
}

// Every stored marriage as "husband + wife: child child", by the names stored.
inline std::vector<std::string> StoredFamilies(const Paf21Run& run) {
  Records names = run.Names();
  std::vector<std::string> families;
  for (const std::string& marriage : run.Marriages()) {
    std::string text = StoredName(names, test::Num2Of(marriage, MarriageRecord::husband)) + " + " +
                       StoredName(names, test::Num2Of(marriage, MarriageRecord::wife)) + ":";
    for (int slot = 1; slot <= 24; ++slot) {
      int child = test::Num2Of(marriage, MarriageRecord::children, slot);
      if (child != 0) text += " " + StoredName(names, child);
    }
    families.push_back(text);
  }
  return families;
}

using ReportLine = std::tuple<ImportReport::Kind, std::string, int>;

// The report's entries about records and references (not those about
// fields and tags inside a record).
inline std::vector<ReportLine> RecordReport(Paf21Run& run) {
  using K = ImportReport::Kind;
  std::vector<ReportLine> lines;
  for (const ImportReport::Entry& e : run.conversion().report.entries()) {
    if (e.kind == K::kRecordPassedOver || e.kind == K::kNoIdentifier || e.kind == K::kVoidPointer ||
        e.kind == K::kNamedNoRecord || e.kind == K::kRecordReplaced || e.kind == K::kNoLevel) {
      lines.emplace_back(e.kind, e.what, e.line);
    }
  }
  return lines;
}

// The note lines stored for each person, in order.
inline std::vector<std::vector<std::string>> StoredNotes(const Paf21Run& run) {
  std::vector<std::vector<std::string>> notes(run.Names().size());
  for (const std::string& message : run.Messages()) {
    size_t owner = std::stoul(std::string(test::FieldOf(message, MessageRecord::owner)));
    if (owner >= 1 && owner <= notes.size()) {
      notes[owner - 1].emplace_back(TrimRight(test::FieldOf(message, MessageRecord::text)));
    }
  }
  return notes;
}

// --- Line ends and bytes, from the project's own small files ---

inline std::string LinesFixture(std::string_view name) {
  return std::string(RW_TEST_DATA "/lines/") + std::string(name);
}

// Every real file imports without a fault: each of its individual records
// becomes a person, and every marriage it writes names its people.
// Individual records whose first "1 BIRT" has a "2 DATE" line, counted
// straight from the file.
inline size_t DatedFirstBirths(const std::string& path) {
  TextReader in;
  std::string error, line;
  EXPECT_TRUE(in.Open(path, error)) << error;
  size_t dated = 0;
  enum { kOther, kPerson, kFirstBirth, kPastBirth } at = kOther;
  bool counted = false;
  while (in.ReadLine(line)) {
    if (line.starts_with("0 ")) {
      at = line.find("@ INDI") != std::string::npos ? kPerson : kOther;
      counted = false;
    } else if (line.starts_with("1 ") && at != kOther) {
      at = at == kPerson && line.starts_with("1 BIRT") ? kFirstBirth
           : at == kFirstBirth || at == kPastBirth     ? kPastBirth
                                                       : kPerson;
    } else if (at == kFirstBirth && line.starts_with("2 DATE ") && !counted) {
      ++dated;
      counted = true;
    }
  }
  return dated;
}

// --- The real program ---

// Answers for an import of name in dir: menu A, continue C, database path,
// GEDCOM name, message text path (current directory), PAF 2.1, title
// placement 1, ready Y.
inline std::string ImportAnswers(const TempDir& dir, const std::string& name) {
  return "A\nC\n" + dir.path() + "/\n" + dir / name + "\n\n1\n1\nY\n";
}

// --- Files of today's programs ---

// A GEDCOM file of one header line, the given lines and the trailer.
inline std::string Modern(const std::vector<std::string>& lines) {
  std::vector<std::string> all = {"0 HEAD", "1 CHAR UTF-8"};
  all.insert(all.end(), lines.begin(), lines.end());
  all.push_back("0 TRLR");
  return test::Gedcom(all);
}

// UTF-16 text as little- or big-endian units, after a byte-order mark.
inline std::string Utf16(std::u16string_view text, bool big_endian) {
  std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t unit : text) {
    char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    bytes += big_endian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

}  // namespace
}  // namespace rw
