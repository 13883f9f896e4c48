// Note lines of any length made into the stored lines of at most 78
// characters that message records and message text files hold.
//
// A line that fits is one stored line. A longer one is wrapped before a
// blank: each stored line ends with the last whole word that fits, and the
// blanks after that word open the next stored line. A blank at the end of a
// stored line would be taken for the padding of the 78-character field and
// lost; at the front it is kept. So no blank is squeezed out, and the stored
// lines put back together without anything between them give the text again.
// A word longer than 78 characters (with the blanks in front of it) is cut
// into pieces of 78. The blanks a note line ends with are padding and are
// dropped; blanks that a "2 CONC" continues after are text and are kept. A
// stored line that begins with "$$" is at most 77 characters long, so that
// the blank put before it to keep it text fits.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace rw {

constexpr size_t kNoteLineWidth = 78;

// Takes the text of note lines ("1 NOTE", "2 CONT") and of their "2 CONC"
// continuations, and hands on each stored line as soon as it is known.
// It keeps at most one stored line and the text given in one call.
class NoteLineWrapper {
 public:
  // first: the stored line is the first one of its note line.
  using Sink = std::function<void(std::string_view stored, bool first)>;
  explicit NoteLineWrapper(Sink sink) : sink_(std::move(sink)) {}

  // The text of a new note line; the note line before it is ended first.
  void Begin(std::string_view text);
  // Text joining the current note line without a break ("2 CONC"); with no
  // note line begun, it begins one.
  void Join(std::string_view text);
  // Ends the current note line: what is left of it goes out, an empty note
  // line as one empty stored line. Nothing when no note line is open, as
  // for most lines of a record, which end whatever note came before them.
  void End() {
    if (open_) Close();
  }

 private:
  void Close();
  void Append(std::string_view text);
  // Once more than a line's width is waiting, the next stored line is
  // decided. No width is below kNoteLineWidth - 1 (that of a line that
  // begins with "$$"), so text no longer than that waits as it is.
  void HandOnFullLines() {
    if (pending_size_ > kNoteLineWidth - 1) HandOnStoredLines();
  }
  void HandOnStoredLines();
  void HandOn(std::string_view stored);
  std::string_view pending() const { return {pending_.data(), pending_size_}; }

  Sink sink_;
  // The text not handed on yet: never more than a stored line and one
  // character, so it has room of its own and needs no allocation.
  std::array<char, kNoteLineWidth + 1> pending_{};
  size_t pending_size_ = 0;
  // Blanks after the last text, counted rather than kept: they come back
  // when further text follows them, and a note line's last ones are lost.
  size_t held_blanks_ = 0;
  bool open_ = false;
  bool first_ = true;
};

}  // namespace rw
