// The record layouts of the database files, declared once. Every record is
// blank-padded text; the four main records end "*" CR LF so that each file
// can also be read as lines. A Field is (offset, width, count): count > 1 is
// a row of equal slots, slot i (from 1) at offset + (i - 1) * width.
#pragma once

#include <string_view>

namespace rw {

struct Field {
  int offset;
  int width;
  int count = 1;
  constexpr int end() const { return offset + width * count; }
};

// A field of one layout: a record of the layout (db/record.h) takes only its
// own layout's fields; a view of stored bytes takes any Field.
template <class Layout>
struct FieldOf : Field {
  constexpr FieldOf(int field_offset, int field_width, int field_count = 1)
      : Field{field_offset, field_width, field_count} {}
};

// One person of FAMLFILE.DT4.
//   0 number(5) 5 name(40) 45 birth_date(15) 60 birth_place(2)
//  62 after_birth_date(15) 77 after_birth_place(2) 79 death_date(15) 94 death_place(2)
//  96 after_death_date(15) 111 after_death_place(2) 113 fifth_date(15) 128 fifth_place(2)
// 130 ref(15) 145 occupation(25) 170 sex(1) 171 parents_marriage(2)
// 173 marriages(8 x 2) 189 messages(7 x 2) 203 reserved(12)
// 215 reserved_pairs(6 x 2) 227 "*" 228 CR LF
struct NameRecord {
  using Field = FieldOf<NameRecord>;
  static constexpr const char* kFileName = "FAMLFILE.DT4";
  static constexpr int kLength = 230;
  static constexpr Field number{0, 5};  // Num5
  static constexpr Field name{5, 40};
  static constexpr Field birth_date{45, 15};
  static constexpr Field birth_place{60, 2};  // Num2
  static constexpr Field after_birth_date{62, 15};
  static constexpr Field after_birth_place{77, 2};
  static constexpr Field death_date{79, 15};
  static constexpr Field death_place{94, 2};
  static constexpr Field after_death_date{96, 15};
  static constexpr Field after_death_place{111, 2};
  static constexpr Field fifth_date{113, 15};
  static constexpr Field fifth_place{128, 2};
  static constexpr Field ref{130, 15};
  static constexpr Field occupation{145, 25};
  static constexpr Field sex{170, 1};
  static constexpr Field parents_marriage{171, 2};
  static constexpr Field marriages{173, 2, 8};
  static constexpr Field messages{189, 2, 7};
  static constexpr Field reserved{203, 12};
  static constexpr Field reserved_pairs{215, 2, 6};
  static constexpr Field record_mark{227, 1};
  static constexpr Field record_end{228, 2};

