// The hint mark-up over a recording surface: every run drawn, with its
// place and font, and the size reported.
#include "skin/controls/xHtmlParse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace skin {
namespace {

// Characters are 6 pixels wide (7 bold), plus one per point above 8; a
// line is the size + 5 pixels high.
class RecordingSurface : public MarkupSurface {
 public:
  // One PutText call: the place and the font in force when it was drawn.
  struct Run {
    int X, Y;
    std::u16string Text;
    MarkupFont Font;
  };
  MarkupFont font{u"TAHOMA", 8, 0, false, false};
  std::vector<Run> runs;

  MarkupFont Font() const override { return font; }
  void SetFont(const MarkupFont& f) override { font = f; }
  // Bold widens each character by one and every point above 8 adds one; at size 8 plain text is 6
  // per character, so "abc" is 18.
  int TextWidth(std::u16string_view text) override {
    return static_cast<int>(text.size()) * ((font.Bold ? 7 : 6) + font.Size - 8);
  }
  // At the default size 8 a line is 13 high, the figure the tables use.
  int TextHeight(std::u16string_view) override { return font.Size + 5; }
  void PutText(int x, int y, std::u16string_view text) override { runs.push_back({x, y, std::u16string(text), font}); }
};

// Everything a render leaves: size, runs, the surface's font at the end, alignment and unclosed
// FONT levels.
struct Rendered {
  MarkupSize size;
  std::vector<RecordingSurface::Run> runs;
  MarkupFont finalFont;
  MarkupAlign align;
  size_t openLevels;
};

// A fresh surface and renderer for each call, so no font or state carries from one case to the
// next.
Rendered RenderText(std::u16string_view text, int left = 0, int top = 0) {
  RecordingSurface surface;
  TxHtml html;
  html.Init(surface, text, left, top);
  const MarkupSize size = html.Render();
  return {size, surface.runs, surface.font, html.Alignment(), html.OpenFontLevels()};
}

// Joins the runs as [text][text] so a whole layout compares as one string.
std::u16string Texts(const Rendered& r) {
  std::u16string out;
  for (const auto& run : r.runs) out += u"[" + run.Text + u"]";
  return out;
}

struct LayoutCase {
  const char* name;
  std::u16string text;
  std::u16string runs;  // each drawn run in brackets
  MarkupSize size;
};

// Each case renders from (0,0) with TAHOMA 8: a width is the sum of run widths on the widest line,
// a height is 13 per drawn line plus 2 per break.
TEST(HintMarkup, RunsAndSizeTable) {
  // E.g. "one <b>two</b> three" is 4×6 + 3×7 + 6×6 = 81 wide; "ab<br><br>c" is 13, a 2 gap, 2 more
  // for the empty line, then 13.
  const LayoutCase cases[] = {
      {"plain text", u"abc", u"[abc]", {18, 13}},
      {"empty text", u"", u"", {0, 0}},
      {"bold middle word", u"one <b>two</b> three", u"[one ][two][ three]", {24 + 21 + 36, 13}},
      {"lower and upper tags alike", u"a<B>b</B>c<i>d</I>", u"[a][b][c][d]", {6 + 7 + 6 + 6, 13}},
      {"br breaks the line", u"ab<br>cde", u"[ab][cde]", {18, 13 + 2 + 13}},
      {"second br adds only 2", u"ab<br><br>c", u"[ab][c]", {12, 13 + 2 + 2 + 13}},
      {"p breaks like br", u"ab<p>c", u"[ab][c]", {12, 28}},
      {"double less-than shows one", u"a<<b", u"[a][<b]", {18, 13}},
      {"open tag to the end", u"abc<b", u"[abc]", {18, 13}},
      {"open tag after a break", u"abcd<br>x<font", u"[abcd][x]", {24, 28}},
      {"line breaks in the text do not count", u"ab\r\ncd\nef", u"[abcdef]", {36, 13}},
      {"only line breaks draw nothing", u"\r\n", u"", {0, 0}},
      {"unknown tag dropped", u"a<span>b</span>c", u"[a][b][c]", {18, 13}},
      {"IMG acts as italic, BIG as bold", u"<img>a<big>b", u"[a][b]", {6 + 7, 13}},
      {"unbalanced closing font ignored", u"</font>a</b>", u"[a]", {6, 13}},
      {"a lone greater-than is text", u"a>b", u"[a>b]", {18, 13}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Rendered r = RenderText(c.text);
    EXPECT_EQ(Texts(r), c.runs);
    EXPECT_EQ(r.size, c.size);
  }
}

TEST(HintMarkup, RunsFollowThePenAcrossLinesFromTheAreaCorner) {
  // From (10,20): "ab" ends at 22 and bold "c" adds 7 to reach 29; after BR the pen goes back to
  // 10 and down 13 + 2.
  const Rendered r = RenderText(u"ab<b>c</b><br>d", 10, 20);
  ASSERT_EQ(r.runs.size(), 3u);
  EXPECT_EQ(r.runs[0].X, 10);
  EXPECT_EQ(r.runs[0].Y, 20);
  EXPECT_FALSE(r.runs[0].Font.Bold);
  EXPECT_EQ(r.runs[1].X, 22);
  EXPECT_TRUE(r.runs[1].Font.Bold);
  EXPECT_EQ(r.runs[2].X, 10);
  EXPECT_EQ(r.runs[2].Y, 20 + 13 + 2);
  // The size counts from the origin: the right edge reached and the bottom.
  EXPECT_EQ(r.size, (MarkupSize{29, 20 + 13 + 2 + 13}));
}

TEST(HintMarkup, FontTagChangesColourAndSizeUntilItCloses) {
  // size=+2 lifts 8 to 10, so "b" is 10 + 5 = 15 high and the line takes that; red FF0000 is
  // stored as 0x0000FF after the swap.
  const Rendered r = RenderText(u"a<font color=red size=+2>b</font>c");
  ASSERT_EQ(r.runs.size(), 3u);
  EXPECT_EQ(r.runs[1].Font.Color, 0x0000FFu);  // red in $00BBGGRR
  EXPECT_EQ(r.runs[1].Font.Size, 10);
  // Closing FONT restores exactly the saved font.
  EXPECT_EQ(r.runs[2].Font, r.runs[0].Font);
  EXPECT_EQ(r.openLevels, 0u);
  // The tallest font sets the line height.
  EXPECT_EQ(r.size.Height, 15);
}

struct FontCase {
  const char* name;
  std::u16string tag;
  MarkupFont expected;  // from TAHOMA 8 black
};

TEST(HintMarkup, FontAttributeTable) {
  // E.g. "#102030" becomes 0x302010; "-3" takes 8 to 5; "-20" would give -12 and is clamped to 1;
  // 99999999999 overflows int and is ignored; "1.5" stops at '.' and is ignored while COLOR still
  // applies.
  const FontCase cases[] = {
      {"hash colour", u"<font color=\"#102030\">", {u"TAHOMA", 8, 0x302010, false, false}},
      {"bare hex colour", u"<font color=00FF00>", {u"TAHOMA", 8, 0x00FF00, false, false}},
      {"named colours", u"<font color=navy>", {u"TAHOMA", 8, 0x800000, false, false}},
      {"yellow", u"<FONT COLOR=Yellow>", {u"TAHOMA", 8, 0x00FFFF, false, false}},
      {"non-hex digit gives black", u"<font color=#12G456>", {u"TAHOMA", 8, 0, false, false}},
      {"a lone hash keeps the colour", u"<font color=# size=9>", {u"TAHOMA", 9, 0, false, false}},
      {"size absolute", u"<font size=12>", {u"TAHOMA", 12, 0, false, false}},
      {"size lower", u"<font size=-3>", {u"TAHOMA", 5, 0, false, false}},
      {"a lone minus changes nothing", u"<font size=->", {u"TAHOMA", 8, 0, false, false}},
      {"a lone plus changes nothing", u"<font size=\"+\">", {u"TAHOMA", 8, 0, false, false}},
      {"non-integer size ignored, colour kept", u"<font size=1.5 color=blue>", {u"TAHOMA", 8, 0xFF0000, false, false}},
      {"size with letters ignored", u"<font size=+2x>", {u"TAHOMA", 8, 0, false, false}},
      {"huge size bounded", u"<font size=99999999999>", {u"TAHOMA", 8, 0, false, false}},
      {"size kept above zero", u"<font size=-20>", {u"TAHOMA", 1, 0, false, false}},
      {"face quoted, upper-cased", u"<font face=\"Courier New\">", {u"COURIER NEW", 8, 0, false, false}},
      {"face without closing quote", u"<font face=\"Arial>", {u"ARIAL", 8, 0, false, false}},
      {"face unquoted changes nothing", u"<font face=Arial>", {u"TAHOMA", 8, 0, false, false}},
      {"face empty changes nothing", u"<font face=\"\">", {u"TAHOMA", 8, 0, false, false}},
      {"attribute name last in the tag", u"<font size>", {u"TAHOMA", 8, 0, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The trailing "x" gives one run that shows the font the tag left.
    const Rendered r = RenderText(c.tag + u"x");
    ASSERT_EQ(r.runs.size(), 1u);
    EXPECT_EQ(r.runs[0].Font, c.expected);
    EXPECT_EQ(r.openLevels, 1u);  // a FONT tag saves a level even when nothing changed
  }
}

TEST(HintMarkup, NestedFontsRestoreInTurnAndCloseBeyondTheStackDoesNothing) {
  // Sizes go 10, 12, back to 10, back to 8; the third /FONT finds the stack empty and leaves 8.
  const Rendered r = RenderText(u"<font size=10>a<font size=12>b</font>c</font>d</font>e");
  ASSERT_EQ(r.runs.size(), 5u);
  EXPECT_EQ(r.runs[0].Font.Size, 10);
  EXPECT_EQ(r.runs[1].Font.Size, 12);
  EXPECT_EQ(r.runs[2].Font.Size, 10);
  EXPECT_EQ(r.runs[3].Font.Size, 8);
  EXPECT_EQ(r.runs[4].Font.Size, 8);
}

TEST(HintMarkup, CyrillicTextKeepsItsLettersAndTagsMatchInAnyCase) {
  // Tags are found in the upper-cased copy, so <B> and </b> match, while the runs come from the
  // original text in its own case.
  const Rendered r = RenderText(u"Лимит <B>исчерпан</b>: ё");
  ASSERT_EQ(r.runs.size(), 3u);
  EXPECT_EQ(r.runs[0].Text, u"Лимит ");  // drawn from the text as given, not upper-cased
  EXPECT_EQ(r.runs[1].Text, u"исчерпан");
  // Latin, Latin-1 and Cyrillic lower case go up; ÷ and the space stay.
  EXPECT_EQ(MarkupUpperCase(u"ёлка Яя à÷z"), u"ЁЛКА ЯЯ À÷Z");
}

TEST(HintMarkup, ParagraphAlignmentIsRecorded) {
  EXPECT_EQ(RenderText(u"<p align=center>a").align, MarkupAlign::Center);
  EXPECT_EQ(RenderText(u"<P ALIGN=\"right\">a").align, MarkupAlign::Right);
  // The last P decides.
  EXPECT_EQ(RenderText(u"<p align=right>a<p align=left>b").align, MarkupAlign::Left);
  // justify is not a known value, so the default Left stays.
  EXPECT_EQ(RenderText(u"<p align=justify>a").align, MarkupAlign::Left);
  // PRE acts as P: a new line.
  EXPECT_EQ(RenderText(u"a<pre>b").size, (MarkupSize{6, 28}));
}

}  // namespace
}  // namespace skin
