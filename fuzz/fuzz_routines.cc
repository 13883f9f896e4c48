// Fuzz target: the pure routines, each checked against what it promises.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "alpha/alpha_file.h"
#include "base/text.h"
#include "charset/line_convert.h"
#include "dates/dates.h"
#include "dates/modern_dates.h"
#include "db/num_codes.h"
#include "export/gedcom_dates.h"
#include "export/split_name.h"
#include "import/gedcom_lines.h"
#include "import/html_text.h"
#include "import/note_lines.h"
#include "import/store_note.h"
#include "import/store_place.h"
#include "import20/paf20.h"
#include "import20/refnum.h"
#include "import21/convname.h"
#include "import21/cross_refs.h"
#include "support/shortcuts.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

size_t Blanks(const std::string& text) {
  size_t n = 0;
  for (char ch : text) n += ch == ' ';
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view value(reinterpret_cast<const char*>(data), size);
  std::string date_line = "2 DATE " + std::string(value);
  for (int format = 0; format <= 6; ++format)
    Check(rw::ConvertDate20(date_line, static_cast<rw::DateFormat>(format)).size() == 15);
  Check(rw::TidyDate21(date_line).size() <= 15);

  std::string name = rw::PadTo(value, 40);
  rw::GedcomName gedcom = rw::PrepareNameForExport(rw::SplitStoredName(name));
  Check(Blanks(gedcom.given) == 2);
  Check(gedcom.surname.find('/') == std::string::npos || name.find('/') != std::string::npos);
  Check(rw::AlphaKey(name).size() == 10);
  // The modern split takes more suffixes, but its parts are still the field's.
  rw::SplitName modern = rw::SplitStoredName(name, rw::SuffixWords::kModern);
  Check(modern.given.size() + modern.surname.size() + modern.suffix.size() <= 40);

  // A stored date field gives both modern exports a DATE line, or neither
  // (a blank field); what is a date in one is a date in the other.
  std::string date_field = rw::PadTo(value, 15);
  std::string modern_date = rw::ModernDate(date_field);
  rw::Gedcom7Date seven = rw::Gedcom7DateOf(date_field);
  Check(seven.present == !modern_date.empty());
  Check(!seven.present || seven.value.empty() == (modern_date.front() == '('));
  Check(!seven.present || !seven.value.empty() || !seven.phrase.empty());

  std::string place_line = "2 PLAC " + std::string(value);
  for (auto form : {rw::PlaceForm::kPaf21, rw::PlaceForm::kPaf20}) {
    std::string place = rw::CleanPlace(place_line, form);
    Check(place.find(",,") == std::string::npos);
    Check(place.empty() || place.back() != ' ');
  }
  std::string converted = rw::paf21::ConvertName(rw::Columns(value, 1, 40));
  Check(converted.size() <= 40);
  Check(converted.find('/') == std::string::npos);
  Check(rw::paf20::ConvertName("1 NAME " + std::string(value)).size() <= 40);

  std::string line(value);
  // An identifier is text between two "@" signs: never empty, never holding one.
  rw::paf21::Pointer pointer = rw::paf21::PointerOf(line);
  if (pointer.kind == rw::paf21::PointerKind::kIdentifier) {
    Check(!pointer.identifier.empty() && pointer.identifier.find('@') == std::string_view::npos);
    Check(rw::paf21::ScreenKey(pointer.identifier).size() == 8);
  }
  rw::paf21::RecordStart record = rw::paf21::RecordStartOf(line);
  Check(record.tag.find(' ') == std::string_view::npos);
  Check(record.has_identifier || record.pointer.kind == rw::paf21::PointerKind::kMalformed);
  (void)rw::paf20::ReferenceNumber(line, rw::FirstAtSign(line));

  std::string note = rw::ShortenedNoteText("1 NOTE " + std::string(value));
  Check(note.size() <= 80);

  // Wrapped note lines fit their field and put back together give the text.
  std::string rejoined;
  for (const std::string& piece : rw::test::WrapNoteLine(value)) {
    Check(piece.size() <= rw::kNoteLineWidth);
    rejoined += piece;
  }
  if (value.find(std::string(rw::kNoteLineWidth + 1, ' ')) == std::string_view::npos) {
    Check(rejoined == rw::TrimRight(value));  // the closing blanks are padding
  }
  Check(rw::TidyDate21(rw::SimplifiedDateLine(date_line)).size() <= 15);
  Check(rw::TidyDate21(rw::SimplifiedDateLine(date_line, true)).size() <= 15);

  // The plain text of HTML is never longer than the HTML, fed whole or in two pieces.
  for (size_t split : {size_t{0}, size / 2}) {
    size_t plain = 0;
    rw::HtmlText html(
        rw::CodePage::k437, [&](std::string_view text) { plain += text.size(); }, [] {});
    html.Feed(value.substr(0, split));
    html.NewLine();
    html.Feed(value.substr(split));
    html.Finish();
    Check(plain <= size + 1);
  }
  for (bool gedcom7 : {false, true}) {
    std::string escaped = "1 NOTE " + std::string(value);
    rw::UnescapeAtSigns(escaped, gedcom7);
    Check(escaped.size() <= size + 7);
  }
  std::string in_code_page;
  for (auto set :
       {rw::GedcomCharset::kUtf8, rw::GedcomCharset::kAnsel, rw::GedcomCharset::kWindows1252}) {
    rw::ConvertLine(value, set, rw::CodePage::k437, in_code_page);
    Check(in_code_page.size() <= 4 * value.size());
  }

  if (size >= 2) {
    int n = rw::DecodeNum2(value.substr(0, 2));
    const auto field_of = [](int k) {
      const std::array<char, 2> chars = rw::Num2Chars(k);
      return std::string(chars.data(), chars.size());
    };
    if (n >= 0) Check(rw::DecodeNum2(field_of(n)) == n);
    int m = ((data[0] << 8) | data[1]) % 32768;
    std::string field = field_of(m);
    Check(rw::DecodeNum2(field) == m);
    Check(static_cast<unsigned char>(field[0]) >= 32 && static_cast<unsigned char>(field[1]) >= 32);
  }
  return 0;
}
