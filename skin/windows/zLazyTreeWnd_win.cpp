// The wrapper of the lazy tree lists: frame, colours and the skinned
// header painter.
#include "platform/gdi/Color.h"
#include "platform/win/WinControl.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xMaskData.h"
#include "skin/engine/xSectionItems.h"
#include "skin/engine/xSkinFrames.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xSkinText.h"
#include "skin/engine/zAlphaGraphics.h"
#include "skin/engine/zntUtils.h"
#include "skin/windows/zEditWnd.h"
#include "tree/BaseLazyTree.h"

namespace skin {

namespace {

using lazytree::TBaseLazyTree;
using lazytree::THeaderPaintElement;
using lazytree::THeaderPaintElements;
using lazytree::THeaderPaintInfo;
using lazytree::TLTHeader;
using lazytree::TLTHeaderOption;

// Published names on the colour object, in the order of the CompressedTextColor, FileTextColor and
// FolderTextColor members that save them.
constexpr const char* kVetColorNames[] = {"CompressedTextColor", "FileTextColor", "FolderTextColor"};

// The explorer lists' colour object, when the tree publishes one.
plat::TPersistent* VetColors(plat::TControl* control) {
  // Null for a null control or one without the property, so callers then skip the colour object
  // entirely.
  return control && HasPublishedProp(*control, "VETColors") ? GetObjectPropByName(*control, "VETColors") : nullptr;
}

// Declared ahead so that HeaderDrawHandler can call it.
void PaintHeaderCell(TzLazyTreeViewWnd& wrapper, THeaderPaintInfo& info, THeaderPaintElements elements);

// The header handlers the wrapper gives a tree; their type tells them
// apart from the tree's own handlers when the skin goes.
struct HeaderDrawHandler {
  // OwnsHeaderDraw compares this pointer with the wrapper asking, so a handler left by another
  // wrapper does not count as its own.
  TzLazyTreeViewWnd* wrapper;
  void operator()(TLTHeader*, THeaderPaintInfo& info, THeaderPaintElements elements) const {
    PaintHeaderCell(*wrapper, info, elements);
  }
};

struct HeaderQueryHandler {
  TzLazyTreeViewWnd* wrapper;
  // Replaces whatever elements the tree asked for with the fixed set the skinned painter handles.
  void operator()(TLTHeader*, THeaderPaintInfo&, THeaderPaintElements& elements) const {
    elements = THeaderPaintElements{THeaderPaintElement::hpeBackground, THeaderPaintElement::hpeDropMark,
                                    THeaderPaintElement::hpeSortGlyph, THeaderPaintElement::hpeText};
  }
};

// Paints one header cell into a 24-bit bitmap of the cell's size, then copies it onto the target
// canvas in one blit.
void PaintHeaderCell(TzLazyTreeViewWnd& wrapper, THeaderPaintInfo& info, THeaderPaintElements elements) {
  TxCommonData* data = wrapper.SkinData;
  // The canvas stays untouched while the wrapper is detached, inside a scroll message or
  // unskinned, and when there is no canvas to draw on.
  if (wrapper.Detached || wrapper.InScrollMsg || !data || !data->IsSkinned(false) || !info.TargetCanvas) return;
  // The default manager takes precedence over the skin data's own.
  TxSkinManager* manager = DefaultManager() ? DefaultManager() : data->SkinManager();
  if (!manager) return;
  plat::TCanvas& canvas = *info.TargetCanvas;
  const plat::TRect r = info.PaintRectangle;
  // An empty cell returns before a zero-sized bitmap is made.
  if (r.Width() <= 0 || r.Height() <= 0) return;
  // A null column marks the band right of the last column, which gets the section's plain colour
  // instead of a button face.
  if (!info.Column) {
    // The empty band right of the last column.
    if (const TxGeneralData* section = data->SectionData())
      FillRectSolid(canvas.Handle(), r, section->Color);
    return;
  }
  // COLHEADER when the skin has it, else BUTTON; section stays negative when the skin has neither.
  std::string name = "COLHEADER";
  int section = manager->SectionIndexOf(name);
  if (section < 0) {
    name = "BUTTON";
    section = manager->SectionIndexOf(name);
  }
  // Pressed takes precedence over hover: 2 pressed, 1 hover, 0 otherwise.
  const int state = info.IsDownIndex ? 2 : (info.IsHoverIndex ? 1 : 0);
  auto bmp = NewBitmap24(r.Width(), r.Height());
  const plat::TRect local(0, 0, r.Width(), r.Height());
  HDC bmpDC = bmp->Canvas().Handle();
  // With the background element the section item fills the whole cell, and no text or glyph is
  // drawn into it.
  if (elements.Contains(THeaderPaintElement::hpeBackground)) {
    DrawSectionItem(section, name, FillCacheInfo(data->CacheBmp.get(), 0, 0), true, state, local, plat::TPoint(0, 0),
                    bmp.get(), manager, -1, -1);
  } else {
    // Without it, the bitmap starts from what the tree already drew at the cell, so only text and
    // glyph are laid over it.
    BitBlt(bmpDC, 0, 0, r.Width(), r.Height(), canvas.Handle(), r.Left, r.Top, SRCCOPY);
    plat::TRect text = info.TextRectangle;
    // The text rectangle moves into bitmap coordinates: a cell at left 120 with text at 124 gives
    // 4.
    text.Offset(-r.Left, -r.Top);
    bmp->Canvas().Font().Assign(&canvas.Font());
    // Text is drawn here with no flags only when the drop-mark element is absent; with it, the
    // text is drawn after the glyph with single-line, centred, ellipsis flags.
    if (elements.Contains(THeaderPaintElement::hpeText) && !elements.Contains(THeaderPaintElement::hpeDropMark))
      DrawSectionTextAlt(bmp->Canvas(), info.Column->Text().c_str(), true, text, 0, section, state > 0, manager);
    if (elements.Contains(THeaderPaintElement::hpeSortGlyph) && info.ShowSortGlyph) {
      auto* tree = wrapper.Tree();
      // A missing tree counts as descending.
      const bool ascending = tree && tree->Header().SortDirection() == lazytree::TSortDirection::sdAscending;
      const TxFixedIndexes& fixed = manager->Tables().FixedIndexes;
      const int glyph = ascending ? fixed.ScrollBtnBottomGlyph : fixed.ScrollBtnTopGlyph;
      // Drawn only when the skin has that mask, centred vertically: a 20-pixel cell and an 8-pixel
      // glyph give y = 6.
      if (manager->IsValidMaskIndex(glyph)) {
        const plat::TPoint size = manager->GetMaskStateSize(glyph);
        DrawMaskGlyph(bmp.get(), plat::TPoint(info.SortGlyphPos.X - r.Left, (r.Height() - size.Y) / 2), 0, 1,
                      manager->Tables().Masks[static_cast<size_t>(glyph)], FillCacheInfo(bmp.get(), 0, 0));
      }
    }
    if (elements.Contains(THeaderPaintElement::hpeDropMark))
      DrawSectionTextAlt(bmp->Canvas(), info.Column->Text().c_str(), true, text,
                         DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS, section, state > 0, manager);
  }
  BitBlt(canvas.Handle(), r.Left, r.Top, r.Width(), r.Height(), bmpDC, 0, 0, SRCCOPY);
}

}  // namespace

// Releases the window before the members go.
TzLazyTreeViewWnd::~TzLazyTreeViewWnd() { ReleaseWindow(); }

// Found through the skin data's owner control; null without skin data or when the owner is not a
// lazy tree.
lazytree::TBaseLazyTree* TzLazyTreeViewWnd::Tree() const {
  return SkinData ? dynamic_cast<TBaseLazyTree*>(SkinData->OwnerControl) : nullptr;
}

bool TzLazyTreeViewWnd::OwnsHeaderDraw() const {
  auto* tree = Tree();
  // std::function::target is non-null only when the stored callable is a HeaderDrawHandler, so a
  // tree's own handler never counts as the wrapper's.
  const auto* handler = tree ? tree->OnAdvancedHeaderDraw.target<HeaderDrawHandler>() : nullptr;
  return handler && handler->wrapper == this;
}

bool TzLazyTreeViewWnd::OwnsHeaderQuery() const {
  auto* tree = Tree();
  const auto* handler = tree ? tree->OnHeaderDrawQueryElements.target<HeaderQueryHandler>() : nullptr;
  return handler && handler->wrapper == this;
}

// Runs before the skin is applied: base colours first, then each published text colour of the
// colour object, then whether the header already drew itself.
void TzLazyTreeViewWnd::SaveOwnColors() {
  TzEditWnd::SaveOwnColors();
  if (plat::TPersistent* colors = VetColors(SkinData ? SkinData->OwnerControl : nullptr)) {
    plat::TColor* saved[] = {&CompressedTextColor, &FileTextColor, &FolderTextColor};
    for (int i = 0; i < 3; ++i)
      if (HasPublishedProp(*colors, kVetColorNames[i]))
        *saved[i] = static_cast<plat::TColor>(GetOrdPropByName(*colors, kVetColorNames[i]));
  }
  // RestoreOwnColors puts exactly this flag back, rather than just clearing the option.
  if (auto* tree = Tree()) OwnHeaderOwnerDraw = tree->Header().Has(TLTHeaderOption::hoOwnerDraw);
}

void TzLazyTreeViewWnd::ApplySkinColors() {
  TzEditWnd::ApplySkinColors();
  const TxGeneralData* section = SkinData ? SkinData->SectionData() : nullptr;
  // All three published text colours take the section's first hot font colour.
  if (plat::TPersistent* colors = VetColors(SkinData ? SkinData->OwnerControl : nullptr); colors && section)
    for (const char* name : kVetColorNames)
      if (HasPublishedProp(*colors, name)) SetOrdPropByName(*colors, name, section->HotFontColor[0]);
  auto* tree = Tree();
  if (!tree) return;
  // A tree that paints its own header keeps it.
  bool installed = false;
  // Only an empty draw handler is replaced; the query handler and the owner-draw option follow
  // only when the painter went in, so a tree with its own painter keeps all three as they were.
  if (!tree->OnAdvancedHeaderDraw) {
    tree->OnAdvancedHeaderDraw = HeaderDrawHandler{this};
    installed = true;
  }
  if (installed && !tree->OnHeaderDrawQueryElements) tree->OnHeaderDrawQueryElements = HeaderQueryHandler{this};
  if (installed) {
    auto options = tree->Header().Options();
    options.Include(TLTHeaderOption::hoOwnerDraw);
    tree->Header().SetOptions(options);
  }
}

void TzLazyTreeViewWnd::RestoreOwnColors() {
  TzEditWnd::RestoreOwnColors();
  plat::TControl* control = SkinData ? SkinData->OwnerControl : nullptr;
  // A control that is being destroyed gets only the base restore.
  if (!control || (control->ComponentState() & plat::csDestroying)) return;
  if (plat::TPersistent* colors = VetColors(control)) {
    const plat::TColor saved[] = {CompressedTextColor, FileTextColor, FolderTextColor};
    for (int i = 0; i < 3; ++i)
      if (HasPublishedProp(*colors, kVetColorNames[i])) SetOrdPropByName(*colors, kVetColorNames[i], saved[i]);
  }
  auto* tree = Tree();
  if (!tree) return;
  // Ownership is read before the handler is cleared, because afterwards OwnsHeaderDraw would be
  // false and the option would not be restored.
  const bool hadOurs = OwnsHeaderDraw();
  if (hadOurs) tree->OnAdvancedHeaderDraw = nullptr;
  if (OwnsHeaderQuery()) tree->OnHeaderDrawQueryElements = nullptr;
  if (hadOurs) {
    auto options = tree->Header().Options();
    // The option returns to what SaveOwnColors saw, whether included or excluded.
    if (OwnHeaderOwnerDraw)
      options.Include(TLTHeaderOption::hoOwnerDraw);
    else
      options.Exclude(TLTHeaderOption::hoOwnerDraw);
    tree->Header().SetOptions(options);
  }
}

// Border strips from the cache, then the tree's own print for the header band, then the skinned
// bars; with no cache nothing is painted and 0 is returned.
LRESULT TzLazyTreeViewWnd::PaintTreeFrame(HDC dc) {
  if (!SkinData->CacheBmp) return 0;
  CopyBorderStrips(dc, 0, 0, WndSize.cx, WndSize.cy, SkinData->CacheBmp->Canvas().Handle(), 0, 0, EdgeLeft);
  // The tree paints its header band itself.
  plat::TMessage print{WM_PRINT, reinterpret_cast<WPARAM>(dc), 0, 0};
  if (SavedWndMethod) SavedWndMethod(print);
  return PaintBars(dc);
}

void TzLazyTreeViewWnd::WndProc(plat::TMessage& message) {
  // A detached or unskinned wrapper falls back to the edit wrapper's handling alone.
  if (Detached || !SkinData || !SkinData->IsSkinned(false)) {
    TzEditWnd::WndProc(message);
    return;
  }
  switch (message.Msg) {
    case WM_ERASEBKGND:
      // Reported as erased, so nothing is cleared beneath the skinned painting.
      message.Result = 1;
      return;
    case WM_NCPAINT:
      // A hidden window goes to the base handler.
      if (!IsWindowVisible(Handle)) break;
      // An exception while painting leaves the frame as it was, and the message counts as handled
      // either way.
      try {
        if (!PrepareFrameCache(true)) return;
        if (HDC dc = GetWindowDC(Handle)) {
          message.Result = PaintTreeFrame(dc);
          ReleaseDC(Handle, dc);
        }
      } catch (...) {
        // The frame stays as it was.
      }
      return;
    case WM_HSCROLL:
    case WM_VSCROLL:
      // On thumb release the window's position is set from the skinned bar's tracked position,
      // without a redraw, before the base handler sees the message.
      if (LOWORD(message.WParam) == SB_THUMBPOSITION) {
        TzScrollBar* bar = message.Msg == WM_HSCROLL ? HorzBar.get() : VertBar.get();
        if (bar) {
          SCROLLINFO info{};
          info.cbSize = sizeof(info);
          info.fMask = SIF_POS;
          info.nPos = bar->ScrollInfo.nTrackPos;
          SetScrollInfo(Handle, bar->BarType, &info, FALSE);
        }
      }
      break;
    case WM_PRINT: {
      HDC dc = reinterpret_cast<HDC>(message.WParam);
      // Before the client is printed, the geometry is refreshed and a stale cache is rebuilt.
      SkinData->PaintDeferred = false;
      UpdateWndGeometry(*this);
      if (SkinData->CacheInvalid) PaintWndCache(SkinData, Handle, false);
      const int saved = SaveDC(dc);
      // The client is offset by the border and, with a visible header, by the header's height: a
      // 2-pixel edge and a 24-pixel header start it at y = 26.
      int top = EdgeLeft;
      if (auto* tree = Tree(); tree && tree->Header().Has(TLTHeaderOption::hoVisible))
        top += static_cast<int>(tree->Header().Height());
      SetViewportOrgEx(dc, EdgeLeft, top, nullptr);
      plat::TMessage client{WM_PRINTCLIENT, message.WParam, PRF_CLIENT | PRF_OWNED, 0};
      if (SavedWndMethod) SavedWndMethod(client);
      RestoreDC(dc, saved);
      // The mask corners and the frame are drawn only after the DC state is restored, so they use
      // window coordinates.
      PaintMaskCorners(SkinData, 0, *this);
      message.Result = PaintTreeFrame(dc);
      return;
    }
    default:
      break;
  }
  TzEditWnd::WndProc(message);
}

}  // namespace skin
