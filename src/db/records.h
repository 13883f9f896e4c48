// The record layouts of the database files, declared once. Every record is
// blank-padded text; the four main records end "*" CR LF so that each file
// can also be read as lines. A Field is (offset, width, count): count > 1 is
// a row of equal slots, slot i (from 1) at offset + (i - 1) * width.
#pragma once

namespace rw {

struct Field {
  int offset;
  int width;
  int count = 1;
  constexpr int end() const { return offset + width * count; }
};

// One person of FAMLFILE.DT4.
//   0 number(5) 5 name(40) 45 birthDate(15) 60 birthPlace(2)
//  62 afterBirthDate(15) 77 afterBirthPlace(2) 79 deathDate(15) 94 deathPlace(2)
//  96 afterDeathDate(15) 111 afterDeathPlace(2) 113 fifthDate(15) 128 fifthPlace(2)
// 130 ref(15) 145 occupation(25) 170 sex(1) 171 parentsMarriage(2)
// 173 marriages(8 x 2) 189 messages(7 x 2) 203 reserved(12)
// 215 reservedPairs(6 x 2) 227 "*" 228 CR LF
struct NameRecord {
  static constexpr int kLength = 230;
  static constexpr Field number{0, 5};  // Num5
  static constexpr Field name{5, 40};
  static constexpr Field birthDate{45, 15};
  static constexpr Field birthPlace{60, 2};  // Num2
  static constexpr Field afterBirthDate{62, 15};
  static constexpr Field afterBirthPlace{77, 2};
  static constexpr Field deathDate{79, 15};
  static constexpr Field deathPlace{94, 2};
  static constexpr Field afterDeathDate{96, 15};
  static constexpr Field afterDeathPlace{111, 2};
  static constexpr Field fifthDate{113, 15};
  static constexpr Field fifthPlace{128, 2};
  static constexpr Field ref{130, 15};
  static constexpr Field occupation{145, 25};
  static constexpr Field sex{170, 1};
  static constexpr Field parentsMarriage{171, 2};
  static constexpr Field marriages{173, 2, 8};
  static constexpr Field messages{189, 2, 7};
  static constexpr Field reserved{203, 12};
  static constexpr Field reservedPairs{215, 2, 6};
  static constexpr Field recordMark{227, 1};
  static constexpr Field recordEnd{228, 2};

  // Date slots 1-5 and their place links, in slot order.
  static constexpr Field dates[5] = {birthDate, afterBirthDate, deathDate, afterDeathDate,
                                     fifthDate};
  static constexpr Field places[5] = {birthPlace, afterBirthPlace, deathPlace, afterDeathPlace,
                                      fifthPlace};
};

// One marriage (a couple and its children) of MARRFILE.DT4.
//  0 number(5) 5 husband(2) 7 wife(2) 9 marriageDate(15) 24 marriagePlace(2)
// 26 afterMarriageDate(15) 41 afterMarriagePlace(2) 43 reservedPairs(2 x 2)
// 47 children(24 x 2) 95 "*" 96 CR LF
struct MarriageRecord {
  static constexpr int kLength = 98;
  static constexpr Field number{0, 5};
  static constexpr Field husband{5, 2};
  static constexpr Field wife{7, 2};
  static constexpr Field marriageDate{9, 15};
  static constexpr Field marriagePlace{24, 2};
  static constexpr Field afterMarriageDate{26, 15};
  static constexpr Field afterMarriagePlace{41, 2};
  static constexpr Field reservedPairs{43, 2, 2};
  static constexpr Field children{47, 2, 24};
  static constexpr Field recordMark{95, 1};
  static constexpr Field recordEnd{96, 2};
};

// One note line of one person, MESSFILE.DT4.
//  0 number(5) 5 owner(5) 10 text(78) 88 "*" 89 CR LF
struct MessageRecord {
  static constexpr int kLength = 91;
  static constexpr Field number{0, 5};
  static constexpr Field owner{5, 5};
  static constexpr Field text{10, 78};
  static constexpr Field recordMark{88, 1};
  static constexpr Field recordEnd{89, 2};
};

// One place of one date slot of a person or marriage, LOCATEFL.DT4.
//  0 number(5) 5 owner(5) 10 place(40) 50 reserved(5) 55 slot(1)
// 56 reserved2(1) 57 "*" 58 CR LF
struct LocationRecord {
  static constexpr int kLength = 60;
  static constexpr Field number{0, 5};
  static constexpr Field owner{5, 5};
  static constexpr Field place{10, 40};
  static constexpr Field reserved{50, 5};
  static constexpr Field slot{55, 1};
  static constexpr Field reserved2{56, 1};
  static constexpr Field recordMark{57, 1};
  static constexpr Field recordEnd{58, 2};
};

// One entry of the name index, alphfile.DT4: only the ten key characters.
//  0 surnameKey(5) 5 givenKey(5)
struct AlphaRecord {
  static constexpr int kLength = 10;
  static constexpr Field surnameKey{0, 5};
  static constexpr Field givenKey{5, 5};
};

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
constexpr Field kName[] = {N::number, N::name, N::birthDate, N::birthPlace, N::afterBirthDate,
                           N::afterBirthPlace, N::deathDate, N::deathPlace, N::afterDeathDate,
                           N::afterDeathPlace, N::fifthDate, N::fifthPlace, N::ref,
                           N::occupation, N::sex, N::parentsMarriage, N::marriages, N::messages,
                           N::reserved, N::reservedPairs, N::recordMark, N::recordEnd};
static_assert(Tiles(kName, N::kLength));
using M = MarriageRecord;
constexpr Field kMarriage[] = {M::number, M::husband, M::wife, M::marriageDate,
                               M::marriagePlace, M::afterMarriageDate, M::afterMarriagePlace,
                               M::reservedPairs, M::children, M::recordMark, M::recordEnd};
static_assert(Tiles(kMarriage, M::kLength));
constexpr Field kMessage[] = {MessageRecord::number, MessageRecord::owner, MessageRecord::text,
                              MessageRecord::recordMark, MessageRecord::recordEnd};
static_assert(Tiles(kMessage, MessageRecord::kLength));
using L = LocationRecord;
constexpr Field kLocation[] = {L::number, L::owner, L::place, L::reserved, L::slot,
                               L::reserved2, L::recordMark, L::recordEnd};
static_assert(Tiles(kLocation, L::kLength));
constexpr Field kAlpha[] = {AlphaRecord::surnameKey, AlphaRecord::givenKey};
static_assert(Tiles(kAlpha, AlphaRecord::kLength));
}  // namespace layout_check

}  // namespace rw
