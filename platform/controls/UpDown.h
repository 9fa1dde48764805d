// TCustomUpDown: the two small arrow buttons over the system up-down
// control, keeping a position between Min and Max that each press moves by
// Increment; OnClick tells which button moved it.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/win/WinControl.h"

namespace plat {

enum TUDOrientation : uint8_t { udHorizontal, udVertical };
enum TUDBtnType : uint8_t { btNext, btPrev };

using TUDClickEvent = std::function<void(TPersistent* sender, TUDBtnType button)>;

class TCustomUpDown : public TWinControl {
 public:
  explicit TCustomUpDown(TComponent* owner);
  const char* ClassName() const override { return "TCustomUpDown"; }

  int Min() const { return min_; }
  void SetMin(int value);
  int Max() const { return max_; }
  void SetMax(int value);
  // Kept in step with the window by its scroll notices.
  int Position() const { return position_; }
  void SetPosition(int value);
  int Increment() const { return increment_; }
  void SetIncrement(int value);
  TUDOrientation Orientation() const { return orientation_; }
  // Recreates the window: the system reads it only at creation.
  void SetOrientation(TUDOrientation value);
  bool Wrap() const { return wrap_; }
  void SetWrap(bool value);

  TUDClickEvent OnClick;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void Dispatch(TMessage& message) override;

 private:
  void SendRange();

  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
  int increment_ = 1;
  TUDOrientation orientation_ = udVertical;
  bool wrap_ = false;
};

}  // namespace plat
