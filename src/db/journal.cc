#include "db/journal.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "db/records.h"
#include "host/files.h"

namespace rw {
namespace {

constexpr std::string_view kMagic = "RWJNL1\r\n";
constexpr size_t kFrameHead = 5;   // kind and length
constexpr size_t kFrameCheck = 4;  // CRC-32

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

std::string JoinPath(const std::string& dir, std::string_view name) {
  if (dir.empty()) return std::string(name);
  return dir + (dir.ends_with('/') ? "" : "/") + std::string(name);
}

std::string Frame(char kind, std::string_view payload) {
  std::string frame(1, kind);
  PutNumber(frame, payload.size(), 4);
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

// One frame of a journal on disk: where its payload lies.
struct FrameAt {
  char kind;
  int64_t offset;
  size_t length;
};

// A journal read back: its header, and the frames whole up to the first torn one.
struct JournalContents {
  int64_t sizes[5] = {-1, -1, -1, -1, -1};
  std::string alpha;
  std::vector<FrameAt> changes;
};

// Reads and checks the frame at offset; false when it is torn or damaged.
bool ReadFrame(const HostFile& file, int64_t offset, int64_t file_size, FrameAt& frame,
               std::string& payload) {
  if (file_size - offset < static_cast<int64_t>(kFrameHead + kFrameCheck)) return false;
  std::string head(kFrameHead, '\0');
  size_t got = 0;
  std::string error;
  if (!file.ReadAt(offset, head.data(), head.size(), got, error) || got != head.size()) {
    return false;
  }
  uint64_t length = GetNumber(head, 1, 4);
  int64_t total = static_cast<int64_t>(kFrameHead + kFrameCheck + length);
  if (file_size - offset < total) return false;
  payload.resize(static_cast<size_t>(length) + kFrameCheck);
  if (!file.ReadAt(offset + static_cast<int64_t>(kFrameHead), payload.data(), payload.size(), got,
                   error) ||
      got != payload.size()) {
    return false;
  }
  uint32_t check = static_cast<uint32_t>(GetNumber(payload, static_cast<size_t>(length), 4));
  payload.resize(static_cast<size_t>(length));
  if (Crc32(payload, Crc32(head)) != check) return false;
  frame = FrameAt{head[0], offset + static_cast<int64_t>(kFrameHead), payload.size()};
  return true;
}

bool WellFormed(const FrameAt& frame, std::string_view payload) {
  switch (frame.kind) {
    case 'R': return payload.size() >= 9 && static_cast<uint8_t>(payload[0]) < 4;
    case 'E': return payload.size() >= 4 && GetNumber(payload, 0, 4) <= payload.size() - 4;
    case 'C': return !payload.empty();
    case 'P': return payload.size() >= 8 && GetNumber(payload, 4, 4) <= payload.size() - 8;
    default: return false;
  }
}

// False when the header is torn or damaged: the journal covers no change.
bool ReadJournal(const HostFile& file, JournalContents& contents, std::string& error) {
  int64_t size = 0;
  if (!file.Size(size, error)) return false;
  std::string magic(kMagic.size(), '\0');
  size_t got = 0;
  if (!file.ReadAt(0, magic.data(), magic.size(), got, error) || magic != kMagic) return false;
  FrameAt frame{};
  std::string payload;
  int64_t at = static_cast<int64_t>(kMagic.size());
  if (!ReadFrame(file, at, size, frame, payload) || frame.kind != 'H' || payload.size() < 40) {
    return false;
  }
  for (int i = 0; i < 5; ++i) {
    contents.sizes[i] = static_cast<int64_t>(GetNumber(payload, static_cast<size_t>(8 * i), 8));
  }
  contents.alpha = payload.substr(40);
  int64_t alpha_size = static_cast<int64_t>(contents.alpha.size());
  if (contents.sizes[4] < 0 ? alpha_size != 0 : contents.sizes[4] != alpha_size) return false;
  at = frame.offset + static_cast<int64_t>(frame.length + kFrameCheck);
  while (ReadFrame(file, at, size, frame, payload) && WellFormed(frame, payload)) {
    contents.changes.push_back(frame);
    at = frame.offset + static_cast<int64_t>(frame.length + kFrameCheck);
  }
  return true;
}

bool ReadPayload(const HostFile& file, const FrameAt& frame, std::string& payload,
                 std::string& error) {
  payload.resize(frame.length);
  size_t got = 0;
  if (!file.ReadAt(frame.offset, payload.data(), payload.size(), got, error)) return false;
  if (got != payload.size()) {
    error = file.path() + ": shorter than when it was read";
    return false;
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

// The number n of a message text file name "F1N<n>.TXT" or "F2N<n>.TXT"; 0
// for any other name.
int TextFilePerson(std::string_view name) {
  if (name.size() < 8 || (name.substr(0, 3) != "F1N" && name.substr(0, 3) != "F2N") ||
      name.substr(name.size() - 4) != ".TXT") {
    return 0;
  }
  std::string_view digits = name.substr(3, name.size() - 7);
  if (digits.empty() || digits.size() > 5) return 0;
  int n = 0;
  for (char ch : digits) {
    if (ch < '0' || ch > '9') return 0;
    n = n * 10 + (ch - '0');
  }
  return n;
}

// A 'P' frame: first person(4), directory length(4), directory, then the
// names of the text files of that range that were there, each ended by NUL.
struct TextFileRange {
  int first_person = 0;
  std::string dir;
  std::set<std::string> existing;
};

TextFileRange ReadRange(std::string_view payload) {
  TextFileRange range;
  range.first_person = static_cast<int>(GetNumber(payload, 0, 4));
  size_t dir_length = static_cast<size_t>(GetNumber(payload, 4, 4));
  range.dir = std::string(payload.substr(8, dir_length));
  for (size_t at = 8 + dir_length; at < payload.size();) {
    size_t end = payload.find('\0', at);
    if (end == std::string_view::npos) end = payload.size();
    range.existing.insert(std::string(payload.substr(at, end - at)));
    at = end + 1;
  }
  return range;
}

// Removes the text files of the range that were not there at the start.
bool RemoveCreatedTextFiles(const TextFileRange& range, std::string& error) {
  std::vector<std::string> names;
  if (KindOfPath(range.dir) == PathKind::kAbsent) return true;
  if (!ListDirectory(range.dir, names, error)) return false;
  for (const std::string& name : names) {
    if (TextFilePerson(name) >= range.first_person && TextFilePerson(name) > 0 &&
        range.existing.count(name) == 0 && !RemoveFile(JoinPath(range.dir, name), error)) {
      return false;
    }
  }
  return true;
}

// Puts one saved change back.
bool UndoChange(const std::string& dir, const FrameAt& frame, std::string_view payload,
                std::set<std::string>& dirs, std::string& error) {
  if (frame.kind == 'P') {
    TextFileRange range = ReadRange(payload);
    dirs.insert(range.dir);
    return RemoveCreatedTextFiles(range, error);
  }
  if (frame.kind == 'R') {
    int index = static_cast<uint8_t>(payload[0]);
    int64_t offset = static_cast<int64_t>(GetNumber(payload, 1, 8));
    std::string_view original = payload.substr(9);
    HostFile file;
    return file.Open(DatabaseFilePath(dir, kRecordFileNames[index]), HostFile::Mode::kReadWrite,
                     error) &&
           file.WriteAt(offset, original.data(), original.size(), error);
  }
  size_t path_length =
      frame.kind == 'E' ? static_cast<size_t>(GetNumber(payload, 0, 4)) : payload.size();
  std::string path(frame.kind == 'E' ? payload.substr(4, path_length) : payload);
  dirs.insert(DirectoryOf(path));
  if (frame.kind == 'C') return RemoveFile(path, error);
  return RestoreFile(path, payload.substr(4 + path_length), error);
}

// Whether undoing can change every file it must.
bool CanUndo(const std::string& dir, const HostFile& journal, const JournalContents& contents,
             std::string& error) {
  std::vector<std::string> needed = {dir.empty() ? "." : dir};
  for (int i = 0; i < 5; ++i) {
    std::string path = DatabaseFilePath(dir, i < 4 ? kRecordFileNames[i] : AlphaRecord::kFileName);
    if (KindOfPath(path) != PathKind::kAbsent) needed.push_back(path);
  }
  std::string payload;
  for (const FrameAt& frame : contents.changes) {
    if (frame.kind == 'R') continue;
    if (!ReadPayload(journal, frame, payload, error)) return false;
    if (frame.kind == 'P') {
      std::string range_dir = ReadRange(payload).dir;
      if (KindOfPath(range_dir) != PathKind::kAbsent) needed.push_back(range_dir);
      continue;
    }
    size_t path_length =
        frame.kind == 'E' ? static_cast<size_t>(GetNumber(payload, 0, 4)) : payload.size();
    std::string path = frame.kind == 'E' ? payload.substr(4, path_length) : payload;
    // A created file that is gone already needs nothing.
    if (frame.kind == 'E' || KindOfPath(path) != PathKind::kAbsent) {
      needed.push_back(DirectoryOf(path));
    }
  }
  for (const std::string& path : needed) {
    if (!IsWritable(path)) {
      error = path + " cannot be written";
      return false;
    }
  }
  return true;
}

// Undoes the journal in dir, if there is one; one torn in its header is only removed.
RecoveryResult UndoJournal(const std::string& dir, std::string& error) {
  const std::string journal_path = JoinPath(dir, Journal::kFileName);
  if (KindOfPath(journal_path) == PathKind::kAbsent) return RecoveryResult::kNoJournal;
  HostFile journal;
  if (!journal.Open(journal_path, HostFile::Mode::kRead, error)) {
    // A journal that is no regular file (a FIFO, a directory) is nothing to undo.
    return IsWritable(dir.empty() ? "." : dir) && KindOfPath(journal_path) == PathKind::kRegular
               ? RecoveryResult::kFailed
               : RecoveryResult::kCannotUndo;
  }
  JournalContents contents;
  std::string read_error;
  if (!ReadJournal(journal, contents, read_error)) {
    if (!read_error.empty()) {
      error = read_error;
      return RecoveryResult::kFailed;
    }
    journal.Close();
    std::string ignored;
    if (RemoveFile(journal_path, ignored)) SyncDirectory(dir.empty() ? "." : dir, ignored);
    return RecoveryResult::kDiscarded;
  }
  if (!CanUndo(dir, journal, contents, error)) return RecoveryResult::kCannotUndo;

  // Latest change first, so a file created and then emptied ends up removed.
  std::set<std::string> dirs = {dir.empty() ? "." : dir};
  std::string payload;
  for (auto it = contents.changes.rbegin(); it != contents.changes.rend(); ++it) {
    if (!ReadPayload(journal, *it, payload, error) || !UndoChange(dir, *it, payload, dirs, error)) {
      return RecoveryResult::kFailed;
    }
  }
  for (int i = 0; i < 4; ++i) {
    std::string path = DatabaseFilePath(dir, kRecordFileNames[i]);
    int64_t original = contents.sizes[i];
    bool there = KindOfPath(path) != PathKind::kAbsent;
    if (original < 0) {
      if (!RemoveFile(path, error)) return RecoveryResult::kFailed;
      continue;
    }
    if (!there) {
      error = path + " is missing";
      return RecoveryResult::kFailed;
    }
    HostFile file;
    int64_t size = 0;
    if (!file.Open(path, HostFile::Mode::kReadWrite, error) || !file.Size(size, error) ||
        (size > original && !file.Truncate(original, error)) || !file.Sync(error)) {
      return RecoveryResult::kFailed;
    }
  }
  std::string alpha_path = DatabaseFilePath(dir, AlphaRecord::kFileName);
  bool alpha_restored = contents.sizes[4] < 0 ? RemoveFile(alpha_path, error)
                                              : RestoreFile(alpha_path, contents.alpha, error);
  if (!alpha_restored) return RecoveryResult::kFailed;
  for (const std::string& d : dirs) {
    // A file noted as created in a directory that is not there never was.
    if (KindOfPath(d) == PathKind::kAbsent) continue;
    if (!SyncDirectory(d, error)) return RecoveryResult::kFailed;
  }
  journal.Close();
  if (!RemoveFile(journal_path, error) || !SyncDirectory(dir.empty() ? "." : dir, error)) {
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
  saved_.clear();
  ranges_.clear();
  std::string header;
  std::string alpha;
  for (int i = 0; i < 5; ++i) {
    int64_t size = -1;
    std::string path = DatabaseFilePath(dir, i < 4 ? kRecordFileNames[i] : AlphaRecord::kFileName);
    if (!StatFile(path, size, i < 4 ? nullptr : &alpha, error)) return false;
    if (i < 4) sizes_[i] = size;
    PutNumber(header, static_cast<uint64_t>(size), 8);
  }
  header += alpha;
  const std::string journal_path = JoinPath(dir, kFileName);
  if (!file_.Open(journal_path, HostFile::Mode::kCreateNew, error)) return false;
  std::string start = std::string(kMagic) + Frame('H', header);
  if (!file_.WriteAt(0, start.data(), start.size(), error) || !file_.Sync(error) ||
      !SyncDirectory(dir.empty() ? "." : dir, error)) {
    file_.Close();
    std::string ignored;
    RemoveFile(journal_path, ignored);
    return false;
  }
  end_ = static_cast<int64_t>(start.size());
  return true;
}

bool Journal::Append(char kind, std::string_view payload, std::string& error) {
  if (!file_.is_open()) {
    error = "no import journal is open";
    return false;
  }
  std::string frame = Frame(kind, payload);
  if (!file_.WriteAt(end_, frame.data(), frame.size(), error) || !file_.Sync(error)) return false;
  end_ += static_cast<int64_t>(frame.size());
  return true;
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
  std::string absolute = AbsolutePath(path);
  std::string payload;
  PutNumber(payload, absolute.size(), 4);
  payload += absolute;
  payload += contents;
  return Append('E', payload, error);
}

bool Journal::NoteCreatedFile(const std::string& path, std::string& error) {
  if (CoversCreatedFile(path)) return true;
  return Append('C', AbsolutePath(path), error);
}

bool Journal::NoteTextFileRange(const std::string& dir, int first_person, std::string& error) {
  std::string absolute = AbsolutePath(dir.empty() ? "." : dir);
  if (ranges_.count(absolute) > 0) return true;
  std::vector<std::string> names;
  if (KindOfPath(absolute) != PathKind::kAbsent && !ListDirectory(absolute, names, error)) {
    return false;
  }
  std::string payload;
  PutNumber(payload, static_cast<uint64_t>(first_person), 4);
  PutNumber(payload, absolute.size(), 4);
  payload += absolute;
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
  std::string absolute = AbsolutePath(path);
  size_t slash = absolute.rfind('/');
  if (slash == std::string::npos) return false;
  auto range = ranges_.find(absolute.substr(0, slash));
  if (range == ranges_.end()) return false;
  int person = TextFilePerson(std::string_view(absolute).substr(slash + 1));
  return person > 0 && person >= range->second;
}

bool Journal::Undo(std::string& error) {
  file_.Close();
  RecoveryResult result = UndoJournal(dir_, error);
  return result == RecoveryResult::kUndone || result == RecoveryResult::kDiscarded ||
         result == RecoveryResult::kNoJournal;
}

bool Journal::Commit(std::string& error) {
  if (!file_.is_open()) {
    error = "no import journal is open";
    return false;
  }
  file_.Close();
  return RemoveFile(JoinPath(dir_, kFileName), error) &&
         SyncDirectory(dir_.empty() ? "." : dir_, error);
}

RecoveryResult RecoverJournal(const std::string& dir, std::string& error) {
  return UndoJournal(dir, error);
}

}  // namespace rw
