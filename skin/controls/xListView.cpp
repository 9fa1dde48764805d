// The skinned list view: the skin commands it answers, its section colours,
// the custom-draw step that keeps them, and the column header it takes over
// and paints item by item from the skin ("COLHEADER", or "BUTTON" in a skin
// without one), with the sort marks of the scroll buttons' glyphs.
#include "skin/controls/xListView.h"

#include <windowsx.h>

#include <algorithm>
#include <array>
#include <exception>
#include <vector>

#include "platform/gdi/Color.h"
#include "platform/gdi/WinGeometry.h"
#include "platform/win/Application.h"
#include "skin/controls/xControlPattern.h"
#include "skin/engine/SkinAnswers.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xFormChange.h"
#include "skin/engine/xMaskData.h"
#include "skin/engine/xSectionItems.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xSkinText.h"
#include "skin/engine/xVclUtils.h"

namespace skin {

namespace {

// Stored as the common data's ControlKind in the constructor.
constexpr int kKindListView = 10;
// SetWindowSubclass identifies a subclass by the pair of procedure and id, so TakeOverHeader and
// ReleaseHeader must pass this same pair for the removal to find the subclass that was added.
constexpr UINT_PTR kHeaderSubclassId = 0x5856;  // one subclass per header window
// DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS | DT_END_ELLIPSIS
constexpr UINT kHeaderTextFlags = 0x8064;
// The header item's format bit of an owner-drawn item, which shows an image too.
constexpr int kFormatOwnerDraw = 0x8000;
// The characters of a header item's text that are read; a longer text is cut.
constexpr size_t kHeaderTextCapacity = 260;

// Compares the window's class name case-insensitively with the stock header class; GetClassNameW
// cuts a name at 95 characters, so a longer class name never matches.
bool IsHeaderClass(HWND wnd) {
  std::array<wchar_t, 96> name{};
  GetClassNameW(wnd, name.data(), static_cast<int>(name.size()));
  return lstrcmpiW(name.data(), L"SysHeader32") == 0;
}

}  // namespace

// skinData_ is made in the initializer list before the bound label, because the label is handed a
// pointer to it; a failure in AfterOwnerLoaded is reported through the application and does not
// escape the constructor.
TxCustomListView::TxCustomListView(plat::TComponent* owner)
    : plat::TListView(owner), skinData_(std::make_unique<TxCommonData>(this, true)) {
  skinData_->ControlKind = kKindListView;
  skinData_->CacheInvalid = true;
  boundLabel_ = std::make_unique<TxBoundLabel>(this, skinData_.get());
  try {
    skinData_->AfterOwnerLoaded();
  } catch (...) {
    ReportException();
  }
  // A list view built in code is never loaded, so its loading ends here;
  // one read from a stored form is loading again until Loaded.
  loading_ = false;
}

// Teardown runs in reverse of dependency: the header subclass is removed while this object still
// lives, since the subclass procedure casts its reference data back to this; the bound label goes
// before skinData_, whose pointer it holds.
TxCustomListView::~TxCustomListView() {
  scrollWnd_.reset();
  SetSmallImages(nullptr);
  ReleaseHeader();
  boundLabel_.reset();
  skinData_.reset();
}

// Reads std::current_exception, so it has a meaning only inside a catch block; with no current
// application the exception is dropped.
void TxCustomListView::ReportException() const {
  if (plat::TApplication* application = plat::detail::CurrentApplication())
    application->HandleException(std::current_exception());
}

// loading_ stays true while the base Loaded and AfterOwnerLoaded run; the section colours are
// taken afterwards even if either of them threw, as long as the control is skinned.
void TxCustomListView::Loaded() {
  loading_ = true;
  try {
    plat::TListView::Loaded();
    skinData_->AfterOwnerLoaded();
  } catch (...) {
    ReportException();
  }
  if (skinData_->IsSkinned()) TakeSectionColours();
  loading_ = false;
}

void TxCustomListView::TakeSectionColours() { skinData_->ApplySectionColours(); }

// The edit wrapper draws the frame and the skinned bars from the cache.
void TxCustomListView::RenewScrollWnd() { UpdateEditScrollWnd(skinData_.get(), scrollWnd_); }

// False when no window handle exists yet, which turns off the hot and pressed tracking of header
// items; otherwise true unless the list has LVS_NOSORTHEADER.
bool TxCustomListView::ColumnClick() const {
  return HandleAllocated() &&
         (GetWindowLongPtrW(const_cast<TxCustomListView*>(this)->Handle(), GWL_STYLE) & LVS_NOSORTHEADER) == 0;
}

// With LVS_EX_HEADERDRAGDROP the columns can be reordered, so HeaderItemRect must map a visual
// position through the header's order array.
bool TxCustomListView::FullDrag() const {
  if (!HandleAllocated()) return false;
  const HWND wnd = const_cast<TxCustomListView*>(this)->Handle();
  return (SendMessageW(wnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_HEADERDRAGDROP) != 0;
}

// ---- The window and its header ----

void TxCustomListView::CreateWnd() {
  plat::TListView::CreateWnd();
  // The header is made while the window is created, before its messages
  // reach this control: it is taken over here; one made later is taken over
  // when the window tells of it.
  if (const auto header = reinterpret_cast<HWND>(SendMessageW(Handle(), LVM_GETHEADER, 0, 0)))
    TakeOverHeader(header);
}

void TxCustomListView::DestroyWnd() {
  ReleaseHeader();
  plat::TListView::DestroyWnd();
}

// Taking over the same header twice is a no-op, so it is never subclassed twice; header_ is set
// only when SetWindowSubclass succeeds, so after a failure header_ stays null and PaintHeader does
// nothing.
void TxCustomListView::TakeOverHeader(HWND header) {
  if (header == header_) return;
  ReleaseHeader();
  if (SetWindowSubclass(header, &HeaderSubclassProc, kHeaderSubclassId, reinterpret_cast<DWORD_PTR>(this)))
    header_ = header;
}

// Clearing the hot and pressed item means a header taken over later starts with no item
// highlighted.
void TxCustomListView::ReleaseHeader() {
  if (!header_) return;
  RemoveWindowSubclass(header_, &HeaderSubclassProc, kHeaderSubclassId);
  header_ = nullptr;
  hotHeaderItem_ = kNoHeaderItem;
  pressedHeaderItem_ = -1;
  headerButtonDown_ = false;
}

// In WM_PARENTNOTIFY the low word of WParam is the event and, for create and destroy, LParam is
// the child window; only children of the header class count, and the destruction of a header other
// than header_ is ignored.
void TxCustomListView::ParentNotify(const plat::TMessage& message) {
  const UINT event = LOWORD(message.WParam);
  if (event != WM_CREATE && event != WM_DESTROY) return;
  const auto child = reinterpret_cast<HWND>(message.LParam);
  try {
    if (!child || !IsHeaderClass(child)) return;
    if (event == WM_CREATE)
      TakeOverHeader(child);
    else if (child == header_)
      ReleaseHeader();
  } catch (...) {
    ReportException();
  }
}

// Static trampoline: refData is the this pointer registered by TakeOverHeader.
LRESULT CALLBACK TxCustomListView::HeaderSubclassProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                                      DWORD_PTR refData) {
  return reinterpret_cast<TxCustomListView*>(refData)->HeaderWndProc(wnd, msg, wParam, lParam);
}

// WM_NCDESTROY is handled before the skin checks, so the subclass is dropped when the header dies
// whether or not a skin is active; default processing runs first so the header finishes its own
// teardown.
LRESULT TxCustomListView::HeaderWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCDESTROY) {
    const LRESULT result = DefSubclassProc(wnd, msg, wParam, lParam);
    if (wnd == header_) ReleaseHeader();
    return result;
  }
  try {
    // Outside report view or without a skin the header behaves as the stock control.
    if (ViewStyle() != plat::vsReport || !skinData_ || !skinData_->IsSkinned())
      return DefSubclassProc(wnd, msg, wParam, lParam);
    switch (msg) {
      // BeginPaint only validates the update region; the items are drawn by PaintHeader through
      // its own DC rather than ps.hdc.
      case WM_PAINT: {
        PAINTSTRUCT ps{};
        BeginPaint(wnd, &ps);
        PaintHeader(nullptr);
        EndPaint(wnd, &ps);
        return 0;
      }
      // Erasing is suppressed because PaintHeader covers the whole client, including the strip
      // right of the last item.
      case WM_ERASEBKGND: return 1;
      // lParam holds screen coordinates here; the hot item follows the mouse only when
      // highlightHeaders_ is set.
      case WM_NCHITTEST: {
        const LRESULT result = DefSubclassProc(wnd, msg, wParam, lParam);
        if (ColumnClick() && highlightHeaders_) SetHotHeaderItem(HeaderItemAtPoint(lParam));
        return result;
      }
      // The pressed state is cleared, then break passes the message on so the header still
      // completes its click.
      case WM_LBUTTONUP:
        if (ColumnClick()) {
          pressedHeaderItem_ = -1;
          headerButtonDown_ = false;
          InvalidateRect(wnd, nullptr, FALSE);
        }
        break;
      case WM_PRINT: {
        // The plain header prints first; the skinned items go over it.
        const LRESULT result = DefSubclassProc(wnd, msg, wParam, lParam);
        PaintHeader(reinterpret_cast<HDC>(wParam));
        return result;
      }
      default: break;
    }
    // While the button is held, a mouse move may be a column resize, which changes the horizontal
    // range, so the skinned bars are refreshed.
    const LRESULT result = DefSubclassProc(wnd, msg, wParam, lParam);
    if (msg == WM_MOUSEMOVE && headerButtonDown_) TzScrollWnd::UpdateBarsInfo(scrollWnd_.get(), true);
    // WM_LBUTTONDOWN carries client coordinates, as HDM_HITTEST expects; a press on a divider
    // starts a resize, so no item is shown pressed (-1).
    if (msg == WM_LBUTTONDOWN && ColumnClick()) {
      headerButtonDown_ = true;
      HDHITTESTINFO hit{};
      hit.pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      const auto index = static_cast<int>(SendMessageW(wnd, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
      pressedHeaderItem_ = (hit.flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)) != 0 ? -1 : index;
      InvalidateRect(wnd, nullptr, FALSE);
    }
    return result;
  } catch (...) {
    ReportException();
    return 0;
  }
}

