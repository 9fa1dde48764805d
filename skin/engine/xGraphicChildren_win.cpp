// Painting a container's windowless children over their background into
// another DC, as the skinned containers do when they paint off-screen.
#include <vector>

#include "platform/gdi/Color.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiHandles.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xBgExchange.h"
#include "skin/engine/xFormChange.h"

namespace skin {

namespace {

// A child is painted only if it has no window of its own, is visible (or the container is being
// designed), has a positive size, is not being destroyed, and its container-relative bounds touch
// the clip region of dc.
bool Paintable(plat::TControl* child, HDC dc, bool designing) {
  if (dynamic_cast<plat::TWinControl*>(child)) return false;
  if (!child->Visible() && !designing) return false;
  if (child->Width() < 1 || child->Height() < 1) return false;
  if (child->ComponentState() & plat::csDestroying) return false;
  RECT bounds{child->Left(), child->Top(), child->Left() + child->Width(), child->Top() + child->Height()};
  return RectVisible(dc, &bounds) != FALSE;
}

// The brush is held by UniqueHbrush for the length of the fill.
void FillRectWith(HDC dc, const RECT& r, plat::TColor color) {
  plat::UniqueHbrush brush(CreateSolidBrush(static_cast<COLORREF>(color)));
  FillRect(dc, &r, brush.get());
}

// What lies behind a child that is not opaque: the container's colour, or
// the part of its picture under the child.
void FillWithBackground(HDC dc, const RECT& r, const TSkinBgInfo& background) {
  // With a bitmap, the area is copied from the picture shifted by the background's offsets.
  // Otherwise it is filled with the background colour converted to RGB.
  if (background.Kind == kBgBitmap && background.Bitmap) {
    BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, background.Bitmap->Canvas().Handle(),
           r.left + background.OffsetX, r.top + background.OffsetY, SRCCOPY);
  } else {
    FillRectWith(dc, r, plat::ColorToRGB(background.Color));
  }
}

}  // namespace

// Works in three passes over one child list on an off-screen bitmap the size of the container.
// First it lays each child's background, then it sends each child WM_PAINT into that bitmap, and
// last it copies each child's area to dc moved by offset.
void PaintGraphicChildrenTo(HDC dc, plat::TWinControl* container, POINT offset) {
  const bool designing = (container->ComponentState() & plat::csDesigning) != 0;
  if ((!container->Visible() && !designing) || container->ControlCount() == 0) return;
  RECT clip{};
  // An empty clip box means nothing of the container shows. The container's window is told it is
  // partly hidden, and nothing is painted.
  if (GetClipBox(dc, &clip) == NULLREGION || clip.right <= clip.left || clip.bottom <= clip.top) {
    if (container->HandleAllocated()) SendSkinCmdToWnd(container->Handle(), SMC_SETPARTLYHIDDEN, 0);
    return;
  }
  std::vector<plat::TControl*> children;
  for (int i = 0; i < container->ControlCount(); ++i) {
    if (Paintable(container->Controls(i), dc, designing)) children.push_back(container->Controls(i));
  }
  if (children.empty()) return;

  TSkinBgInfo background;
  // Asked once and shared by every child that is not opaque.
  AskControlBackground(background, container, false);
  auto* form = dynamic_cast<plat::TCustomForm*>(container);
  const bool mdiForm = form && form->FormStyle() == plat::fsMDIForm && form->HandleAllocated();

  plat::MemoryDc memoryDc(dc);
  // Children's container coordinates map one to one onto this bitmap, which is why the later
  // passes use child->Left() and child->Top() unchanged.
  plat::UniqueHbitmap offscreen(CreateCompatibleBitmap(dc, container->Width(), container->Height()));
  plat::SelectGuard selected(memoryDc, offscreen.get());
  HDC memory = memoryDc.get();
  for (plat::TControl* child : children) {
    RECT area{child->Left(), child->Top(), child->Left() + child->Width(), child->Top() + child->Height()};
    const bool opaque = (child->ControlStyle() & plat::csOpaque) != 0;
    // An opaque child gets its own background colour, not the container's.
    if (opaque)
      FillRectWith(memory, area, AskControlBgColor(child));
    else
      FillWithBackground(memory, area, background);
  }
  for (plat::TControl* child : children) {
    // On an MDI form, an aligned child is named to the form through SMC_SETREPAINTCHILD while it
    // paints, and the command is cleared with 0 afterwards.
    const bool alone = mdiForm && child->Align() != plat::alNone;
    if (alone) SendSkinCmdToWnd(form->Handle(), SMC_SETREPAINTCHILD, reinterpret_cast<LPARAM>(child));
    RECT shown{child->Left() + offset.x, child->Top() + offset.y, child->Left() + offset.x + child->Width(),
               child->Top() + offset.y + child->Height()};
    // shown is in dc's coordinates, moved by offset.
    if (!RectVisible(dc, &shown)) PerformSkinCmd(child, SMC_SETPARTLYHIDDEN);
    // Moving the viewport origin makes the child paint at 0,0. The clip keeps its drawing inside
    // its own rectangle, and RestoreDC undoes both before the next child.
    const int saved = SaveDC(memory);
    SetViewportOrgEx(memory, child->Left(), child->Top(), nullptr);
    IntersectClipRect(memory, 0, 0, child->Width(), child->Height());
    const plat::TControlState oldState = child->ControlState();
    // csPaintCopy is passed down only for this paint, and the old state is put back right after.
    if (container->ControlState() & plat::csPaintCopy) child->SetControlState(oldState | plat::csPaintCopy);
    child->Perform(WM_PAINT, reinterpret_cast<WPARAM>(memory), 0);
    child->SetControlState(oldState);
    RestoreDC(memory, saved);
    if (alone) SendSkinCmdToWnd(form->Handle(), SMC_SETREPAINTCHILD, 0);
  }
  for (plat::TControl* child : children) {
    if (GetPixel(memory, child->Left() + offset.x, child->Top() + offset.y) == 0xFF00FF) continue;
    // Copies the child's rectangle from its container position in the bitmap to dc, moved by
    // offset.
    BitBlt(dc, child->Left() + offset.x, child->Top() + offset.y, child->Width(), child->Height(), memory,
           child->Left(), child->Top(), SRCCOPY);
  }
}

}  // namespace skin
