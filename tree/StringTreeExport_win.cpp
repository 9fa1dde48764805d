// The string tree's content as delimited text, UTF-16 text, RTF and HTML,
// laid out as a table whose first columns indent the tree structure, and the
// clipboard formats made from them. Texts come through GetNodeText and fonts
// through OnPaintText, as when painting.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/classes/IdentMaps.h"
#include "platform/gdi/Color.h"
#include "platform/text/CodePage.h"
#include "platform/win/Screen.h"
#include "tree/DataObject_win.h"
#include "tree/StringTree.h"
#include "tree/TextExport.h"

namespace lazytree {

namespace {

using TSource = TCustomLazyStringTree::TVSTTextSourceType;

// Decimal text of a number, used for RTF control-word parameters and for HTML sizes and attribute
// values.
std::string Number(long long value) { return std::to_string(value); }

std::string RgbHtml(plat::TColor color) {
  const auto rgb = static_cast<uint32_t>(plat::ColorToRGB(color));
  // ColorToRGB keeps the first colour byte lowest, so the low, middle and high bytes go to
  // HtmlColor in that order; a value of 0x00102030 hands over 0x30, 0x20 and 0x10.
  return HtmlColor(static_cast<uint8_t>(rgb), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb >> 16));
}

// Right and left change places for a right-to-left column.
plat::TAlignment ExportAlignment(plat::TAlignment alignment, bool rightToLeft) {
  // A centred alignment stays centred either way; only left and right are exchanged.
  if (!rightToLeft) return alignment;
  if (alignment == plat::taLeftJustify) return plat::taRightJustify;
  if (alignment == plat::taRightJustify) return plat::taLeftJustify;
  return alignment;
}

// The font part of an HTML style: styles, size and name (the name in single
// quotes, so the style also fits a double-quoted attribute).
std::string HtmlFont(const plat::TFont& font, char quote) {
  // With size 10, bold and quote ' the result reads {font: bold 10pt 'name';color:…;}, the colour
  // being RgbHtml's text. Callers pass a double quote for the .default and .header rules of the
  // style block and a single quote inside a double-quoted style attribute.
  std::string result = "{font:";
  if (font.Style() & plat::fsUnderline) result += " underline";
  if (font.Style() & plat::fsItalic) result += " italic";
  if (font.Style() & plat::fsBold) result += " bold";
  // The font name is converted from ANSI and escaped by HtmlText before it is quoted, so markup
  // characters in a name cannot break the rule.
  result += " " + Number(font.Size()) + "pt " + quote + HtmlText(plat::AnsiToWide(font.Name())) + quote + ";";
  result += "color:" + RgbHtml(font.Color()) + ";}";
  return result;
}

char ListSeparator() {
  wchar_t buffer[8] = {};
  // Only a first character from 1 to 0x7F is taken, since the result is a single narrow char. A
  // longer separator keeps only its first character, and a failed lookup or any other character
  // falls back to the comma.
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SLIST, buffer, 8) > 0 && buffer[0] > 0 && buffer[0] < 0x80) {
    return static_cast<char>(buffer[0]);
  }
  return ',';
}

// The RTF text writer: keeps the font and colour tables and what is current.
class RtfTextWriter {
 public:
  // Writes one run: style switches, then \f, \cf and \fs only when font, colour or size differ
  // from the previous run's, then the text and the style switches off. For font F, a colour and
  // size 10 the first run gives "\f0\cf1\fs20 text"; a second run in the same font, colour and
  // size gives only " text". State carries from call to call, so one writer serves one document,
  // written in reading order.
  void Write(std::string& out, const std::u16string& text, const plat::TFont& font) {
    // An empty text writes nothing, not even switches, and leaves the current font, colour and
    // size as they were.
    if (text.empty()) return;
    const plat::TFontStyles style = font.Style();
    if (style & plat::fsUnderline) out += "\\ul";
    if (style & plat::fsItalic) out += "\\i";
    if (style & plat::fsBold) out += "\\b";
    const std::u16string name = plat::AnsiToWide(font.Name());
    auto found = std::find(fonts_.begin(), fonts_.end(), name);
    // Taken before the push_back: for a new name it equals the old size, which is the index the
    // name then gets.
    const auto fontIndex = static_cast<int>(found - fonts_.begin());
    if (found == fonts_.end()) fonts_.push_back(name);
    if (fontIndex != currentFont_) out += "\\f" + Number(fontIndex);
    currentFont_ = fontIndex;
    const auto color = static_cast<uint32_t>(plat::ColorToRGB(font.Color()));
    auto colorAt = std::find(colors_.begin(), colors_.end(), color);
    const auto colorIndex = static_cast<int>(colorAt - colors_.begin());
    if (colorAt == colors_.end()) colors_.push_back(color);
    // The colour table starts with an empty entry, so the colour at index 0 is \cf1.
    if (colorIndex != currentColor_) out += "\\cf" + Number(colorIndex + 1);
    currentColor_ = colorIndex;
    // RTF gives font sizes in half points: size 10 is written as \fs20.
    if (font.Size() != currentSize_) out += "\\fs" + Number(2 * font.Size());
    currentSize_ = font.Size();
    // The space ends the last control word so the text is not read as part of it.
    out += " ";
    out += RtfUnicodeText(text);
    // Styles are switched off after each run, but font, colour and size stay current and are not
    // written again unless they change.
    if (style & plat::fsUnderline) out += "\\ul0";
    if (style & plat::fsItalic) out += "\\i0";
    if (style & plat::fsBold) out += "\\b0";
  }

