// The note records of a PAF 2.1 file ("0 @N12@ NOTE ...", GEDCOM 7's shared
// notes "0 @N12@ SNOTE ..."), which today's programs write once and refer to
// from each person ("1 NOTE @N12@", "1 SNOTE @N12@"). They may stand
// anywhere in the file, so the import finds them first and keeps only where
// each one starts; a person's reference then reads its lines from the file
// again.
//
// The reading for them goes on (on a host that allows it, on a thread of its
// own) while the individuals are read: each question waits only until the
// reading has gone far enough to answer it, so a file whose notes all stand
// in its persons' lines is read by both at once.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/background.h"
#include "host/files.h"
#include "run/conversion.h"
#include "run/import_report.h"

namespace rw::paf21 {

// One line of a note record: its first line's text starts the note, a
// "1 CONT" line is a further note line, a "1 CONC" line's text joins the
// line before it.
struct NoteText {
  std::string_view text;
  bool starts_note = false;
  bool joins = false;
  bool html = false;  // the record's "1 MIME" is text/html
};

class NoteRecords {
 public:
  using Decode = std::function<void(std::string& line)>;

  NoteRecords() = default;
  NoteRecords(const NoteRecords&) = delete;
  NoteRecords& operator=(const NoteRecords&) = delete;
  ~NoteRecords();  // a reading still under way is stopped

  // Starts reading the GEDCOM file (source: its name, or the file the import
  // reads in its place) once for the note records; a read error ends the
  // program with a report, at the latest by Finish. decode turns each line
  // into the database's text. A note record that no reference can name (no
  // usable identifier, or one an earlier note record has) goes into the
  // report as a record passed over, as does every other record after
  // "0 TRLR", which the passes do not read; so does every line that does not
  // begin with a level number, which no pass can read. Those entries stand
  // in the report where it was when the reading began, before whatever the
  // passes add meanwhile.
  void Index(Conversion& c, const std::string& source, Decode decode);
  // Waits for the reading to end and puts what it reported into the report.
  // Every question below that needs the whole file does so too.
  void Finish();

  // Hands over the lines of the note record with this identifier (the text
  // between its "@" signs), in order. False for an identifier that has no
  // record. A record whose text is itself a reference hands over nothing and
  // counts as named by no one, so that the report lists it.
  bool Copy(std::string_view identifier, const std::function<void(const NoteText&)>& take);

  // Whether the note of the "1 NOTE" line at this line number of the file
  // is HTML: a "2 MIME text/html" line stands among its lines.
  bool IsHtmlNote(int line);

  // The individual and family records with a usable identifier the scan found.
  int individuals() {
    Finish();
    return individuals_;
  }
  int families() {
    Finish();
    return families_;
  }

  // Every note record no person referred to, as a record passed over.
  void ReportUnreferenced(ImportReport& report);

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  // The reading itself, wherever it runs; what it finds is its own until
  // it has ended, except for what it hands over by Publish.
  void Read();
  // Hands the HTML note lines found so far to the questions, with the line
  // before which every note line is settled; done at the end.
  void Publish(int settled, bool done);
  // Waits until the note of every line before settled is known, or the
  // reading has ended; then takes what it handed over, and once it has
  // ended, all it found.
  void WaitUntilSettled(int settled);
  void TakeWhatWasFound();

  Conversion* c_ = nullptr;
  int individuals_ = 0;
  int families_ = 0;
  Decode decode_;
  TextReader reader_;
  ImportReport found_;           // what the reading reported
  size_t report_at_ = 0;         // where it goes in the import's report
  std::vector<int> html_found_;  // found by the reading, not yet handed over
  std::atomic<bool> stop_ = false;

  // Between the reading and the questions.
  std::mutex mutex_;
  std::condition_variable handed_over_;
  std::vector<int> html_handed_;
  int settled_handed_ = 0;
  bool done_handed_ = false;
  bool waiting_ = false;

  // The questions' side.
  int settled_ = 0;  // every note line before it is in html_note_lines_
  bool started_ = false;
  bool finished_ = false;  // the reading has ended and what it found is taken
  struct Start {
    int64_t offset = 0;
    int line = 0;
    bool referenced = false;
    bool html = false;
    bool shared = false;  // an SNOTE record
  };
  std::unordered_map<std::string, Start, Hash, std::equal_to<>> starts_;
  std::vector<int> html_note_lines_;  // in the order of the file
  BackgroundWork reading_;            // last: it ends before what it uses goes
};

}  // namespace rw::paf21