// Repaints only on a change, so repeated hit tests over the same item cost nothing.
void TxCustomListView::SetHotHeaderItem(int index) {
  if (index == hotHeaderItem_) return;
  hotHeaderItem_ = index;
  RepaintHeader();
}

// Returns the visual position under a screen point. Adding the scroll position commutes with
// ScreenToClient; for example, scrolled by 50 px with the mouse at client x 30, x 80 is tested
// against the item rectangles.
int TxCustomListView::HeaderItemAtPoint(LPARAM screenPoint) const {
  if (!header_ || !HandleAllocated()) return kNoHeaderItem;
  const HWND wnd = const_cast<TxCustomListView*>(this)->Handle();
  POINT at{GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint)};
  // The header slides left as the list scrolls right.
  if (GetWindowLongPtrW(wnd, GWL_STYLE) & WS_HSCROLL) at.x += GetScrollPos(wnd, SB_HORZ);
  ::ScreenToClient(wnd, &at);
  const auto count = static_cast<int>(SendMessageW(header_, HDM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    const RECT r = plat::ToRECT(HeaderItemRect(i));
    if (PtInRect(&r, at)) return i;
  }
  return kNoHeaderItem;
}

// index is a visual position; with drag and drop on, the order array maps it to an item, e.g.
// order {2,0,1} and index 0 give item 2's rectangle. Any failure gives an empty rectangle, which
// PaintHeader skips.
plat::TRect TxCustomListView::HeaderItemRect(int index) const {
  if (!header_) return {};
  int item = index;
  if (FullDrag()) {
    const auto count = static_cast<int>(SendMessageW(header_, HDM_GETITEMCOUNT, 0, 0));
    if (index < 0 || index >= count) return {};
    std::vector<int> order(static_cast<size_t>(count));
    if (SendMessageW(header_, HDM_GETORDERARRAY, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(order.data())))
      item = order[static_cast<size_t>(index)];
  }
  RECT r{};
  if (!SendMessageW(header_, HDM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&r))) return {};
  return plat::Rect(r.left, r.top, r.right, r.bottom);
}

