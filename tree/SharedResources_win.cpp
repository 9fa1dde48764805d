// The set-up every tree needs once per process and its tear-down at program
// end: the processor and platform flags, OLE, the reference clipboard
// format, the check and utility image lists, the 1 ms timer resolution and
// the header split cursor.
#include "tree/SharedResources_win.h"

#include <mmsystem.h>
#include <ole2.h>
#include <shlwapi.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Assert.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/sys/SyncObjs.h"
#include "platform/win/Screen.h"
#include "tree/BaseLazyTree.h"
#include "tree/ClipboardFormats_win.h"

namespace lazytree {
namespace {

// 64-bit Windows exists only in the NT family.
constexpr bool kWindowsNT = true;
constexpr UINT kImageListFlags = kWindowsNT ? (ILC_COLOR32 | ILC_MASK) : (ILC_COLOR16 | ILC_MASK);
constexpr int kListCount = static_cast<int>(TSharedImageList::kCount);
constexpr COLORREF kSystemMaskColor = RGB(255, 0, 0);

// The unit's lock (re-entrant, so the set-up may hold it while it loads the
// lists) serialises the building of the image lists: set-up and system
// colour changes.
using TLock = plat::CriticalSectionGuard;

// What the process shares; made on first use, and its destruction at
// program end is the tear-down. The tree is a static library, so this runs
// from the program's exit, before the loader lets comctl32, winmm and ole32
// go: the image-list and OLE calls below are still safe there.
class TSharedState {
 public:
  TSharedState() = default;
  TSharedState(const TSharedState&) = delete;
  TSharedState& operator=(const TSharedState&) = delete;
  ~TSharedState() { TearDown(); }

  plat::TCriticalSection lock;
  bool setUpDone = false;
  bool hasMMX = false;
  bool isNT = false;
  bool commonControls6 = false;
  bool oleInitialized = false;
  DWORD oleThread = 0;
  bool timerPeriodSet = false;
  UINT referenceFormat = 0;
  std::array<plat::UniqueHimagelist, kListCount> lists;

  plat::UniqueHimagelist& List(TSharedImageList which) { return lists[static_cast<int>(which)]; }

