// The string tree's exports of a small tree with Cyrillic and special
// characters: delimited text with its quoting, UTF-16 text, RTF and HTML with
// their escaping, and the clipboard formats made from them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/classes/IdentMaps.h"
#include "platform/text/CodePage.h"
#include "tree/TreeTestSupport_win.h"

namespace lazytree {
namespace {

using TSource = TCustomLazyStringTree::TVSTTextSourceType;

// Every test builds the same small tree; the tree stores no text, so the handlers set in SmallTree
// supply every cell that the exports read.
class StringTreeExportTest : public test::TreeTest {
 protected:
  // Columns "Имя" (96 px, main) and "Note" (48 px, yellow);
  //   Иван | a,b
  //     Пётр "П" | <tag> & more   (the note drawn bold)
  //   Plain |
  TLazyStringTree* SmallTree() {
    auto* tree = MakeTree<TLazyStringTree>();
    // Fixed fonts make the exported font tables predictable. The RTF table lists Tahoma and Arial,
    // and the HTML classes read "10pt Arial" and "bold 8pt Tahoma". RTF sizes are in half-points,
    // so 8 pt becomes \fs16 and 10 pt becomes \fs20.
    tree->Font().SetName("Arial");
    tree->Font().SetSize(10);
    tree->Font().SetColor(plat::clBlack);
    tree->Header().Font().SetName("Tahoma");
    tree->Header().Font().SetSize(8);
    tree->Header().Font().SetStyle(plat::fsBold);
    tree->Header().Font().SetColor(plat::clBlack);
    // Exported as height="20px" on each HTML header cell.
    tree->Header().SetHeight(20);
    tree->SetColor(plat::clWhite);
    TLazyTreeColumn* name = tree->Header().Columns().Add();
    name->SetText(u"Имя");
    // At 96 pixels per inch, 96 px is 1440 twips, giving the RTF \cellx1440. The 48 px note column
    // adds 720 more, giving \cellx2160.
    name->SetWidth(96);
    TLazyTreeColumn* note = tree->Header().Columns().Add();
    note->SetText(u"Note");
    note->SetWidth(48);
    note->SetColor(plat::clYellow);
    auto options = note->Options();
    // Without the parent's colour the column's own yellow shows, exported as bgcolor=#FFFF00 on
    // its HTML cells.
    options.Exclude(TLTColumnOption::coParentColor);
    note->SetOptions(options);
    // Only the main column is indented by node level: an empty leading field in delimited text, a
    // \tab in RTF and a &nbsp; cell in HTML.
    tree->Header().SetMainColumn(0);

    tree->SetRootNodeCount(2);
    PLazyNode first = tree->FirstNodeRaw();
    tree->SetChildCount(first, 1);
    tree->SetNodeExpanded(first, true);
    // Kept so both handlers can tell the child apart from the root nodes.
    child_ = first->FirstChild;
    tree->OnGetText = [this](TBaseLazyTree*, PLazyNode node, TColumnIndex column, TVSTTextType, std::u16string& text) {
      const bool isChild = node == child_;
      // The child is tested first because its Index is 0, the same as the first root node's.
      if (column == 0) text = isChild ? u"Пётр \"П\"" : node->Index == 0 ? u"Иван" : u"Plain";
      // The empty note of "Plain" checks that an empty cell still writes its separator or its
      // empty td.
      if (column == 1) text = isChild ? u"<tag> & more" : node->Index == 0 ? u"a,b" : u"";
    };
    tree->OnPaintText = [this](TBaseLazyTree*, plat::TCanvas& canvas, PLazyNode node, TColumnIndex column,
                               TVSTTextType) {
      // Only this cell's font is changed, and only here. That is the one change the exports must
      // notice: \b ... \b0 in RTF and an inline style in HTML.
      if (node == child_ && column == 1) canvas.Font().SetStyle(plat::fsBold);
    };
    return tree;
  }
  // The hex colour the system gives a system colour.
  static std::string SystemColorHtml(int index) {
    const COLORREF rgb = GetSysColor(index);
    char text[8];
    // Eight bytes hold '#', six hex digits and the terminator. COLORREF keeps red in the low byte,
    // so the three values are taken out separately and written in HTML's red-green-blue order.
    std::snprintf(text, sizeof(text), "#%02X%02X%02X", GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
    return text;
  }
  PLazyNode child_ = nullptr;
};

// The main column takes one field per level in use, two here. So the header and the root rows get
// an empty second field, and the child's row starts with an empty field.
TEST_F(StringTreeExportTest, DelimitedTextQuotesCellsAndIndentsTheMainColumn) {
  auto* tree = SmallTree();
  const std::u16string csv =
      u"Имя,,Note\r\n"
      u"Иван,,\"a,b\"\r\n"
      u",\"Пётр \"\"П\"\"\",<tag> & more\r\n"
      u"Plain,,\r\n";
  // Single-byte text is in the ANSI code page; the layout is what is checked.
  EXPECT_EQ(tree->ExportText(TSource::txAll, ','), plat::WideToAnsi(csv));
  // No cell contains a tab, so nothing is quoted, and the quotes in the child's text stay single.
  EXPECT_EQ(tree->ExportUnicode(TSource::txAll, u'\t'),
            u"Имя\t\tNote\r\n"
            u"Иван\t\ta,b\r\n"
            u"\tПётр \"П\"\t<tag> & more\r\n"
            u"Plain\t\t\r\n");
  // In UTF-16 text only the separator makes a cell quoted, and quotes stay single.
  EXPECT_EQ(tree->ExportUnicode(TSource::txAll, u','),
            u"Имя,,Note\r\n"
            u"Иван,,\"a,b\"\r\n"
            u",Пётр \"П\",<tag> & more\r\n"
            u"Plain,,\r\n");
}

// With only the two root nodes selected there is one level, so the main column takes a single
// field and a single HTML column.
TEST_F(StringTreeExportTest, AFlatSetOfNodesHasNoPaddingAndNoColumnSpans) {
  auto* tree = SmallTree();
  tree->AddNodeToSelection(tree->FirstNodeRaw());
  tree->AddNodeToSelection(tree->FirstNodeRaw()->NextSibling);
  EXPECT_EQ(tree->ExportUnicode(TSource::txSelected, u','), u"Имя,Note\r\nИван,\"a,b\"\r\nPlain,\r\n");
  const std::string html = tree->ExportHtml(TSource::txSelected, {});
  EXPECT_EQ(html.find("colspan"), std::string::npos);
  EXPECT_NE(html.find(">Plain</td>"), std::string::npos);
}

TEST_F(StringTreeExportTest, RtfEscapesEveryCharacterAndKeepsFontAndColourTables) {
  auto* tree = SmallTree();
  const std::string expected =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1043{\\fonttbl{\\f0 Tahoma;}{\\f1 Arial;}}"
      "{\\colortbl;\\red0\\green0\\blue0;}"
      "\\uc1\\trowd\\trgaph70\\cellx1440\\cellx2160"
      // Header row: bold Tahoma 8 pt.
      "\\pard\\intbl\\b\\f0\\cf1\\fs16 \\u1048\\'3f\\u1084\\'3f\\u1103\\'3f\\b0\\cell"
      "\\b \\u78\\'3f\\u111\\'3f\\u116\\'3f\\u101\\'3f\\b0\\cell\\row"
      // Иван | a,b
      "\\pard\\intbl\\f1\\fs20 \\u1048\\'3f\\u1074\\'3f\\u1072\\'3f\\u1085\\'3f\\cell"
      "\\pard\\intbl \\u97\\'3f\\u44\\'3f\\u98\\'3f\\cell\\row"
      // one level in: Пётр "П" | <tag> & more in bold
      "\\pard\\intbl\\tab  \\u1055\\'3f\\u1105\\'3f\\u1090\\'3f\\u1088\\'3f\\u32\\'3f\\u34\\'3f\\u1055\\'3f\\u34\\'3f"
      "\\cell"
      "\\pard\\intbl\\b \\u60\\'3f\\u116\\'3f\\u97\\'3f\\u103\\'3f\\u62\\'3f\\u32\\'3f\\u38\\'3f\\u32\\'3f"
      "\\u109\\'3f\\u111\\'3f\\u114\\'3f\\u101\\'3f\\b0\\cell\\row"
      // Plain | (empty)
      "\\pard\\intbl \\u80\\'3f\\u108\\'3f\\u97\\'3f\\u105\\'3f\\u110\\'3f\\cell\\pard\\intbl\\cell\\row"
      "\\pard\\par}";
  // The \cellx bounds are converted from pixels, so they hold only at this resolution.
  ASSERT_EQ(plat::Screen().PixelsPerInch(), 96) << "the cell bounds below are for 96 pixels per inch";
  EXPECT_EQ(tree->ExportRtf(TSource::txAll), expected);
}

TEST_F(StringTreeExportTest, HtmlEscapesTextsAndMarksTheOwnersFontChange) {
  auto* tree = SmallTree();
  // The header background comes from the system's button-face colour, read at run time so the
  // expected text matches any colour scheme.
  const std::string face = SystemColorHtml(COLOR_BTNFACE);
  const std::string expected =
      "<style type=\"text/css\">\r\n"
      ".default{font: 10pt \"Arial\";color:#000000;}\r\n"
      ".header{font: bold 8pt \"Tahoma\";color:#000000;}\r\n"
      ".noborder{border-style:none;padding-left:4px;padding-right:4px;}\r\n"
      ".normalborder {border-top:none; border-left:none; border-right:none;border-bottom:none;"
      "padding-left:4px;padding-right:4px;}\r\n"
      "</style>\r\n"
      "<table class=\"default\" bgcolor=#FFFFFF  border=\"1\" frame=box cellspacing=\"0\" cellpadding=4>\r\n"
      "<tr class=\"header\" style=\"padding-left:4px;padding-right:4px;\">\r\n"
      "<th height=\"20px\" align=left colspan=\"2\" bgcolor=" + face + " width=\"96px\">Имя</th>"
      "<th height=\"20px\" align=left bgcolor=" + face + " width=\"48px\">Note</th></tr>\r\n"
      " <tr class=\"default\">\r\n"
      " <td class=\"normalborder\"  height=\"18px\" align=left colspan=\"2\">Иван</td>"
      " <td class=\"normalborder\"  height=\"18px\" align=left bgcolor=#FFFF00>a,b</td> </tr>\r\n"
      " <tr class=\"default\">\r\n"
      " <td height=\"18px\">&nbsp;</td>"
      " <td class=\"normalborder\"  height=\"18px\" align=left>Пётр &quot;П&quot;</td>"
      " <td class=\"normalborder\"  style=\"{font: bold 10pt 'Arial';color:#000000;}\" height=\"18px\" align=left"
      " bgcolor=#FFFF00>&lt;tag&gt; &amp; more</td> </tr>\r\n"
      " <tr class=\"default\">\r\n"
      " <td class=\"normalborder\"  height=\"18px\" align=left colspan=\"2\">Plain</td>"
      " <td class=\"normalborder\"  height=\"18px\" align=left bgcolor=#FFFF00></td> </tr>\r\n"
      "</table>";
  // The root rows' main cells span both main-column columns, while the child's row opens with an
  // &nbsp; cell for its indentation.
  EXPECT_EQ(tree->ExportHtml(TSource::txAll, {}), expected);
  // A caption is escaped like the texts.
  EXPECT_NE(tree->ExportHtml(TSource::txAll, u"A & \"B\"").find("caption=\"A &amp; &quot;B&quot;\""),
            std::string::npos);
}

// Copies everything GlobalSize reports and then frees the block, so each handle may be read only
// once. The size can exceed the data, so callers compare only a prefix or stop at the first NUL.
std::string GlobalBytes(HGLOBAL memory) {
  std::string bytes(GlobalSize(memory), '\0');
  std::memcpy(bytes.data(), GlobalLock(memory), bytes.size());
  GlobalUnlock(memory);
  GlobalFree(memory);
  return bytes;
}

TEST_F(StringTreeExportTest, ClipboardFormatsHoldTheExportsWithTheirTerminator) {
  auto* tree = SmallTree();
  HGLOBAL unicode = tree->ClipboardContent(CF_UNICODETEXT, TSource::txAll);
  ASSERT_NE(unicode, nullptr);
  const std::u16string text = tree->ExportUnicode(TSource::txAll, u'\t');
  const std::string unicodeBytes = GlobalBytes(unicode);
  // Two bytes per UTF-16 unit plus the terminator; at least, not equal, because the block may be
  // larger.
  ASSERT_GE(unicodeBytes.size(), 2 * (text.size() + 1));
  EXPECT_EQ(std::memcmp(unicodeBytes.data(), text.c_str(), 2 * (text.size() + 1)), 0);

  const std::string html = GlobalBytes(tree->ClipboardContent(RegisterClipboardFormatW(L"HTML Format"), TSource::txAll));
  // rfind at position 0 is a starts-with test. 97 is the header's length: 13 + 20 + 18 + 24 + 22
  // bytes for its five lines.
  EXPECT_EQ(html.rfind("Version:1.0\r\nStartHTML:00000097\r\n", 0), 0u);
  EXPECT_NE(html.find("StartFragment:00000269\r\n"), std::string::npos);
  // The offsets count bytes from the block's start, so the fragment begins exactly where the
  // export's style sheet opens.
  EXPECT_EQ(html.substr(269, 7), "<style ");

  const std::string plain = GlobalBytes(tree->ClipboardContent(CF_TEXT, TSource::txAll));
  // c_str stops at the terminator, so any spare bytes at the end of the block are not compared.
  EXPECT_EQ(plain.c_str(), tree->ExportText(TSource::txAll, '\t'));
  const std::string rtf = GlobalBytes(tree->ClipboardContent(RegisterClipboardFormatW(L"Rich Text Format"), TSource::txAll));
  EXPECT_EQ(rtf.c_str(), tree->ExportRtf(TSource::txAll));

  // A format the tree does not render gives no memory at all.
  EXPECT_EQ(tree->ClipboardContent(CF_BITMAP, TSource::txAll), nullptr);
}

}  // namespace
}  // namespace lazytree