// A pressed item overrides hot tracking: while one is pressed, every other item, even the hot one,
// is drawn normal.
int TxCustomListView::HeaderItemState(int index) const {
  if (pressedHeaderItem_ >= 0) return index == pressedHeaderItem_ ? kHeaderPressed : kHeaderNormal;
  return index == hotHeaderItem_ ? kHeaderHot : kHeaderNormal;
}

// Paints immediately instead of invalidating, and only when the header is visible.
void TxCustomListView::RepaintHeader() {
  if (header_ && IsWindowVisible(header_)) PaintHeader(nullptr);
}

// The face cache is rebuilt first unless painting is deferred; without a usable cache nothing is
// drawn. The target is, in order, the print DC of a changing form, the given dc, or a DC of the
// header's own, which is released at the end.
void TxCustomListView::PaintHeader(HDC dc) {
  if (!header_ || !skinData_ || !skinData_->IsSkinned() || ViewStyle() != plat::vsReport) return;
  TxCommonData& data = *skinData_;
  if (data.CacheInvalid && !data.IsPaintDeferred()) PrepareCache();
  if (!data.CacheBmp || data.CacheBmp->Width() == 0 || data.CacheBmp->Height() == 0) return;
  // Onto the picture of a changing form, onto the given DC, or the screen.
  HDC target = PrintDC() ? PrintDC() : dc;
  const HDC own = target ? nullptr : GetDC(header_);
  if (own) target = own;
  const auto count = static_cast<int>(SendMessageW(header_, HDM_GETITEMCOUNT, 0, 0));
  int right = 0;
  // Each item is rendered into a bitmap of its own and copied to the target at its rectangle.
  const auto paint = [&](const plat::TRect& r, int index) {
    const std::unique_ptr<plat::TBitmap> picture = RenderHeaderItem(r, index);
    BitBlt(target, r.Left, r.Top, r.Width(), r.Height(), picture->Canvas().Handle(), 0, 0, SRCCOPY);
  };
  for (int i = 0; i < count; ++i) {
    const plat::TRect r = HeaderItemRect(i);
    if (r.Width() <= 0 || r.Height() <= 0) continue;
    paint(r, i);
    right = std::max(right, r.Right);
  }
  RECT client{};
  GetClientRect(header_, &client);
  // The strip right of the last item gets a background with index -1, e.g. items ending at x 300
  // in a 500 px header fill 300..500.
  if (right < client.right && client.bottom > 0) paint(plat::Rect(right, 0, client.right, client.bottom), -1);
  if (own) ReleaseDC(header_, own);
}

