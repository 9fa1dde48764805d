// The skin state every skinned control owns (its SkinData): the section it
// paints from and the indexes resolved in the current skin, the cached face,
// focus and hover, deferred painting, and the handling of the messages that
// all skinned controls share.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Geometry.h"
#include "platform/win/Control.h"
#include "platform/win/Messages.h"

namespace skin {

class TxSkinManager;
struct TxGeneralData;
struct TSkinBgInfo;
struct TSkinCacheInfo;

// Section names are upper case (ASCII letters only).
std::string UpperCaseName(std::string name);

// A set of control kinds 0..255; a kind outside that range is in no set.
class KindSet {
 public:
  // Pairs are inclusive ranges; a single kind is (k, k).
  constexpr KindSet(std::initializer_list<std::pair<int, int>> ranges) {
    for (auto [first, last] : ranges)
      for (int k = first; k <= last; ++k) words_[k / 64] |= uint64_t{1} << (k % 64);
  }
  constexpr bool Contains(int kind) const {
    return kind >= 0 && kind < 256 && ((words_[kind / 64] >> (kind % 64)) & 1) != 0;
  }

 private:
  std::array<uint64_t, 4> words_{};
};

// Never hot by hovering.
inline constexpr KindSet NoHoverKinds{{19, 19}, {51, 74}, {110, 110}, {141, 161}};
// Never show a hover glow.
inline constexpr KindSet NoGlowKinds{{51, 52},   {54, 54},   {56, 60},   {68, 68},   {73, 74},  {110, 110},
                                     {141, 141}, {143, 143}, {151, 151}, {161, 161}, {226, 226}};
// Their frame is redrawn on focus and hover changes.
inline constexpr KindSet EditLikeKinds{{2, 18}, {41, 41}, {76, 84}, {96, 97}, {131, 140}};

// The kind numbers the engine itself tests.
inline constexpr int kKindEdit = 3;
inline constexpr int kKindListBox = 97;
inline constexpr int kKindSpeedButton = 92;
inline constexpr int kKindBitBtn = 94;
inline constexpr int kKindProvider = 224;

// The default section of a kind; empty for the kinds that take their
// owner's class name.
std::string DefaultSectionOfKind(int kind);

class TxCommonData : public plat::TPersistent {
 public:
  TxCommonData(plat::TPersistent* owner, bool createCache);
  ~TxCommonData() override;
  const char* ClassName() const override { return "TxCommonData"; }

  // Published properties.
  bool CustomColor() const { return customColor_; }
  void SetCustomColor(bool value);
  bool CustomFont() const { return customFont_; }
  void SetCustomFont(bool value);
  // The assigned manager, or the default manager when none is assigned.
  TxSkinManager* SkinManager() const;
  // The assigned manager only (null: the default one applies).
  TxSkinManager* AssignedManager() const { return manager_; }
  void SetSkinManager(TxSkinManager* value);
  const std::string& SkinSection() const { return skinSection_; }
  void SetSkinSection(const std::string& value);

  void ResolveIndexes();
  void SelectDefaultSection();
  void AfterOwnerLoaded();
  bool IsSkinned(bool checkActive = true) const;
  bool HasTransparency() const;
  bool IsHot() const;
  bool NeedsCache() const;
  bool IsPaintDeferred() const;
  void SetPaintDeferred(bool value) { PaintDeferred = value; }
  void SuspendPainting();
  void ResumePainting();
  void EnsureCache();
  void RepaintOwner();
  int MaxBorderWidth() const;
  bool HasOwnBackground() const;
  void UpdateBgFlags(bool deep);
  bool BgChangesOnMove() const;
  bool ParentBgTextured() const;
  void ShowGlow(bool refresh, HWND wnd);

  // The background exchange. FillBgInfo answers SMC_GETBG for the owner in
  // `state` (0 normal, else hot); `wnd` is the owner's window where there is
  // no owner control. GetBgColor is the colour behind the owner.
  // ReadParentBackground is what lies behind the owner in its parent.
  void FillBgInfo(TSkinBgInfo& info, int state, HWND wnd);
  plat::TColor GetBgColor(int state, HWND wnd) const;
  TSkinCacheInfo ReadParentBackground() const;

  // The record of the section at SectionIndex; null when the index is not
  // valid in the manager's skin.
  const TxGeneralData* SectionData() const;
  // An edit-like owner takes the section's Color and first font colour,
  // each unless kept custom and only where it differs.
  void ApplySectionColours();
  // Drops the assigned manager without any notice (it is being destroyed).
  void ForgetManager() { manager_ = nullptr; }

  // Fields, read and written by the controls and the engine.
  int32_t GlowIndex = -1;
  bool PaintDeferred = false;
  int32_t BorderMaskIndex = -1;
  int32_t SectionIndex = -1;
  int32_t TextureIndex = -1;
  int32_t HotTextureIndex = -1;
  plat::TControl* RepaintChild = nullptr;
  bool PaintLock = false;
  bool CacheInvalid = true;
  bool PartlyHidden = true;
  plat::TControl* OwnerControl = nullptr;
  plat::TPersistent* Owner = nullptr;
  std::unique_ptr<plat::TBitmap> CacheBmp;
  int32_t ControlKind = 0;
  bool Focused = false;
  bool Hovered = false;
  uint16_t BgFlags = 0;  // bit 0: the background is one plain colour

 private:
  // Code 3 when the manager has the section, else 2, performed on the owner
  // control with LParam = the manager.
  uint16_t RepaintCode() const;

  bool customColor_ = false;
  bool customFont_ = false;
  TxSkinManager* manager_ = nullptr;
  std::string skinSection_;
};

// What every skinned control is besides its class: the owner of skin data
// (published as SkinData).
class SkinDataOwner {
 public:
  virtual TxCommonData* SkinData() const = 0;

 protected:
  ~SkinDataOwner() = default;
};

// EnsureCache as a free routine.
void EnsureCacheBitmap(TxCommonData* data);

// The section whose font colours text on `control` uses: the nearest parent
// section (through parents of Transparency above 50) that gives its own
// font, else `defaultIndex`.
int ParentFontSectionIndex(plat::TControl* control, int defaultIndex, TxSkinManager* manager);

// The messages every skinned control handles alike; a control's window
// procedure calls this first. True when the message is handled and the
// caller stops.
bool CommonSkinWndProc(plat::TMessage& message, TxCommonData* data);

// Copies DstRect's worth of the cache (from SrcRect's top-left) to `dc`
// without painting over the control's windowless or opaque children
// (placed at (dx + Left, dy + Top)).
void CopyCacheExcludingChildren(plat::TControl* control, TxCommonData* data, const plat::TRect& srcRect,
                                const plat::TRect& dstRect, HDC dc, bool updateCorners, int dx, int dy);
// The same over the raw child windows of `wnd`; of a group box only its
// frame is kept clear.
void CopyCacheExcludingChildWindows(HWND wnd, TxCommonData* data, const plat::TRect& srcRect,
                                    const plat::TRect& dstRect, HDC dc, bool updateCorners, int dx, int dy);

}  // namespace skin