  // Builds the document around `body`: a code page 1252 header, the font table in order of first
  // use, and the colour table with its empty first entry followed by each colour in order of first
  // use. Call it after the last Write, since Write grows both tables.
  std::string Document(const std::string& body) const {
    std::string result = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1043{\\fonttbl";
    for (size_t i = 0; i < fonts_.size(); ++i) result += "{\\f" + Number(static_cast<long long>(i)) + " " + RtfFontName(fonts_[i]) + ";}";
    result += "}{\\colortbl;";
    for (uint32_t color : colors_) {
      // Stored colours are ColorToRGB values: red in the low byte, green next, blue above.
      result += "\\red" + Number(color & 0xFF) + "\\green" + Number((color >> 8) & 0xFF) + "\\blue" +
                Number((color >> 16) & 0xFF) + ";";
    }
    result += "}" + body + "}";
    return result;
  }

 private:
  // Font names in order of first use; a name's index is its \f number.
  std::vector<std::u16string> fonts_;
  // RGB values in order of first use; index plus one is the \cf number.
  std::vector<uint32_t> colors_;
  // -1 matches no index, so the first non-empty Write always emits \f and \cf.
  int currentFont_ = -1;
  int currentColor_ = -1;
  int currentSize_ = -1;
};

const char* RtfAlignment(plat::TAlignment alignment) {
  // Left or any other alignment returns nothing, leaving the paragraph as \pard set it.
  if (alignment == plat::taRightJustify) return "\\qr";
  if (alignment == plat::taCenter) return "\\qc";
  return "";
}

const char* HtmlAlignment(plat::TAlignment alignment) {
  if (alignment == plat::taRightJustify) return " align=right";
  if (alignment == plat::taCenter) return " align=center";
  // Every alignment other than right and centre, left included, gives align=left.
  return " align=left";
}

}  // namespace

// Collects the nodes an export covers, in the order the chosen walk or sorted set yields them; a
// source other than the five listed yields no nodes.
std::vector<PLazyNode> TCustomLazyStringTree::ExportNodes(TVSTTextSourceType source) {
  std::vector<PLazyNode> nodes;
  switch (source) {
    case TSource::txAll:
      for (PLazyNode n = FirstNode(); n; n = NextNode(n)) nodes.push_back(n);
      break;
    case TSource::txInitialized:
      for (PLazyNode n = FirstInitializedNode(); n; n = NextInitializedNode(n)) nodes.push_back(n);
      break;
    case TSource::txSelected: nodes = SortedSelection(false); break;
    case TSource::txInClipboard: nodes = SortedClipboardSet(false); break;
    case TSource::txVisible:
      for (PLazyNode n = FirstVisibleNode(); n; n = NextVisibleNode(n)) nodes.push_back(n);
      break;
  }
  return nodes;
}

// Empty when the header does not use columns; otherwise the visible columns in the order
// NextVisibleColumn walks, stopping at the first index not above NoColumn.
std::vector<TColumnIndex> TCustomLazyStringTree::ExportColumns() {
  std::vector<TColumnIndex> columns;
  if (!Header().UseColumns()) return columns;
  const TLazyTreeColumns& all = Header().Columns();
  for (TColumnIndex c = all.FirstVisibleColumn(); c > NoColumn; c = all.NextVisibleColumn(c)) columns.push_back(c);
  return columns;
}

