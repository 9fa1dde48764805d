// Owners for GDI objects, icons, cursors and image lists.
#pragma once

#include <cassert>

#include "platform/gdi/UniqueHandle.h"
#include "platform/win/WinApi.h"

#include <commctrl.h>

namespace plat {

// Must not be freed while selected into a DC: declare the owner before the
// SelectGuard that selects it.
template <class T>
struct GdiObjectTraits {
  using Handle = T;
  static Handle InvalidValue() { return nullptr; }
  static void Free(Handle handle) {
    [[maybe_unused]] const BOOL ok = DeleteObject(handle);
    assert(ok);
  }
};

struct IconTraits {
  using Handle = HICON;
  static Handle InvalidValue() { return nullptr; }
  static void Free(Handle handle) {
    [[maybe_unused]] const BOOL ok = DestroyIcon(handle);
    assert(ok);
  }
};

// Only for cursors the program made itself (CreateIconIndirect, CopyIcon,
// LoadImage without LR_SHARED); shared system cursors are never freed.
struct CursorTraits {
  using Handle = HCURSOR;
  static Handle InvalidValue() { return nullptr; }
  static void Free(Handle handle) {
    [[maybe_unused]] const BOOL ok = DestroyCursor(handle);
    assert(ok);
  }
};

struct ImageListTraits {
  using Handle = HIMAGELIST;
  static Handle InvalidValue() { return nullptr; }
  static void Free(Handle handle) {
    [[maybe_unused]] const BOOL ok = ImageList_Destroy(handle);
    assert(ok);
  }
};

using UniqueHbitmap = UniqueHandle<GdiObjectTraits<HBITMAP>>;
using UniqueHfont = UniqueHandle<GdiObjectTraits<HFONT>>;
using UniqueHbrush = UniqueHandle<GdiObjectTraits<HBRUSH>>;
using UniqueHpen = UniqueHandle<GdiObjectTraits<HPEN>>;
using UniqueHrgn = UniqueHandle<GdiObjectTraits<HRGN>>;
using UniqueHpalette = UniqueHandle<GdiObjectTraits<HPALETTE>>;
using UniqueHicon = UniqueHandle<IconTraits>;
using UniqueHcursor = UniqueHandle<CursorTraits>;
using UniqueHimagelist = UniqueHandle<ImageListTraits>;

}  // namespace plat
