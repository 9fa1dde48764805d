// The string tree: a lazy tree whose cells show text. It stores no text at
// all; every text comes from OnGetText when it is needed, and each node keeps
// only the measured width of its main-column text.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tree/BaseLazyTree.h"

namespace lazytree {

// Which of a cell's texts is meant: the text proper, or the extra text
// drawn behind it (never measured, edited, shortened or exported).
enum class TVSTTextType : uint8_t { ttNormal, ttStatic };

enum class TLTStringOption : uint8_t {
  toSaveCaptions,          // node records carry the main-column text
  toShowStaticText,        // static texts are queried and painted
  toAutoAcceptEditChange,  // an editor losing the focus commits its text
};
using TLTStringOptions = EnumSet<TLTStringOption, uint8_t>;
inline constexpr TLTStringOptions kDefaultStringOptions{TLTStringOption::toSaveCaptions,
                                                        TLTStringOption::toAutoAcceptEditChange};

// The tree options plus the string options.
class TCustomStringTreeOptions : public TCustomLazyTreeOptions {
 public:
  explicit TCustomStringTreeOptions(TBaseLazyTree* owner) : TCustomLazyTreeOptions(owner) {}
  const char* ClassName() const override { return "TCustomStringTreeOptions"; }
  TLTStringOptions StringOptions() const { return string_; }
  // A change of toShowStaticText repaints a tree that has a window.
  void SetStringOptions(TLTStringOptions value);

 protected:
  // The string options first, then the base sets.
  void AssignTo(plat::TPersistent* dest) const override;

 private:
  TLTStringOptions string_ = kDefaultStringOptions;
};

// The published form, without fields of its own.
class TStringTreeOptions : public TCustomStringTreeOptions {
 public:
  using TCustomStringTreeOptions::TCustomStringTreeOptions;
  const char* ClassName() const override { return "TStringTreeOptions"; }
};

using TVSTGetTextEvent = std::function<void(TBaseLazyTree* sender, PLazyNode node, TColumnIndex column,
                                            TVSTTextType textType, std::u16string& cellText)>;
using TLTPaintText = std::function<void(TBaseLazyTree* sender, plat::TCanvas& targetCanvas, PLazyNode node,
                                        TColumnIndex column, TVSTTextType textType)>;
using TVSTGetHintEvent = std::function<void(TBaseLazyTree* sender, PLazyNode node, TColumnIndex column,
                                            TLTTooltipLineBreakStyle& lineBreakStyle, std::u16string& hintText)>;
using TVSTNewTextEvent =
    std::function<void(TBaseLazyTree* sender, PLazyNode node, TColumnIndex column, const std::u16string& newText)>;
using TVSTShortenStringEvent =
    std::function<void(TBaseLazyTree* sender, plat::TCanvas& targetCanvas, PLazyNode node, TColumnIndex column,
                       const std::u16string& s, int textSpace, std::u16string& result, bool& done)>;

// Routes a font's change notification through a flag for the lifetime of
// the hook, so that code around an event can tell whether the handler
// changed the font; the previous handler still runs and is put back.
class TCanvasFontHook {
 public:
  TCanvasFontHook(plat::TFont& font, bool& changed);
  ~TCanvasFontHook();
  TCanvasFontHook(const TCanvasFontHook&) = delete;
  TCanvasFontHook& operator=(const TCanvasFontHook&) = delete;

 private:
  plat::TFont& font_;
  plat::TNotifyEvent previous_;
};

class TCustomLazyStringTree : public TBaseLazyTree {
 public:
  explicit TCustomLazyStringTree(plat::TComponent* owner);
  ~TCustomLazyStringTree() override;
  const char* ClassName() const override { return "TCustomLazyStringTree"; }

