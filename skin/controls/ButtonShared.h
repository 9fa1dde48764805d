// The application's hints held back while a mouse button is down on a
// skinned button, so that no hint pops up over a press: one process-wide
// hold with the saved ShowHint value, used on the GUI thread only.
//
// The bitmap and speed buttons share it; the push button still keeps a
// hold of its own, which should become this one.
#pragma once

namespace skin {

// Saves the application's ShowHint and switches hints off, unless held.
void HoldButtonHints();
// Gives the saved ShowHint back and ends the hold (nothing when none).
void ReleaseButtonHints();
bool ButtonHintsHeld();

}  // namespace skin
