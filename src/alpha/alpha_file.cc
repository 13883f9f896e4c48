#include "alpha/alpha_file.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "base/text.h"

namespace rw {
namespace {

constexpr size_t kNameWidth = NameRecord::name.width;  // 40
constexpr int kSearchEnd = 30;  // the surname is looked for in positions 1-30 only

// Whether the three characters at a word's start are a suffix: "Jr ",
// "JR ", "Sr ", "SR ", "II ", "III" or "IV ".
bool IsSuffix(const char* three) {
  switch (three[0]) {
    case 'J':
    case 'S': return (three[1] == 'r' || three[1] == 'R') && three[2] == ' ';
    case 'I':
      return three[1] == 'I' ? three[2] == ' ' || three[2] == 'I'
                             : three[1] == 'V' && three[2] == ' ';
    default: return false;
  }
}

// Position (from 1) where the surname word of a 40-character name begins:
// the last word within positions 1-30, passing over words that end in "."
// and suffixes, unless the word in hand begins before position 6.
int SurnameStart(const char* name) {
  auto blank = [name](int position) { return name[position - 1] == ' '; };
  // Whether positions from..from+7 are all blanks.
  auto eight_blanks = [name](int from) {
    uint64_t eight;
    std::memcpy(&eight, name + from - 1, sizeof eight);
    return eight == 0x2020202020202020u;
  };
  int j = kSearchEnd;
  for (;;) {
    // The blanks of a short name's end are passed over eight at a time.
    while (j - 8 >= 2 && eight_blanks(j - 7)) j -= 8;
    while (j > 2 && blank(j)) --j;
    const int end = j;
    while (j > 1 && !blank(j)) --j;  // j: the blank in front of the word, or 1
    if (j < 5) break;
    if (name[end - 1] == '.') continue;
    if (IsSuffix(name + j)) continue;
    break;
  }
  return j > 1 ? j + 1 : 1;
}

// Every code above 96 is lowered by 32: a-z become A-Z, and so do {|}~ and
// the codes 127-255, as the index has always been built.
char KeyCase(char ch) {
  unsigned char code = static_cast<unsigned char>(ch);
  return code > 96 ? static_cast<char>(code - 32) : ch;
}

// The key of a name field of its full width, put in at key.
void PutKey(const char* name, char* key) {
  static_assert(AlphaRecord::surname_key.width == 5 && AlphaRecord::given_key.width == 5);
  static_assert(kSearchEnd + 5 <= static_cast<int>(kNameWidth));
  const char* surname = name + (SurnameStart(name) - 1);
  char* surname_key = key + AlphaRecord::surname_key.offset;
  char* given_key = key + AlphaRecord::given_key.offset;
  for (int i = 0; i < 5; ++i) {
    surname_key[i] = KeyCase(surname[i]);
    given_key[i] = KeyCase(name[i]);
  }
}

int NameRecordCount(const RecordFile& names) {
  int64_t count = names.Census() - 1;
  if (count > kMaxRecordNumber) {
    throw ProgramEnd{ExitStatus::kFailed,
                     names.name() + " holds more than 32767 records - too many for Rootwell."};
  }
  return static_cast<int>(count);
}

// One key per name record, each shown on the progress row as it is made.
std::string MakeKeys(Conversion& c, int count) {
  constexpr size_t kKeyLength = AlphaRecord::kLength;
  std::string keys(static_cast<size_t>(count) * kKeyLength, ' ');
  for (int i = 1; i <= count; ++i) {
    const Record<NameRecord> person = c.db.names.Read(i);
    const std::string_view name = person.Text(NameRecord::name);
    static_assert(NameRecord::name.width == kNameWidth);
    char* key = keys.data() + static_cast<size_t>(i - 1) * kKeyLength;
    PutKey(name.data(), key);
    c.status.KeyMade(name, std::string_view(key, kKeyLength));
  }
  return keys;
}

}  // namespace

std::string AlphaKey(std::string_view name_field) {
  // The name padded to its field, in which a surname starts by position 30,
  // so both keys lie whole within it.
  std::array<char, kNameWidth> padded;
  padded.fill(' ');
  name_field.copy(padded.data(), kNameWidth);
  std::string key(AlphaRecord::kLength, ' ');
  PutKey(padded.data(), key.data());
  return key;
}

void BuildAlphaFile(Conversion& c) {
  c.status.PassStarted(Pass::kAlphaFile);
  c.CloseMessageText();  // handle 2 may still hold the import's last text file
  c.message_text_in.Close();
  // Every record of the import is stored before the index and "All done!":
  // written to the files while the keys are made from them.
  c.db.StartStoring();

  // An existing index is overwritten in place, never emptied: records past
  // the last name record stay as they are.
  const std::string alpha_name = c.db.location.Shown(AlphaRecord::kFileName);
  RandomFile alpha;
  std::string error;
  if (!alpha.OpenAt(c.db.location.FilePath(AlphaRecord::kFileName), error)) {
    throw ProgramEnd{ExitStatus::kFailed,
                     "Error trying to open file: " + alpha_name + ": " + error};
  }
  const int count = NameRecordCount(c.db.names);
  c.status.PassStarted(Pass::kAlphaKeys);
  const std::string keys = MakeKeys(c, count);
  c.RecordsStored();  // waits for the store, and tells a failure of it
  if (!keys.empty() && !alpha.WriteAt(0, keys.data(), keys.size(), error)) {
    throw ProgramEnd{ExitStatus::kFailed, "Error writing file " + alpha_name + ": " + error};
  }

  if (!alpha.Sync(error))
    throw ProgramEnd{ExitStatus::kFailed, "Error writing file " + alpha_name + ": " + error};
  alpha.Close();
  c.CommitImport();  // from here on the import stays, whatever happens

  c.status.ImportKept();
  c.CloseFiles();
  c.status.ImportFinished();
}

}  // namespace rw
