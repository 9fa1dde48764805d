/*
 * Makes a list view take the skin while keeping its own look recoverable: the skin's colours go in
 * through the list view's own colour messages, and the exact earlier colours go back on restore.
 * Thumb moves of the skinned bars become ListView_Scroll calls. In report view the child header's
 * window procedure is replaced, so every cell is drawn from the COLHEADER section, or BUTTON when
 * the skin has none. Start and WM_PARENTNOTIFY take the header over and mark it with a window
 * property that HeaderProc uses to find the wrapper; ReleaseHeader, RestoreOwnColors, the
 * destructor and WM_NCDESTROY give it back. The header's hit tests and clicks track the hot and
 * pressed columns, which pick each cell's state when PaintHeader draws the cells.
 */
#include "skin/windows/zListViewWnd.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <vector>

#include "platform/classes/IdentMaps.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/ImageList.h"
#include "platform/win/Application.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xMaskData.h"
#include "skin/engine/xSectionItems.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xSkinText.h"

namespace skin {

namespace {

// The header window names its list view wrapper through this property
// while its procedure is taken over.
constexpr const wchar_t* kHeaderOwnerProp = L"QvListViewHeaderOwner";
// Single line, centred vertically, with an ellipsis when the caption is too wide.
constexpr UINT kHeaderTextFlags = DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS | DT_END_ELLIPSIS;
// Buffer length in characters; the last one is forced to a terminator after the query.
constexpr int kHeaderTextChars = 258;

COLORREF Rgb(plat::TColor color) { return static_cast<COLORREF>(plat::ColorToRGB(color)); }

// The header's replacement procedure; without the owner property the header gets only default
// handling.
LRESULT CALLBACK HeaderProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* owner = static_cast<TzListViewWnd*>(GetPropW(wnd, kHeaderOwnerProp));
  if (!owner) return DefWindowProcW(wnd, msg, wParam, lParam);
  plat::TMessage message{msg, wParam, lParam, 0};
  owner->HeaderWndProc(message);
  return message.Result;
}

bool IsHeaderClass(HWND wnd) {
  // Case-insensitive comparison of the class name, read into a buffer of 96 characters.
  wchar_t name[96] = {};
  GetClassNameW(wnd, name, 96);
  return lstrcmpiW(name, WC_HEADERW) == 0;
}

// The skin's colours for the list view: background, text background and
// text.
struct ListColours {
  COLORREF bk, textBk, text;
  // Compared on WM_PAINT to tell whether the window still shows the skin's colours.
  bool operator==(const ListColours&) const = default;
};

}  // namespace

// HDF_RIGHT is tested before HDF_CENTER. Right: the text ends where the glyph space begins.
// Centre: the text starts after the image plus half the leftover width, e.g. left 4, right 104,
// text 40, glyph 14, no image gives 27 to 67. Otherwise the text follows the image.
HeaderTextPlace PlaceHeaderText(int left, int right, int format, int textWidth, int glyphWidth, int imageWidth) {
  HeaderTextPlace place;
  if (format & HDF_RIGHT) {
    place.right = right - glyphWidth;
    place.left = place.right - textWidth;
  } else if (format & HDF_CENTER) {
    place.left = left + imageWidth + (right - left - textWidth - glyphWidth - imageWidth) / 2;
    place.right = place.left + textWidth;
  } else {
    place.left = left + imageWidth;
    place.right = place.left + textWidth;
  }
  return place;
}

TzListViewWnd::TzListViewWnd(HWND handle, TxCommonData* skinData, TxSkinManager* manager, const std::string& section,
                             bool repaint)
    : TzEditWnd(handle, skinData, manager, section, repaint) {}

// The window is released before the header.
TzListViewWnd::~TzListViewWnd() {
  ReleaseWindow();
  ReleaseHeader();
}

// headerHooked_ is set before the base start, so a header found now, or one later reported by
// WM_PARENTNOTIFY, can be taken over.
void TzListViewWnd::Start() {
  if (started_ || !Handle) return;
  headerHooked_ = true;
  TzEditWnd::Start();
  if (HWND header = FindWindowExW(Handle, nullptr, WC_HEADERW, nullptr)) TakeOverHeader(header);
}

