// The frame adapter: a component put on a frame that makes the frame follow
// the skin. It takes the frame's WindowProc over, paints the frame's
// background from its section, keeps the frame window's scroll bars
// skinned, passes skin commands on to the frame's controls and hooks the
// frame's popup menus into the skinned menus.
#pragma once

#include <memory>
#include <string>

#include "platform/classes/Component.h"
#include "platform/win/Control.h"
#include "platform/win/Frame.h"
#include "platform/win/Messages.h"

namespace skin {

class TxCommonData;
class TzScrollWnd;

// The control kind of a frame's skin data.
inline constexpr int kKindFrame = 226;
// Shown when the adapter is put on anything but a frame.
extern const char16_t* const kFrameAdapterMisplaced;

// A message box with a stop icon, owned by the active window.
void ShowErrorBox(const std::u16string& text);

class TxFrameAdapter : public plat::TComponent {
 public:
  explicit TxFrameAdapter(plat::TComponent* owner);
  ~TxFrameAdapter() override;
  const char* ClassName() const override { return "TxFrameAdapter"; }
  void AfterConstruction();

  TxCommonData* SkinData() const { return skinData_.get(); }
  plat::TFrame* OwnerFrame() const { return frame_; }
  TzScrollWnd* FrameScrollWnd() const { return scrollWnd_.get(); }

  // The frame's window procedure while the adapter lives.
  void NewWndProc(plat::TMessage& message);

 protected:
  void Loaded() override;

 private:
  // Skin commands answered in any state; true when done.
  bool FirstPass(plat::TMessage& message);
  void SecondPass(plat::TMessage& message);
  void SkinnedCommand(plat::TMessage& message);
  void CallSaved(plat::TMessage& message);
  bool Active() const;
  void HookPopups();
  void AdaptByForm();
  void RedrawFrame(UINT extraFlags);
  void UpdateScrollBars();
  void AnswerBgColor(plat::TMessage& message);
  void MouseEntered(plat::TMessage& message);
  void Paint(plat::TMessage& message);
  void PaintBackground(HDC dc);
  void PaintThroughCache(HDC dc);
  void PaintDirect(HDC dc);
  void PrepareCache();
  bool BgTextured() const;

  std::unique_ptr<TxCommonData> skinData_;
  plat::TFrame* frame_ = nullptr;
  plat::TWndMethod savedWndMethod_;
  std::unique_ptr<TzScrollWnd> scrollWnd_;
  bool destroying_ = false;
};

}  // namespace skin
