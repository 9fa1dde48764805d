/*
 * Holds and maintains a skinned control's skin state. The manager, section and custom colour and
 * font writers re-resolve the section, border-mask and texture indexes in the manager's tables,
 * then tell the owner through a skin command: a provider receives it directly, and a parented
 * owner control has it performed. ResolveIndexes must run before UpdateBgFlags, because the
 * plain-background bit comes from the section record and border mask it has just found, and for
 * full transparency from the parent's own bit. The query methods (skinned, hot, deferred painting,
 * background movement) read the public fields shared with the controls and ask parents by skin
 * commands.
 */
#include "skin/engine/xCommonData.h"

#include <algorithm>

#include "platform/controls/Edit.h"
#include "platform/controls/PageControl.h"
#include "platform/controls/Panel.h"
#include "platform/win/Form.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/SkinWindowServices.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xVclUtils.h"
#include "skin/engine/zGlow.h"

namespace skin {

namespace {

// True only when the object is a component and carries at least one of the given flags; a null
// pointer or a non-component yields false.
bool HasState(const plat::TPersistent* object, plat::TComponentState flags) {
  auto* component = dynamic_cast<const plat::TComponent*>(object);
  return component && (component->ComponentState() & flags) != 0;
}

// A null manager counts as having no sections, so callers can pass SkinManager() without checking
// it first.
bool HasSections(const TxSkinManager* manager) { return manager && !manager->Tables().Sections.empty(); }

// The containers whose background may be one plain colour: panels, forms
// (the scrolling windows here) and page controls.
bool MayHavePlainBackground(const plat::TControl* control) {
  return dynamic_cast<const plat::TPanel*>(control) || dynamic_cast<const plat::TCustomForm*>(control) ||
         dynamic_cast<const plat::TPageControl*>(control);
}

}  // namespace

// OwnerControl stays null when the owner is not a control (a provider, for example), and the
// methods then fall back to Owner. The cache bitmap is made here only on request; EnsureCache
// creates it on first use otherwise.
TxCommonData::TxCommonData(plat::TPersistent* owner, bool createCache)
    : OwnerControl(dynamic_cast<plat::TControl*>(owner)), Owner(owner) {
  if (createCache) {
    CacheBmp = std::make_unique<plat::TBitmap>();
    CacheBmp->SetPixelFormat(plat::pf24bit);
  }
}

// A glow still shown for this control is hidden here, so its glow window does not outlive the
// data.
TxCommonData::~TxCommonData() {
  if (GlowIndex != -1) HideGlowEffect(GlowIndex);
}

// The assigned manager wins; with none assigned the default manager applies, so this can still be
// null when there is no default.
TxSkinManager* TxCommonData::SkinManager() const { return manager_ ? manager_ : DefaultManager(); }

const TxGeneralData* TxCommonData::SectionData() const {
  const TxSkinManager* manager = SkinManager();
  if (!manager || !manager->IsValidSectionIndex(SectionIndex)) return nullptr;
  return &manager->Tables().Sections[SectionIndex];
}

// Same test as SetSkinManager's, made on the effective manager: SMC_REPAINTSKIN when the section
// resolves in a skin that has sections, else SMC_SKINREMOVED.
uint16_t TxCommonData::RepaintCode() const {
  const TxSkinManager* manager = SkinManager();
  return HasSections(manager) && manager->IsValidSectionIndex(SectionIndex) ? SMC_REPAINTSKIN : SMC_SKINREMOVED;
}

// The default manager is stored as null, so AssignedManager reads null for it and a later write of
// nullptr is a no-op. While the owner loads, only the pointer changes; the indexes are resolved
// later by AfterOwnerLoaded.
void TxCommonData::SetSkinManager(TxSkinManager* value) {
  if (value == manager_) return;
  manager_ = value == DefaultManager() ? nullptr : value;
  if (HasState(OwnerControl, plat::csLoading)) return;
  // The test is on the new value: a manager without sections, or null, clears SectionIndex rather
  // than resolving.
  if (HasSections(value))
    ResolveIndexes();
  else
    SectionIndex = -1;
  // Recomputed against `value` rather than SkinManager(), so writing null always sends
  // SMC_SKINREMOVED.
  const uint16_t code =
      value && HasSections(value) && value->IsValidSectionIndex(SectionIndex) ? SMC_REPAINTSKIN : SMC_SKINREMOVED;
  // A provider takes the command as a message whose LParam is the new manager. A control is told
  // only when it has a parent and is not being destroyed.
  if (auto* provider = dynamic_cast<TxSkinProvider*>(Owner)) {
    plat::TMessage message{SM_SKINCMD, SkinCmdWParam(code), reinterpret_cast<LPARAM>(value), 0};
    provider->ReceiveSkinCommand(message);
  } else if (OwnerControl && OwnerControl->Parent() && !HasState(OwnerControl, plat::csDestroying)) {
    // A control that fails while it repaints must not break the writer.
    try {
      PerformSkinCmd(OwnerControl, code, 0, reinterpret_cast<LPARAM>(value));
    } catch (...) {
    }
  }
}

// The early return compares the raw argument with the stored, upper-cased name, so "half" after
// "HALF" still re-resolves (to the same index). An empty name is stored as "UNKNOWN".
void TxCommonData::SetSkinSection(const std::string& value) {
  if (value == skinSection_) return;
  skinSection_ = value.empty() ? "UNKNOWN" : UpperCaseName(value);
  if (HasSections(SkinManager()))
    ResolveIndexes();
  else
    SectionIndex = -1;
  // Without a parented, settled owner control no command is sent. A provider instead marks its
  // cache invalid and drops its cached image, so the next paint uses the new section.
  if (!OwnerControl || HasState(OwnerControl, plat::csLoading | plat::csReading | plat::csDestroying) ||
      !OwnerControl->Parent()) {
    if (auto* provider = dynamic_cast<TxSkinProvider*>(Owner)) {
      CacheInvalid = true;
      provider->FreeCachedImage();
    }
    return;
  }
  // Sends the code that matches the result just resolved, e.g. SMC_SKINREMOVED for "UNKNOWN" when
  // the skin has no such section.
  PerformSkinCmd(OwnerControl, RepaintCode(), 0, reinterpret_cast<LPARAM>(SkinManager()));
}

// Only a skinned edit that is not loading takes the section colours at once and repaints. Other
// owners just store the flag.
void TxCommonData::SetCustomColor(bool value) {
  if (value == customColor_) return;
  customColor_ = value;
  if (IsSkinned() && dynamic_cast<plat::TCustomEdit*>(OwnerControl) && !HasState(OwnerControl, plat::csLoading)) {
    ApplySectionColours();
    RepaintOwner();
  }
}

void TxCommonData::SetCustomFont(bool value) {
  if (value == customFont_) return;
  customFont_ = value;
  // RepaintOwner ignores owners that are loading or being destroyed, so this is safe to call
  // during streaming.
  RepaintOwner();
}

// Needs both a valid section and an owner control. For example, a section with Color 0x00FFEE sets
// the control's colour only when it is not already 0x00FFEE and customColor_ is false; the font
// gets FontColor[0] under the same rule with customFont_.
void TxCommonData::ApplySectionColours() {
  const TxGeneralData* section = SectionData();
  if (!section || !OwnerControl) return;
  if (!customColor_ && OwnerControl->Color() != section->Color) OwnerControl->SetColor(section->Color);
  if (!customFont_ && OwnerControl->Font().Color() != section->FontColor[0])
    OwnerControl->Font().SetColor(section->FontColor[0]);
}

// Each resolve marks the cache invalid and clears BgFlags. The mask and textures are looked up by
// property name within the found section. A missing section leaves all four indexes at -1.
void TxCommonData::ResolveIndexes() {
  CacheInvalid = true;
  TxSkinManager* manager = SkinManager();
  SectionIndex = manager ? manager->SectionIndexOf(skinSection_) : -1;
  BgFlags = 0;
  if (SectionIndex >= 0) {
    BorderMaskIndex = manager->MaskIndexOf(SectionIndex, skinSection_, "BORDERSMASK");
    TextureIndex = manager->TextureIndexOf(SectionIndex, skinSection_, "PATTERN");
    HotTextureIndex = manager->TextureIndexOf(SectionIndex, skinSection_, "HOTPATTERN");
    // Only this control's own plain bit is recomputed here; children are not told.
    UpdateBgFlags(false);
  } else {
    BorderMaskIndex = TextureIndex = HotTextureIndex = -1;
  }
}

// A section already set is only re-resolved. Otherwise the kind's default is used, then the
// owner's class name; with neither, SetSkinSection stores "UNKNOWN".
void TxCommonData::SelectDefaultSection() {
  if (!skinSection_.empty()) {
    ResolveIndexes();
    return;
  }
  std::string section = DefaultSectionOfKind(ControlKind);
  if (section.empty() && Owner) section = Owner->ClassName();
  SetSkinSection(section);
}

// The section is chosen first so that IsSkinned sees a resolved index. The form adaptation and
// colour steps run only for a skinned, parented, settled owner control.
void TxCommonData::AfterOwnerLoaded() {
  SelectDefaultSection();
  if (!IsSkinned() || !OwnerControl || !OwnerControl->Parent() || HasState(OwnerControl, plat::csLoading)) return;
  if (auto* windowed = dynamic_cast<plat::TWinControl*>(OwnerControl)) AskFormToAdaptControl(windowed);
  if (dynamic_cast<plat::TCustomEdit*>(OwnerControl) || ControlKind == kKindListBox) ApplySectionColours();
}

// The order matters: the cheap index test comes first, destruction of owner or manager next, then
// the skin's Active flag (skipped when checkActive is false), and last the index range in the
// current tables.
bool TxCommonData::IsSkinned(bool checkActive) const {
  const TxSkinManager* manager = SkinManager();
  if (!manager || SectionIndex < 0) return false;
  if (HasState(Owner, plat::csDestroying) || (manager->ComponentState() & plat::csDestroying)) return false;
  if (checkActive && !manager->SkinData().Active) return false;
  return manager->IsValidSectionIndex(SectionIndex);
}

bool TxCommonData::HasTransparency() const {
  const TxGeneralData* section = SectionData();
  return section && section->Transparency > 0;
}

// Disabled, designing or dying controls are never hot. Focus, by the Focused flag or the window's
// own focus, is enough. Hover counts only for kinds outside NoHoverKinds, e.g. not for panel kind
// 51.
bool TxCommonData::IsHot() const {
  if (!OwnerControl || HasState(OwnerControl, plat::csDestroying | plat::csDesigning) || !OwnerControl->Enabled())
    return false;
  if (Focused) return true;
  if (auto* windowed = dynamic_cast<plat::TWinControl*>(OwnerControl); windowed && windowed->Focused()) return true;
  return Hovered && !NoHoverKinds.Contains(ControlKind);
}

// BgFlags bit 0 set means the background is one plain colour. A plain, still, unhot control needs
// no cache.
bool TxCommonData::NeedsCache() const { return ChangeAnimating || (BgFlags & 1) == 0 || IsHot(); }

// A control needing no cache, or without a settled owner control, reports just its own flag.
// Otherwise it is deferred when its own flag is set, when it has no parent, or when the parent
// answers SMC_ISPAINTDEFERRED with a non-zero value.
bool TxCommonData::IsPaintDeferred() const {
  if (!SkinManager() || HasState(Owner, plat::csDesigning)) return false;
  if (!NeedsCache()) return PaintDeferred;
  if (!OwnerControl || HasState(OwnerControl, plat::csDestroying)) return PaintDeferred;
  if (PaintDeferred || !OwnerControl->Parent()) return true;
  return SendSkinCmdToControl(OwnerControl->Parent(), SMC_ISPAINTDEFERRED, 0) != 0;
}

// The flag is set before the notice goes out. A provider without an owner control notifies its
// form's window only once that window has a handle.
void TxCommonData::SuspendPainting() {
  PaintDeferred = true;
  if (OwnerControl) {
    PerformSkinCmd(OwnerControl, SMC_PAINTSUSPENDED);
  } else if (auto* provider = dynamic_cast<TxSkinProvider*>(Owner);
             provider && provider->Form() && provider->Form()->HandleAllocated()) {
    SendSkinCmdToWnd(provider->Form()->Handle(), SMC_PAINTSUSPENDED, 0);
  }
}

// Mirrors SuspendPainting: the flag is cleared first, then SMC_PAINTRESUMED goes to the same
// target.
void TxCommonData::ResumePainting() {
  PaintDeferred = false;
  if (OwnerControl) {
    PerformSkinCmd(OwnerControl, SMC_PAINTRESUMED);
  } else if (auto* provider = dynamic_cast<TxSkinProvider*>(Owner);
             provider && provider->Form() && provider->Form()->HandleAllocated()) {
    SendSkinCmdToWnd(provider->Form()->Handle(), SMC_PAINTRESUMED, 0);
  }
}

// The cache is always 24-bit DIB. Its size follows the owner control, e.g. 50×20 for a 50×20
// panel, and only a dimension that differs is reset.
void TxCommonData::EnsureCache() {
  if (!CacheBmp) CacheBmp = std::make_unique<plat::TBitmap>();
  CacheBmp->SetPixelFormat(plat::pf24bit);
  CacheBmp->SetHandleType(plat::bmDIB);
  if (!OwnerControl) return;
  if (CacheBmp->Width() != OwnerControl->Width()) CacheBmp->SetWidth(OwnerControl->Width());
  if (CacheBmp->Height() != OwnerControl->Height()) CacheBmp->SetHeight(OwnerControl->Height());
}

void EnsureCacheBitmap(TxCommonData* data) { data->EnsureCache(); }

// Without an owner control, or while it loads or dies, nothing changes, not even CacheInvalid.
// Invalidation waits until ControlReadyToPaint agrees.
void TxCommonData::RepaintOwner() {
  if (!OwnerControl || HasState(OwnerControl, plat::csDestroying | plat::csLoading)) return;
  CacheInvalid = true;
  if (ControlReadyToPaint(OwnerControl)) OwnerControl->Invalidate();
}

// A mask whose StretchMode has bit value 2 counts as borderless. Otherwise the widest of the four
// edges is returned, e.g. edges 8, 4, 8, 4 give 8.
int TxCommonData::MaxBorderWidth() const {
  const TxSkinManager* manager = SkinManager();
  if (!manager || !manager->IsValidMaskIndex(BorderMaskIndex)) return 0;
  const TxMaskData& mask = manager->Tables().Masks[BorderMaskIndex];
  if (mask.StretchMode & 2) return 0;
  return std::max({mask.WL, mask.WT, mask.WR, mask.WB});
}

// SectionData is non-null only with a manager, so `manager` is usable below. Borders summing over
// 30 on one axis (20 + 11 = 31) give an own background. At full Transparency the result follows
// the parent's plain bit, and a parentless owner counts as having its own background. An opaque
// section has one only with an image or gradient share, and any partial transparency has one.
bool TxCommonData::HasOwnBackground() const {
  const TxSkinManager* manager = SkinManager();
  const TxGeneralData* section = SectionData();
  if (!section) return false;
  if (manager->IsValidMaskIndex(BorderMaskIndex)) {
    const TxMaskData& mask = manager->Tables().Masks[BorderMaskIndex];
    if (mask.WL + mask.WR > 30 || mask.WT + mask.WB > 30) return true;
  }
  if (section->Transparency == 100) {
    if (!OwnerControl || !OwnerControl->Parent()) return true;
    return (SendSkinCmdToControl(OwnerControl->Parent(), SMC_BGFLAGS, 0) & 1) == 0;
  }
  if (section->Transparency == 0) return section->ImagePercent != 0 || section->GradientPercent != 0;
  return true;
}

// Bit 0 is cleared first so it is recomputed from scratch. Only containers, or a provider when
// there is no owner control, may set it. A deep update sends SMC_BGFLAGS with 1, not 0 as
// HasOwnBackground sends, to every direct child.
void TxCommonData::UpdateBgFlags(bool deep) {
  BgFlags &= ~uint16_t{1};
  const bool mayBePlain =
      OwnerControl ? MayHavePlainBackground(OwnerControl) : dynamic_cast<TxSkinProvider*>(Owner) != nullptr;
  if (mayBePlain && !HasOwnBackground()) BgFlags |= 1;
  auto* windowed = dynamic_cast<plat::TWinControl*>(OwnerControl);
  if (!deep || !windowed) return;
  for (int i = 0; i < windowed->ControlCount(); ++i) SendSkinCmdToControl(windowed->Controls(i), SMC_BGFLAGS, 1);
}

// An unsettled, hidden, unskinned or paint-locked owner reports true. An opaque, enabled section
// reports false. A transparent or disabled one depends on whether its parent's background is
// textured, and counts as true when the parent has no handle.
bool TxCommonData::BgChangesOnMove() const {
  if (PaintLock || !IsSkinned() || !OwnerControl) return true;
  if ((OwnerControl->ControlState() & plat::csCreating) || !OwnerControl->Visible()) return true;
  const TxGeneralData* section = SectionData();
  if (!section) return false;
  if (!OwnerControl->Enabled() || section->Transparency > 0) {
    plat::TWinControl* parent = OwnerControl->Parent();
    if (parent && parent->HandleAllocated()) return SendSkinCmdToControl(parent, SMC_ISBGTEXTURED, 0) != 0;
    return true;
  }
  return false;
}

// False without an owner control or a parent window with a handle; otherwise the parent's
// SMC_ISBGTEXTURED answer.
bool TxCommonData::ParentBgTextured() const {
  plat::TWinControl* parent = OwnerControl ? OwnerControl->Parent() : nullptr;
  if (!parent || !parent->HandleAllocated()) return false;
  return SendSkinCmdToControl(parent, SMC_ISBGTEXTURED, 0) != 0;
}

// The parent replies with its section index plus one, so a reply of 0 means no section. A parent
// of Transparency above 50 is climbed through, e.g. SEETHROUGH inside FONTY yields FONTY's index
// when FONTY gives its own font. The first opaque enough parent that gives no font yields
// defaultIndex.
int ParentFontSectionIndex(plat::TControl* control, int defaultIndex, TxSkinManager* manager) {
  if (!manager) manager = DefaultManager();
  while (control) {
    const int index = static_cast<int>(SendSkinCmdToControl(control->Parent(), SMC_GETSECTIONINDEX, 0)) - 1;
    if (index < 0 || !manager || !manager->IsValidSectionIndex(index)) return defaultIndex;
    const TxGeneralData& section = manager->Tables().Sections[index];
    if (section.Transparency > 50 && control->Parent()) {
      control = control->Parent();
      continue;
    }
    return section.GiveOwnFont ? index : defaultIndex;
  }
  return defaultIndex;
}

}  // namespace skin
