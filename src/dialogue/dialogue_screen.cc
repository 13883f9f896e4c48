#include "dialogue/dialogue_screen.h"

#include <cstring>
#include <string>

namespace rw {
namespace {

// The pieces of a progress row, put together in the console's room: a
// string literal (N - 1 characters, the last of its N being the closing NUL)
// and a count of blanks, both of a length known when the program is built
// and so copied without a call, and a text of the run.
template <size_t N>
struct Blanks {};

template <size_t N>
constexpr size_t SizeOf(const char (&)[N]) {
  return N - 1;
}
size_t SizeOf(std::string_view text) { return text.size(); }
template <size_t N>
constexpr size_t SizeOf(Blanks<N>) {
  return N;
}

template <size_t N>
char* PutIn(char* at, const char (&text)[N]) {
  std::memcpy(at, text, N - 1);
  return at + (N - 1);
}
char* PutIn(char* at, std::string_view text) { return at + text.copy(at, text.size()); }
template <size_t N>
char* PutIn(char* at, Blanks<N>) {
  std::memset(at, ' ', N);
  return at + N;
}

// The row of the pieces at a column: the move there, then the pieces one after another.
template <class... Pieces>
void DrawRow(Console& console, int column, const Pieces&... pieces) {
  char* at = console.Row(column, (SizeOf(pieces) + ...));
  ((at = PutIn(at, pieces)), ...);
  console.ShowRow();
}

}  // namespace

void DialogueScreen::Heading(std::string_view heading) {
  console_.WriteLine();
  console_.WriteLine();
  console_.WriteLine(heading);
  console_.WriteLine();
}

void DialogueScreen::Lines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) console_.WriteLine(line);
}

void DialogueScreen::PassStarted(Pass pass) {
  switch (pass) {
    case Pass::kPaf20Names: Heading("WRITING TO NAME FILE"); return;
    case Pass::kPaf21Names: Heading("Writing to Rootwell NAME file"); return;
    case Pass::kMarriageNumbers:
      console_.Pause(2);
      Heading("READING MARRIAGE INFO");
      return;
    case Pass::kMarriages:
      console_.Pause(2);
      Heading("WRITING NEW MARRIAGE FILE");
      return;
    case Pass::kMarriageCheck:
      console_.WriteLine();
      console_.Pause(1);
      console_.WriteLine();
      console_.WriteLine("Copying is complete  ");
      console_.Pause(1);
      console_.WriteLine();
      console_.WriteLine("Checking new marriage file");
      console_.WriteLine();
      return;
    case Pass::kExportNames: Heading("Transfering names"); return;
    case Pass::kExportMarriages: Heading("Marriages"); return;
    case Pass::kAlphaFile:
      console_.WriteLine();
      console_.WriteLine();
      console_.WriteLine("Constructing alpha file - please wait");
      console_.Pause(1);
      return;
    case Pass::kAlphaKeys: console_.WriteLine(); return;
  }
}

// The progress row of an import's record: first its key, then its new
// number, both rewritten in place on one row, each put together in the
// console's room with no string built for it.
void DialogueScreen::RecordKey(Pass pass, std::string_view key) {
  if (pass == Pass::kMarriages) {
    DrawRow(console_, 1, key, Blanks<30>{});
  } else {
    DrawRow(console_, 1, key, Blanks<62>{});
  }
}

void DialogueScreen::RecordKey(Pass pass, int number_in_file) {
  RecordKey(pass, NumberChars(number_in_file).text());
}

void DialogueScreen::RecordNumber(Pass pass, int number) {
  if (pass == Pass::kMarriages) {
    DrawRow(console_, 10, "new number is ", NumberChars(number).text());
  } else {
    DrawRow(console_, 8, "new num is ", NumberChars(number).text());
  }
}

void DialogueScreen::RecordReached(Pass pass, int number, std::string_view name) {
  if (pass == Pass::kExportNames) {
    DrawRow(console_, 1, NumberChars(number).text(), name);
  } else {
    DrawRow(console_, 1, NumberChars(number).text());
  }
}

void DialogueScreen::PlaceStored(int) { console_.MoveToColumn(70); }

void DialogueScreen::KeyMade(std::string_view name, std::string_view key) {
  DrawRow(console_, 1, name, "  ", key, "  ");
}

void DialogueScreen::MessageTextFileStarted(std::string_view name) {
  console_.Write("Creating message text file:  " + std::string(name));
  console_.WriteLine();
}

