/*
 * Fills four extra screen cursor slots with copies of the drag and multi-drag cursors, so no slot
 * shares its source's handle.
 */
#include "storage/St/StDragCursors.h"

#include "platform/win/Screen.h"

namespace storage {

void RegisterExtraDragCursors(plat::TScreen* screen) {
  if (screen == nullptr) return;
  const plat::TCursor sources[] = {plat::crMultiDrag, plat::crDrag, plat::crMultiDrag, plat::crMultiDrag};
  for (int i = 0; i < 4; ++i) {
    HCURSOR copy = CopyIcon(screen->Cursors(sources[i]));
    // A failed copy leaves that slot as it was.
    if (copy != nullptr) screen->SetCursors(kExtraDragCursors[i], copy);
  }
}

}  // namespace storage