void TzListViewWnd::TakeOverHeader(HWND header) {
  // Returns for a null header, after a restore, or when this header is already held; otherwise any
  // earlier header is released, so at most one is hooked.
  if (!header || !headerHooked_ || HeaderWnd == header) return;
  ReleaseHeader();
  HeaderWnd = header;
  // The property is set before the procedure swap, so HeaderProc can find the owner from the first
  // message.
  SetPropW(header, kHeaderOwnerProp, this);
  HeaderOldProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(header, GWLP_WNDPROC));
  SetWindowLongPtrW(header, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HeaderProc));
}

void TzListViewWnd::ReleaseHeader() {
  if (HeaderWnd && IsWindow(HeaderWnd)) {
    // Restores only while the header still exists, and removes the property only if it still names
    // this wrapper.
    if (HeaderOldProc) SetWindowLongPtrW(HeaderWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HeaderOldProc));
    if (GetPropW(HeaderWnd, kHeaderOwnerProp) == this) RemovePropW(HeaderWnd, kHeaderOwnerProp);
  }
  HeaderWnd = nullptr;
  HeaderOldProc = nullptr;
}

// The owner's view style when it is a TListView; otherwise the window is asked, with details
// mapped to vsReport and anything unknown to vsList.
plat::TViewStyle TzListViewWnd::ViewStyle() const {
  if (auto* list = dynamic_cast<plat::TListView*>(SkinData ? SkinData->OwnerControl : nullptr))
    return list->ViewStyle();
  switch (SendMessageW(Handle, LVM_GETVIEW, 0, 0)) {
    case LV_VIEW_ICON: return plat::vsIcon;
    case LV_VIEW_DETAILS: return plat::vsReport;
    case LV_VIEW_SMALLICON: return plat::vsSmallIcon;
    default: return plat::vsList;
  }
}

// --- Colours ---

void TzListViewWnd::SaveOwnColors() {
  TzEditWnd::SaveOwnColors();
  // Exact colours read from the window itself, so a program-set text colour is kept.
  ownBk_ = static_cast<COLORREF>(SendMessageW(Handle, LVM_GETBKCOLOR, 0, 0));
  ownTextBk_ = static_cast<COLORREF>(SendMessageW(Handle, LVM_GETTEXTBKCOLOR, 0, 0));
  ownText_ = static_cast<COLORREF>(SendMessageW(Handle, LVM_GETTEXTCOLOR, 0, 0));
}

void TzListViewWnd::RestoreOwnColors() {
  // The header is given back and headerHooked_ cleared first, so no later WM_PARENTNOTIFY takes it
  // over again.
  ReleaseHeader();
  headerHooked_ = false;
  if (IsWindow(Handle)) {
    // The colours the window had, exactly (the window may have had its own
    // text colour, not the system's).
    ListView_SetBkColor(Handle, ownBk_);
    ListView_SetTextBkColor(Handle, ownTextBk_);
    ListView_SetTextColor(Handle, ownText_);
  }
  TzEditWnd::RestoreOwnColors();
}

namespace {

// Dialog children, and wrappers without section data, get the system window colours.
ListColours SkinColoursOf(const TxCommonData* data, bool dialogChild) {
  const TxGeneralData* section = data ? data->SectionData() : nullptr;
  if (dialogChild || !section) return {Rgb(plat::clWindow), Rgb(plat::clWindow), Rgb(plat::clWindowText)};
  return {static_cast<COLORREF>(section->Color), Rgb(section->Color), Rgb(section->FontColor[0])};
}

ListColours WindowColoursOf(HWND wnd) {
  return {static_cast<COLORREF>(SendMessageW(wnd, LVM_GETBKCOLOR, 0, 0)),
          static_cast<COLORREF>(SendMessageW(wnd, LVM_GETTEXTBKCOLOR, 0, 0)),
          static_cast<COLORREF>(SendMessageW(wnd, LVM_GETTEXTCOLOR, 0, 0))};
}

}  // namespace

