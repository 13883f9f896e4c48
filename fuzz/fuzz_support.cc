#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "db/num_codes.h"
#include "db/record_file.h"
#include "db/records.h"
#include "db/text.h"

namespace rw::fuzz {

Scratch::Scratch() {
  std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
  std::string pattern = base + "/rwfuzz.XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  path_ = pattern;
}

Scratch::~Scratch() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

namespace {

std::string Record(int length) {
  std::string r(static_cast<size_t>(length), ' ');
  r.replace(r.size() - 3, 3, "*\r\n");
  return r;
}

void Put(std::string& record, Field f, std::string_view value, int slot = 1) {
  size_t at = static_cast<size_t>(f.offset + (slot - 1) * f.width);
  record.replace(at, static_cast<size_t>(f.width), PadTo(value, static_cast<size_t>(f.width)));
}

}  // namespace

void WriteFilledDatabase(const std::string& dir) {
  using N = NameRecord;
  using M = MarriageRecord;
  std::string names, marriages, messages, locations;
  const char* people[] = {"John Smith", "Mary Jones", "Ann Smith", "Not used", "Peter Smith"};
  for (int i = 1; i <= 5; ++i) {
    std::string r = Record(N::kLength);
    Put(r, N::number, EncodeNum5(i));
    Put(r, N::name, people[i - 1]);
    Put(r, N::sex, i == 2 || i == 3 ? "F" : "M");
    Put(r, N::birth_date, "04 MAY 1954");
    if (i <= 2) Put(r, N::marriages, EncodeNum2(1));
    if (i == 3) Put(r, N::parents_marriage, EncodeNum2(1));
    if (i == 5) Put(r, N::marriages, EncodeNum2(2));
    Put(r, N::reserved_pairs, "ab", 2);
    names += r;
  }
  std::string m1 = Record(M::kLength);
  Put(m1, M::number, EncodeNum5(1));
  Put(m1, M::husband, EncodeNum2(1));
  Put(m1, M::wife, EncodeNum2(2));
  Put(m1, M::children, EncodeNum2(3));
  std::string m2 = Record(M::kLength);  // no wife
  Put(m2, M::number, EncodeNum5(2));
  Put(m2, M::husband, EncodeNum2(5));
  std::string m3 = Record(M::kLength);  // no husband
  Put(m3, M::number, EncodeNum5(3));
  Put(m3, M::wife, EncodeNum2(2));
  marriages = m1 + m2 + m3;
  std::string msg = Record(MessageRecord::kLength);
  Put(msg, MessageRecord::number, EncodeNum5(1));
  Put(msg, MessageRecord::owner, EncodeNum5(1));
  Put(msg, MessageRecord::text, "A note line");
  messages = msg;
  std::string loc = Record(LocationRecord::kLength);
  Put(loc, LocationRecord::number, EncodeNum5(1));
  Put(loc, LocationRecord::owner, EncodeNum5(1));
  Put(loc, LocationRecord::place, "Boston, Mass");
  Put(loc, LocationRecord::slot, "1");
  locations = loc;
  WriteFile(dir + "/FAMLFILE.DT4", names);
  WriteFile(dir + "/MARRFILE.DT4", marriages);
  WriteFile(dir + "/MESSFILE.DT4", messages);
  WriteFile(dir + "/LOCATEFL.DT4", locations);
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
    parts.emplace_back(data.substr(start, at - start));
    start = at + separator.size();
  }
}

}  // namespace rw::fuzz
