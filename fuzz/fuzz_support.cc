/*
 * Gives a fuzz target its own directory, a small database to start from and a byte comparison of
 * the files before and after a run. A snapshot taken before the import is handed to the check,
 * which reads the same directory again, so both must happen while the Scratch object lives: its
 * destructor deletes everything. Snapshots are matched by position in kDatabaseFiles. A difference
 * prints a line and aborts, which ends the run as a crash.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "base/text.h"
#include "db/num_codes.h"
#include "db/record_file.h"
#include "db/records.h"
#include "support/records.h"

namespace rw::fuzz {

Scratch::Scratch() {
  std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
  std::string pattern = base + "/rwfuzz.XXXXXX";
  // mkdtemp writes the chosen name over the six X's in place, so pattern is a usable path only
  // after this call.
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  path_ = pattern;
}

Scratch::~Scratch() {
  // With an error code remove_all reports a failure instead of throwing it, which in a destructor
  // would end the process.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void WriteFilledDatabase(const std::string& dir) {
  using N = NameRecord;
  using M = MarriageRecord;
  using test::Record;
  test::Records names;
  const char* people[] = {"John Smith", "Mary Jones", "Ann Smith", "Not used", "Peter Smith"};
  for (int i = 1; i <= 5; ++i) {
    Record r = Record::Name(i);
    r.Text(N::name, people[i - 1])
        .Text(N::sex, i == 2 || i == 3 ? "F" : "M")
        .Text(N::birth_date, "04 MAY 1954")
        .Text(N::reserved_pairs, "ab", 2);
    // These links agree with the marriages below: 1 and 2 are the couple of marriage 1, 3 is its
    // child and 5 the husband of marriage 2.
    if (i <= 2) r.Num2(N::marriages, 1);
    if (i == 3) r.Num2(N::parents_marriage, 1);
    if (i == 5) r.Num2(N::marriages, 2);
    names.push_back(r);
  }
  test::WriteRecords(dir + "/FAMLFILE.DT4", names);
  test::WriteRecords(dir + "/MARRFILE.DT4",
                     {Record::Marriage(1).Num2(M::husband, 1).Num2(M::wife, 2).Num2(M::children, 3),
                      Record::Marriage(2).Num2(M::husband, 5),  // no wife
                      Record::Marriage(3).Num2(M::wife, 2)});   // no husband
  test::WriteRecords(dir + "/MESSFILE.DT4", {Record::Message(1, 1, "A note line")});
  test::WriteRecords(dir + "/LOCATEFL.DT4", {Record::Location(1, 1, "Boston, Mass", 1)});
}

std::array<std::string, 4> SnapshotDatabase(const std::string& dir) {
  std::array<std::string, 4> files;
  for (size_t i = 0; i < 4; ++i) files[i] = ReadFile(dir + "/" + kDatabaseFiles[i]);
  return files;
}

void CheckExistingRecordsKept(const std::string& dir, const std::array<std::string, 4>& before) {
  std::array<std::string, 4> after = SnapshotDatabase(dir);
  for (size_t i = 0; i < 4; ++i) {
    const std::string& old = before[i];
    const std::string& now = after[i];
    // Must come first: the substr calls on the new bytes below would throw if that file were
    // shorter.
    if (now.size() < old.size()) {
      std::fprintf(stderr, "%s shrank\n", kDatabaseFiles[i]);
      std::abort();
    }
    if (i != 1) {
      if (now.compare(0, old.size(), old) != 0) {
        std::fprintf(stderr, "an existing record of %s changed\n", kDatabaseFiles[i]);
        std::abort();
      }
      continue;
    }
    // Marriages: only a blank husband or wife may have been filled.
    for (size_t at = 0; at < old.size(); at += MarriageRecord::kLength) {
      std::string was = old.substr(at, MarriageRecord::kLength);
      std::string is = now.substr(at, MarriageRecord::kLength);
      for (Field f : {MarriageRecord::husband, MarriageRecord::wife}) {
        // Blanking the new field where the old one was blank makes any filled-in value compare
        // equal; a field that held a number is still compared.
        if (was.compare(static_cast<size_t>(f.offset), 2, "  ") == 0) {
          is.replace(static_cast<size_t>(f.offset), 2, "  ");
        }
      }
      if (was != is) {
        std::fprintf(stderr, "existing marriage record %zu changed\n",
                     at / MarriageRecord::kLength + 1);
        std::abort();
      }
    }
  }
}

std::vector<std::string> Split(std::string_view data, std::string_view separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t at = data.find(separator, start);
    if (at == std::string_view::npos) {
      parts.emplace_back(data.substr(start));
      return parts;
    }
    // Neighbouring separators give empty parts, and "a\nb\n" split at "\n" gives "a", "b" and "".
    // The separator must not be empty, or start would never advance.
    parts.emplace_back(data.substr(start, at - start));
    start = at + separator.size();
  }
}

}  // namespace rw::fuzz
