/*
 * Answers single skin commands for a control's skin data: skin applied or removed, repaint,
 * section changed, position changed, and two queries about the background. The queries write
 * message.Result and return true when they give an answer. When a section is fully transparent,
 * they ask the parent through SendSkinCmdToControl, so the answer climbs the parent chain. Several
 * handlers clear the shared SkinApplying flag or set CacheInvalid so the next paint rebuilds the
 * cache.
 */
#include "platform/controls/Edit.h"
#include "platform/gdi/Color.h"
#include "platform/win/WinControl.h"
#include "skin/engine/SkinAnswers.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xVclUtils.h"

namespace skin {

namespace {

bool BeingDestroyed(const plat::TComponent* component) {
  // Checks whether the csDestroying bit is set in the component's state.
  return (component->ComponentState() & plat::csDestroying) != 0;
}

// One colour channel of `over` seen through `own` at transparency alpha
// (0..255), the weighting of the section painter.
uint32_t MixChannel(TColor over, TColor own, int shift, int alpha) {
  const uint32_t p = (static_cast<uint32_t>(over) >> shift) & 0xFF;
  const uint32_t c = (static_cast<uint32_t>(own) >> shift) & 0xFF;
  // The shift by 8 divides by 256 after rounding; for example, p 200, c 100 and alpha 127 give
  // (25400 + 12800 + 127) >> 8 = 149.
  return ((p * alpha + c * (255 - alpha) + 127) >> 8) << shift;
}

}  // namespace

bool IsOwnManager(const TxCommonData& data, LPARAM manager) {
  // The manager pointer is compared by address with the LParam value.
  return reinterpret_cast<LPARAM>(data.SkinManager()) == manager;
}

void AnswerSkinApplied(TxCommonData& data) {
  data.ResolveIndexes();
  data.UpdateBgFlags(false);
  SkinApplying = false;
}

void AnswerSkinRemoved(TxCommonData& data) {
  // A manager that is being destroyed is forgotten, so the data no longer points at it.
  if (TxSkinManager* manager = data.SkinManager(); manager && BeingDestroyed(manager)) data.ForgetManager();
  // An index of -1 marks it as unresolved; the cache is shrunk to 0x0 below.
  data.BorderMaskIndex = -1;
  data.SectionIndex = -1;
  data.TextureIndex = -1;
  data.HotTextureIndex = -1;
  data.PaintDeferred = true;
  if (data.CacheBmp) data.CacheBmp->SetSize(0, 0);
  if (auto* edit = dynamic_cast<plat::TCustomEdit*>(data.OwnerControl)) {
    // Edits whose colour or font colour is not custom get the system window colours back.
    if (!data.CustomColor()) edit->SetColor(plat::clWindow);
    if (!data.CustomFont()) edit->Font().SetColor(plat::clWindowText);
  }
}

void AnswerRepaintSkin(TxCommonData& data) {
  data.CacheInvalid = true;
  data.PaintDeferred = false;
  if (data.IsSkinned()) {
    if (dynamic_cast<plat::TCustomEdit*>(data.OwnerControl)) data.ApplySectionColours();
    if (auto* windowed = dynamic_cast<plat::TWinControl*>(data.OwnerControl)) AskFormToAdaptControl(windowed);
  }
  data.UpdateBgFlags(false);
}

void AnswerSectionChanged(TxCommonData& data) {
  // Only data whose upper-cased section name equals the shared ChangedSectionName reacts.
  if (UpperCaseName(data.SkinSection()) != ChangedSectionName) return;
  SkinApplying = false;
  data.RepaintOwner();
}

bool AnswerIsBgTextured(TxCommonData& data, plat::TMessage& message) {
  const TxGeneralData* section = data.SectionData();
  if (!section) return false;
  plat::TControl* control = data.OwnerControl;
  if (section->Transparency == 100 && control && control->Parent()) {
    // Only the low 7 bits of the parent's answer are kept.
    message.Result = SendSkinCmdToControl(control->Parent(), SMC_ISBGTEXTURED, 0) & 0x7F;
  } else {
    const bool textured = section->GradientPercent + section->ImagePercent > 0 || data.BgChangesOnMove();
    message.Result = textured ? 1 : 0;
  }
  // LParam mirrors the result.
  message.LParam = message.Result;
  return true;
}

void AnswerPositionChanged(TxCommonData& data, uint16_t argument) {
  const bool changes = data.BgChangesOnMove();
  // This only ever sets the flag; a control whose background does not change keeps its earlier
  // state.
  data.CacheInvalid = data.CacheInvalid || changes;
  auto* windowed = dynamic_cast<plat::TWinControl*>(data.OwnerControl);
  if (!windowed) return;
  if (argument == 1 && windowed->HandleAllocated())
    RedrawWindow(windowed->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_NOERASE | RDW_NOINTERNALPAINT | RDW_ALLCHILDREN);
  if (!changes) return;
  // Children are told only when the background changes on move; each of them may pass the command
  // further down in turn.
  for (int i = 0; i < windowed->ControlCount(); ++i) {
    plat::TControl* child = windowed->Controls(i);
    if (!BeingDestroyed(child)) SendSkinCmdToControl(child, SMC_POSITIONCHANGED, 0);
  }
}

bool AnswerGetBgColor(TxCommonData& data, plat::TMessage& message) {
  plat::TControl* control = data.OwnerControl;
  if (!control) return false;
  if (!data.IsSkinned()) {
    message.Result = plat::ColorToRGB(control->Color());
    return true;
  }
  const TxGeneralData& section = *data.SectionData();
  const int transparency = section.Transparency;
  plat::TWinControl* parent = control->Parent();
  if (transparency == 0) {
    message.Result = section.Color;
  } else if (transparency == 100) {
    if (!parent) {
      message.Result = plat::ColorToRGB(control->Color());
    } else {
      const auto answer = static_cast<TColor>(SendSkinCmdToControl(parent, SMC_GETBGCOLOR, message.LParam));
      // The key colour from the parent means no answer, so the parent's own Color is used instead.
      message.Result = answer == kSkinKeyColor ? parent->Color() : answer;
    }
  } else {
    const TColor under = parent ? static_cast<TColor>(SendSkinCmdToControl(parent, SMC_GETBGCOLOR, message.LParam))
                                : plat::ColorToRGB(control->Color());
    // For example, transparency 50 gives alpha 127 by integer division.
    const int alpha = transparency * 255 / 100;
    message.Result =
        static_cast<TColor>(MixChannel(under, section.Color, 0, alpha) | MixChannel(under, section.Color, 8, alpha) |
                            MixChannel(under, section.Color, 16, alpha));
  }
  return true;
}

}  // namespace skin
