/*
 * Checks that the four extra drag-cursor slots each hold a copy of the multi-drag or drag cursor
 * rather than the shared handle. It also checks that registering a second time, which replaces and
 * destroys the earlier copies, leaves the source cursors whole and the new copies usable.
 */
#include "storage/St/StDragCursors.h"

#include <gtest/gtest.h>

#include "platform/win/Screen.h"

namespace storage {
namespace {

TEST(StDragCursors, SlotsHoldCopiesAndReplacingThemLeavesTheSharedCursorsWhole) {
  plat::TScreen& screen = plat::Screen();
  RegisterExtraDragCursors(&screen);
  const struct {
    int slot;
    plat::TCursor source;
  } cases[] = {{368, plat::crMultiDrag}, {369, plat::crDrag}, {370, plat::crMultiDrag}, {371, plat::crMultiDrag}};
  for (const auto& c : cases) {
    HCURSOR held = screen.Cursors(c.slot);
    ASSERT_NE(held, nullptr) << c.slot;
    // A handle different from the source's shows the slot got its own copy, not the shared cursor.
    EXPECT_NE(held, screen.Cursors(c.source)) << c.slot;
    ICONINFO info{};
    // GetIconInfo creates bitmaps that the caller must delete, so each successful call is followed
    // by the two DeleteObject calls.
    ASSERT_TRUE(GetIconInfo(held, &info)) << c.slot;
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
  }
  // Registering again replaces (and destroys) the copies; the cursors they
  // were made from are still usable.
  RegisterExtraDragCursors(&screen);
  for (const auto& c : cases) {
    ICONINFO info{};
    EXPECT_TRUE(GetIconInfo(screen.Cursors(c.source), &info)) << c.slot;
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    EXPECT_NE(SetCursor(screen.Cursors(c.slot)), reinterpret_cast<HCURSOR>(-1));
  }
}

}  // namespace
}  // namespace storage
