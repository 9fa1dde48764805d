// TToolBar and TToolButton: a row of buttons over the system tool bar,
// each button with a caption, an image of the bar's image lists and a
// style, and the bar's two custom-draw events (the bar's background and
// each button) raised from the system's custom-draw notice.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/controls/ControlTypes.h"
#include "platform/win/CustomControl.h"
#include "platform/win/WinControl.h"

namespace plat {

class TCustomImageList;
class TPopupMenu;
class TToolBar;

// tbsDivider becomes the same system separator as tbsSeparator, and tbsTextButton becomes a plain
// button. The enum order also matters, because AddButtonToWindow treats every style from
// tbsSeparator onward alike when it picks the image.
enum TToolButtonStyle : uint8_t { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider, tbsTextButton };

// Each value is a power of two, so sides combine in TEdgeBorders; for example ebTop | ebBottom is
// 10.
enum TEdgeBorder : uint8_t { ebLeft = 1, ebTop = 2, ebRight = 4, ebBottom = 8 };
using TEdgeBorders = uint8_t;
enum TEdgeStyle : uint8_t { esNone, esRaised, esLowered };

// TToolBar raises both drawing events with cdPrePaint only.
enum TCustomDrawStage : uint8_t { cdPrePaint, cdPostPaint, cdPreErase, cdPostErase };
// The button draw flags: bit 0 no button edges, bit 4 no etched effect.
using TTBCustomDrawFlags = uint8_t;
inline constexpr TTBCustomDrawFlags tbNoEdges = 0x1, tbNoEtchedEffect = 0x10;

// A button is a component owned by its bar. Its caption and style are fixed when the bar creates
// it, since neither has a setter.
class TToolButton : public TComponent {
 public:
  TToolButton(TToolBar* bar, TToolButtonStyle style);
  const char* ClassName() const override { return "TToolButton"; }

  TToolBar* ToolBar() const { return bar_; }
  // The place the system gave the button in the bar's client area.
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  bool Visible() const { return visible_; }
  // Each state setter stores its flag and resends the button's whole state to the window. Without
  // a window, the flags wait until the buttons are added at creation.
  void SetVisible(bool value);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);
  const std::u16string& Caption() const { return caption_; }
  TToolButtonStyle Style() const { return style_; }
  int ImageIndex() const { return imageIndex_; }
  // The new image is sent to the window straight away when one exists.
  void SetImageIndex(int value);
  bool Down() const { return down_; }
  void SetDown(bool value);
  bool Marked() const { return marked_; }
  void SetMarked(bool value);
  bool Indeterminate() const { return indeterminate_; }
  void SetIndeterminate(bool value);
  TPopupMenu* DropdownMenu() const { return dropdownMenu_; }
  void SetDropdownMenu(TPopupMenu* value) { dropdownMenu_ = value; }
  // This is the button's position in the bar's list, found by searching it, or -1 if the button is
  // not in the list. It matches the system's index because buttons are added to the window in list
  // order.
  int Index() const;
  // Invalidates the button's rectangle and paints it before returning; it does nothing while the
  // bar has no window.
  void Repaint();

 private:
  friend class TToolBar;
  // Asks the window for this index's rectangle each time it is called, or returns an empty
  // rectangle while the bar has no window.
  TRect ItemRect() const;
  void UpdateState();
  TToolBar* bar_;
  std::u16string caption_;
  TToolButtonStyle style_;
  // -1 means no image.
  int imageIndex_ = -1;
  bool visible_ = true, enabled_ = true, down_ = false, marked_ = false, indeterminate_ = false;
  TPopupMenu* dropdownMenu_ = nullptr;
};

using TTBAdvancedCustomDrawEvent =
    std::function<void(TToolBar* sender, const TRect& r, TCustomDrawStage stage, bool& defaultDraw)>;
using TTBAdvancedCustomDrawBtnEvent =
    std::function<void(TToolBar* sender, TToolButton* button, TCustomDrawState state, TCustomDrawStage stage,
                       TTBCustomDrawFlags& flags, bool& defaultDraw)>;

// Buttons live in buttons_ and are re-added to each new window. Most settings change the window
// only by recreating it, because they are sent only at creation.
class TToolBar : public TWinControl {
 public:
  explicit TToolBar(TComponent* owner);
  ~TToolBar() override;
  const char* ClassName() const override { return "TToolBar"; }

  // Adds a button at the end; the bar owns it.
  TToolButton* AddButton(TToolButtonStyle style, const std::u16string& caption, int imageIndex);
  int ButtonCount() const { return static_cast<int>(buttons_.size()); }
  // Returns nullptr for any index outside 0 to ButtonCount() - 1.
  TToolButton* Buttons(int index) const;

  bool Flat() const { return flat_; }
  // Flat and List become window styles, so changing either one recreates an existing window.
  void SetFlat(bool value);
  bool ShowCaptions() const { return showCaptions_; }
  void SetShowCaptions(bool value);
  // Images to the left of the captions.
  bool List() const { return list_; }
  void SetList(bool value);
  TCustomImageList* Images() const { return images_; }
  // Image lists are handed over as handles at creation, so setting one recreates an existing
  // window, even when it is the same list.
  void SetImages(TCustomImageList* value);
  TCustomImageList* HotImages() const { return hotImages_; }
  void SetHotImages(TCustomImageList* value);
  int ButtonHeight() const { return buttonHeight_; }
  // Button sizes are sent when the window is made; a change recreates an existing window.
  void SetButtonHeight(int value);
  int ButtonWidth() const { return buttonWidth_; }
  void SetButtonWidth(int value);
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int value);
  TEdgeBorders EdgeBorders() const { return edgeBorders_; }
  void SetEdgeBorders(TEdgeBorders value);
  TEdgeStyle EdgeInner() const { return edgeInner_; }
  void SetEdgeInner(TEdgeStyle value);
  TEdgeStyle EdgeOuter() const { return edgeOuter_; }
  void SetEdgeOuter(TEdgeStyle value);

  // The canvas holds a DC only while a custom-draw event runs.
  TControlCanvas& Canvas() { return canvas_; }

  // Raised before the bar paints, with its client rectangle. Leaving defaultDraw true lets the
  // system go on to the buttons; setting it false skips them, so no button events follow.
  TTBAdvancedCustomDrawEvent OnAdvancedCustomDraw;
  // Raised before each button paints. flags may gain tbNoEdges or tbNoEtchedEffect, and setting
  // defaultDraw to false stops the system drawing that button.
  TTBAdvancedCustomDrawBtnEvent OnAdvancedCustomDrawButton;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void Dispatch(TMessage& message) override;

 private:
  friend class TToolButton;
  void AddButtonToWindow(TToolButton* button);
  void CustomDraw(TMessage& message);
  // The order here is the system's button order.
  std::vector<TToolButton*> buttons_;
  TControlCanvas canvas_{*this};
  TCustomImageList* images_ = nullptr;
  TCustomImageList* hotImages_ = nullptr;
  bool flat_ = true, showCaptions_ = false, list_ = false;
  int buttonHeight_ = 22, buttonWidth_ = 23, borderWidth_ = 0;
  TEdgeBorders edgeBorders_ = ebTop;
  TEdgeStyle edgeInner_ = esRaised, edgeOuter_ = esLowered;
};

}  // namespace plat