void TzListViewWnd::ApplySkinColors() {
  TzEditWnd::ApplySkinColors();
  if (!IsWindow(Handle)) return;
  const ListColours colours = SkinColoursOf(SkinData, DialogChild);
  ListView_SetBkColor(Handle, colours.bk);
  ListView_SetTextBkColor(Handle, colours.textBk);
  ListView_SetTextColor(Handle, colours.text);
}

// --- The list view's messages ---

void TzListViewWnd::WndProc(plat::TMessage& message) {
  if (Detached || !SkinData || !SkinData->IsSkinned(false)) {
    TzEditWnd::WndProc(message);
    return;
  }
  switch (message.Msg) {
    case SM_SKINCMD:
      switch (SkinCmdCode(message.WParam)) {
        case SMC_REPAINTSKIN:
          // Only a repaint meant for this wrapper's manager; the header is then repainted through
          // its own WM_PAINT handling.
          if (message.LParam == reinterpret_cast<LPARAM>(SkinData->SkinManager())) {
            TzEditWnd::WndProc(message);
            if (HeaderWnd) {
              plat::TMessage paint{WM_PAINT, 0, 0, 0};
              HeaderWndProc(paint);
            }
            return;
          }
          break;
        case SMC_GETSECTIONINDEX:
          // Answered one higher than SectionIndex: section 0 answers 1.
          message.Result = SkinData->SectionIndex + 1;
          return;
        case SMC_BEFORESCROLL:
          message.Result = 1;  // the list view scrolls itself
          return;
        default:
          break;
      }
      break;
    case WM_PAINT:
      // Applying repaints the frame: only when the colours are not the
      // skin's (yet or any more).
      if (!ColorsApplied || WindowColoursOf(Handle) != SkinColoursOf(SkinData, DialogChild)) ApplySkinColors();
      break;
    case WM_NCHITTEST:
      // A hit test on the list body means the cursor has left the header; hot and pressed are
      // cleared and the header repainted once.
      if (HotColumn != kNoColumn || PressedColumn != kNoColumn) {
        HotColumn = PressedColumn = kNoColumn;
        RepaintHeader();
      }
      break;
    case WM_VSCROLL:
    case WM_HSCROLL: {
      const int code = LOWORD(message.WParam);
      if (code == SB_THUMBPOSITION || code == SB_THUMBTRACK) {
        const bool vertical = message.Msg == WM_VSCROLL;
        // A nonzero LParam is taken as the target position; otherwise the high word of WParam is
        // used.
        const int target = message.LParam ? static_cast<int>(message.LParam) : HIWORD(message.WParam);
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
        GetScrollInfo(Handle, vertical ? SB_VERT : SB_HORZ, &info);
        // ListView_Scroll moves by a difference, not to a position, so no difference means nothing
        // to do.
        int delta = target - info.nPos;
        if (delta == 0) return;
        const plat::TViewStyle view = ViewStyle();
        RECT item{};
        // In report view vertically, or list view horizontally, positions count items, so the
        // delta is scaled by the first item's size: 3 rows of 17 pixels scroll 51. LVM_GETITEMRECT
        // reads the rectangle kind from left.
        if ((vertical && view == plat::vsReport) || (!vertical && view == plat::vsList)) {
          item.left = LVIR_BOUNDS;
          if (SendMessageW(Handle, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item)))
            delta *= vertical ? item.bottom - item.top : item.right - item.left;
        }
        ListView_Scroll(Handle, vertical ? 0 : delta, vertical ? delta : 0);
        UpdateBarsInfo(this, true);
        return;
      }
      // Other codes go to the previous procedure with LParam cleared, then the bars are resynced
      // unless detached or inside a scroll message.
      message.LParam = 0;
      CallPrev(message);
      if (!Detached && !InScrollMsg) UpdateBarsInfo(this, true);
      return;
    }
    default:
      break;
  }
  TzEditWnd::WndProc(message);
  if (Detached) return;
  switch (message.Msg) {
    case WM_STYLECHANGED:
    case LVM_ARRANGE:
    case LVM_INSERTITEMA:
    case LVM_INSERTITEMW:
      // These change the scroll range; the bars are refreshed unless painting is deferred.
      if (!SkinData->PaintDeferred) UpdateBarsInfo(this, true);
      break;
    case WM_LBUTTONUP:
      ReleaseCapture();
      break;
    case WM_PARENTNOTIFY:
      if (LOWORD(message.WParam) == WM_CREATE) {
        auto child = reinterpret_cast<HWND>(message.LParam);
        // A header created after Start is taken over as it appears.
        if (child && IsHeaderClass(child)) TakeOverHeader(child);
      }
      break;
    case WM_PRINT:
      // In report view the header is printed into the same DC, offset by the border on both axes
      // and clipped to the client area.
      if (message.WParam && ViewStyle() == plat::vsReport) {
        HDC dc = reinterpret_cast<HDC>(message.WParam);
        const int saved = SaveDC(dc);
        SetViewportOrgEx(dc, EdgeLeft, EdgeLeft, nullptr);
        RECT client{};
        GetClientRect(Handle, &client);
        IntersectClipRect(dc, 0, 0, client.right, client.bottom);
        PaintHeader(dc);
        RestoreDC(dc, saved);
      }
      break;
    default:
      break;
  }
}

