/*
 * Fills a person's or marriage's record from the current line of a GedcomLines and reports values
 * that are cut, replaced or passed over. The event readers read on from the event's own line and
 * stop with the line that ends it still current, so a caller has to look at that line before
 * reading another. Line numbers kept in ImportPerson let a later line report the value it
 * replaces.
 */
#include "import/import_steps.h"

#include <string>

#include "base/text.h"
#include "import/store_place.h"

namespace rw {

void PlaceTitle(Conversion& c, const GedcomLines& in, ImportPerson& person,
                TitlePlacement placement) {
  Record<NameRecord>& names = person.record;
  const std::string_view line = in.line();
  const size_t name_width = static_cast<size_t>(NameRecord::name.width);
  std::string title(TrimRight(Columns(line, 8, 22)));
  bool title_cut = TrimRight(Columns(line, 8, static_cast<int>(line.size()))).size() > title.size();
  bool name_cut = false;
  switch (placement) {
    case TitlePlacement::kBefore: {  // before the name
      std::string name(names.Text(NameRecord::name));
      // The name stands last, so it is the name that loses its end: "Dr" before "John Smith" needs
      // 2 + 1 + 10 = 13 characters.
      name_cut = title.size() + 1 + TrimRight(name).size() > name_width;
      names.SetText(NameRecord::name, title + " " + name);
      person.titles_in_name.push_back(in.line_number());
      break;
    }
    case TitlePlacement::kAfter: {
      std::string name = std::string(names.Trimmed(NameRecord::name)) + " " + title;
      // Here the title stands last and is what an overflow cuts; both causes together still make
      // one report.
      title_cut = title_cut || name.size() > name_width;
      names.SetText(NameRecord::name, name);
      person.titles_in_name.push_back(in.line_number());
      break;
    }
    case TitlePlacement::kOccupation:
      ReplaceOccupation(c, in, person, "TITL");
      names.SetText(NameRecord::occupation, title);
      break;
    default: break;
  }
  if (title_cut) c.report.Add(ImportReport::Kind::kFieldCut, "title", in.line_number());
  if (name_cut) c.report.Add(ImportReport::Kind::kFieldCut, "name", in.line_number());
}

// The caller sets the field itself. The tag is kept as a view, so its characters have to outlive
// person, as those of a literal do.
void ReplaceOccupation(Conversion& c, const GedcomLines& in, ImportPerson& person,
                       std::string_view tag) {
  if (person.occupation_line != 0) {
    c.report.Add(ImportReport::Kind::kReplaced, person.occupation_tag, person.occupation_line);
  }
  person.occupation_line = in.line_number();
  person.occupation_tag = tag;
}

void ReplaceName(Conversion& c, ImportPerson& person) {
  for (int line : person.titles_in_name) c.report.Add(ImportReport::Kind::kReplaced, "TITL", line);
  // Emptied so that a further name line does not report the same titles again.
  person.titles_in_name.clear();
}

// Read byte by byte: the tag stands within a line's first few bytes, closer
// than a search of the whole line pays for.
std::string_view TagOf(std::string_view line) {
  const size_t size = line.size();
  // Most lines: a level of one digit, a blank and the tag.
  if (size > 2 && line[0] != ' ' && line[1] == ' ' && line[2] != ' ' && line[2] != '@') {
    size_t end = 3;
    while (end < size && line[end] != ' ') ++end;
    return line.substr(2, end - 2);
  }
  // Longer levels, extra blanks and identifiers come here. In "0 @S1@ SOUR" the identifier opens
  // at index 2 and closes at 5, and the tag is the four characters from 7.
  size_t at = 0;
  while (at < size && line[at] != ' ') ++at;
  if (at == size) return {};
  while (at < size && line[at] == ' ') ++at;
  if (at < size && line[at] == '@') {  // a record's identifier comes before its tag
    size_t close = at + 1;
    while (close < size && line[close] != '@') ++close;
    if (close == size) return {};
    at = close + 1;
    while (at < size && line[at] == ' ') ++at;
  }
  size_t end = at;
  while (end < size && line[end] != ' ') ++end;
  return line.substr(at, end - at);
}

void ReportCut(Conversion& c, const GedcomLines& in, std::string_view field, int last_column) {
  if (TrimRight(in.line()).size() > static_cast<size_t>(last_column)) {
    c.report.Add(ImportReport::Kind::kFieldCut, field, in.line_number());
  }
}

void ReportPassedOver(Conversion& c, GedcomLines& in, std::string_view record) {
  if (in.AccountedFor() || in.Level() < 1) return;
  c.report.Add(ImportReport::Kind::kTagPassedOver, std::string(record) + " " + in.TagPath(),
               in.line_number());
  // Once a "2 SOUR" line is marked, a "3 PAGE" line under it returns at the first test above.
  in.MarkAccountedFor();
}

bool LinkSpouse(Conversion& c, ImportPerson& person, int m, int line) {
  // With every slot taken, spouse_count stands one past kSpouseSlots. A refusal leaves it there,
  // so each later marriage is refused and reported too.
  if (person.spouse_count > kSpouseSlots) {
    c.report.Add(ImportReport::Kind::kOverLimit, "ninth or later marriage", line);
    c.status.OverLimit(Limit::kSpouses, person.number);
    return false;
  }
  person.record.SetNum2(NameRecord::marriages, m, person.spouse_count++);
  return true;
}

// Is compares from the line's first character, so christening_tag has to include its level, as "1
// BIRT" does. A result of 0 must not reach ReadEventLines, which indexes with slot - 1.
int EventSlot(const GedcomLines& in, std::string_view christening_tag) {
  if (in.Is("1 BIRT")) return 1;
  if (in.Is(christening_tag)) return 2;
  if (in.Is("1 DEAT")) return 3;
  if (in.Is("1 BURI")) return 4;
  return 0;
}

namespace {

// The event of date slot `slot` of the owner record, whose date and place
// fields are given; record names the owner's kind of GEDCOM record.
template <class Layout>
void ReadEvent(Conversion& c, GedcomLines& in, Record<Layout>& owner, int slot,
               typename Layout::Field date, typename Layout::Field place,
               const EventLineRules& rules, std::string_view record) {
  for (;;) {
    // Read first, since the current line is the event's own. At the end of the file the level-0
    // closing line ends the loop.
    in.Next();
    if (in.Is("2 DATE")) {
      owner.SetText(date, rules.date(c, in));
    } else if (in.Is("2 PLAC")) {
      if (PlaceIsCut(in.line(), rules.place)) {
        c.report.Add(ImportReport::Kind::kFieldCut, "place", in.line_number());
      }
      owner.SetNum2(place, StorePlace(c, owner.Text(Layout::number), in.line(), slot, rules.place));
    } else if (rules.other_line_ends || EndsStructure(in)) {
      return;
    } else {
      ReportPassedOver(c, in, record);
    }
  }
}

}  // namespace

void ReadEventLines(Conversion& c, GedcomLines& in, ImportPerson& person, int slot,
                    const EventLineRules& rules) {
  ReadEvent(c, in, person.record, slot, NameRecord::dates[slot - 1], NameRecord::places[slot - 1],
            rules, "INDI");
}

void ReadEventLines(Conversion& c, GedcomLines& in, Record<MarriageRecord>& marriage,
                    const EventLineRules& rules) {
  ReadEvent(c, in, marriage, 6, MarriageRecord::marriage_date, MarriageRecord::marriage_place,
            rules, "FAM");
}

bool EndsStructure(const GedcomLines& in) {
  int level = in.Level();
  // Not "level <= 1": a line without a level gives -1 and has to stay inside the structure.
  return level == 0 || level == 1;
}

void PassOverStructure(GedcomLines& in) {
  // Tested only after reading, as the level-1 line that starts the structure would itself end the
  // loop.
  do {
    in.Next();
  } while (!EndsStructure(in));
}

}  // namespace rw
