// ILTEditLink: what a tree asks of an in-place editor. The tree knows no
// editor: it gets a link for the cell, lets it prepare, place and start its
// control, and later tells it to finish (store the text) or cancel.
#pragma once

#include <windows.h>

#include <unknwn.h>

#include "platform/gdi/Geometry.h"
#include "platform/win/Messages.h"
#include "tree/LazyNode.h"
#include "tree/TreeColumns.h"

namespace lazytree {

class TBaseLazyTree;

// {2BE3EAFA-5ACB-45B4-9D9A-B58BCC496E17}
inline constexpr GUID IID_ILTEditLink = {0x2BE3EAFA, 0x5ACB, 0x45B4, {0x9D, 0x9A, 0xB5, 0x8B, 0xCC, 0x49, 0x6E, 0x17}};

// Reference counted as any COM interface; the tree holds its link only while
// an edit runs.
class ILTEditLink : public IUnknown {
 public:
  // Shows the editor and gives it the focus; false refuses the edit.
  virtual bool StartEditing() = 0;
  // Closes the editor without storing anything.
  virtual bool CancelEditing() = 0;
  // Stores the result and closes the editor.
  virtual bool FinishEditing() = 0;
  virtual plat::TRect EditorBounds() = 0;
  // Sets the link up for one cell; false refuses the edit.
  virtual bool PrepareEditing(TBaseLazyTree* tree, PLazyNode node, TColumnIndex column) = 0;
  virtual void ForwardMessage(plat::TMessage& message) = 0;
  // Places the editor over `r` (client coordinates of the tree).
  virtual void PlaceEditor(const plat::TRect& r) = 0;
};

}  // namespace lazytree

// So that ComPtr<ILTEditLink>::As and IID_PPV_ARGS find the identifier.
__CRT_UUID_DECL(lazytree::ILTEditLink, 0x2BE3EAFA, 0x5ACB, 0x45B4, 0x9D, 0x9A, 0xB5, 0x8B, 0xCC, 0x49, 0x6E, 0x17)
