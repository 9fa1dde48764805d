// The skinned labels: windowless captions painted by the plain label, whose
// text colour (and, on request, a section background) comes from the skin
// of the default manager. TxWebLabel is a link that opens its URL.
#pragma once

#include <memory>
#include <string>

#include "platform/controls/Label.h"
#include "platform/gdi/Font.h"

namespace skin {

// Set while a label adjusts its own font inside Paint: the font change it
// makes must not size or invalidate the label again.
extern bool LabelPainting;

class TxCustomLabel : public plat::TLabel {
 public:
  explicit TxCustomLabel(plat::TComponent* owner);
  const char* ClassName() const override { return "TxCustomLabel"; }

  // Empty: no section background under the text.
  const std::string& SkinSection() const { return skinSection_; }
  void SetSkinSection(const std::string& value);

  // The font to paint with; the skin's text colour is written into Font.
  virtual plat::TFont& GetCurrentFont();

 protected:
  void Paint() override;
  void DoDrawText(plat::TRect& r, UINT flags) override;
  void WndProc(plat::TMessage& message) override;
  // Font's colour takes the skin's text colour (section `sectionIndex` of
  // the default manager, or the global one when below 0).
  void TakeSkinFontColor(int sectionIndex);
  bool Destroying() const { return (ComponentState() & plat::csDestroying) != 0; }

 private:
  std::string skinSection_;
};

class TxLabel : public TxCustomLabel {
 public:
  explicit TxLabel(plat::TComponent* owner);
  const char* ClassName() const override { return "TxLabel"; }

  // False: the label keeps its own font colour under any skin.
  bool UseSkinColor() const { return useSkinColor_; }
  void SetUseSkinColor(bool value) { useSkinColor_ = value; }

  plat::TFont& GetCurrentFont() override;

 protected:
  void WndProc(plat::TMessage& message) override;

 private:
  bool useSkinColor_ = true;
};

// How the shell shows what a web label opens (the show command 0..10).
enum class TxWindowShowMode : uint8_t {
  soHide, soNormal, soShowMinimized, soMaximize, soShowNoActivate, soShow,
  soMinimize, soShowMinNoActive, soShowNA, soRestore, soDefault,
};

class TxWebLabel : public TxCustomLabel {
 public:
  explicit TxWebLabel(plat::TComponent* owner);
  const char* ClassName() const override { return "TxWebLabel"; }

  // The font while the mouse is away; setting it sets the label's font.
  plat::TFont& NormalFont() { return normalFont_; }
  void SetNormalFont(const plat::TFont& value);
  plat::TFont& HoverFont() { return hoverFont_; }
  void SetHoverFont(const plat::TFont& value) { hoverFont_.Assign(&value); }
  const std::u16string& URL() const { return url_; }
  void SetURL(const std::u16string& value) { url_ = value; }
  TxWindowShowMode ShowMode() const { return showMode_; }
  void SetShowMode(TxWindowShowMode value) { showMode_ = value; }
  bool MouseOver() const { return mouseOver_; }

  plat::TFont& GetCurrentFont() override;

 protected:
  void Loaded() override;
  void WndProc(plat::TMessage& message) override;

 private:
  void MouseOverChanged(bool over);

  plat::TFont normalFont_;
  plat::TFont hoverFont_;
  std::u16string url_;
  TxWindowShowMode showMode_ = TxWindowShowMode::soDefault;
  bool mouseOver_ = false;
};

}  // namespace skin
