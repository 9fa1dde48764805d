// The wrapper of an MDI frame's client window: paints the client's
// background and border from the form provider's cached picture (the
// client continues the form's skin), keeps its scroll bars skinned, sends
// background questions to the form and tells the provider when the
// children are tiled, cascaded or given a new menu.
#pragma once

#include <string>

#include "skin/windows/zEditWnd.h"

namespace plat {
class TCustomForm;
}

namespace skin {

class TxSkinProvider;

class TzMDIWnd : public TzBaseWnd {
 public:
  using TzBaseWnd::TzBaseWnd;
  ~TzMDIWnd() override;
  void WndProc(plat::TMessage& message) override;

  // Set by the MDI form component right after the wrapper is made.
  plat::TCustomForm* Form = nullptr;
  TxCommonData* ProviderSkinData = nullptr;  // not owned
  TxSkinProvider* Provider = nullptr;        // not owned

  // Copies the provider's picture behind the client into dc: on screen
  // the client's origin (inside its edge), for printing the window's.
  void PaintClientBackground(HDC dc, bool printing);
  // The client's 2-pixel edge from the provider's picture.
  void PaintClientBorder(HDC dc);
  // The platform class whose controls on the frame get their background
  // from the form while an MDI child is maximized.
  static std::string MaximizedBgClass;

 private:
  bool ProviderSkinned() const;
  bool ActiveChildMaximized() const;
  bool Animating() const;
  void PaintBehindControls();
  void ChildrenArranged(plat::TMessage& message);
  // The client's rectangle within the form's window: left, top, width, height.
  RECT ClientPlace() const;
};

}  // namespace skin