namespace {

// What every export works from: the nodes, the columns (NoColumn alone
// without columns) and the deepest level among the nodes.
struct ExportLayout {
  std::vector<PLazyNode> nodes;
  std::vector<TColumnIndex> columns;
  // False when no column was given; `columns` then holds the single NoColumn, so each per-column
  // loop still makes one cell per node.
  bool hasColumns = false;
  // 0 for no nodes or only top-level ones; the main column is widened by this many separators or
  // cells.
  uint32_t maxLevel = 0;
};

ExportLayout MakeLayout(const TBaseLazyTree& tree, std::vector<PLazyNode> nodes, std::vector<TColumnIndex> columns) {
  ExportLayout layout;
  layout.nodes = std::move(nodes);
  layout.columns = std::move(columns);
  layout.hasColumns = !layout.columns.empty();
  if (!layout.hasColumns) layout.columns.push_back(NoColumn);
  // With no nodes the level stays 0.
  for (PLazyNode node : layout.nodes) layout.maxLevel = std::max(layout.maxLevel, tree.NodeLevel(node));
  return layout;
}

}  // namespace

namespace {

// Delimited text of either width: the main column's cells indented by
// separators to their level and padded to the deepest one. `cell` quotes a
// text as the width's rule says; `text` gives a node's cell text.
template <class String, class Cell, class Text>
String DelimitedText(const ExportLayout& layout, const TBaseLazyTree& tree, const TLTHeader& header,
                     typename String::value_type separator, Cell cell, Text text) {
  using Char = typename String::value_type;
  // A Char array serves both widths, where a "\r\n" literal would fit only the narrow one.
  const Char crlf[] = {'\r', '\n', 0};
  // Header and rows alike reserve maxLevel extra separators after the main column. With maxLevel
  // 2, columns A (main) and B and ';', the header is "A;;;B", a level-0 row "a;;;b", a level-1 row
  // ";a;;b" and a level-2 row ";;a;b": three separators in each line.
  const String levelPad(layout.maxLevel, separator);
  const TColumnIndex main = header.MainColumn();
  String result;
  // A tree without columns has no header line.
  if (layout.hasColumns) {
    for (size_t i = 0; i < layout.columns.size(); ++i) {
      result += cell(header.Columns().Column(layout.columns[i])->Text());
      // No separator follows the last column.
      if (i + 1 < layout.columns.size()) result += layout.columns[i] == main ? levelPad + separator : String(1, separator);
    }
    result += crlf;
  }
  for (PLazyNode node : layout.nodes) {
    const uint32_t level = tree.NodeLevel(node);
    for (size_t i = 0; i < layout.columns.size(); ++i) {
      const TColumnIndex column = layout.columns[i];
      // Without columns the single cell is indented to its level but not padded, so each line ends
      // at its text.
      if (column == main || !layout.hasColumns) {
        result += String(level, separator) + cell(text(node, column));
        // Pads to maxLevel so the cells after the main column keep their place.
        if (layout.hasColumns) result += String(layout.maxLevel - level, separator);
      } else {
        result += cell(text(node, column));
      }
      if (i + 1 < layout.columns.size()) result += separator;
    }
    result += crlf;
  }
  return result;
}

}  // namespace

// Each text, header texts included, is converted to ANSI by WideToAnsi before QuoteDelimitedCell
// quotes it for `separator`.
std::string TCustomLazyStringTree::ExportText(TVSTTextSourceType source, char separator) {
  return DelimitedText<std::string>(
      MakeLayout(*this, ExportNodes(source), ExportColumns()), *this, Header(), separator,
      [&](const std::u16string& text) { return QuoteDelimitedCell(plat::WideToAnsi(text), separator); },
      [&](PLazyNode node, TColumnIndex column) { return GetNodeText(node, column); });
}

// The same table as ExportText, kept in UTF-16 and quoted by QuoteUnicodeCell.
std::u16string TCustomLazyStringTree::ExportUnicode(TVSTTextSourceType source, char16_t separator) {
  return DelimitedText<std::u16string>(
      MakeLayout(*this, ExportNodes(source), ExportColumns()), *this, Header(), separator,
      [&](const std::u16string& text) { return QuoteUnicodeCell(text, separator); },
      [&](PLazyNode node, TColumnIndex column) { return GetNodeText(node, column); });
}