 private:
  void TearDown() {
    if (!setUpDone) return;
    if (timerPeriodSet) timeEndPeriod(1);
    for (auto& list : lists) list.reset();
    // OLE is per thread: only the thread that initialised it may undo it.
    if (oleInitialized && GetCurrentThreadId() == oleThread) OleUninitialize();
  }
};

TSharedState& State() {
  static TSharedState state;
  return state;
}

// Whether the common controls this process loaded are version 6 or later
// (a program without a manifest that asks for them gets version 5).
bool LoadedCommonControls6() {
  const HMODULE module = GetModuleHandleW(L"comctl32.dll");
  if (!module) return false;
  // Through a generic function pointer: the export's real type is known.
  const auto getVersion =
      reinterpret_cast<DLLGETVERSIONPROC>(reinterpret_cast<void (*)()>(GetProcAddress(module, "DllGetVersion")));
  DLLVERSIONINFO version{};
  version.cbSize = sizeof(version);
  return getVersion && SUCCEEDED(getVersion(&version)) && version.dwMajorVersion >= 6;
}

// A DIB pixel (0x00RRGGBB) from a COLORREF (0x00BBGGRR).
uint32_t PixelOf(COLORREF color) {
  return (uint32_t{GetRValue(color)} << 16) | (uint32_t{GetGValue(color)} << 8) | GetBValue(color);
}

// Loads a bitmap resource and puts the system colours in place of the four
// grey levels the pictures are drawn in, so they follow the user's scheme.
HBITMAP LoadMappedBitmap(HINSTANCE module, const wchar_t* name) {
  plat::UniqueHbitmap bitmap(static_cast<HBITMAP>(LoadImageW(module, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  BITMAP info{};
  if (!bitmap || !GetObjectW(bitmap.get(), sizeof info, &info) || info.bmWidth < 1 || info.bmHeight < 1) {
    return nullptr;
  }
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  format.bmiHeader.biWidth = info.bmWidth;
  format.bmiHeader.biHeight = -info.bmHeight;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  std::vector<uint32_t> pixels(static_cast<size_t>(info.bmWidth) * info.bmHeight);
  const plat::WindowDc screen(nullptr);
  if (GetDIBits(screen.get(), bitmap.get(), 0, info.bmHeight, pixels.data(), &format, DIB_RGB_COLORS) !=
      info.bmHeight) {
    return nullptr;
  }
  const struct {
    uint32_t grey;
    uint32_t system;
  } map[] = {
      {0xFFFFFF, PixelOf(GetSysColor(COLOR_WINDOW))},
      {0xC0C0C0, PixelOf(GetSysColor(COLOR_BTNFACE))},
      {0x808080, PixelOf(GetSysColor(COLOR_BTNSHADOW))},
      {0x000000, PixelOf(GetSysColor(COLOR_BTNTEXT))},
  };
  // One lookup per pixel, so a system colour that equals another grey level
  // is not mapped a second time.
  for (uint32_t& pixel : pixels) {
    const uint32_t rgb = pixel & 0xFFFFFF;
    for (const auto& entry : map) {
      if (rgb == entry.grey) {
        pixel = entry.system;
        break;
      }
    }
  }
  if (SetDIBits(screen.get(), bitmap.get(), 0, info.bmHeight, pixels.data(), &format, DIB_RGB_COLORS) !=
      info.bmHeight) {
    return nullptr;
  }
  return bitmap.release();
}

COLORREF TopLeftPixel(HBITMAP bitmap) {
  const plat::MemoryDc dc;
  const plat::SelectGuard selected(dc, bitmap);
  return GetPixel(dc.get(), 0, 0);
}

// Builds a list from a strip resource and keeps the handle (creating it
// only when there is none), so trees that show the list keep a valid one.
void FillList(TSharedImageList which, std::string_view resourceName, bool mapped) {
  plat::UniqueHimagelist& owner = State().List(which);
  HIMAGELIST list = owner.get();
  LoadCheckImages(list, resourceName, mapped);
  if (list != owner.get()) owner.reset(list);
}

// Check images drawn by the system in its own check size: 0 empty, 1-20
// radio buttons, check boxes and three-state boxes in four states each,
// 21-24 the push buttons taken from one of our lists.
plat::UniqueHimagelist BuildSystemCheckImages(bool flat, HIMAGELIST buttons) {
  const int width = GetSystemMetrics(SM_CXMENUCHECK) + 3;
  const int height = GetSystemMetrics(SM_CYMENUCHECK) + 3;
  plat::UniqueHimagelist list(ImageList_Create(width, height, kImageListFlags, 25, 0));
  if (!list) return list;
  ImageList_SetBkColor(list.get(), RGB(255, 255, 255));

  const plat::WindowDc screen(nullptr);
  const plat::UniqueHbitmap work(CreateCompatibleBitmap(screen.get(), width, height));
  const plat::MemoryDc dc(screen.get());
  const plat::UniqueHbrush red(CreateSolidBrush(kSystemMaskColor));
  const RECT all{0, 0, width, height};

  // Draws one image onto red and adds it; the bitmap must be out of the DC
  // before the list takes it.
  const auto add = [&](const auto& draw) {
    {
      const plat::SelectGuard selected(dc, work.get());
      FillRect(dc.get(), &all, red.get());
      draw();
      GdiFlush();
    }
    ImageList_AddMasked(list.get(), work.get(), kSystemMaskColor);
  };

  add([] {});
  for (int i = 0; i < 20; ++i) {
    UINT state = i < 8 ? DFCS_BUTTONRADIO : i >= 16 ? DFCS_BUTTON3STATE : DFCS_BUTTONCHECK;
    constexpr UINT kByPhase[] = {0, DFCS_HOT, DFCS_PUSHED, DFCS_INACTIVE};
    state |= kByPhase[i % 4];
    if ((i >= 4 && i <= 7) || (i >= 12 && i <= 19)) state |= DFCS_CHECKED;
    if (flat) state |= DFCS_FLAT;
    add([&] {
      RECT box{1, 2, width - 2, height - 1};
      DrawFrameControl(dc.get(), &box, DFC_BUTTON, state);
    });
  }
  int buttonWidth = 0;
  int buttonHeight = 0;
  ImageList_GetIconSize(buttons, &buttonWidth, &buttonHeight);
  for (int k = 0; k < 4; ++k) {
    add([&] {
      ImageList_Draw(buttons, 21 + k, dc.get(), (width - buttonWidth) / 2, (height - buttonHeight) / 2,
                     ILD_TRANSPARENT);
    });
  }
  return list;
}

struct TResourceList {
  TSharedImageList which;
  const char* name;
  bool mapped;
};

// The lists built from our own strips; the XP list keeps its colours.
constexpr TResourceList kResourceLists[] = {
    {TSharedImageList::LightCheck, "LT_CHECK_LIGHT", true},
    {TSharedImageList::DarkCheck, "LT_CHECK_DARK", true},
    {TSharedImageList::LightTick, "LT_TICK_LIGHT", true},
    {TSharedImageList::DarkTick, "LT_TICK_DARK", true},
    {TSharedImageList::Flat, "LT_FLAT", true},
    {TSharedImageList::XP, "LT_XP", false},
    {TSharedImageList::Utilities, "LT_UTILITIES", true},
};

}  // namespace

void EnsureTreeSetUp() {
  TSharedState& s = State();
  const TLock lock(s.lock);
  if (s.setUpDone) return;
  s.setUpDone = true;
  // Every x86-64 processor has MMX and SSE2, so there is nothing to detect
  // (no EFLAGS ID-bit toggle, no CPUID signature check).
  s.hasMMX = true;
  s.isNT = kWindowsNT;
  s.commonControls6 = LoadedCommonControls6();
  s.oleInitialized = SUCCEEDED(OleInitialize(nullptr));
  if (s.oleInitialized) s.oleThread = GetCurrentThreadId();
  s.referenceFormat = RegisterClipboardFormatW(L"Lazy Tree Reference");
  RegisterStandardTreeFormats();

  for (const TResourceList& entry : kResourceLists) {
    s.List(entry.which).reset(ImageList_Create(16, 16, kImageListFlags, 25, 0));
    FillList(entry.which, entry.name, entry.mapped);
  }
  s.List(TSharedImageList::System) = BuildSystemCheckImages(false, s.List(TSharedImageList::DarkCheck).get());
  s.List(TSharedImageList::SystemFlat) = BuildSystemCheckImages(true, s.List(TSharedImageList::Flat).get());

  s.timerPeriodSet = timeBeginPeriod(1) == TIMERR_NOERROR;

  // Not shared (no LR_SHARED): the screen owns it and destroys it at the end.
  const auto split = static_cast<HCURSOR>(
      LoadImageW(GetModuleHandleW(nullptr), L"LT_HEADERSPLIT", IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
  plat::Screen().SetCursors(crHeaderSplit, split);
}

bool TreeSetUpDone() {
  TSharedState& s = State();
  const TLock lock(s.lock);
  return s.setUpDone;
}

// The flags are the set-up's findings: asking runs it first, so that code
// asking before any tree exists gets the real answer.
bool HasMMX() {
  EnsureTreeSetUp();
  return State().hasMMX;
}

bool IsWinNT() {
  EnsureTreeSetUp();
  return State().isNT;
}

bool HasCommonControls6() {
  EnsureTreeSetUp();
  return State().commonControls6;
}

HINSTANCE TreeModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&TreeModule), &module);
  return module;
}

UINT ReferenceClipboardFormat() { return State().referenceFormat; }

HIMAGELIST SharedImageList(TSharedImageList which) {
  const int index = static_cast<int>(which);
  if (index < 0 || index >= kListCount) return nullptr;
  return State().lists[index].get();
}

HIMAGELIST CheckImageListFor(TCheckImageKind kind) {
  switch (kind) {
    case TCheckImageKind::ckLightCheck: return SharedImageList(TSharedImageList::LightCheck);
    case TCheckImageKind::ckDarkCheck: return SharedImageList(TSharedImageList::DarkCheck);
    case TCheckImageKind::ckLightTick: return SharedImageList(TSharedImageList::LightTick);
    case TCheckImageKind::ckDarkTick: return SharedImageList(TSharedImageList::DarkTick);
    case TCheckImageKind::ckFlat: return SharedImageList(TSharedImageList::Flat);
    case TCheckImageKind::ckXP: return SharedImageList(TSharedImageList::XP);
    case TCheckImageKind::ckSystem: return SharedImageList(TSharedImageList::System);
    case TCheckImageKind::ckSystemFlat: return SharedImageList(TSharedImageList::SystemFlat);
    case TCheckImageKind::ckCustom: break;
  }
  return nullptr;
}

void LoadCheckImages(HIMAGELIST& list, std::string_view resourceName, bool mapped) {
  const TLock lock(State().lock);
  const std::wstring name(resourceName.begin(), resourceName.end());  // resource names are ASCII
  const HINSTANCE module = TreeModule();
  const plat::UniqueHbitmap bitmap(mapped ? LoadMappedBitmap(module, name.c_str()) : LoadBitmapW(module, name.c_str()));
  BITMAP info{};
  if (bitmap) GetObjectW(bitmap.get(), sizeof info, &info);
  // Checked before the list is touched, so a bad resource leaves it as it was.
  QV_ASSERT_IN(kTreeUnit, info.bmHeight >= 1,
               "Internal image \"" + std::string(resourceName) + "\" is missing or corrupt.");

  // The tiles are square: the strip's height is their size.
  const int size = info.bmHeight;
  if (list) {
    ImageList_SetIconSize(list, size, size);  // also removes every image
  } else {
    list = ImageList_Create(size, size, kImageListFlags, info.bmWidth / size, 0);
  }
  // One masked add splits the strip into its tiles from left to right.
  ImageList_AddMasked(list, bitmap.get(), TopLeftPixel(bitmap.get()));
}

void ReloadMappedImageLists() {
  TSharedState& s = State();
  const TLock lock(s.lock);
  if (!s.setUpDone) return;
  for (const TResourceList& entry : kResourceLists) {
    if (entry.mapped) FillList(entry.which, entry.name, true);
  }
}

}  // namespace lazytree
