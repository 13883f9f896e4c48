// The plain text of a note written in HTML ("2 MIME text/html"): tags are
// removed, character references ("&amp;", "&eacute;", "&#233;") become their
// characters in the database's code page, and "<br>", "<p>", "</p>", "<div>",
// "</div>" and "<li>" end a line. White space runs, the line ends of the
// note's lines among them, read as one blank, as a browser shows them.
//
// The text is fed a piece at a time as it is read. Only the start of a tag
// (up to kLongestTag characters) and one reference are kept between pieces,
// so a note of any length goes through in bounded memory. A "<" that starts
// no tag, a tag left open at the end of the note or longer than kLongestTag,
// and a reference that names no character are text as written.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "charset/code_page.h"

namespace rw {

class HtmlText {
 public:
  static constexpr size_t kLongestTag = 1024;

  using TextSink = std::function<void(std::string_view text)>;
  using BreakSink = std::function<void()>;
  HtmlText(CodePage page, TextSink text, BreakSink line_break)
      : page_(page), text_(std::move(text)), line_break_(std::move(line_break)) {}

  void Feed(std::string_view html);
  // The note's next line ("2 CONT") follows: a line end of the HTML source.
  void NewLine() { Feed(" "); }
  // The note is over.
  void Finish();

 private:
  enum class State { kText, kTag, kReference };
  void Text(std::string_view text);
  void Blank();
  void EndTag();
  void EndReference();
  void FlushRun();

  CodePage page_;
  TextSink text_;
  BreakSink line_break_;
  State state_ = State::kText;
  std::string held_;            // the tag or reference being read, from its "<" or "&"
  std::string run_;             // text waiting to go out, at most a piece's worth
  bool started_ = false;        // text has gone out
  bool blank_waiting_ = false;  // a white space run stands before the next text
  int breaks_ = 0;              // line breaks before the next text
};

// Whether a "MIME" value names HTML ("text/html", with or without parameters).
bool IsHtmlMime(std::string_view value);

}  // namespace rw