// --- The header ---

LRESULT TzListViewWnd::CallHeaderOld(plat::TMessage& message) {
  // The result is stored in message as well as returned; with no earlier procedure, default
  // handling is used.
  if (!HeaderOldProc) return message.Result = DefWindowProcW(HeaderWnd, message.Msg, message.WParam, message.LParam);
  return message.Result = CallWindowProcW(HeaderOldProc, HeaderWnd, message.Msg, message.WParam, message.LParam);
}

int TzListViewWnd::ColumnAt(POINT screen) const {
  POINT p = screen;
  // Converted to header client coordinates; a point inside no item, even one outside the header,
  // yields kEmptyHeaderArea.
  ScreenToClient(HeaderWnd, &p);
  const int count = static_cast<int>(SendMessageW(HeaderWnd, HDM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    RECT r{};
    if (SendMessageW(HeaderWnd, HDM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)) &&
        PtInRect(&r, p))
      return i;
  }
  return kEmptyHeaderArea;
}

void TzListViewWnd::HeaderWndProc(plat::TMessage& message) {
  const HWND header = HeaderWnd;
  // The earlier procedure runs first, then the property and both header fields are cleared, so
  // nothing touches the dead window later.
  if (message.Msg == WM_NCDESTROY) {
    CallHeaderOld(message);
    if (header && GetPropW(header, kHeaderOwnerProp) == this) RemovePropW(header, kHeaderOwnerProp);
    HeaderWnd = nullptr;
    HeaderOldProc = nullptr;
    return;
  }
  // Outside report view, or while unskinned, the header behaves exactly as before.
  if (Detached || !SkinData || !SkinData->IsSkinned(false) || ViewStyle() != plat::vsReport) {
    CallHeaderOld(message);
    return;
  }
  try {
    switch (message.Msg) {
      case WM_PAINT:
        PaintHeader(nullptr);
        message.Result = 0;
        return;
      case WM_ERASEBKGND:
        message.Result = 1;
        return;
      case WM_WINDOWPOSCHANGING:
        // When the header moves or resizes, the list view's frame is repainted before the header
        // handles the change.
        if (IsWindowVisible(Handle)) SendMessageW(Handle, WM_NCPAINT, 0, 0);
        CallHeaderOld(message);
        return;
      case WM_NCHITTEST: {
        // The hot column follows the header's hit test, and the header is repainted only when it
        // changes.
        CallHeaderOld(message);
        const int column = ColumnAt(POINT{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)});
        if (column != HotColumn) {
          HotColumn = column;
          RepaintHeader();
        }
        return;
      }
      case WM_LBUTTONUP:
        PressedColumn = kNoColumn;
        CallHeaderOld(message);
        return;
      case WM_LBUTTONDOWN: {
        CallHeaderOld(message);
        // The call can destroy the header, which clears HeaderWnd through the WM_NCDESTROY path.
        if (!HeaderWnd) return;
        HDHITTESTINFO hit{};
        hit.pt = POINT{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
        SendMessageW(HeaderWnd, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        // A click on a divider is a resize, so no column counts as pressed.
        PressedColumn = (hit.flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)) ? kNoColumn : hit.iItem;
        RedrawWindow(HeaderWnd, nullptr, nullptr, RDW_INVALIDATE);
        return;
      }
      default:
        CallHeaderOld(message);
        return;
    }
  } catch (...) {
    // Exceptions go to the application's handler rather than out through the window procedure.
    if (plat::TApplication* application = plat::detail::CurrentApplication())
      application->HandleException(std::current_exception());
  }
}

