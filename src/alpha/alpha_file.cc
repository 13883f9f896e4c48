#include "alpha/alpha_file.h"

#include <array>
#include <cstdint>

#include "base/text.h"

namespace rw {
namespace {

constexpr size_t kNameWidth = NameRecord::name.width;  // 40
constexpr int kSearchEnd = 30;  // the surname is looked for in positions 1-30 only

bool IsSuffix(std::string_view three) {
  static constexpr std::array<std::string_view, 7> kSuffixes = {"Jr ", "JR ", "Sr ", "SR ",
                                                                "II ", "III", "IV "};
  for (std::string_view suffix : kSuffixes) {
    if (three == suffix) return true;
  }
  return false;
}

// Position (from 1) where the surname word of a 40-character name begins:
// the last word within positions 1-30, passing over words that end in "."
// and suffixes, unless the word in hand begins before position 6.
int SurnameStart(std::string_view name) {
  auto blank = [&](int position) { return name[static_cast<size_t>(position - 1)] == ' '; };
  int j = kSearchEnd;
  for (;;) {
    while (j > 2 && blank(j)) --j;
    const int end = j;
    while (j > 1 && !blank(j)) --j;  // j: the blank in front of the word, or 1
    if (j < 5) break;
    if (name[static_cast<size_t>(end - 1)] == '.') continue;
    if (IsSuffix(name.substr(static_cast<size_t>(j), 3))) continue;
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
  std::string keys;
  keys.reserve(static_cast<size_t>(count) * AlphaRecord::kLength);
  for (int i = 1; i <= count; ++i) {
    const Record<NameRecord> person = c.db.names.Read(i);
    std::string_view name = person.Text(NameRecord::name);
    std::string key = AlphaKey(name);
    c.status.KeyMade(name, key);
    keys += key;
  }
  return keys;
}

}  // namespace

std::string AlphaKey(std::string_view name_field) {
  // The name padded to its field in place: a surname starts by position 30,
  // so both keys lie whole within it.
  std::array<char, kNameWidth> padded;
  padded.fill(' ');
  name_field.copy(padded.data(), kNameWidth);
  const std::string_view name(padded.data(), padded.size());
  static_assert(AlphaRecord::given_key.width == 5 && AlphaRecord::surname_key.width == 5);
  static_assert(kSearchEnd + 5 <= static_cast<int>(kNameWidth));
  std::string key(AlphaRecord::kLength, ' ');
  const auto set = [&key](AlphaRecord::Field field, std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
      key[static_cast<size_t>(field.offset) + i] = KeyCase(text[i]);
    }
  };
  set(AlphaRecord::given_key, name.substr(0, 5));
  set(AlphaRecord::surname_key, name.substr(static_cast<size_t>(SurnameStart(name) - 1), 5));
  return key;
}

void BuildAlphaFile(Conversion& c) {
  c.status.PassStarted(Pass::kAlphaFile);
  c.CloseMessageText();  // handle 2 may still hold the import's last text file
  c.message_text_in.Close();
  c.db.Flush();  // every record of the import stored before the index and "All done!"
  c.RecordsStored();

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