  // The text every cell starts from before OnGetText runs ("Node").
  const std::u16string& DefaultText() const { return defaultText_; }
  void SetDefaultText(const std::u16string& value);
  // A cell's text: the node is initialised first; column -1 means the tree
  // has no columns. Every consumer of cell text goes through here.
  std::u16string GetNodeText(PLazyNode node, TColumnIndex column);
  // Hands a new text to the owner (OnNewText) and repaints the node; the
  // tree keeps nothing.
  void SetNodeText(PLazyNode node, TColumnIndex column, const std::u16string& text);
  // Taken from the window's font when one is set; 0 before.
  int TextHeight() const { return textHeight_; }
  int EllipsisWidth() const { return ellipsisWidth_; }
  TCustomStringTreeOptions& StringTreeOptions() { return static_cast<TCustomStringTreeOptions&>(TreeOptions()); }
  const TCustomStringTreeOptions& StringTreeOptions() const {
    return static_cast<const TCustomStringTreeOptions&>(TreeOptions());
  }
  bool Has(TLTStringOption o) const { return StringTreeOptions().StringOptions().Contains(o); }
  using TBaseLazyTree::Has;
  // The cached main-column text width of a node (0: not measured; always 0
  // for the hidden root).
  int CachedTextWidth(PLazyNode node) const;

  // Stored properties besides the published ones. "WideDefaultText" is
  // written only when the default text is not "Node" and may be read as an
  // 8-bit (ANSI) or a wide string. "StringOptions" is the old form of the
  // string options, only read: `elements` are the set's element names, null
  // when the stored value is not a set.
  bool IsWideDefaultTextStored() const { return defaultText_ != u"Node"; }
  void ReadWideDefaultText(const std::string& ansiValue);
  void ReadWideDefaultText(const std::u16string& value) { SetDefaultText(value); }
  void ReadLegacyStringOptions(const std::vector<std::string>* elements);

  TLTPaintText OnPaintText;
  TVSTGetTextEvent OnGetText;
  TVSTGetHintEvent OnGetHint;
  TVSTNewTextEvent OnNewText;
  TVSTShortenStringEvent OnShortenString;

  // ---- The string tree's own operations ----
  // Width of `text` in the cell's font including both text margins.
  virtual int MeasureTextWidth(plat::TCanvas& canvas, PLazyNode node, TColumnIndex column,
                               const std::u16string& text);
  // Fires OnGetText; leaves `text` alone without a handler.
  virtual void QueryText(PLazyNode node, TColumnIndex column, TVSTTextType textType, std::u16string& text);
  // Fires OnNewText, then refreshes the horizontal scroll range.
  virtual void CommitText(PLazyNode node, TColumnIndex column, const std::u16string& text);
  // Fires OnPaintText, where the owner may change the canvas font.
  virtual void PrepareTextPaint(PLazyNode node, plat::TCanvas& canvas, TColumnIndex column, TVSTTextType textType);
  // `s` cut to fit `width` with "..." appended (OnShortenString may decide).
  virtual std::u16string ShortenText(plat::TCanvas& canvas, PLazyNode node, TColumnIndex column,
                                     const std::u16string& s, int width, int ellipsisWidth);
  virtual void DrawCellText(TCellPaintInfo& info, const std::u16string& text, uint32_t format, plat::TRect r);
  // Width of the text alone in the canvas's current font.
  virtual int RawTextWidth(plat::TCanvas& canvas, PLazyNode node, TColumnIndex column, const std::u16string& text);
  // The height a word-wrapped text needs in its cell (empty `s`: the node's
  // text); for OnMeasureItem handlers of multi-line nodes.
  virtual int TextHeightForWidth(plat::TCanvas& canvas, PLazyNode node, TColumnIndex column, std::u16string s);

