// The longer answers of a control's skin data to single skin commands,
// used by HandleSkinCommand.
#pragma once

#include <cstdint>

#include "platform/win/Messages.h"

namespace skin {

class TxCommonData;

// Codes 1 to 3 concern only the data whose manager (the default one when
// none is assigned) is the LParam manager.
bool IsOwnManager(const TxCommonData& data, LPARAM manager);
void AnswerSkinApplied(TxCommonData& data);
void AnswerSkinRemoved(TxCommonData& data);
void AnswerRepaintSkin(TxCommonData& data);
void AnswerSectionChanged(TxCommonData& data);
bool AnswerIsBgTextured(TxCommonData& data, plat::TMessage& message);
void AnswerPositionChanged(TxCommonData& data, uint16_t argument);
bool AnswerGetBgColor(TxCommonData& data, plat::TMessage& message);

}  // namespace skin
