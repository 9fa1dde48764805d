// The skinned text-entry controls: TxEdit (one line) and TxMemo (several).
// The plain edit window keeps drawing the text of an enabled control; the
// skin gives the frame (drawn in the non-client area from the cached face),
// the client colours (the section's normal or hot colours) and the whole
// picture of a disabled control. Each carries a bound label beside it.
#pragma once

#include <memory>
#include <string>

#include "platform/controls/Edit.h"
#include "platform/controls/Memo.h"
#include "skin/engine/SkinWindowServices.h"
#include "skin/engine/xBoundLabel.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/zAlphaGraphics.h"

namespace skin {

// What TxEdit and TxMemo share, over their plain class Base.
template <class Base>
class SkinnedEdit : public Base, public SkinDataOwner {
 public:
  SkinnedEdit(plat::TComponent* owner, int kind);
  ~SkinnedEdit() override;

  TxCommonData* SkinData() const override { return skinData_.get(); }
  TxDisabledKinds DisabledKind() const { return disabledKind_; }
  void SetDisabledKind(TxDisabledKinds value);
  TxBoundLabel& BoundLabel() { return *boundLabel_; }

  // The skinned face into the cache: section item, text, disabled look.
  virtual void PrepareCache();
  // The text (or its password characters) into the cache.
  virtual void PaintText();
  // The whole cached picture onto dc (0: the window DC), frame included;
  // inside a paint cycle of the window unless told otherwise (printing).
  void PaintToDC(HDC dc, bool paintCycle = true);
  // The frame width the non-client painting copies from the cache.
  int FrameWidth() const;
  // How far the text lies inside the frame.
  int TextInset() const;

 protected:
  void Loaded() override;
  void WndProc(plat::TMessage& message) override;
  // The text flags of the cached text.
  virtual UINT TextFlags() const = 0;
  // A skin command answered before everything else; true when done.
  virtual bool SkinCommand(plat::TMessage& message);
  // After the plain control handled a message while skinned.
  virtual void AfterPlatform(plat::TMessage& message);
  // The frame strips from the cache onto the window DC.
  void PaintBorder();
  // Color and Font.Color take the section's normal or hot colours.
  void TakeStateColours();
  bool Loading() const { return (this->ComponentState() & plat::csLoading) != 0; }

  std::unique_ptr<TxCommonData> skinData_;

 private:
  void SkinnedMessage(plat::TMessage& message);

  TxDisabledKinds disabledKind_{TxDisabledKind::dkBlended};
  std::unique_ptr<TxBoundLabel> boundLabel_;
};

class TxEdit : public SkinnedEdit<plat::TEdit> {
 public:
  explicit TxEdit(plat::TComponent* owner);
  const char* ClassName() const override { return "TxEdit"; }

 protected:
  UINT TextFlags() const override;
};

class TxMemo : public SkinnedEdit<plat::TMemo> {
 public:
  explicit TxMemo(plat::TComponent* owner);
  ~TxMemo() override;
  const char* ClassName() const override { return "TxMemo"; }

  plat::TNotifyEvent OnVScroll;
  plat::TNotifyEvent OnScrollCaret;

 protected:
  void Loaded() override;
  void WndProc(plat::TMessage& message) override;
  UINT TextFlags() const override;
  bool SkinCommand(plat::TMessage& message) override;
  void AfterPlatform(plat::TMessage& message) override;

 private:
  std::unique_ptr<TzScrollWnd> scrollWnd_;
};

}  // namespace skin
