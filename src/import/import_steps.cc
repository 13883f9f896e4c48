#include "import/import_steps.h"

#include <string>

#include "dates/dates.h"
#include "dates/modern_dates.h"
#include "db/text.h"
#include "import/store_place.h"

namespace rw {

void PrepareImport(Database& db) {
  ClearPerson(db);
  ClearMarriageRecord(db.marriages);
}

void ShowPassHeading(Console& console, std::string_view heading) {
  console.WriteLine();
  console.WriteLine();
  console.WriteLine(heading);
  console.WriteLine();
}

void ShowProgressKey(Console& console, ProgressRow row, std::string_view key) {
  console.MoveToColumn(1);
  console.Write(std::string(key) +
                (row == ProgressRow::kPerson ? "  " + std::string(60, ' ') : std::string(30, ' ')));
}

void ShowProgressNumber(Console& console, ProgressRow row, int number) {
  if (row == ProgressRow::kPerson) {
    console.MoveToColumn(8);
    console.Write("new num is " + NumberText(number));
  } else {
    console.MoveToColumn(10);
    console.Write("new number is " + NumberText(number));
  }
}

void ShowWrongDialect(Console& console, std::string_view dialect) {
  console.Bell();
  console.WriteLine();
  console.WriteLine("ERROR - Please restart this program and specify that the ");
  console.WriteLine("GEDCOM file is a " + std::string(dialect) + " format file.");
  console.Bell();
  console.Pause(12);
  throw ProgramEnd{1, ""};
}

void PlaceTitle(Conversion& c, std::string_view line) {
  RecordFile& names = c.db.names;
  std::string title(TrimRight(Columns(line, 8, 22)));
  switch (c.title_placement) {
    case 1:  // before the name
      names.SetText(NameRecord::name, title + " " + std::string(names.Text(NameRecord::name)));
      break;
    case 2:  // after the name
      names.SetText(NameRecord::name, names.Trimmed(NameRecord::name) + " " + title);
      break;
    case 3:  // into the occupation field
      names.SetText(NameRecord::occupation, title);
      break;
    default: break;
  }
}

std::string_view TagOf(std::string_view line) {
  size_t start = line.find(' ');
  if (start == std::string_view::npos) return {};
  std::string_view rest = TrimLeft(line.substr(start));
  if (rest.starts_with("@")) {  // a record's identifier comes before its tag
    size_t close = rest.find('@', 1);
    rest = close == std::string_view::npos ? std::string_view() : TrimLeft(rest.substr(close + 1));
  }
  return rest.substr(0, rest.find(' '));
}

std::string_view RecordTypeOf(std::string_view line) { return TagOf(line); }

void ReportCut(Conversion& c, const GedcomLines& in, std::string_view field, int last_column) {
  if (TrimRight(in.line()).size() > static_cast<size_t>(last_column)) {
    c.report.Add(ImportReport::Kind::kFieldCut, field, in.line_number());
  }
}

void LinkSpouse(Conversion& c, ImportPerson& person, int m, int line) {
  if (person.spouse_count > kSpouseSlots) {
    c.report.Add(ImportReport::Kind::kOverLimit, "ninth or later marriage", line);
    c.console.Bell();
    c.console.WriteLine("This person has over the RW limit of 8 spouses");
    c.console.Pause(7);
    return;
  }
  c.db.names.SetNum2(NameRecord::marriages, m, person.spouse_count++);
}

int EventSlot(const GedcomLines& in, std::string_view christening_tag) {
  if (in.Is("1 BIRT")) return 1;
  if (in.Is(christening_tag)) return 2;
  if (in.Is("1 DEAT")) return 3;
  if (in.Is("1 BURI")) return 4;
  return 0;
}

void ReadEventLines(Conversion& c, GedcomLines& in, int slot) {
  const bool paf20 = c.dialect == Dialect::kPaf20;
  RecordFile& owner = slot <= 5 ? c.db.names : c.db.marriages;
  const Field date = slot <= 5 ? NameRecord::dates[slot - 1] : MarriageRecord::marriage_date;
  for (;;) {
    in.Next();
    if (in.Is("2 DATE")) {
      if (paf20) {
        owner.SetText(date, ConvertDate20(in.line(), c.date_format));
      } else {
        std::string simplified = SimplifiedDateLine(in.line(), in.gedcom7());
        if (TidiedDateValue(Columns(simplified, 8, static_cast<int>(simplified.size()))).size() >
            15) {
          c.report.Add(ImportReport::Kind::kFieldCut, "date", in.line_number());
        }
        owner.SetText(date, PadTo(TidyDate21(simplified), 15));
      }
    } else if (in.Is("2 PLAC")) {
      if (!paf20) ReportCut(c, in, "place", 57);
      StorePlace(c, in.line(), slot, paf20 ? PlaceForm::kPaf20 : PlaceForm::kPaf21);
    } else if (paf20 || EndsStructure(in)) {
      return;
    }
  }
}

bool EndsStructure(const GedcomLines& in) {
  int level = in.Level();
  return level == 0 || level == 1;
}

void PassOverStructure(GedcomLines& in) {
  do {
    in.Next();
  } while (!EndsStructure(in));
}

}  // namespace rw