// Writes one RTF table: a row definition with the cell edges, a header row in the header font when
// there are columns, then one row per node whose cells take the font PrepareTextPaint leaves on a
// scratch canvas, as painting would.
std::string TCustomLazyStringTree::ExportRtf(TVSTTextSourceType source) {
  const ExportLayout layout = MakeLayout(*this, ExportNodes(source), ExportColumns());
  const TColumnIndex main = Header().MainColumn();
  // At least 1, so twips never divides by zero.
  const int ppi = std::max(1, plat::Screen().PixelsPerInch());
  // Pixels to twips, 1440 to the inch, rounded to nearest: 100 pixels at 96 ppi give (144000 + 48)
  // / 96 = 1500.
  const auto twips = [&](long long pixels) { return (pixels * 1440 + ppi / 2) / ppi; };
  RtfTextWriter writer;
  std::string body = "\\uc1\\trowd\\trgaph70";
  if (layout.hasColumns) {
    long long right = 0;
    // \cellx takes each cell's right edge, so widths add up: columns 50 and 40 pixels wide give
    // edges at 50 and 90 pixels.
    for (TColumnIndex column : layout.columns) {
      right += Header().Columns().Column(column)->Width();
      body += "\\cellx" + Number(twips(right));
    }
  } else {
    // Without columns one cell spans the client width.
    body += "\\cellx" + Number(twips(ClientWidth()));
  }
  const auto alignmentOf = [&](TColumnIndex column) {
    // NoColumn takes the tree's alignment and is never flipped.
    if (column <= NoColumn) return ExportAlignment(Alignment(), false);
    const TLazyTreeColumn* c = Header().Columns().Column(column);
    return ExportAlignment(c->Alignment(), c->UseRightToLeftReading());
  };
  if (layout.hasColumns) {
    body += "\\pard\\intbl";
    for (TColumnIndex column : layout.columns) {
      body += RtfAlignment(alignmentOf(column));
      writer.Write(body, Header().Columns().Column(column)->Text(), Header().Font());
      body += "\\cell";
    }
    body += "\\row";
  }
  bool changed = false;
  plat::TCanvas canvas;
  TCanvasFontHook hook(canvas.Font(), changed);
  for (PLazyNode node : layout.nodes) {
    const uint32_t level = NodeLevel(node);
    for (TColumnIndex column : layout.columns) {
      body += "\\pard\\intbl";
      body += RtfAlignment(alignmentOf(column));
      // Back to the tree font before each cell, so a font chosen by OnPaintText for one cell does
      // not carry into the next.
      canvas.Font().Assign(&Font());
      PrepareTextPaint(node, canvas, column, TVSTTextType::ttNormal);
      // The main column shows the level as that many tabs; a level-0 node gets none.
      if (column == main && level >= 1) {
        for (uint32_t i = 0; i < level; ++i) body += "\\tab";
        body += " ";
      }
      writer.Write(body, GetNodeText(node, column), canvas.Font());
      body += "\\cell";
    }
    body += "\\row";
  }
  // Closes the table with a plain paragraph after the last row.
  body += "\\pard\\par";
  return writer.Document(body);
}

