// A text file written line by line (each line ended by CR LF) that replaces
// the file of that name only when it is complete: the lines go to a new file
// beside it, which Commit() syncs and renames over the name, then syncs the
// directory. Until then any earlier file of that name is as it was; on a
// failure (at once), Abandon() or destruction without Commit() the new file
// is removed.
//
// The new file's name is the target's name (shortened and given a hash of
// it when it is long, so it fits in a directory entry), the process number
// and an attempt number, ending ".TMP". One such file left by a process
// that is gone (a killed export) is removed by the next writer of that name.
#pragma once

#include <string>
#include <string_view>

#include "host/host_file.h"

namespace rw {

class ReplacingWriter {
 public:
  ReplacingWriter() = default;
  ReplacingWriter(const ReplacingWriter&) = delete;
  ReplacingWriter& operator=(const ReplacingWriter&) = delete;
  ~ReplacingWriter();

  // dos_name as for TextWriter::Create: an existing file whose name differs
  // only in letter case is the one replaced (and keeps its permissions).
  // Only a regular file is replaced: anything else by that name is a failure.
  bool Create(std::string_view dos_name, std::string& error);
  // The same for a host path taken exactly as it is: no DOS-name mapping,
  // no other letter case (a command line's name).
  bool CreateAt(const std::string& host_path, std::string& error);
  bool WriteLine(std::string_view line, std::string& error);
  // Bytes as they are, with no line end added.
  bool Write(std::string_view bytes, std::string& error);
  bool Commit(std::string& error);
  void Abandon();
  bool is_open() const { return file_.is_open(); }
  const std::string& target() const { return target_; }        // host path replaced
  const std::string& temporary() const { return temporary_; }  // host path written

 private:
  bool Flush(std::string& error);
  bool CreateTemporary(std::string& error);
  HostFile file_;
  std::string target_;
  std::string temporary_;
  std::string buffer_;
  int64_t written_ = 0;
};

}  // namespace rw
