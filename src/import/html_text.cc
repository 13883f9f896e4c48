/*
 * Turns HTML, fed in pieces, into runs of plain text and line breaks, one character at a time.
 * Feed gathers a tag or reference in held_, and EndTag or EndReference decides what becomes of it.
 * White space and breaks are only noted when met and take effect in Text, once more text follows,
 * so those at a note's start or end are dropped. Finish has to follow the last piece: it gives out
 * what is still held and readies the object for another note.
 */
#include "import/html_text.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "base/text.h"

namespace rw {
namespace {

// Longer than any reference that names a character ("&#x10FFFF;", "&thetasym;").
constexpr size_t kLongestReference = 12;
// Text waiting to go out is handed on once it is this long.
constexpr size_t kLongestRun = 4096;

// The names of the characters U+00A0 to U+00FF, in order.
constexpr std::array<std::string_view, 96> kLatin1Names = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",
    "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn",
    "sup2",   "sup3",   "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",
    "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde",
    "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave",
    "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde",
    "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",
    "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",
    "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",
    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
    "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

struct NamedCharacter {
  std::string_view name;
  char32_t ch;
};

// Names are compared with case, as "Yuml" here and "yuml" above are two characters.
constexpr std::array<NamedCharacter, 20> kOtherNames = {{
    {"amp", '&'},      {"lt", '<'},       {"gt", '>'},        {"quot", '"'},      {"apos", '\''},
    {"OElig", 0x0152}, {"oelig", 0x0153}, {"Scaron", 0x0160}, {"scaron", 0x0161}, {"Yuml", 0x0178},
    {"ndash", 0x2013}, {"mdash", 0x2014}, {"lsquo", 0x2018},  {"rsquo", 0x2019},  {"ldquo", 0x201C},
    {"rdquo", 0x201D}, {"bull", 0x2022},  {"hellip", 0x2026}, {"euro", 0x20AC},   {"trade", 0x2122},
}};

// The character of "#233" or "#xE9"; 0 when it names none.
char32_t NumberedCharacter(std::string_view number) {
  const bool hex = number.size() > 1 && (number[1] == 'x' || number[1] == 'X');
  std::string_view digits = number.substr(hex ? 2 : 1);
  if (digits.empty()) return 0;
  char32_t ch = 0;
  for (char d : digits) {
    int value = IsDigit(d) ? d - '0' : -1;
    if (hex && value < 0 && std::isxdigit(static_cast<unsigned char>(d))) {
      value = std::tolower(static_cast<unsigned char>(d)) - 'a' + 10;
    }
    if (value < 0) return 0;
    // For "#xE9" ch goes from 0 to 14 to 14 * 16 + 9 = 233. The range test after each digit keeps
    // the next multiplication within 32 bits.
    ch = ch * (hex ? 16 : 10) + static_cast<char32_t>(value);
    if (ch > 0x10FFFF) return 0;
  }
  return ch;
}

// The character a reference's name ("amp", "#233") stands for; 0 for none.
char32_t ReferencedCharacter(std::string_view name) {
  if (name.starts_with("#")) return NumberedCharacter(name);
  for (size_t i = 0; i < kLatin1Names.size(); ++i) {
    // The index is the distance from U+00A0: "eacute" is entry 73, and 160 + 73 = 233, U+00E9. An
    // entry put in or taken out would shift all that follow.
    if (kLatin1Names[i] == name) return static_cast<char32_t>(0xA0 + i);
  }
  for (const NamedCharacter& named : kOtherNames) {
    if (named.name == name) return named.ch;
  }
  return 0;
}

bool IsLetter(char ch) { return std::isalpha(static_cast<unsigned char>(ch)) != 0; }

// The tags that end a line: a "<br>" each time, the others once between texts.
enum class TagBreak { kNone, kLine, kBlock };

TagBreak BreakOfTag(std::string_view tag) {
  tag.remove_prefix(1);  // "<"
  if (tag.starts_with("/")) tag.remove_prefix(1);
  // The name ends at the first character that is no letter or digit, so "<br/>" gives "br", while
  // "<pre>" gives "pre" and is not taken for "p".
  size_t end = 0;
  while (end < tag.size() && std::isalnum(static_cast<unsigned char>(tag[end]))) ++end;
  std::string name(tag.substr(0, end));
  for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (name == "br") return TagBreak::kLine;
  if (name == "p" || name == "div" || name == "li") return TagBreak::kBlock;
  return TagBreak::kNone;
}

}  // namespace

void HtmlText::Feed(std::string_view html) {
  for (size_t i = 0; i < html.size();) {
    const char ch = html[i];
    switch (state_) {
      case State::kText:
        if (ch == '<' || ch == '&') {
          held_.assign(1, ch);
          state_ = ch == '<' ? State::kTag : State::kReference;
        } else if (ch == ' ' || ch == '\t') {
          // Blanks with only tags between them still come out as one, since the flag is merely set
          // again.
          blank_waiting_ = true;
        } else {
          Text(std::string_view(&html[i], 1));
        }
        ++i;
        continue;
      case State::kTag:
        if (held_.size() == 1 && !IsLetter(ch) && ch != '/' && ch != '!' && ch != '?') {
          state_ = State::kText;  // "a < b": no tag
          Text(held_);
          continue;  // the character is read again as text
        }
        held_ += ch;
        ++i;
        if (ch == '>') {
          EndTag();
        } else if (held_.size() > kLongestTag) {
          state_ = State::kText;
          Text(held_);
        }
        continue;
      case State::kReference:
        // "&;" has no name and goes to the last branch, which puts out "&" and reads the ";" again
        // as text.
        if (ch == ';' && held_.size() > 1) {
          ++i;
          EndReference();
        } else if ((std::isalnum(static_cast<unsigned char>(ch)) || ch == '#') &&
                   held_.size() < kLongestReference) {
          held_ += ch;
          ++i;
        } else {
          // i stays where it is, so the character that broke off the reference is looked at again:
          // the "<" in "&amp<b>" still starts a tag.
          state_ = State::kText;  // "fish & chips": no reference
          Text(held_);
        }
        continue;
    }
  }
  // No text waits for the next piece, so the sink may get one line in several calls and has to
  // join them until a break.
  FlushRun();
}

void HtmlText::Finish() {
  if (state_ != State::kText) Text(held_);  // left open: text as written
  FlushRun();
  state_ = State::kText;
  held_.clear();
  started_ = false;
  blank_waiting_ = false;
  breaks_ = 0;
}

void HtmlText::Text(std::string_view text) {
  if (breaks_ > 0) {
    if (started_) {
      // The text before the break has to reach its sink first, or the break would come out ahead
      // of it.
      FlushRun();
      for (; breaks_ > 0; --breaks_) line_break_();
    }
    breaks_ = 0;
    blank_waiting_ = false;
  }
  if (blank_waiting_ && started_) run_ += ' ';
  blank_waiting_ = false;
  run_ += text;
  started_ = true;
  if (run_.size() >= kLongestRun) FlushRun();
}

void HtmlText::EndTag() {
  state_ = State::kText;
  switch (BreakOfTag(held_)) {
    case TagBreak::kLine: ++breaks_; break;
    // A block tag asks for at least one break but adds none to those waiting: "</p><p>" gives one,
    // "<br><br><p>" two.
    case TagBreak::kBlock: breaks_ = std::max(breaks_, 1); break;
    case TagBreak::kNone: break;
  }
  held_.clear();
}

void HtmlText::EndReference() {
  state_ = State::kText;
  char32_t ch = ReferencedCharacter(std::string_view(held_).substr(1));
  if (ch == 0) {
    Text(held_ + ";");
  } else if (ch == 0xA0) {
    Text(" ");  // a blank that white space around it does not swallow
  } else {
    std::string character;
    AppendInCodePage(ch, page_, character);
    Text(character);
  }
  held_.clear();
}

void HtmlText::FlushRun() {
  if (run_.empty()) return;
  text_(run_);
  run_.clear();
}

bool IsHtmlMime(std::string_view value) {
  value = Trim(value);
  // The tenth character has to end the type: "text/html; charset=utf-8" passes, "text/html5" does
  // not.
  return value.size() >= 9 && SameLetters(value.substr(0, 9), "text/html") &&
         (value.size() == 9 || value[9] == ';' || value[9] == ' ');
}

}  // namespace rw