// Writes an HTML style block and table. The header's main cell spans maxLevel + 1 columns; each
// row puts one filler cell per level before its main cell, which spans the rest, so a level-1 row
// at maxLevel 2 has one filler and a main cell of colspan 2. Cells whose font OnPaintText changed
// get that font inline.
std::string TCustomLazyStringTree::ExportHtml(TVSTTextSourceType source, const std::u16string& caption) {
  const ExportLayout layout = MakeLayout(*this, ExportNodes(source), ExportColumns());
  const TColumnIndex main = Header().MainColumn();
  const std::string crlf = "\r\n";
  const std::string cellPadding =
      "padding-left:" + Number(Margin()) + "px;padding-right:" + Number(Margin()) + "px;";
  std::string tableAttributes = " ";
  if (!caption.empty()) tableAttributes += "caption=\"" + HtmlText(caption) + "\"";
  if (BorderStyle() == plat::bsSingle) tableAttributes += " border=\"1\" frame=box";

  std::string result = "<style type=\"text/css\">" + crlf;
  result += ".default" + HtmlFont(Font(), '"') + crlf;
  result += ".header" + HtmlFont(Header().Font(), '"') + crlf;
  const std::string lineKind = LineStyle() == TLTLineStyle::lsSolid ? "solid;" : "dotted;";
  const bool horzLines = Has(TLTPaintOption::toShowHorzGridLines);
  const bool vertLines = Has(TLTPaintOption::toShowVertGridLines);
  // .noborder is for the filler cells of columns with a colour of their own; it keeps only a
  // bottom line, and only when horizontal grid lines show.
  result += horzLines ? ".noborder{border-style:" + lineKind + " border-bottom:1;border-left:0;border-right:0; border-top:0;"
                      : std::string(".noborder{border-style:none;");
  result += cellPadding + "}" + crlf;
  // .normalborder draws right and bottom lines only where vertical and horizontal grid lines show.
  result += ".normalborder {border-top:none; border-left:none; ";
  result += vertLines ? "border-right:1 " + lineKind : std::string("border-right:none;");
  result += horzLines ? "border-bottom:1 " + lineKind : std::string("border-bottom:none;");
  result += cellPadding + "}" + crlf + "</style>" + crlf;
  result += "<table class=\"default\" bgcolor=" + RgbHtml(Color()) + tableAttributes +
            " cellspacing=\"0\" cellpadding=" + Number(Margin()) + ">" + crlf;

  // A right-to-left column gets dir="rtl" and its left or right alignment flipped; NoColumn gets
  // the tree's alignment alone.
  const auto direction = [&](TColumnIndex column) {
    if (column <= NoColumn) return std::string(HtmlAlignment(Alignment()));
    const TLazyTreeColumn* c = Header().Columns().Column(column);
    const bool rtl = c->UseRightToLeftReading();
    return std::string(rtl ? " dir=\"rtl\"" : "") + HtmlAlignment(ExportAlignment(c->Alignment(), rtl));
  };
  if (layout.hasColumns) {
    result += "<tr class=\"header\" style=\"" + cellPadding + "\">" + crlf;
    for (TColumnIndex column : layout.columns) {
      const TLazyTreeColumn* c = Header().Columns().Column(column);
      result += "<th height=\"" + Number(Header().Height()) + "px\"" + direction(column);
      // maxLevel + 1 covers the rows' level fillers plus their main cell; with maxLevel 0 no
      // colspan is written.
      if (column == main && layout.maxLevel > 0) result += " colspan=\"" + Number(layout.maxLevel + 1) + "\"";
      result += " bgcolor=" + RgbHtml(plat::clBtnFace) + " width=\"" + Number(c->Width()) + "px\">" +
                HtmlText(c->Text()) + "</th>";
    }
    result += "</tr>" + crlf;
  }

  plat::TCanvas canvas;
  bool changed = false;
  TCanvasFontHook hook(canvas.Font(), changed);
  for (PLazyNode node : layout.nodes) {
    const uint32_t level = NodeLevel(node);
    // Every cell of the row takes the node's own height in pixels.
    const std::string height = Number(node->NodeHeight);
    result += " <tr class=\"default\">" + crlf;
    for (TColumnIndex column : layout.columns) {
      // NoColumn has no column object and counts as using the parent's colour.
      const TLazyTreeColumn* c = column > NoColumn ? Header().Columns().Column(column) : nullptr;
      const bool parentColor = !c || c->Has(TLTColumnOption::coParentColor);
      canvas.Font().Assign(&Font());
      // Cleared after the reset to the tree font, so that reset is not reported as a change; only
      // what PrepareTextPaint does can set it.
      changed = false;
      PrepareTextPaint(node, canvas, column, TVSTTextType::ttNormal);
      if (column == main) {
        // One filler per level. With the parent colour only the first filler carries the height;
        // otherwise each is an Indent-wide .noborder cell in the column's colour.
        for (uint32_t i = 0; i < level; ++i) {
          if (parentColor) {
            result += i == 0 ? " <td height=\"" + height + "px\">&nbsp;</td>" : std::string(" <td>&nbsp;</td>");
          } else {
            result += "<td class=\"noborder\" width=\"" + Number(Indent()) + "\" height=\"" + height + "px\"" +
                      " bgcolor=" + RgbHtml(c->Color()) + ">&nbsp;</td>";
          }
        }
      }
      if (changed) {
        // The font name is in single quotes here because the whole style sits inside a
        // double-quoted attribute.
        result += " <td class=\"normalborder\"  style=\"" + HtmlFont(canvas.Font(), '\'') + "\" height=\"" + height + "px\"";
      } else {
        result += " <td class=\"normalborder\"  height=\"" + height + "px\"";
      }
      result += direction(column);
      // The main cell spans the level columns the row leaves empty: maxLevel 3 and level 1 give
      // colspan 3; at the deepest level it spans one.
      if (column == main && layout.maxLevel > 0 && level < layout.maxLevel) {
        result += " colspan=\"" + Number(layout.maxLevel - level + 1) + "\"";
      }
      // Columns with their own colour paint the text cell in it too.
      if (!parentColor) result += " bgcolor=" + RgbHtml(c->Color());
      result += ">" + HtmlText(GetNodeText(node, column)) + "</td>";
    }
    result += " </tr>" + crlf;
  }
  result += "</table>";
  return result;
}

