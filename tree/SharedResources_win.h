// What all trees of the process share and the first tree prepares: the
// processor and platform flags, OLE, the check and utility image lists, the
// 1 ms timer resolution, the header split cursor and the clipboard format of
// tree references. It lasts until the program ends.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string_view>

namespace lazytree {

// The image lists, in the order the check image kinds select them.
enum class TSharedImageList : int {
  LightCheck,
  DarkCheck,
  LightTick,
  DarkTick,
  Flat,
  XP,
  Utilities,
  System,
  SystemFlat,
  kCount,
};

enum class TCheckImageKind : uint8_t {
  ckLightCheck,
  ckDarkCheck,
  ckLightTick,
  ckDarkTick,
  ckFlat,
  ckXP,
  ckCustom,
  ckSystem,
  ckSystemFlat,
};

// The screen cursor index of the header split cursor.
inline constexpr int crHeaderSplit = 63;

// Runs the one-time set-up unless it ran already (every tree constructor
// calls it first).
void EnsureTreeSetUp();
bool TreeSetUpDone();
bool HasMMX();
bool IsWinNT();
// Whether the loaded common controls are version 6 or later: only those
// grey an image list's image by saturation (ILS_SATURATE).
bool HasCommonControls6();
// The module that holds the tree code and, linked in, its resources.
HINSTANCE TreeModule();
UINT ReferenceClipboardFormat();
HIMAGELIST SharedImageList(TSharedImageList which);
// The list a check image kind selects; null for ckCustom.
HIMAGELIST CheckImageListFor(TCheckImageKind kind);
// Rebuilds one list from a bitmap resource, mapping the four grey levels to
// the system colours when `mapped`.
void LoadCheckImages(HIMAGELIST& list, std::string_view resourceName, bool mapped);
// After a system colour change: the light and dark check and tick lists, the
// flat list and the utility list are built again.
void ReloadMappedImageLists();

}  // namespace lazytree
