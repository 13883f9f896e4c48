#include "import/note_lines.h"

#include <algorithm>
#include <cstring>

namespace rw {
namespace {

// The width of the stored line that text begins: one less for one that
// begins with "$$", so that the blank a message line puts in front of such
// a text still fits.
size_t WidthFor(std::string_view text) {
  return text.starts_with("$$") ? kNoteLineWidth - 1 : kNoteLineWidth;
}

// The length of the next stored line of a text longer than its width: up to
// the last blank within reach that follows a word, else the full width.
size_t NextLineLength(std::string_view text) {
  const size_t width = WidthFor(text);
  for (size_t end = width; end > 0; --end) {
    if (text[end] == ' ' && text[end - 1] != ' ') return end;
  }
  return width;
}

}  // namespace

void NoteLineWrapper::Begin(std::string_view text) {
  End();
  open_ = true;
  first_ = true;
  Join(text);
}

void NoteLineWrapper::Join(std::string_view text) {
  open_ = true;
  size_t last = text.find_last_not_of(' ');
  if (last == std::string_view::npos) {
    held_blanks_ += text.size();
    return;
  }
  // The held blanks go in first, a stored line's width of them at a time.
  static constexpr std::string_view kBlanks =
      "                                                                              ";
  static_assert(kBlanks.size() == kNoteLineWidth);
  for (; held_blanks_ > 0; held_blanks_ -= std::min(held_blanks_, kBlanks.size())) {
    Append(kBlanks.substr(0, std::min(held_blanks_, kBlanks.size())));
  }
  Append(text.substr(0, last + 1));
  held_blanks_ = text.size() - last - 1;
}

// Taken a little at a time, so a long text never piles up: at most one
// character more than a stored line waits.
void NoteLineWrapper::Append(std::string_view text) {
  while (!text.empty()) {
    const size_t take = std::min(text.size(), pending_.size() - pending_size_);
    std::memcpy(pending_.data() + pending_size_, text.data(), take);
    pending_size_ += take;
    text.remove_prefix(take);
    HandOnFullLines();
  }
}

void NoteLineWrapper::Close() {
  held_blanks_ = 0;
  HandOnFullLines();
  HandOn(pending());
  pending_size_ = 0;
  open_ = false;
}

void NoteLineWrapper::HandOnStoredLines() {
  while (pending_size_ > WidthFor(pending())) {
    const size_t length = NextLineLength(pending());
    HandOn(pending().substr(0, length));
    pending_size_ -= length;
    std::memmove(pending_.data(), pending_.data() + length, pending_size_);
  }
}

void NoteLineWrapper::HandOn(std::string_view stored) {
  sink_(stored, first_);
  first_ = false;
}

}  // namespace rw