// Builds global memory for one clipboard format from the nodes of `source`; a format not handled
// returns nullptr. The registered format ids are fetched once, on the first call.
HGLOBAL TCustomLazyStringTree::ClipboardContent(UINT format, TVSTTextSourceType source) {
  static const UINT csv = RegisterClipboardFormatW(L"CSV");
  static const UINT rtf = RegisterClipboardFormatW(L"Rich Text Format");
  static const UINT rtfPlain = RegisterClipboardFormatW(L"Rich Text Format Without Objects");
  static const UINT html = RegisterClipboardFormatW(L"HTML Format");
  std::string bytes;
  if (format == CF_UNICODETEXT) {
    const std::u16string text = ExportUnicode(source, u'\t');
    // UTF-16 bytes plus the terminator: 2 bytes per code unit and 2 more, so "ab" copies 6 bytes.
    return GlobalCopyOf(text.c_str(), 2 * (text.size() + 1));
  }
  if (format == CF_TEXT) {
    bytes = ExportText(source, '\t');
  } else if (format == csv) {
    // CSV cells are parted by the user's list separator, plain text by tabs.
    bytes = ExportText(source, ListSeparator());
  } else if (format == rtf || format == rtfPlain) {
    bytes = ExportRtf(source);
  } else if (format == html) {
    // The HTML goes in without a caption, wrapped by WrapHtmlClipboard.
    bytes = WrapHtmlClipboard(ExportHtml(source, {}));
  } else {
    return nullptr;
  }
  // The narrow formats are copied with their terminating zero byte.
  return GlobalCopyOf(bytes.c_str(), bytes.size() + 1);
}

void TCustomLazyStringTree::RenderClipboardFormats(const std::vector<PLazyNode>& nodes,
                                                   std::vector<std::pair<UINT, HGLOBAL>>& formats) {
  // The base tree's formats come first, then the text formats in the order listed, each built from
  // the clipboard set.
  TBaseLazyTree::RenderClipboardFormats(nodes, formats);
  const UINT textFormats[] = {RegisterClipboardFormatW(L"HTML Format"),
                              RegisterClipboardFormatW(L"Rich Text Format Without Objects"),
                              RegisterClipboardFormatW(L"Rich Text Format"), RegisterClipboardFormatW(L"CSV"),
                              CF_UNICODETEXT, CF_TEXT};
  for (UINT format : textFormats) {
    // A format that yields no memory is left out rather than added empty.
    if (HGLOBAL memory = ClipboardContent(format, TVSTTextSourceType::txInClipboard)) {
      formats.emplace_back(format, memory);
    }
  }
}

// After the base chunks, saves the main column's text as a caption chunk when toSaveCaptions is
// set; the hidden root, uninitialised nodes and empty texts write none. The chunk holds the UTF-16
// code units as raw bytes, two per unit, with no terminator.
void TCustomLazyStringTree::WriteNodeChunks(TNodeRecordWriter& writer, PLazyNode node) {
  TBaseLazyTree::WriteNodeChunks(writer, node);
  if (!Has(TLTStringOption::toSaveCaptions) || node == RootNode() || !node->Has(vsInitialized)) return;
  const std::u16string text = GetNodeText(node, Header().MainColumn());
  if (text.empty()) return;
  writer.WriteChunk(kCaptionChunk, {reinterpret_cast<const uint8_t*>(text.data()), 2 * text.size()});
}

bool TCustomLazyStringTree::ReadNodeChunk(PLazyNode node, int version, int32_t type, std::span<const uint8_t> body) {
  if (type != kCaptionChunk) return TBaseLazyTree::ReadNodeChunk(node, version, type, body);
  // Two bytes per code unit; an odd last byte is dropped, so a 5-byte body gives 2 units.
  std::u16string text(body.size() / 2, u'\0');
  std::memcpy(text.data(), body.data(), 2 * text.size());
  // The caption goes into the main column through CommitText.
  CommitText(node, Header().MainColumn(), text);
  return true;
}

}  // namespace lazytree