void TzListViewWnd::PaintHeader(HDC dc) {
  if (!HeaderWnd || ViewStyle() != plat::vsReport) return;
  PAINTSTRUCT ps{};
  const bool own = dc == nullptr;
  if (own) {
    // Inside the header's paint cycle, or straight onto its DC otherwise.
    dc = GetUpdateRect(HeaderWnd, nullptr, FALSE) ? BeginPaint(HeaderWnd, &ps) : GetDC(HeaderWnd);
    if (!dc) return;
  }
  // EndPaint is needed only after BeginPaint; a DC from GetDC is released instead, and a DC passed
  // in is left alone.
  const bool painting = own && ps.hdc != nullptr;
  const int count = static_cast<int>(SendMessageW(HeaderWnd, HDM_GETITEMCOUNT, 0, 0));
  std::vector<int> order(static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) order[static_cast<size_t>(i)] = i;
  // The order array is read only with HDS_FULLDRAG; otherwise cells are painted in index order.
  if (count > 0 && (GetWindowLongPtrW(HeaderWnd, GWL_STYLE) & HDS_FULLDRAG))
    SendMessageW(HeaderWnd, HDM_GETORDERARRAY, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(order.data()));
  int rightEdge = 0;
  for (int i = 0; i < count; ++i) {
    const int index = order[static_cast<size_t>(i)];
    RECT r{};
    SendMessageW(HeaderWnd, HDM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    // Tracks the furthest item edge, empty items included, so the remaining band starts past every
    // column.
    rightEdge = std::max<int>(rightEdge, r.right);
    if (r.right <= r.left || r.bottom <= r.top) continue;
    HeaderLineHeight = r.bottom - r.top;
    PaintHeaderItem(r, index, dc);
  }
  RECT client{};
  GetClientRect(HeaderWnd, &client);
  // With no columns, the line height is the header's full client height.
  if (count == 0) HeaderLineHeight = client.bottom;
  const RECT rest{rightEdge, 0, client.right, client.bottom};
  // The band right of the last column is painted as kEmptyHeaderArea: columns ending at 300 in a
  // 420-wide header leave 300 to 420.
  if (rest.right > rest.left && rest.bottom > rest.top) PaintHeaderItem(rest, kEmptyHeaderArea, dc);
  if (painting)
    EndPaint(HeaderWnd, &ps);
  else if (own)
    ReleaseDC(HeaderWnd, dc);
}

void TzListViewWnd::PaintHeaderItem(const RECT& r, int index, HDC dc) {
  TxSkinManager* manager = SkinData ? SkinData->SkinManager() : nullptr;
  if (!manager) return;
  ++HeaderItemPaints;
  const int width = r.right - r.left, height = r.bottom - r.top;
  plat::TBitmap bmp;
  bmp.SetPixelFormat(plat::pf24bit);
  bmp.SetSize(width, height);
  int state = 0;
  // While any column is pressed, only it shows state 2 and every other cell 0; otherwise the hot
  // column shows 1. The empty band, having a negative index, always shows 0.
  if (PressedColumn >= 0)
    state = index == PressedColumn ? 2 : 0;
  else
    state = index >= 0 && index == HotColumn ? 1 : 0;
  auto* list = dynamic_cast<plat::TListView*>(SkinData->OwnerControl);
  const plat::TColor background = list ? list->Color() : plat::clWindow;
  // Draws the COLHEADER face, or BUTTON when the skin has none, and returns the section whose text
  // style is used below.
  const int section = DrawSectionItemWithFallback(&bmp, "COLHEADER", "BUTTON", state, manager,
                                                  plat::TRect(r.left, r.top, r.right, r.bottom),
                                                  plat::ColorToRGB(background), nullptr);
  plat::TCanvas& canvas = bmp.Canvas();
  if (auto font = reinterpret_cast<HFONT>(SendMessageW(Handle, WM_GETFONT, 0, 0))) canvas.Font().SetHandle(font);
  // Text area in bitmap coordinates, inset 4 pixels on each side and 1 at top and bottom.
  plat::TRect text(4, 1, width - 4, height - 1);
  if (index >= 0) {
    wchar_t buffer[kHeaderTextChars] = {};
    HDITEMW item{};
    item.mask = HDI_TEXT | HDI_FORMAT | HDI_BITMAP | HDI_IMAGE;
    item.pszText = buffer;
    item.cchTextMax = kHeaderTextChars;
    SendMessageW(HeaderWnd, HDM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    buffer[kHeaderTextChars - 1] = L'\0';
    const std::u16string caption(reinterpret_cast<const char16_t*>(buffer));
    plat::TCustomImageList* images = list ? list->SmallImages() : nullptr;
    // An image needs small images and HDF_IMAGE or HDF_OWNERDRAW; its width plus 4 is reserved
    // left of the text.
    const bool withImage = images && (item.fmt & (HDF_IMAGE | HDF_OWNERDRAW));
    const int imageWidth = withImage ? images->Width() + 4 : 0;
    int glyphMask = -1;
    // HDF_SORTUP is checked after HDF_SORTDOWN, so with both flags set the up glyph is drawn.
    if (item.fmt & HDF_SORTDOWN) glyphMask = manager->MaskIndexOfExact("SCROLLBTNBOTTOM", "GLYPHMASK");
    if (item.fmt & HDF_SORTUP) glyphMask = manager->MaskIndexOfExact("SCROLLBTNTOP", "GLYPHMASK");
    const TxMaskData* glyph = manager->IsValidMaskIndex(glyphMask)
                                  ? &manager->Tables().Masks[static_cast<size_t>(glyphMask)]
                                  : nullptr;
    // The glyph reserves 6 pixels beyond its width, and the text 5 beyond its extent.
    const int glyphWidth = glyph ? glyph->StateWidth() + 6 : 0;
    const int glyphHeight = glyph ? glyph->StateHeight() : 0;
    const int textWidth = canvas.TextExtent(caption).cx + 5;
    const HeaderTextPlace place = PlaceHeaderText(text.Left, text.Right, item.fmt, textWidth, glyphWidth, imageWidth);
    text.Left = place.left;
    text.Right = place.right;
    // The glyph sits 6 pixels right of the text, centred vertically; its image is the state
    // clamped to the mask's image count, so state 2 with 2 images uses image 1.
    if (glyph)
      DrawMaskGlyph(&bmp, plat::TPoint(text.Right + 6, (text.Height() - glyphHeight) / 2),
                    std::min(state, std::max(0, glyph->ImageCount - 1)), 1, *glyph, EmptyCacheInfo);
    if (state == 2) text.Offset(1, 1);
    DrawSectionTextAlt(canvas, caption.c_str(), true, text, kHeaderTextFlags, section, state > 0, manager);
    // The image index comes from the TListView column of the same index; columns past its count
    // draw no image.
    if (withImage && index < list->Columns().Count()) {
      const int image = list->Columns().Items(index)->ImageIndex();
      if (image >= 0)
        images->Draw(canvas, text.Left - imageWidth,
                     text.Top + (text.Height() - images->Height()) / 2 + (state == 2 ? 1 : 0), image);
    }
  }
  // The finished cell is copied to the item's place in the header DC.
  BitBlt(dc, r.left, r.top, width, height, bmp.Canvas().Handle(), 0, 0, SRCCOPY);
}

}  // namespace skin