void DialogueScreen::PlaceholderAdded(int person, Spouse as) {
  console_.WriteLine("Adding person number" + NumberText(person) +
                     (as == Spouse::kHusband ? "as a husband" : "as a wife"));
}

void DialogueScreen::OverLimit(Limit limit, int person) {
  const bool ring = limit != Limit::kSpousesOfPerson && limit != Limit::kHusbandsOfPerson;
  if (ring) console_.Bell();
  console_.WriteLine(OverLimitText(limit, person));
  console_.Pause(limit == Limit::kSpouses || limit == Limit::kChildren ? 7 : 4);
}

void DialogueScreen::LineError(std::string_view heading, std::string_view line) {
  console_.WriteLine(heading);
  console_.WriteLine(line);
  console_.WriteLine();
  console_.Pause(2);
}

void DialogueScreen::FamilyWithoutSpouses() {
  console_.Bell();
  console_.WriteLine();
  console_.WriteLine(
      "The marriage number is in the GEDCOM file, but the husband and wife are not!");
  console_.WriteLine("The marriage will be ignored.");
  console_.Pause(5);
}

void DialogueScreen::WrongDialect(FileDialect file_is) {
  console_.Bell();
  console_.WriteLine();
  Lines(WrongDialectLines(file_is));
  console_.Bell();
  console_.Pause(12);
}

void DialogueScreen::MissingTextFile(std::string_view name, std::string_view why) {
  console_.Bell();
  console_.WriteLine();
  console_.WriteLine(MissingTextFileText(name));
  console_.Note(why);
  console_.Pause(3);
}

// The screen has no line for it; the note beside the screen tells it.
void DialogueScreen::TextFileCut(std::string_view name, int64_t copied_bytes) {
  console_.Note("Message text file " + std::string(name) + " cut: only its first " +
                std::to_string(copied_bytes >> 20) + " MB were copied");
}

// A report that stops the import gets a row of its own, not the end of a progress row.
void DialogueScreen::ImportStopped() { console_.WriteLine(); }

void DialogueScreen::ExportFinished() {
  console_.WriteLine();
  console_.WriteLine();
  console_.WriteLine("FINISHED");
  console_.Pause(1);
}

void DialogueScreen::ImportKept() {
  console_.WriteLine();
  console_.Pause(1);
  console_.WriteLine();
  console_.WriteLine("All done!");
}

void DialogueScreen::JournalEmptied(std::string_view note) {
  console_.WriteLine();
  console_.WriteLine(note);
}

void DialogueScreen::ImportFinished() {
  console_.WriteLine();
  console_.WriteLine("It would be a good idea to run ROOTUTIL menu item Q to be sure the file");
  console_.WriteLine("structure is ok.");
  console_.Pause(5);
}

void DialogueScreen::UnfinishedImportUndone() {
  console_.WriteLine();
  console_.WriteLine(UnfinishedImportUndoneText());
}

// The old program's line first, as it was; the file and the system's reason
// follow on a line of their own beside the screen.
void DialogueScreen::CannotOpen(std::string_view name, std::string_view why) {
  console_.WriteLine();
  console_.WriteLine(CannotOpenText(name));
  if (!why.empty()) console_.Note(why);
}

void DialogueScreen::TooFewFileHandles(std::string_view name, std::string_view reason) {
  for (const std::string& line : TooFewFileHandlesLines()) {
    console_.WriteLine();
    console_.WriteLine(line);
  }
  console_.Note(std::string(name) + ": " + std::string(reason));
}

void DialogueScreen::GedcomFileEmpty(std::string_view name) {
  console_.WriteLine();
  console_.WriteLine(GedcomFileEmptyText(name));
}

void DialogueScreen::CannotLockDatabase(std::string_view name, std::string_view why) {
  console_.WriteLine();
  console_.WriteLine(CannotOpenText(name));
  console_.WriteLine(why);
}

void DialogueScreen::RunStopped(std::string_view report) { console_.WriteLine(report); }

void DialogueScreen::OutOfMemory() {
  console_.WriteLine();
  console_.WriteLine(OutOfMemoryText());
}

void DialogueScreen::ImportUndone() { console_.WriteLine(ImportUndoneText()); }

void DialogueScreen::ImportNotUndone(std::string_view error) { Lines(ImportNotUndoneLines(error)); }

}  // namespace rw