  // Date slots 1-5 and their place links, in slot order.
  static constexpr Field dates[5] = {birth_date, after_birth_date, death_date, after_death_date,
                                     fifth_date};
  static constexpr Field places[5] = {birth_place, after_birth_place, death_place,
                                      after_death_place, fifth_place};
};

// One marriage (a couple and its children) of MARRFILE.DT4.
//  0 number(5) 5 husband(2) 7 wife(2) 9 marriage_date(15) 24 marriage_place(2)
// 26 after_marriage_date(15) 41 after_marriage_place(2) 43 reserved_pairs(2 x 2)
// 47 children(24 x 2) 95 "*" 96 CR LF
struct MarriageRecord {
  using Field = FieldOf<MarriageRecord>;
  static constexpr const char* kFileName = "MARRFILE.DT4";
  static constexpr int kLength = 98;
  static constexpr Field number{0, 5};
  static constexpr Field husband{5, 2};
  static constexpr Field wife{7, 2};
  static constexpr Field marriage_date{9, 15};
  static constexpr Field marriage_place{24, 2};
  static constexpr Field after_marriage_date{26, 15};
  static constexpr Field after_marriage_place{41, 2};
  static constexpr Field reserved_pairs{43, 2, 2};
  static constexpr Field children{47, 2, 24};
  static constexpr Field record_mark{95, 1};
  static constexpr Field record_end{96, 2};
};

// One note line of one person, MESSFILE.DT4.
//  0 number(5) 5 owner(5) 10 text(78) 88 "*" 89 CR LF
struct MessageRecord {
  using Field = FieldOf<MessageRecord>;
  static constexpr const char* kFileName = "MESSFILE.DT4";
  static constexpr int kLength = 91;
  static constexpr Field number{0, 5};
  static constexpr Field owner{5, 5};
  static constexpr Field text{10, 78};
  static constexpr Field record_mark{88, 1};
  static constexpr Field record_end{89, 2};
};

// One place of one date slot of a person or marriage, LOCATEFL.DT4.
//  0 number(5) 5 owner(5) 10 place(40) 50 reserved(5) 55 slot(1)
// 56 reserved2(1) 57 "*" 58 CR LF
struct LocationRecord {
  using Field = FieldOf<LocationRecord>;
  static constexpr const char* kFileName = "LOCATEFL.DT4";
  static constexpr int kLength = 60;
  static constexpr Field number{0, 5};
  static constexpr Field owner{5, 5};
  static constexpr Field place{10, 40};
  static constexpr Field reserved{50, 5};
  static constexpr Field slot{55, 1};
  static constexpr Field reserved2{56, 1};
  static constexpr Field record_mark{57, 1};
  static constexpr Field record_end{58, 2};
};

// One entry of the name index, alphfile.DT4: only the ten key characters.
//  0 surname_key(5) 5 given_key(5)
struct AlphaRecord {
  using Field = FieldOf<AlphaRecord>;
  static constexpr const char* kFileName = "alphfile.DT4";
  static constexpr int kLength = 10;
  static constexpr Field surname_key{0, 5};
  static constexpr Field given_key{5, 5};
};

// The four main record files, in the order the journal keeps their sizes.
constexpr const char* kRecordFileNames[4] = {NameRecord::kFileName, MarriageRecord::kFileName,
                                             MessageRecord::kFileName, LocationRecord::kFileName};

namespace layout_check {
// The fields of each record lie end to end and fill it exactly.
template <size_t N>
constexpr bool Tiles(const Field (&fields)[N], int length) {
  int at = 0;
  for (const Field& f : fields) {
    if (f.offset != at) return false;
    at = f.end();
  }
  return at == length;
}
using N = NameRecord;
constexpr Field kName[] = {N::number,
                           N::name,
                           N::birth_date,
                           N::birth_place,
                           N::after_birth_date,
                           N::after_birth_place,
                           N::death_date,
                           N::death_place,
                           N::after_death_date,
                           N::after_death_place,
                           N::fifth_date,
                           N::fifth_place,
                           N::ref,
                           N::occupation,
                           N::sex,
                           N::parents_marriage,
                           N::marriages,
                           N::messages,
                           N::reserved,
                           N::reserved_pairs,
                           N::record_mark,
                           N::record_end};
static_assert(Tiles(kName, N::kLength));
using M = MarriageRecord;
constexpr Field kMarriage[] = {M::number,
                               M::husband,
                               M::wife,
                               M::marriage_date,
                               M::marriage_place,
                               M::after_marriage_date,
                               M::after_marriage_place,
                               M::reserved_pairs,
                               M::children,
                               M::record_mark,
                               M::record_end};
static_assert(Tiles(kMarriage, M::kLength));
constexpr Field kMessage[] = {MessageRecord::number, MessageRecord::owner, MessageRecord::text,
                              MessageRecord::record_mark, MessageRecord::record_end};
static_assert(Tiles(kMessage, MessageRecord::kLength));
using L = LocationRecord;
constexpr Field kLocation[] = {L::number, L::owner,     L::place,       L::reserved,
                               L::slot,   L::reserved2, L::record_mark, L::record_end};
static_assert(Tiles(kLocation, L::kLength));
constexpr Field kAlpha[] = {AlphaRecord::surname_key, AlphaRecord::given_key};
static_assert(Tiles(kAlpha, AlphaRecord::kLength));
}  // namespace layout_check

// The person number n of a message text file name "F1N<n>.TXT" or
// "F2N<n>.TXT"; 0 for any other name.
int TextFilePerson(std::string_view name);

}  // namespace rw
