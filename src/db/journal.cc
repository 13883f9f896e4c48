#include "db/journal.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "db/records.h"
#include "host/files.h"

namespace rw {
namespace {

constexpr std::string_view kMagic = "RWJNL2\r\n";
constexpr std::string_view kOldMagic = "RWJNL1\r\n";
constexpr size_t kFrameHead = 9;     // kind, length and head check
constexpr size_t kOldFrameHead = 5;  // kind and length
constexpr size_t kFrameCheck = 4;    // CRC-32
constexpr size_t kIdentityBytes = 16;
constexpr int kFiles = 5;  // the four record files, then the alpha file

constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

uint32_t Crc32(std::string_view bytes, uint32_t crc = 0) {
  crc = ~crc;
  for (char ch : bytes) crc = kCrcTable[(crc ^ static_cast<uint8_t>(ch)) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void PutNumber(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

uint64_t GetNumber(std::string_view in, size_t at, int bytes) {
  uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) {
    value |= uint64_t{static_cast<uint8_t>(in[at + static_cast<size_t>(i)])} << (8 * i);
  }
  return value;
}

void PutIdentity(std::string& out, const FileIdentity& identity) {
  PutNumber(out, identity.device, 8);
  PutNumber(out, identity.inode, 8);
}

FileIdentity GetIdentity(std::string_view in, size_t at) {
  return FileIdentity{GetNumber(in, at, 8), GetNumber(in, at + 8, 8)};
}

std::string JoinPath(const std::string& dir, std::string_view name) {
  if (dir.empty() || dir == ".") return std::string(name);
  return dir + (dir.ends_with('/') ? "" : "/") + std::string(name);
}

std::string BaseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Here(const std::string& dir) { return dir.empty() ? "." : dir; }

const char* FileName(int index) {
  return index < 4 ? kRecordFileNames[index] : AlphaRecord::kFileName;
}

std::string Frame(char kind, std::string_view payload) {
  std::string frame(1, kind);
  PutNumber(frame, payload.size(), 4);
  PutNumber(frame, Crc32(frame), 4);
  frame += payload;
  PutNumber(frame, Crc32(frame), 4);
  return frame;
}

// The size of a file (-1 when absent) and, when asked, its bytes.
bool StatFile(const std::string& path, int64_t& size, std::string* bytes, std::string& error) {
  size = -1;
  if (KindOfPath(path) == PathKind::kAbsent) return true;
  HostFile file;
  if (!file.Open(path, HostFile::Mode::kRead, error) || !file.Size(size, error)) return false;
  if (bytes == nullptr) return true;
  bytes->resize(static_cast<size_t>(size));
  size_t got = 0;
  if (!file.ReadAt(0, bytes->data(), bytes->size(), got, error)) return false;
  bytes->resize(got);
  size = static_cast<int64_t>(got);
  return true;
}

// --- Reading a journal back ---

// A directory a change lies in, as the journal holds it.
struct Place {
  bool in_database = false;  // dir is relative to the database directory
  std::string dir;
  FileIdentity identity;  // unknown in a journal of the earlier version
};

// One change of a journal read back. Saved bytes stay in the journal until
// they are put back: only where they lie is kept.
struct Change {
  char kind = 0;
  int file = 0;                    // 'R', 'F': which record file
  int64_t offset = 0;              // 'R': where in it
  FileIdentity identity;           // 'F'
  Place place;                     // 'E', 'C', 'P'
  std::string name;                // 'E', 'C': the file's name in the place
  int first_person = 0;            // 'P'
  std::set<std::string> existing;  // 'P'
  int64_t bytes_at = 0;            // 'R', 'E': the saved bytes in the journal
  size_t bytes_length = 0;
};

struct JournalContents {
  int version = 2;
  FileIdentity folder;
  int64_t sizes[kFiles] = {-1, -1, -1, -1, -1};
  FileIdentity files[kFiles];
  std::string alpha;
  std::vector<Change> changes;
};

enum class ReadOutcome { kRead, kTornHeader, kDamaged, kFailed };

// One frame as found on the disk.
enum class FrameFound { kWhole, kEnd, kTorn, kDamaged, kFailed };

class JournalReader {
 public:
  JournalReader(const HostFile& file, int64_t size, size_t head)
      : file_(file), size_(size), head_(head) {}

  // The frame at offset: kWhole with its kind and payload; kEnd at the end
  // of the file; kTorn when it is cut short or only NUL bytes follow.
  FrameFound Read(int64_t offset, char& kind, std::string& payload, std::string& error) const {
    if (offset == size_) return FrameFound::kEnd;
    if (size_ - offset < static_cast<int64_t>(head_)) return FrameFound::kTorn;
    std::string head(head_, '\0');
    if (!ReadBytes(offset, head, error)) return FrameFound::kFailed;
    if (head_ == kFrameHead &&
        Crc32(std::string_view(head).substr(0, 5)) != GetNumber(head, 5, 4)) {
      return NulFrom(offset, error);
    }
    uint64_t length = GetNumber(head, 1, 4);
    int64_t total = static_cast<int64_t>(head_ + length + kFrameCheck);
    if (size_ - offset < total) return FrameFound::kTorn;
    std::string rest(static_cast<size_t>(length) + kFrameCheck, '\0');
    if (!ReadBytes(offset + static_cast<int64_t>(head_), rest, error)) return FrameFound::kFailed;
    uint32_t check = static_cast<uint32_t>(GetNumber(rest, static_cast<size_t>(length), 4));
    rest.resize(static_cast<size_t>(length));
    if (Crc32(rest, Crc32(head)) != check) {
      return NulFrom(offset + static_cast<int64_t>(head_), error);
    }
    kind = head[0];
    payload = std::move(rest);
    return FrameFound::kWhole;
  }

  int64_t PayloadAt(int64_t offset) const { return offset + static_cast<int64_t>(head_); }
  int64_t Next(int64_t offset, const std::string& payload) const {
    return offset + static_cast<int64_t>(head_ + payload.size() + kFrameCheck);
  }

 private:
  bool ReadBytes(int64_t offset, std::string& bytes, std::string& error) const {
    size_t got = 0;
    if (!file_.ReadAt(offset, bytes.data(), bytes.size(), got, error)) return false;
    if (got == bytes.size()) return true;
    error = file_.path() + ": shorter than when it was read";
    return false;
  }

  // A frame that fails its check is damage, unless nothing but NUL bytes
  // lies from it (or from after its sound head) to the end: what the disk
  // shows of a write that never reached it.
  FrameFound NulFrom(int64_t offset, std::string& error) const {
    std::string chunk;
    for (int64_t at = offset; at < size_;) {
      chunk.assign(static_cast<size_t>(std::min<int64_t>(size_ - at, 1 << 16)), '\0');
      if (!ReadBytes(at, chunk, error)) return FrameFound::kFailed;
      if (chunk.find_first_not_of('\0') != std::string::npos) return FrameFound::kDamaged;
      at += static_cast<int64_t>(chunk.size());
    }
    return FrameFound::kTorn;
  }

  const HostFile& file_;
  int64_t size_;
  size_t head_;
};

// Reads a place at `at` of a payload; false when it does not fit.
bool ReadPlace(std::string_view payload, size_t& at, Place& place) {
  if (payload.size() < at + 5) return false;
  char base = payload[at];
  size_t length = static_cast<size_t>(GetNumber(payload, at + 1, 4));
  if ((base != 'D' && base != 'A') || payload.size() - at - 5 < length + kIdentityBytes) {
    return false;
  }
  place.in_database = base == 'D';
  place.dir = std::string(payload.substr(at + 5, length));
  place.identity = GetIdentity(payload, at + 5 + length);
  at += 5 + length + kIdentityBytes;
  return true;
}

// The names that end the payload from `at` on, each ended by NUL.
std::set<std::string> ReadNames(std::string_view payload, size_t at) {
  std::set<std::string> names;
  while (at < payload.size()) {
    size_t end = payload.find('\0', at);
    if (end == std::string_view::npos) end = payload.size();
    names.insert(std::string(payload.substr(at, end - at)));
    at = end + 1;
  }
  return names;
}

// An absolute path of the earlier version as a place and a name.
void SplitOldPath(const std::string& path, Place& place, std::string& name) {
  place.in_database = false;
  place.dir = DirectoryOf(path);
  name = BaseName(path);
}

// The change a frame holds; false when it is not one this program writes.
bool ParseChange(int version, char kind, std::string_view payload, int64_t payload_at,
                 Change& change) {
  change.kind = kind;
  switch (kind) {
    case 'R':
      if (payload.size() < 9 || static_cast<uint8_t>(payload[0]) >= 4) return false;
      change.file = static_cast<uint8_t>(payload[0]);
      change.offset = static_cast<int64_t>(GetNumber(payload, 1, 8));
      change.bytes_at = payload_at + 9;
      change.bytes_length = payload.size() - 9;
      return change.offset >= 0;
    case 'F':
      if (version < 2 || payload.size() != 1 + kIdentityBytes) return false;
      change.file = static_cast<uint8_t>(payload[0]);
      change.identity = GetIdentity(payload, 1);
      return change.file < 4;
    case 'E': {
      size_t at = 0;
      if (version < 2) {
        if (payload.size() < 4) return false;
        size_t length = static_cast<size_t>(GetNumber(payload, 0, 4));
        if (length == 0 || length > payload.size() - 4) return false;
        SplitOldPath(std::string(payload.substr(4, length)), change.place, change.name);
        at = 4 + length;
      } else {
        if (!ReadPlace(payload, at, change.place) || payload.size() - at < 4) return false;
        size_t length = static_cast<size_t>(GetNumber(payload, at, 4));
        if (length == 0 || length > payload.size() - at - 4) return false;
        change.name = std::string(payload.substr(at + 4, length));
        at += 4 + length;
      }
      change.bytes_at = payload_at + static_cast<int64_t>(at);
      change.bytes_length = payload.size() - at;
      return true;
    }
    case 'C': {
      if (version < 2) {
        if (payload.empty()) return false;
        SplitOldPath(std::string(payload), change.place, change.name);
        return true;
      }
      size_t at = 0;
      if (!ReadPlace(payload, at, change.place) || at == payload.size()) return false;
      change.name = std::string(payload.substr(at));
      return true;
    }
    case 'P': {
      size_t at = 0;
      if (version < 2) {
        if (payload.size() < 8) return false;
        change.first_person = static_cast<int>(GetNumber(payload, 0, 4));
        size_t length = static_cast<size_t>(GetNumber(payload, 4, 4));
        if (length > payload.size() - 8) return false;
        change.place.dir = std::string(payload.substr(8, length));
        at = 8 + length;
      } else {
        if (!ReadPlace(payload, at, change.place) || payload.size() - at < 4) return false;
        change.first_person = static_cast<int>(GetNumber(payload, at, 4));
        at += 4;
      }
      change.existing = ReadNames(payload, at);
      return true;
    }
    default: return false;
  }
}

// The header's payload into contents; false when it is not one.
bool ParseHeader(int version, std::string_view payload, JournalContents& contents) {
  size_t at = 0;
  if (version >= 2) {
    if (payload.size() < kIdentityBytes + kFiles * (8 + kIdentityBytes)) return false;
    contents.folder = GetIdentity(payload, 0);
    at = kIdentityBytes;
  } else if (payload.size() < kFiles * 8) {
    return false;
  }
  for (int i = 0; i < kFiles; ++i) {
    contents.sizes[i] = static_cast<int64_t>(GetNumber(payload, at, 8));
    at += 8;
    if (version >= 2) {
      contents.files[i] = GetIdentity(payload, at);
      at += kIdentityBytes;
    }
    if (contents.sizes[i] < -1) return false;
  }
  contents.alpha = std::string(payload.substr(at));
  int64_t alpha_size = static_cast<int64_t>(contents.alpha.size());
  return contents.sizes[4] < 0 ? alpha_size == 0 : contents.sizes[4] == alpha_size;
}

// Reads a journal whole: kRead with its header and changes (a torn last
// frame left out); kTornHeader; kDamaged with what is wrong in detail; or
// kFailed with the read error.
ReadOutcome ReadJournal(const HostFile& file, JournalContents& contents, std::string& detail,
                        std::string& error) {
  int64_t size = 0;
  if (!file.Size(size, error)) return ReadOutcome::kFailed;
  std::string magic(std::min<size_t>(kMagic.size(), static_cast<size_t>(size)), '\0');
  size_t got = 0;
  if (!file.ReadAt(0, magic.data(), magic.size(), got, error)) return ReadOutcome::kFailed;
  magic.resize(got);
  if (magic.size() < kMagic.size()) {
    if (kMagic.starts_with(magic) || kOldMagic.starts_with(magic)) return ReadOutcome::kTornHeader;
    detail = "it does not begin as an import journal";
    return ReadOutcome::kDamaged;
  }
  if (magic == kOldMagic) {
    contents.version = 1;
  } else if (magic != kMagic) {
    detail = "it does not begin as an import journal";
    return ReadOutcome::kDamaged;
  }
  JournalReader reader(file, size, contents.version >= 2 ? kFrameHead : kOldFrameHead);
  int64_t at = static_cast<int64_t>(kMagic.size());
  char kind = 0;
  std::string payload;
  switch (reader.Read(at, kind, payload, error)) {
    case FrameFound::kWhole: break;
    case FrameFound::kEnd:
    case FrameFound::kTorn: return ReadOutcome::kTornHeader;
    case FrameFound::kDamaged: detail = "its header fails its check"; return ReadOutcome::kDamaged;
    case FrameFound::kFailed: return ReadOutcome::kFailed;
  }
  if (kind != 'H' || !ParseHeader(contents.version, payload, contents)) {
    detail = "its header is not one this program writes";
    return ReadOutcome::kDamaged;
  }
  for (at = reader.Next(at, payload);;) {
    switch (reader.Read(at, kind, payload, error)) {
      case FrameFound::kWhole: break;
      case FrameFound::kEnd:
      case FrameFound::kTorn: return ReadOutcome::kRead;
      case FrameFound::kDamaged:
        detail = "the entry at byte " + std::to_string(at) + " fails its check";
        return ReadOutcome::kDamaged;
      case FrameFound::kFailed: return ReadOutcome::kFailed;
    }
    Change change;
    if (!ParseChange(contents.version, kind, payload, reader.PayloadAt(at), change)) {
      detail = "the entry at byte " + std::to_string(at) + " is not one this program writes";
      return ReadOutcome::kDamaged;
    }
    contents.changes.push_back(std::move(change));
    at = reader.Next(at, payload);
  }
}

bool ReadSaved(const HostFile& journal, int64_t at, size_t length, std::string& bytes,
               std::string& error) {
  bytes.resize(length);
  size_t got = 0;
  if (!journal.ReadAt(at, bytes.data(), bytes.size(), got, error)) return false;
  if (got != bytes.size()) {
    error = journal.path() + ": shorter than when it was read";
    return false;
  }
  return true;
}

// --- Undoing ---

// The text files an import may have created in one directory.
struct TextFileRange {
  std::string dir;  // host path
  int first_person = 0;
  std::set<std::string> existing;

  bool Covers(const std::string& name) const {
    int person = TextFilePerson(name);
    return person > 0 && person >= first_person && existing.count(name) == 0;
  }
};

// What undoing a journal does, worked out before anything changes.
struct UndoPlan {
  std::vector<const Change*> records;  // 'R', in the journal's order
  FileIdentity created[4];             // record files the import created
  std::vector<std::string> removals;   // files the import created
  std::vector<TextFileRange> ranges;   // and the text files of these ranges
  std::vector<std::pair<std::string, const Change*>> restores;  // emptied files
  std::set<std::string> dirs;                                   // directories to sync
};

std::string HostDirOf(const std::string& db_dir, const Place& place) {
  if (!place.in_database) return place.dir;
  if (place.dir.empty()) return Here(db_dir);
  return JoinPath(Here(db_dir), place.dir);
}

// Each file's fate is set by the first change that names it: one the
// import created, or that a range seen before covers, is removed, even when
// emptied again later; one emptied first gets its bytes back.
UndoPlan MakePlan(const std::string& db_dir, const JournalContents& contents) {
  UndoPlan plan;
  plan.dirs.insert(Here(db_dir));
  std::set<std::string> decided;
  for (const Change& change : contents.changes) {
    switch (change.kind) {
      case 'R': plan.records.push_back(&change); break;
      case 'F': plan.created[change.file] = change.identity; break;
      case 'P': {
        std::string dir = HostDirOf(db_dir, change.place);
        plan.ranges.push_back(TextFileRange{dir, change.first_person, change.existing});
        plan.dirs.insert(dir);
        break;
      }
      default: {  // 'E', 'C'
        std::string dir = HostDirOf(db_dir, change.place);
        std::string path = JoinPath(dir, change.name);
        if (!decided.insert(path).second) break;
        plan.dirs.insert(dir);
        bool covered =
            std::any_of(plan.ranges.begin(), plan.ranges.end(), [&](const TextFileRange& range) {
              return range.dir == dir && range.Covers(change.name);
            });
        if (change.kind == 'C' || covered) {
          plan.removals.push_back(path);
        } else {
          plan.restores.emplace_back(path, &change);
        }
      }
    }
  }
  return plan;
}

// What keeps the journal from being applied to this database; empty when
// it matches: the same directory, the same record files, none of them
// shorter than when the import began, and the same note directories.
std::string Mismatch(const std::string& dir, const JournalContents& contents,
                     const UndoPlan& plan) {
  if (contents.version < 2) {
    return "it was written by an earlier version, which did not record its database";
  }
  if (IdentityOf(Here(dir)) != contents.folder) {
    return "it was written for another directory - a copy, or another database";
  }
  for (int i = 0; i < kFiles; ++i) {
    std::string path = DatabaseFilePath(dir, FileName(i));
    std::string name = FileName(i);
    int64_t size = SizeOfPath(path);
    int64_t original = contents.sizes[i];
    if (original >= 0) {
      if (size < 0) return name + " is missing";
      if (IdentityOf(path) != contents.files[i]) {
        return name + " is not the file it was written for";
      }
      if (size < original) {
        return name + " is shorter than when the import began (" + std::to_string(size) +
               " bytes, then " + std::to_string(original) + ")";
      }
      continue;
    }
    // The alpha file is only the name index: whatever stands there goes.
    if (i == 4 || size < 0) continue;
    if (plan.created[i].known() ? IdentityOf(path) != plan.created[i] : size > 0) {
      return name + " is not the file the import created";
    }
  }
  std::map<std::string, FileIdentity> places;  // each directory looked at once
  for (const Change& change : contents.changes) {
    if (change.kind != 'E' && change.kind != 'C' && change.kind != 'P') continue;
    std::string place = HostDirOf(dir, change.place);
    auto [known, added] = places.try_emplace(place);
    if (added) known->second = IdentityOf(place);
    if (known->second.known() && change.place.identity.known() &&
        known->second != change.place.identity) {
      return "the directory " + place + " is not the one it was written for";
    }
  }
  return "";
}

// Whether undoing can change every file it must.
bool CanUndo(const std::string& dir, const UndoPlan& plan, std::string& error) {
  std::vector<std::string> needed = {Here(dir)};
  for (int i = 0; i < kFiles; ++i) {
    std::string path = DatabaseFilePath(dir, FileName(i));
    if (KindOfPath(path) != PathKind::kAbsent) needed.push_back(path);
  }
  for (const TextFileRange& range : plan.ranges) {
    if (KindOfPath(range.dir) != PathKind::kAbsent) needed.push_back(range.dir);
  }
  // A created file that is gone already needs nothing.
  for (const std::string& path : plan.removals) {
    if (KindOfPath(path) != PathKind::kAbsent) needed.push_back(DirectoryOf(path));
  }
  for (const auto& [path, change] : plan.restores) needed.push_back(DirectoryOf(path));
  for (const std::string& path : needed) {
    if (!IsWritable(path)) {
      error = path + " cannot be written";
      return false;
    }
  }
  return true;
}

// Writes bytes as the whole of the file at path, and syncs it.
bool RestoreFile(const std::string& path, std::string_view bytes, std::string& error) {
  HostFile file;
  return file.Open(path, HostFile::Mode::kCreate, error) &&
         file.WriteAt(0, bytes.data(), bytes.size(), error) &&
         file.Truncate(static_cast<int64_t>(bytes.size()), error) && file.Sync(error);
}

// Removes the text files of the range that were not there at the start.
bool RemoveCreatedTextFiles(const TextFileRange& range, std::string& error) {
  std::vector<std::string> names;
  if (KindOfPath(range.dir) == PathKind::kAbsent) return true;
  if (!ListDirectory(range.dir, names, error)) return false;
  for (const std::string& name : names) {
    if (range.Covers(name) && !RemoveFile(JoinPath(range.dir, name), error)) return false;
  }
  return true;
}

// Puts the database back by the plan. What frees space comes first (old
// records rewritten in place, the files cut back, the files the import made
// removed); only then are emptied files filled again, so that a full disk
// still lets the database itself be undone. No file is made longer than it
// is: saved bytes past a file's present end are not written. Every step can
// be done again, so an undo that stops part way is finished by the next.
bool ApplyPlan(const std::string& dir, const HostFile& journal, const JournalContents& contents,
               const UndoPlan& plan, std::string& error) {
  HostFile files[4];
  int64_t sizes[4] = {-1, -1, -1, -1};
  for (int i = 0; i < 4; ++i) {
    std::string path = DatabaseFilePath(dir, FileName(i));
    if (KindOfPath(path) == PathKind::kAbsent) continue;
    if (!files[i].Open(path, HostFile::Mode::kReadWrite, error) ||
        !files[i].Size(sizes[i], error)) {
      return false;
    }
  }
  std::string bytes;
  for (const Change* record : plan.records) {
    int64_t room = sizes[record->file] - record->offset;
    if (room <= 0) continue;
    size_t length = std::min(record->bytes_length, static_cast<size_t>(room));
    if (!ReadSaved(journal, record->bytes_at, length, bytes, error) ||
        !files[record->file].WriteAt(record->offset, bytes.data(), bytes.size(), error)) {
      return false;
    }
  }
  for (int i = 0; i < 4; ++i) {
    if (!files[i].is_open()) continue;
    int64_t original = contents.sizes[i];
    if (original < 0) {
      std::string path = files[i].path();
      files[i].Close();
      if (!RemoveFile(path, error)) return false;
      continue;
    }
    if ((sizes[i] > original && !files[i].Truncate(original, error)) || !files[i].Sync(error)) {
      return false;
    }
  }
  std::string alpha_path = DatabaseFilePath(dir, AlphaRecord::kFileName);
  if (contents.sizes[4] < 0 && !RemoveFile(alpha_path, error)) return false;
  for (const std::string& path : plan.removals) {
    if (!RemoveFile(path, error)) return false;
  }
  for (const TextFileRange& range : plan.ranges) {
    if (!RemoveCreatedTextFiles(range, error)) return false;
  }
  int64_t alpha_size = SizeOfPath(alpha_path);
  if (contents.sizes[4] >= 0 && alpha_size >= 0) {
    size_t length = std::min(contents.alpha.size(), static_cast<size_t>(alpha_size));
    if (!RestoreFile(alpha_path, std::string_view(contents.alpha).substr(0, length), error)) {
      return false;
    }
  }
  for (const auto& [path, change] : plan.restores) {
    if (!ReadSaved(journal, change->bytes_at, change->bytes_length, bytes, error) ||
        !RestoreFile(path, bytes, error)) {
      return false;
    }
  }
  for (const std::string& d : plan.dirs) {
    // A file noted as created in a directory that is not there never was.
    if (KindOfPath(d) == PathKind::kAbsent) continue;
    if (!SyncDirectory(d, error)) return false;
  }
  return true;
}

// The journal of dir read and judged, changing nothing.
struct Judged {
  RecoveryResult result = RecoveryResult::kNoJournal;
  std::string path;
  HostFile journal;
  JournalContents contents;
  UndoPlan plan;
};

void Judge(const std::string& dir, JournalTrust trust, Judged& judged, std::string& error) {
  judged.path = DatabaseFilePath(dir, Journal::kFileName);
  PathKind kind = KindOfPath(judged.path);
  if (kind == PathKind::kAbsent) {
    judged.result = RecoveryResult::kNoJournal;
    return;
  }
  if (!judged.journal.Open(judged.path, HostFile::Mode::kRead, error)) {
    // A journal that is no regular file (a FIFO, a directory) is nothing to undo.
    judged.result = IsWritable(Here(dir)) && kind == PathKind::kRegular
                        ? RecoveryResult::kFailed
                        : RecoveryResult::kCannotUndo;
    return;
  }
  std::string detail;
  switch (ReadJournal(judged.journal, judged.contents, detail, error)) {
    case ReadOutcome::kRead: break;
    case ReadOutcome::kTornHeader: judged.result = RecoveryResult::kDiscarded; return;
    case ReadOutcome::kDamaged:
      error = detail;
      judged.result = RecoveryResult::kDamaged;
      return;
    case ReadOutcome::kFailed: judged.result = RecoveryResult::kFailed; return;
  }
  judged.plan = MakePlan(dir, judged.contents);
  if (trust == JournalTrust::kIfItMatches) {
    std::string mismatch = Mismatch(dir, judged.contents, judged.plan);
    if (!mismatch.empty()) {
      error = mismatch;
      judged.result = RecoveryResult::kMismatch;
      return;
    }
  }
  judged.result =
      CanUndo(dir, judged.plan, error) ? RecoveryResult::kUndone : RecoveryResult::kCannotUndo;
}

// Undoes the journal in dir, if there is one; one torn in its header is only removed.
RecoveryResult UndoJournal(const std::string& dir, JournalTrust trust, std::string& error) {
  Judged judged;
  Judge(dir, trust, judged, error);
  if (judged.result == RecoveryResult::kDiscarded) {
    judged.journal.Close();
    std::string ignored;
    if (RemoveFile(judged.path, ignored)) SyncDirectory(Here(dir), ignored);
  }
  if (judged.result != RecoveryResult::kUndone) return judged.result;
  if (!ApplyPlan(dir, judged.journal, judged.contents, judged.plan, error)) {
    return RecoveryResult::kFailed;
  }
  judged.journal.Close();
  if (!RemoveFile(judged.path, error) || !SyncDirectory(Here(dir), error)) {
    return RecoveryResult::kFailed;
  }
  return RecoveryResult::kUndone;
}

}  // namespace

std::string DatabaseFilePath(const std::string& dir, std::string_view name) {
  std::string path = JoinPath(dir, name);
  return FindExisting(path).value_or(path);
}

bool Journal::Begin(const std::string& dir, std::string& error) {
  dir_ = dir;
  note_.clear();
  saved_.clear();
  ranges_.clear();
  places_.clear();
  absolute_dirs_.clear();
  path_ = JoinPath(dir, kFileName);
  if (std::optional<std::string> there = FindExisting(path_)) {
    error = *there + ": an import journal is there already";
    return false;
  }
  folder_ = IdentityOf(Here(dir));
  std::string header;
  PutIdentity(header, folder_);
  std::string alpha;
  for (int i = 0; i < kFiles; ++i) {
    int64_t size = -1;
    std::string path = DatabaseFilePath(dir, FileName(i));
    if (!StatFile(path, size, i < 4 ? nullptr : &alpha, error)) return false;
    if (i < 4) sizes_[i] = size;
    PutNumber(header, static_cast<uint64_t>(size), 8);
    PutIdentity(header, size < 0 ? FileIdentity{} : IdentityOf(path));
  }
  header += alpha;
  if (!file_.Open(path_, HostFile::Mode::kCreateNew, error)) return false;
  std::string start = std::string(kMagic) + Frame('H', header);
  if (!file_.WriteAt(0, start.data(), start.size(), error) || !file_.Sync(error) ||
      !SyncDirectory(Here(dir), error)) {
    file_.Close();
    std::string ignored;
    RemoveFile(path_, ignored);
    return false;
  }
  end_ = static_cast<int64_t>(start.size());
  return true;
}

bool Journal::Append(char kind, std::string_view payload, std::string& error) {
  return AppendAll({{kind, std::string(payload)}}, error);
}

bool Journal::AppendAll(const std::vector<std::pair<char, std::string>>& frames,
                        std::string& error) {
  if (!file_.is_open()) {
    error = "no import journal is open";
    return false;
  }
  std::string bytes;
  for (const auto& [kind, payload] : frames) bytes += Frame(kind, payload);
  if (!file_.WriteAt(end_, bytes.data(), bytes.size(), error) || !file_.Sync(error)) return false;
  end_ += static_cast<int64_t>(bytes.size());
  return true;
}

const std::string& Journal::AbsoluteDir(const std::string& dir) const {
  auto known = absolute_dirs_.find(dir);
  if (known == absolute_dirs_.end()) {
    known = absolute_dirs_.emplace(dir, AbsolutePath(Here(dir))).first;
  }
  return known->second;
}

std::string Journal::PlaceOf(const std::string& dir) {
  const std::string& absolute = AbsoluteDir(dir);
  auto known = places_.find(absolute);
  if (known != places_.end()) return known->second;
  // Within the database directory, at any depth: by its path from there.
  std::optional<std::string> relative;
  std::string rest;
  for (std::string at = absolute; folder_.known();) {
    if (IdentityOf(at) == folder_) {
      relative = rest;
      break;
    }
    size_t slash = at.rfind('/');
    std::string part = slash == std::string::npos ? at : at.substr(slash + 1);
    if (slash == std::string::npos || at == "/" || part == "..") break;
    rest = rest.empty() ? part : part + "/" + rest;
    at = slash == 0 ? "/" : at.substr(0, slash);
  }
  const std::string& path = relative ? *relative : absolute;
  std::string place(1, relative ? 'D' : 'A');
  PutNumber(place, path.size(), 4);
  place += path;
  PutIdentity(place, IdentityOf(absolute));
  places_[absolute] = place;
  return place;
}

bool Journal::NoteCreatedRecordFiles(const std::vector<DatabaseFile>& files, std::string& error) {
  if (files.empty()) return true;
  std::vector<std::pair<char, std::string>> frames;
  for (DatabaseFile which : files) {
    int index = static_cast<int>(which);
    std::string payload(1, static_cast<char>(index));
    PutIdentity(payload, IdentityOf(DatabaseFilePath(dir_, kRecordFileNames[index])));
    frames.emplace_back('F', std::move(payload));
  }
  return AppendAll(frames, error);
}

bool Journal::SaveRecord(DatabaseFile which, int64_t offset, int length, std::string& error) {
  int index = static_cast<int>(which);
  int64_t size = sizes_[index];
  if (offset < 0 || length <= 0 || offset >= size || saved_.count({index, offset}) > 0) {
    return true;
  }
  // Only the bytes the file held at the start: the rest goes when it is cut back.
  size_t kept = static_cast<size_t>(std::min<int64_t>(length, size - offset));
  std::string payload(1, static_cast<char>(index));
  PutNumber(payload, static_cast<uint64_t>(offset), 8);
  payload.resize(9 + kept);
  HostFile file;
  size_t got = 0;
  if (!file.Open(DatabaseFilePath(dir_, kRecordFileNames[index]), HostFile::Mode::kRead, error) ||
      !file.ReadAt(offset, payload.data() + 9, kept, got, error)) {
    return false;
  }
  payload.resize(9 + got);
  if (!Append('R', payload, error)) return false;
  saved_.insert({index, offset});
  return true;
}

bool Journal::SaveEmptiedFile(const std::string& path, std::string_view contents,
                              std::string& error) {
  std::string payload = PlaceOf(DirectoryOf(path));
  std::string name = BaseName(path);
  PutNumber(payload, name.size(), 4);
  payload += name;
  payload += contents;
  return Append('E', payload, error);
}

bool Journal::NoteCreatedFile(const std::string& path, std::string& error) {
  if (CoversCreatedFile(path)) return true;
  return Append('C', PlaceOf(DirectoryOf(path)) + BaseName(path), error);
}

bool Journal::NoteTextFileRange(const std::string& dir, int first_person, std::string& error) {
  const std::string absolute = AbsoluteDir(dir);
  if (ranges_.count(absolute) > 0) return true;
  std::vector<std::string> names;
  if (KindOfPath(absolute) != PathKind::kAbsent && !ListDirectory(absolute, names, error)) {
    return false;
  }
  std::string payload = PlaceOf(dir);
  PutNumber(payload, static_cast<uint64_t>(first_person), 4);
  for (const std::string& name : names) {
    if (TextFilePerson(name) >= first_person && TextFilePerson(name) > 0) {
      payload += name;
      payload.push_back('\0');
    }
  }
  if (!Append('P', payload, error)) return false;
  ranges_[absolute] = first_person;
  return true;
}

bool Journal::CoversCreatedFile(const std::string& path) const {
  auto range = ranges_.find(AbsoluteDir(DirectoryOf(path)));
  if (range == ranges_.end()) return false;
  int person = TextFilePerson(FileNameOf(path));
  return person > 0 && person >= range->second;
}

bool Journal::Undo(std::string& error) {
  file_.Close();
  RecoveryResult result = UndoJournal(dir_, JournalTrust::kIfItMatches, error);
  return result == RecoveryResult::kUndone || result == RecoveryResult::kDiscarded ||
         result == RecoveryResult::kNoJournal;
}

bool Journal::Commit(std::string& error) {
  note_.clear();
  if (!file_.is_open()) {
    error = "no import journal is open";
    return false;
  }
  std::string reason;
  if (RemoveFile(path_, reason)) {
    file_.Close();
    return SyncDirectory(Here(dir_), error);
  }
  // Emptied, it is torn in its header: no run undoes the import for it.
  std::string ignored;
  if (file_.Truncate(0, ignored) && file_.Sync(ignored)) {
    file_.Close();
    note_ = "The import journal could not be removed (" + reason +
            ") - it was emptied instead, and the import stays.";
    return true;
  }
  error = reason;
  return false;
}

RecoveryResult RecoverJournal(const std::string& dir, JournalTrust trust, std::string& error) {
  return UndoJournal(dir, trust, error);
}

RecoveryResult RecoverJournal(const std::string& dir, std::string& error) {
  return UndoJournal(dir, JournalTrust::kIfItMatches, error);
}

JournalInspection InspectJournal(const std::string& dir) {
  Judged judged;
  std::string error;
  Judge(dir, JournalTrust::kIfItMatches, judged, error);
  JournalInspection inspection;
  inspection.path = judged.path;
  switch (judged.result) {
    case RecoveryResult::kNoJournal: inspection.state = JournalState::kNone; break;
    case RecoveryResult::kDiscarded: inspection.state = JournalState::kTorn; break;
    case RecoveryResult::kMismatch: inspection.state = JournalState::kMismatch; break;
    case RecoveryResult::kDamaged: inspection.state = JournalState::kDamaged; break;
    default: inspection.state = JournalState::kUnfinished; break;
  }
  if (inspection.state == JournalState::kMismatch || inspection.state == JournalState::kDamaged) {
    inspection.detail = error;
  }
  return inspection;
}

}  // namespace rw
