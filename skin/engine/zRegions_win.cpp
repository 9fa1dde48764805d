/*
 * Turns key-colour runs into a window region by cutting each run out of the full rectangle.
 * UpdateLayeredWindow is looked up once per process through a function-local static.
 */
#include <windows.h>

#include "platform/gdi/GdiHandles.h"
#include "skin/engine/zRegions.h"

namespace skin {

HRGN MakeBitmapRegion(const TzFast24& bmp, plat::TColor transColor) {
  TAOR holes;
  AddColorRuns(holes, bmp, transColor);
  // Each hole covers one run on one row, so a picture costs one CombineRgn call per run.
  HRGN region = CreateRectRgn(0, 0, bmp.Width, bmp.Height);
  for (const plat::TRect& hole : holes) {
    const plat::UniqueHrgn part(CreateRectRgn(hole.Left, hole.Top, hole.Right, hole.Bottom));
    CombineRgn(region, region, part.get(), RGN_DIFF);
  }
  return region;
}

HRGN MakeBitmapRegion(plat::TBitmap& bmp, plat::TColor transColor) {
  const TzFast24 rows = TzFast24::Of(bmp);
  // An unbound bitmap gets the full rectangle from the bitmap's own size.
  if (!rows.Bound()) return CreateRectRgn(0, 0, bmp.Width(), bmp.Height());
  return MakeBitmapRegion(rows, transColor);
}

namespace {

// The library loaded to find the function stays loaded until the end of
// the process.
class LayeredWindowEntry {
 public:
  LayeredWindowEntry() : library_(LoadLibraryW(L"USER32")) {
    if (library_ != nullptr) {
      address_ = reinterpret_cast<UpdateLayeredWindowFunc>(
          reinterpret_cast<void*>(GetProcAddress(library_, "UpdateLayeredWindow")));
    }
  }
  ~LayeredWindowEntry() {
    if (library_ != nullptr) FreeLibrary(library_);
  }
  // Copies are deleted so that no two objects free the same library.
  LayeredWindowEntry(const LayeredWindowEntry&) = delete;
  LayeredWindowEntry& operator=(const LayeredWindowEntry&) = delete;

  UpdateLayeredWindowFunc Address() const { return address_; }

 private:
  HMODULE library_;
  UpdateLayeredWindowFunc address_ = nullptr;
};

}  // namespace

UpdateLayeredWindowFunc UpdateLayeredWindowAddress() {
  // Built on the first call; later calls return the same address.
  static const LayeredWindowEntry entry;
  return entry.Address();
}

bool LayeredWindowsSupported() { return UpdateLayeredWindowAddress() != nullptr; }

}  // namespace skin
