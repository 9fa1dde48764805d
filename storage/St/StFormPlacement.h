// TStFormPlacement: remembers its form's window placement (state, normal
// position and size, minimised and maximised positions) and optionally its
// active control in an application storage. It chains the form's OnShow,
// OnCloseQuery and OnDestroy when it is loaded with the form, restores the
// placement when the form is first shown and saves it when the form may
// close or is destroyed. A stored rectangle that lies outside every monitor
// or is larger than the work area is brought back onto the nearest monitor.
#pragma once

#include <cstdint>
#include <string>

#include "platform/classes/Component.h"
#include "platform/gdi/NotifyEvent.h"
#include "platform/win/Form.h"
#include "storage/St/StAppStorage.h"
#include "storage/St/StWndProcHook.h"

namespace storage {

enum TPlacementOption : uint8_t { fpState, fpSize, fpLocation, fpActiveControl };
using TPlacementOptions = uint8_t;  // bit n = option n
constexpr TPlacementOptions PlacementBit(TPlacementOption option) { return static_cast<uint8_t>(1u << option); }
constexpr TPlacementOptions kDefaultPlacementOptions =
    PlacementBit(fpState) | PlacementBit(fpSize) | PlacementBit(fpLocation);

enum TStFormPlacementVersionCheck : uint8_t { fpvcNocheck, fpvcCheckGreaterEqual, fpvcCheckEqual };

// The window placement writer and reader; keys are Path + "\" + name.
void WriteFormPlacement(plat::TCustomForm& form, TStCustomAppStorage& storage, const std::u16string& path,
                        TPlacementOptions options);
void ReadFormPlacement(plat::TCustomForm& form, TStCustomAppStorage& storage, const std::u16string& path,
                       TPlacementOptions options);
// The rectangle moved and shrunk as needed to lie within `workArea`.
plat::TRect FitRectInto(const plat::TRect& rect, const plat::TRect& workArea);
// "(<width>x<height>)" of the primary screen.
std::u16string ScreenSizeSuffix();

// Size limits laid over the system's: each value that is not 0 replaces the
// system's (tracking sizes, maximised size and position).
struct TStWinMinMaxInfo {
  int32_t MaxPosLeft = 0, MaxPosTop = 0, MaxSizeHeight = 0, MaxSizeWidth = 0;
  int32_t MaxTrackHeight = 0, MaxTrackWidth = 0, MinTrackHeight = 0, MinTrackWidth = 0;
  bool IsDefault() const {
    return !MaxPosLeft && !MaxPosTop && !MaxSizeHeight && !MaxSizeWidth && !MaxTrackHeight && !MaxTrackWidth &&
           !MinTrackHeight && !MinTrackWidth;
  }
  bool operator==(const TStWinMinMaxInfo&) const = default;
};

class TStFormPlacement : public plat::TComponent {
 public:
  explicit TStFormPlacement(plat::TComponent* owner);
  ~TStFormPlacement() override;
  const char* ClassName() const override { return "TStFormPlacement"; }

  bool Active = true;
  TStCustomAppStorage* AppStorage() const { return appStorage_; }
  void SetAppStorage(TStCustomAppStorage* value);
  const std::u16string& AppStoragePath() const { return appStoragePath_; }
  // Appends "\" to a non-empty path that lacks it.
  void SetAppStoragePath(const std::u16string& value);
  TPlacementOptions Options = 0;
  int32_t Version = 0;
  TStFormPlacementVersionCheck VersionCheck = fpvcCheckGreaterEqual;
  bool Saved() const { return saved_; }
  bool Restored() const { return restored_; }

  // Freezes the form's size: no frame dragging, no maximise button.
  bool PreventResize() const { return preventResize_; }
  void SetPreventResize(bool value);
  const TStWinMinMaxInfo& MinMaxInfo() const { return minMaxInfo_; }
  void SetMinMaxInfo(const TStWinMinMaxInfo& value);
  // The window hook watches the form only while it is needed.
  TStWindowHook& WindowHook() { return *winHook_; }

  void SaveFormPlacement();
  void RestoreFormPlacement();
  // Re-applies the placement with the maximised position fitted to the border.
  void UpdatePlacement();

  // Key access below AppStoragePath (names pass the storage's translation).
  std::u16string ReadString(const std::u16string& name, const std::u16string& defaultValue = {});
  void WriteString(const std::u16string& name, const std::u16string& value);
  bool ReadBool(const std::u16string& name, bool defaultValue);
  void WriteBool(const std::u16string& name, bool value);
  int32_t ReadInt(const std::u16string& name, int32_t defaultValue);
  void WriteInt(const std::u16string& name, int32_t value);
  long double ReadFloat(const std::u16string& name, long double defaultValue);
  void WriteFloat(const std::u16string& name, long double value);
  double ReadDateTime(const std::u16string& name, double defaultValue);
  void WriteDateTime(const std::u16string& name, double value);

  plat::TNotifyEvent OnSavePlacement;
  plat::TNotifyEvent OnRestorePlacement;
  plat::TNotifyEvent BeforeSavePlacement;
  plat::TNotifyEvent AfterSavePlacement;
  plat::TNotifyEvent BeforeRestorePlacement;
  plat::TNotifyEvent AfterRestorePlacement;

 protected:
  void Loaded() override;
  void Notification(plat::TComponent* component, plat::TOperation operation) override;
  virtual void SavePlacement();
  virtual void RestorePlacement();
  virtual void DoSavePlacement();
  virtual void DoRestorePlacement();
  plat::TCustomForm* Form() const;
  void ResolvePath();
  // For the form storage, which counts as restored once its values are read.
  void SetRestored(bool value) { restored_ = value; }

 private:
  void ChainFormEvents();
  void SyncHookAttachment();
  void AdjustBorderIcons();
  void PlacementHookMessage(plat::TMessage& message);
  void UnchainFormEvents();
  std::u16string KeyPath(const std::u16string& name, bool reading);
  // Runs `step`, handing any exception to the application's handler.
  static void Guarded(const std::function<void()>& step);

  TStCustomAppStorage* appStorage_ = nullptr;
  std::u16string appStoragePath_ = u"%FORM_NAME%";
  bool saved_ = false;
  bool restored_ = false;
  bool chained_ = false;
  bool preventResize_ = false;
  bool defMaximize_ = true;
  TStWinMinMaxInfo minMaxInfo_;
  TStWindowHook* winHook_;
  plat::TNotifyEvent savedOnShow_;
  plat::TCloseQueryEvent savedOnCloseQuery_;
  plat::TNotifyEvent savedOnDestroy_;
};

}  // namespace storage