  // ---- Base operations with text ----
  void ExtendCellRect(TCellPaintInfo& info, TColumnIndex& nextColumn) override;
  // A cell with text is never empty; otherwise OnGetCellIsEmpty decides.
  bool DoGetCellIsEmpty(PLazyNode node, TColumnIndex column) override;
  int CellContentWidth(PLazyNode node, TColumnIndex column, plat::TCanvas* canvas) override;
  void PaintCellContent(TCellPaintInfo& info) override;
  plat::TRect InvalidateNode(PLazyNode node) override;
  void DoInitNode(PLazyNode parent, PLazyNode node, TLazyNodeInitStates& initStates) override;
  void MainColumnChanged() override;
  // The cached widths include both text margins.
  void TextMarginChanged() override;
  std::u16string NodeHintText(PLazyNode node, TColumnIndex column, TLTTooltipLineBreakStyle& style) override;
  std::u16string NodeTooltipText(PLazyNode node, TColumnIndex column, TLTTooltipLineBreakStyle& style) override;
  void PrepareHintFont(plat::TCanvas& canvas, PLazyNode node, TColumnIndex column) override;
  void EditorTextInfo(PLazyNode node, TColumnIndex column, plat::TFont& font, plat::TRect& r,
                      std::u16string& text) override;
  // OnCreateEditor's link, else a TStringEditLink of the tree's own.
  plat::ComPtr<ILTEditLink> CreateCellEditor(PLazyNode node, TColumnIndex column) override;
  // OnIncrementalSearch when assigned, else a case-sensitive prefix test on
  // the node's text in the focused column.
  int SearchCompare(PLazyNode node, const std::u16string& searchText) override;

  // ---- Content export ----
  // Which nodes an export takes, always in tree order.
  enum class TVSTTextSourceType : uint8_t { txAll, txInitialized, txSelected, txInClipboard, txVisible };
  // Delimited single-byte text in the ANSI code page (CSV, tab-separated).
  std::string ExportText(TVSTTextSourceType source, char separator);
  std::u16string ExportUnicode(TVSTTextSourceType source, char16_t separator);
  std::string ExportRtf(TVSTTextSourceType source);
  // UTF-8.
  std::string ExportHtml(TVSTTextSourceType source, const std::u16string& caption);
  // The export for a clipboard format as global memory; null for a format
  // the tree does not render.
  HGLOBAL ClipboardContent(UINT format, TVSTTextSourceType source);

 protected:
  void WndProc(plat::TMessage& message) override;
  // Node records carry the main-column text (with toSaveCaptions).
  void WriteNodeChunks(TNodeRecordWriter& writer, PLazyNode node) override;
  bool ReadNodeChunk(PLazyNode node, int version, int32_t type, std::span<const uint8_t> body) override;
  void RenderClipboardFormats(const std::vector<PLazyNode>& nodes,
                              std::vector<std::pair<UINT, HGLOBAL>>& formats) override;

 private:
  std::vector<PLazyNode> ExportNodes(TVSTTextSourceType source);
  std::vector<TColumnIndex> ExportColumns();

 private:
  void SetCachedTextWidth(PLazyNode node, int width);
  // Forgets every node's measured width without initialising any node.
  void ResetAllTextWidths();
  void TakeFontMetrics(HFONT font);
  // Where measuring happens when the caller has no canvas.
  plat::TCanvas& MeasureCanvas();
  void PaintNormalText(TCellPaintInfo& info, std::u16string text);
  void PaintStaticText(TCellPaintInfo& info, const std::u16string& text);
  // The selection colour of the text of a drop target or selected node.
  bool WantsHighlightText(PLazyNode node) const;
  void SetBackgroundMode(plat::TCanvas& canvas);

  std::u16string defaultText_ = u"Node";
  int textHeight_ = 0;
  int ellipsisWidth_ = 0;
  uint32_t textWidthSlot_ = 0;
  class TMeasureCanvas;
  std::unique_ptr<TMeasureCanvas> measureCanvas_;
};

// The published string tree: its options object is a TStringTreeOptions.
class TLazyStringTree : public TCustomLazyStringTree {
 public:
  explicit TLazyStringTree(plat::TComponent* owner);
  const char* ClassName() const override { return "TLazyStringTree"; }
  TStringTreeOptions& TreeOptions() { return static_cast<TStringTreeOptions&>(TBaseLazyTree::TreeOptions()); }
  // Writing copies into the tree's own options object.
  void SetTreeOptions(const TStringTreeOptions& value) { TreeOptions().Assign(&value); }
};

}  // namespace lazytree