// Draws the background from the COLHEADER section, or BUTTON when the skin lacks it, in the item's
// state, and keeps the section used so the text matches it; a zero size or a negative index yields
// the bitmap with at most that background.
std::unique_ptr<plat::TBitmap> TxCustomListView::RenderHeaderItem(const plat::TRect& r, int index) {
  auto bitmap = std::make_unique<plat::TBitmap>();
  bitmap->SetPixelFormat(plat::pf24bit);
  bitmap->SetSize(std::max(r.Width(), 0), std::max(r.Height(), 0));
  if (bitmap->Width() == 0 || bitmap->Height() == 0) return bitmap;
  try {
    TxSkinManager* manager = skinData_->SkinManager();
    const int state = HeaderItemState(index);
    const int section = DrawSectionItemWithFallback(bitmap.get(), "COLHEADER", "BUTTON", state, manager, r,
                                                    plat::ColorToRGB(Color()), nullptr);
    if (index < 0 || !header_ || !manager) return bitmap;

    std::array<wchar_t, kHeaderTextCapacity> text{};
    HDITEMW item{};
    item.mask = HDI_TEXT | HDI_FORMAT | HDI_BITMAP | HDI_IMAGE;
    item.pszText = text.data();
    item.cchTextMax = static_cast<int>(text.size());
    if (!SendMessageW(header_, HDM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)))
      return bitmap;
    // Forces termination when the header filled the whole buffer with a cut text.
    text.back() = L'\0';
    const std::u16string_view caption(reinterpret_cast<const char16_t*>(text.data()));

    plat::TCanvas& canvas = bitmap->Canvas();
    canvas.Font().Assign(&Font());
    canvas.Brush().SetStyle(plat::bsClear);
    // The text box is inset 4 px at the sides and 1 px at top and bottom.
    plat::TRect t = plat::Rect(4, 1, bitmap->Width() - 4, bitmap->Height() - 1);

    plat::TCustomImageList* images = SmallImages();
    const bool withImage = images && (item.fmt & (HDF_IMAGE | kFormatOwnerDraw)) != 0;
    const int imageSpace = withImage ? images->Width() + 4 : 0;

    const SkinTables& tables = manager->Tables();
    // HDF_SORTDOWN takes the skin's bottom scroll-button glyph and HDF_SORTUP the top one; an
    // index the mask table lacks means no mark, and a mark reserves its width plus 6 px.
    int glyph = -1;
    if (item.fmt & HDF_SORTDOWN)
      glyph = tables.FixedIndexes.ScrollBtnBottomGlyph;
    else if (item.fmt & HDF_SORTUP)
      glyph = tables.FixedIndexes.ScrollBtnTopGlyph;
    if (!tables.IsValidMaskIndex(glyph)) glyph = -1;
    const TxMaskData* mark = glyph >= 0 ? &tables.Masks[static_cast<size_t>(glyph)] : nullptr;
    const int markWidth = mark ? mark->StateWidth() + 6 : 0;

    // Worked layout: a 120 px bitmap gives a box of 4..116; a 60 px caption gives textWidth 65; an
    // 8 px mark gives markWidth 14 and rightLimit 102. Left alignment yields 4..69, right 37..102,
    // and center 20..85, since (112 - 79) / 2 = 16.
    const int textWidth = canvas.TextWidth(caption) + 5;
    const int rightLimit = t.Right - markWidth;
    switch (item.fmt & HDF_JUSTIFYMASK) {
      case HDF_RIGHT:
        t.Right = rightLimit;
        t.Left = std::max(t.Left + imageSpace, t.Right - textWidth);
        break;
      case HDF_CENTER:
        t.Left = t.Left + imageSpace + std::max(0, (t.Width() - (textWidth + markWidth + imageSpace)) / 2);
        t.Right = std::min(t.Left + textWidth, rightLimit);
        break;
      default:
        t.Left += imageSpace;
        // A text wider than the item stops short of the mark and ends in "...".
        t.Right = std::min(t.Left + textWidth, rightLimit);
        break;
    }
    if (mark) {
      // The mark sits 6 px right of the text box and is centred vertically; it is not shifted when
      // pressed.
      const plat::TPoint at{t.Right + 6, (bitmap->Height() - mark->StateHeight()) / 2};
      DrawMaskGlyph(bitmap.get(), at, state, 1, *mark, FillCacheInfo(bitmap.get(), 0, 0));
    }
    // A pressed item moves its text, and below its image, 1 px down and right, giving a sunken
    // look.
    if (state == kHeaderPressed) t = plat::Rect(t.Left + 1, t.Top + 1, t.Right + 1, t.Bottom + 1);
    if (!caption.empty() && t.Width() > 0) {
      const std::u16string line(caption);
      DrawSectionTextAlt(canvas, line.c_str(), true, t, kHeaderTextFlags, section, state != kHeaderNormal, manager);
    }
    if (withImage) {
      // A column's own ImageIndex overrides the header's iImage when the column exists; the image
      // sits left of the text box in the reserved space and is drawn with the control's Enabled
      // state.
      int image = item.iImage;
      if (index < Columns().Count()) image = Columns().Items(index)->ImageIndex();
      if (image >= 0) {
        const int y = (bitmap->Height() - images->Height()) / 2 + (state == kHeaderPressed ? 1 : 0);
        images->Draw(canvas, t.Left - imageSpace, y, image, Enabled());
      }
    }
  } catch (...) {
    ReportException();
  }
  return bitmap;
}

