// Four more drag cursors in the screen's cursor table, for drag sources that
// ask for them by number.
#pragma once

namespace plat {
class TScreen;
}

namespace storage {

inline constexpr int kExtraDragCursors[] = {368, 369, 370, 371};

// Slots 368 to 371 get the multi-drag, drag, multi-drag and multi-drag
// cursors. The screen owns what it is given, so each slot gets a copy of its
// cursor: the shared system cursors behind them must never be destroyed.
// Does nothing without a screen; a failure leaves the slots as they were.
void RegisterExtraDragCursors(plat::TScreen* screen);

}  // namespace storage
