/*
 * Draws the opening menu, turns the typed letter into a conversion direction, and shows that
 * direction's text with a last chance to stop. The screens are constant tables of lines: the
 * menu's entries carry positions, the two long texts run down from the top. MainMenu has to come
 * first, and its caller must drop kNone before going on, since ExplanatoryScreen takes every
 * direction but kExport as an import.
 */
#include "dialogue/menu.h"

#include "convert/stop_path.h"
#include "dialogue/answers.h"

namespace rw {
namespace {

struct PlacedText {
  // Not used when column is 0.
  int row;
  int column;  // 0: the line after the one before
  const char* text;
};

// Entries are drawn in this order, and one with column 0 depends on the entry before it. The
// letter question stands at row 13, so the menu has to end above that row.
constexpr PlacedText kMenu[] = {
    {1, 21, "    RWGEDCOM Version 2.5 "},
    {3, 3, "A GEDCOM file is a file in a special format which can be read by other "},
    {4, 0, "  genealogy programs.  You can exchange data with other people which use  "},
    {5, 0, "  different computers or different programs."},
    {8, 21, "C - Create a GEDCOM file   (export data)"},
    {9, 21, "A - Add GEDCOM file to Rootwell  (import data)"},
    {10, 21, "S - Stop"},
};

constexpr const char* kExportScreen[] = {
    "                       CREATE A GEDCOM FILE",
    "This program can create a Gedcom file which can be read by PAF or any other",
    "program which is compatable with PAF 2.1 Gedcom files.  Some programs which",
    "read Gedcom files, expect all DATES to be in Type 2 format.  Read DOC file",
    "about date types, and Appendix J about ROOTUTIL which converts dates.",
    "",
    "         The default parameters are as follows:",
    "   - in Rootwell -      - in Gedcom file -",
    "",
    "   Birth information        >   Birth information",
    "   Date after birth         >   Christened information",
    "   Death information        >   Death information",
    "   Date after death         >   Buried information",
    "   Fifth date               >   not copied",
    "   Ref (below fifth date)   >   Ref Num",
    "   Occupation (last field)  >   Occupation",
    "",
    "   Marriage information     >   Marriage information",
    "   Date after marriage      >   not copied",
    "",
    "   Message lines (7)        >   Notes",
    "   Text files ($$)          >   Notes",
};

constexpr const char* kImportScreen[] = {
    "This program will move data from a GEDCOM file to ROOTWELL data files.",
    "",
    "This version will read a GEDCOM file created in PAF version 2.0 or 2.1 format.",
    "",
    "There will be a set of ROOTWELL files which will get added to,",
    "and a GEDCOM formated file, which is the file being read.",
    "As people are read from the GEDCOM file and added to the ROOTWELL set,",
    "they will have new numbers assigned.  If the ROOTWELL files are ",
    "currently empty, then the numbering will start with 1.",
    "  ",
    "IT IS POSSIBLE TO MESS UP YOUR EXISTING FILES IF ANYTHING GOES WRONG ",
    "WITH THIS PROGRAM.  (Hardware, software, or disks full, etc.)",
    "",
    "THEREFORE:",
    "",
    "BE SURE TO HAVE BACKUP COPIES OF ALL EXISTING ROOTWELL DATA FILES",
    "BEFORE PROCEEDING",
    "",
    "Everyone from the GEDCOM file will be added, and linked together.",
    "If you are adding to existing data files, use the ADD routine in ROOTWELL to ",
    "link to the previously existing data (using F8 or the peoples' numbers).  ",
};

void DrawMenu(Console& console) {
  console.ClearScreen();
  for (const PlacedText& placed : kMenu) {
    // After the entry at 3, 3 the cursor is already on the next line, so the one marked 4, 0 is
    // written without a move; its leading blanks do the indenting.
    if (placed.column > 0) console.MoveTo(placed.row, placed.column);
    console.WriteLine(placed.text);
  }
}

// N is taken from the table itself, so a screen can gain or lose lines without a count to keep in
// step.
template <size_t N>
void ShowLines(Console& console, const char* const (&lines)[N]) {
  for (const char* line : lines) console.WriteLine(line);
}

}  // namespace

Direction MainMenu(Console& console) {
  for (;;) {
    DrawMenu(console);
    console.MoveTo(13, 25);
    std::string answer = AskText(console, "Choose a letter ");
    if (answer == "C" || answer == "c") return Direction::kExport;
    if (answer == "A" || answer == "a") return Direction::kImport;
    if (answer == "S" || answer == "s") {
      // Moves below the menu so that whatever is printed next does not land among its lines.
      console.MoveTo(24, 1);
      console.WriteLine();
      return Direction::kNone;
    }
    // Anything else, an empty answer included, sounds the bell and draws the whole menu again,
    // which also clears the wrong letter.
    console.Bell();
  }
}

bool ExplanatoryScreen(Console& console, Direction direction) {
  console.ClearScreen();
  if (direction == Direction::kExport) {
    ShowLines(console, kExportScreen);
  } else {
    ShowLines(console, kImportScreen);
  }
  console.WriteLine();
  std::string answer = AskText(console, "Type C to CONTINUE now or anything else to stop. ");
  if (answer == "C" || answer == "c") return true;
  // Unlike S in the menu, a refusal here shows the stop path before false tells the caller to end.
  ShowStopPath(console);
  return false;
}

}  // namespace rw