// ---- The cached face ----

void TxCustomListView::PrepareCache() {
  // Renders the whole control's face from the parent's background at the control's position into
  // the cache bitmap, and clears CacheInvalid so PaintHeader and SkinCustomDraw do not rebuild it
  // again.
  TxCommonData& data = *skinData_;
  data.EnsureCache();
  DrawControlItem(&data, data.ReadParentBackground(), false, 0, plat::Rect(0, 0, Width(), Height()),
                  plat::TPoint{Left(), Top()}, data.CacheBmp.get(), false);
  data.CacheInvalid = false;
}

// Acts only on the list's own notifications and only at the pre-paint and pre-erase stages. It
// records whether painting is deferred, builds the cache if needed, and sets the skin's background
// colour unless a custom colour is kept; SetColor is called only on a difference so no repaint
// loop starts.
void TxCustomListView::SkinCustomDraw(plat::TMessage& message) {
  auto* draw = reinterpret_cast<NMCUSTOMDRAW*>(message.LParam);
  if (!draw || draw->hdr.hwndFrom != Handle()) return;
  if (draw->dwDrawStage != CDDS_PREPAINT && draw->dwDrawStage != CDDS_PREERASE) return;
  TxCommonData& data = *skinData_;
  data.PaintDeferred = data.IsPaintDeferred();
  if (data.PaintDeferred) return;
  if (data.CacheInvalid) PrepareCache();
  if (data.CustomColor()) return;
  const plat::TColor color = data.GetBgColor(0, Handle());
  if (Color() != color) SetColor(color);
}

