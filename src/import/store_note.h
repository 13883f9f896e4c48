// Note lines of the person being imported. The first five become message
// records linked from messages slots 1-5; from the sixth counted line on the
// lines go into message text files F1N<n>.TXT (lines 6-25) and F2N<n>.TXT
// (line 26 on) under the message text path, each referred to by a "$$"
// message record in slot 6 and slot 7. Before the first line of each further
// note in a text file stands a separator line of two blanks, counted too.
#pragma once

#include <string>
#include <string_view>

#include "import/import_steps.h"
#include "import/note_lines.h"
#include "run/conversion.h"

namespace rw {

// A message line that begins with this refers to a message text file.
constexpr std::string_view kTextFileReference = "$$";

// The text of a note line as a message line stores it: one that begins
// with "$$" gets a blank in front, so that it stays text and is never taken
// for a reference to a file (only the import's own references are).
std::string AsNoteText(std::string_view text);

// Columns 8-87 of a note line, trailing blanks removed, then blanks removed
// from the front one at a time while it is over 78 characters and has one.
std::string ShortenedNoteText(std::string_view line);

// The name of the person's first (which 1) or second (which 2) text file.
std::string MessageTextFileName(const std::string& path, int which, int person);

// Whether the import can change the message text files it may write: the
// text files' directory, when it is there, and each F1N<n>.TXT and F2N<n>.TXT
// in it from the first new person's number on (such a file is emptied when
// its person has long notes). False with the file and the reason in error.
// A symlink or other non-regular file there is left to the create, which
// refuses it before anything of it changes. The files are named as options
// name them.
bool CanChangeMessageTextFiles(const Conversion& c, const ImportOptions& options,
                               std::string& error);

// Stores one "1 NOTE"/"2 CONT" (or "1 CONT") line of the person, who owns
// the message records and links them from the messages slots of its record;
// the person's note_count is the running count. The text files are named
// under the options' message text path.
void StoreNote(Conversion& c, const ImportOptions& options, ImportPerson& person,
               std::string_view line);
// The same for a note line's text of at most 78 characters; starts_note
// tells a line that begins a note (its "1 NOTE") from a continuation.
void StoreNoteText(Conversion& c, const ImportOptions& options, ImportPerson& person,
                   std::string_view text, bool starts_note);

}  // namespace rw
