// The process-wide values the skinned buttons share, used on the GUI thread
// only: the application's hints held back while a mouse button is down on
// a button (so that no hint pops up over a press), and the flag under which
// every push and bitmap button paints itself pressed.
//
// To be reconciled with the push button's own copies when the branches
// meet: the buttons must share one hold and one flag.
#pragma once

namespace skin {

// Saves the application's ShowHint and switches hints off, unless held.
void HoldButtonHints();
// Gives the saved ShowHint back and ends the hold (nothing when none).
void ReleaseButtonHints();
bool ButtonHintsHeld();

// While set, push and bitmap buttons compute their state as pressed.
extern bool ButtonsPaintPressed;

}  // namespace skin