// ---- The window procedure ----

bool TxCustomListView::SkinCommand(plat::TMessage& message) {
  // Returns false for commands it does not take or that come from another manager, so WndProc
  // handles them as ordinary messages.
  TxCommonData& data = *skinData_;
  switch (SkinCmdCode(message.WParam)) {
    case SMC_SKINAPPLIED:
      if (!IsOwnManager(data, message.LParam)) return false;
      CommonSkinWndProc(message, &data);
      return true;
    case SMC_SKINREMOVED:
      if (!IsOwnManager(data, message.LParam)) return false;
      {
        // The update guard holds item repainting while the window colours are reset and the scroll
        // wrapper is dropped; the full redraw comes after the guard is released.
        const plat::TListItems::UpdateGuard update(Items());
        CommonSkinWndProc(message, &data);
        if (!data.CustomColor()) SetColor(plat::clWindow);
        if (!data.CustomFont()) Font().SetColor(plat::clWindowText);
        scrollWnd_.reset();
      }
      RedrawControl(this, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      return true;
    case SMC_REPAINTSKIN:
      if (!IsOwnManager(data, message.LParam)) return false;
      {
        const plat::TListItems::UpdateGuard update(Items());
        CommonSkinWndProc(message, &data);
        // The command counts as handled even when the control is not skinned or is loading; only
        // then is the colour and bar work skipped.
        if (!data.IsSkinned() || Loading()) return true;
        TakeSectionColours();
        // The flat scroll bars are removed before the skinned wrapper is rebuilt over the window.
        if (HandleAllocated()) UninitializeFlatSB(Handle());
        RenewScrollWnd();
      }
      RedrawControl(this, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
      RepaintHeader();
      return true;
    case SMC_RESUMEDEFERREDPAINT:
      // A redraw follows only if painting was deferred and no longer is; the header is repainted
      // either way.
      if (data.PaintDeferred) {
        data.PaintDeferred = data.IsPaintDeferred();
        if (!data.PaintDeferred) RedrawControl(this, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
      }
      RepaintHeader();
      return true;
    case SMC_ISSKINNED:
    case SMC_BEFORESCROLL: message.Result = 1; return true;
    case SMC_ISPAINTDEFERRED: message.Result = data.PaintDeferred ? 1 : 0; return true;
    case SMC_GETAPPOBJECT:
      message.Result = reinterpret_cast<LRESULT>(plat::detail::CurrentApplication());
      return true;
    default: return false;
  }
}

// Order matters: skin commands are answered first. WM_PARENTNOTIFY is only observed and still
// passes on. A skinned message goes to SkinnedMessage, then the common skin procedure, then the
// platform with AfterPlatform. The bound label sees every message.
void TxCustomListView::WndProc(plat::TMessage& message) {
  if (message.Msg == SM_SKINCMD && SkinCommand(message)) return;
  if (message.Msg == WM_PARENTNOTIFY) ParentNotify(message);
  const bool skinned = HandleAllocated() && skinData_->IsSkinned();
  if (!skinned) {
    plat::TListView::WndProc(message);
  } else if (!SkinnedMessage(message)) {
    if (!CommonSkinWndProc(message, skinData_.get())) {
      plat::TListView::WndProc(message);
      if (skinData_->IsSkinned()) AfterPlatform(message);
    }
  }
  if (boundLabel_) boundLabel_->FollowControl(message);
}

bool TxCustomListView::SkinnedMessage(plat::TMessage& message) {
  TxCommonData& data = *skinData_;
  switch (message.Msg) {
    case plat::CN_NOTIFY:
      // CN_NOTIFY is the reflected notification; custom draw is prepared but false is returned so
      // the platform still handles it.
      if (reinterpret_cast<NMHDR*>(message.LParam)->code == NM_CUSTOMDRAW) SkinCustomDraw(message);
      return false;
    case WM_ERASEBKGND:
      // While a changing form is pictured, the background is erased onto its print DC.
      if (HDC print = PrintDC()) {
        message.WParam = reinterpret_cast<WPARAM>(print);
        plat::TListView::WndProc(message);
        return true;
      }
      // While painting is deferred the erase is swallowed.
      return data.IsPaintDeferred();
    case WM_HSCROLL:
    case WM_VSCROLL: {
      // Without a skinned bar the list scrolls itself.
      TzScrollBar* bar = nullptr;
      if (scrollWnd_) bar = message.Msg == WM_HSCROLL ? scrollWnd_->HorzBar.get() : scrollWnd_->VertBar.get();
      if (!bar || LOWORD(message.WParam) != SB_THUMBTRACK) return false;
      const int position = message.LParam != 0 ? static_cast<int>(message.LParam) : HIWORD(message.WParam);
      int delta = position - bar->ScrollInfo.nTrackPos;
      if (delta == 0) return true;
      bar->ScrollInfo.nTrackPos = position;
      RECT first{};
      first.left = LVIR_BOUNDS;
      SendMessageW(Handle(), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
      if (message.Msg == WM_HSCROLL) {
        // LVM_SCROLL takes pixels, so positions are scaled by the first item's size; e.g. in
        // report view with 17 px rows a 3-row move scrolls 51 px.
        if (ViewStyle() == plat::vsList) delta *= first.right - first.left;
        SendMessageW(Handle(), LVM_SCROLL, static_cast<WPARAM>(delta), 0);
        // The header moves with a horizontal scroll, so it is repainted.
        RepaintHeader();
      } else {
        if (ViewStyle() == plat::vsReport) delta *= first.bottom - first.top;
        SendMessageW(Handle(), LVM_SCROLL, 0, static_cast<LPARAM>(delta));
      }
      return true;
    }
    // WM_PRINT covers the whole window including the frame, so the header's offset in the window
    // shifts the origin; e.g. a header at (2,2) in the window lands its own (0,0) there. The clip
    // keeps the items inside the header, and SaveDC and RestoreDC undo the origin and clip.
    case WM_PRINT: {
      plat::TListView::WndProc(message);
      if (ViewStyle() != plat::vsReport || !header_) return true;
      // The header goes into the picture at its place inside the frame.
      const HDC dc = reinterpret_cast<HDC>(message.WParam);
      const int saved = SaveDC(dc);
      RECT window{}, headerRect{};
      GetWindowRect(Handle(), &window);
      GetWindowRect(header_, &headerRect);
      POINT origin{};
      GetWindowOrgEx(dc, &origin);
      SetWindowOrgEx(dc, origin.x - (headerRect.left - window.left), origin.y - (headerRect.top - window.top),
                     nullptr);
      IntersectClipRect(dc, 0, 0, headerRect.right - headerRect.left, headerRect.bottom - headerRect.top);
      PaintHeader(dc);
      RestoreDC(dc, saved);
      return true;
    }
    // Same as WM_PRINT but offset from the client origin, since the wrapper asks only for the
    // client.
    case WM_PRINTCLIENT: {
      // The scroll wrapper prints the frame and bars itself and asks for
      // the client with this message: the header goes in at its place in
      // the client.
      if (!scrollWnd_ || ViewStyle() != plat::vsReport || !header_) return false;
      plat::TListView::WndProc(message);
      const HDC dc = reinterpret_cast<HDC>(message.WParam);
      const int saved = SaveDC(dc);
      RECT headerRect{};
      GetWindowRect(header_, &headerRect);
      POINT client{0, 0};
      ::ClientToScreen(Handle(), &client);
      POINT origin{};
      GetWindowOrgEx(dc, &origin);
      SetWindowOrgEx(dc, origin.x - (headerRect.left - client.x), origin.y - (headerRect.top - client.y), nullptr);
      IntersectClipRect(dc, 0, 0, headerRect.right - headerRect.left, headerRect.bottom - headerRect.top);
      PaintHeader(dc);
      RestoreDC(dc, saved);
      return true;
    }
    // A column with iImage -1 has LVCF_IMAGE removed from the structure in place before the
    // platform passes it on, so no image is set for it.
    case LVM_SETCOLUMNW:
    case LVM_INSERTCOLUMNW:
      if (auto* column = reinterpret_cast<LVCOLUMNW*>(message.LParam); column && column->iImage == -1)
        column->mask &= ~static_cast<UINT>(LVCF_IMAGE);
      return false;
    default: return false;
  }
}

// Runs after the platform's processing, and only while the control is still skinned.
void TxCustomListView::AfterPlatform(plat::TMessage& message) {
  TxCommonData& data = *skinData_;
  switch (message.Msg) {
    case WM_MOVE:
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
    case plat::CM_VISIBLECHANGED:
    case plat::CM_ENABLEDCHANGED:
      // The frame is repainted whole after moves, size, visibility or enabled changes, except
      // while the control is being destroyed.
      if (!IsBeingDestroyed(this) && HandleAllocated()) SendMessageW(Handle(), WM_NCPAINT, 1, 0);
      return;
    case WM_STYLECHANGED:
      // Style changes made while reading a stored form are skipped.
      if (ComponentState() & plat::csReading) return;
      SendMessageW(Handle(), LVM_SCROLL, 0, 0);
      TzScrollWnd::UpdateBarsInfo(scrollWnd_.get(), false);
      return;
    // A frame repaint can draw over the header, so the header is painted again.
    case WM_NCPAINT: RepaintHeader(); return;
    case LVM_INSERTITEMA:
    case LVM_INSERTITEMW:
    case LVM_DELETEITEM:
    case LVM_REDRAWITEMS:
      // Item count changes refresh the bars unless painting is deferred.
      if (!data.PaintDeferred) TzScrollWnd::UpdateBarsInfo(scrollWnd_.get(), true);
      return;
    case plat::CM_SHOWINGCHANGED:
      // When showing changes, the flat bars are removed and the scroll wrapper is rebuilt.
      if (HandleAllocated()) UninitializeFlatSB(Handle());
      RenewScrollWnd();
      return;
    case WM_NCHITTEST:
      // The mouse is over the rows, so no header item is under it.
      if (highlightHeaders_ && hotHeaderItem_ >= 0) SetHotHeaderItem(kNoHeaderItem);
      return;
    case plat::CM_MOUSELEAVE:
      // Leaving the control clears the hot item in report view.
      if (ViewStyle() == plat::vsReport && hotHeaderItem_ >= 0) SetHotHeaderItem(kNoHeaderItem);
      return;
    default: return;
  }
}

}  // namespace skin
