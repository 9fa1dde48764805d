// The session restart dialog.
#include "console/RestartSession.h"

#include <array>
#include <span>

#include "console/SettingsFormKit_win.h"
#include "platform/gdi/Bitmap.h"
#include "platform/win/Screen.h"

namespace console {

namespace {

using kit::Place;

constexpr int kGlyphSize = 16;
// The glyphs' bottom-left colour, which the button leaves transparent.
constexpr plat::TColor kGlyphBackground = plat::clFuchsia;

// One glyph cell of the background colour with one filled shape on it.
void DrawShapeGlyph(plat::TBitBtn& button, plat::TColor color, std::span<const plat::TPoint> shape) {
  plat::TBitmap glyph;
  glyph.SetSize(kGlyphSize, kGlyphSize);
  plat::TCanvas& canvas = glyph.Canvas();
  canvas.Brush().SetColor(kGlyphBackground);
  canvas.FillRect(plat::Rect(0, 0, kGlyphSize, kGlyphSize));
  canvas.Brush().SetColor(color);
  canvas.Pen().SetColor(color);
  canvas.Polygon(shape);
  button.SetGlyph(glyph);
}

// A green "play" triangle for the start, a dark red square for the stop.
void SetStartGlyph(plat::TBitBtn& button) {
  const std::array<plat::TPoint, 3> triangle{plat::Point(4, 2), plat::Point(12, 7), plat::Point(4, 12)};
  DrawShapeGlyph(button, plat::clGreen, triangle);
}

void SetStopGlyph(plat::TBitBtn& button) {
  const std::array<plat::TPoint, 4> square{plat::Point(3, 3), plat::Point(12, 3), plat::Point(12, 12),
                                           plat::Point(3, 12)};
  DrawShapeGlyph(button, plat::clMaroon, square);
}

// Puts the screen's cursor back to the default when the scope ends, also
// when a failure escapes the work done under the busy cursor.
class DefaultCursorOnExit {
 public:
  DefaultCursorOnExit() = default;
  ~DefaultCursorOnExit() { plat::Screen().SetCursor(plat::crDefault); }
  DefaultCursorOnExit(const DefaultCursorOnExit&) = delete;
  DefaultCursorOnExit& operator=(const DefaultCursorOnExit&) = delete;
};

}  // namespace

TClass_RestartSession::TClass_RestartSession(plat::TComponent* owner, TTIConnections& connection)
    : plat::TForm(owner), connection_(connection) {
  xSkinProvider = new skin::TxSkinProvider(this);
  SetCaption(u"Рестарт сессии");
  SetPosition(plat::poOwnerFormCenter);
  SetBorderStyle(plat::bsSingle);
  SetBorderIcons(plat::biSystemMenu);
  SetBounds(0, 0, 330, 250);
  SetShowHint(true);

  clbGroup = Place<skin::TxCheckListBox>(this, this, 12, 28, 190, 150);
  clbGroup->SetItemHeight(16);
  clbGroup->SetEnabled(false);
  clbGroup->OnClickCheck = [this](plat::TPersistent* sender) { clbGroupClickCheck(sender); };
  kit::LabelFor(this, clbGroup, u"Группы");

  btnStart = Place<skin::TxBitBtn>(this, this, 214, 28, 96, 30, u"СТАРТ");
  btnStart->SetHint(u"Запустить сессию выбранных групп");
  SetStartGlyph(*btnStart);
  btnStart->SetEnabled(false);
  btnStart->OnClick = [this](plat::TPersistent* sender) { btnStartClick(sender); };

  btnStop = Place<skin::TxBitBtn>(this, this, 214, 66, 96, 30, u"СТОП");
  btnStop->SetHint(u"Остановить сессию выбранных групп");
  SetStopGlyph(*btnStop);
  btnStop->SetEnabled(false);
  btnStop->OnClick = [this](plat::TPersistent* sender) { btnStopClick(sender); };

  cbTransferRemain = Place<skin::TxCheckBox>(this, this, 12, 188, 200, 20, u"Переносить остаток");
  cbTransferRemain->SetHint(u"Переносить остаток на новую сессию");
  cbTransferRemain->SetChecked(true);
  cbTransferRemain->SetEnabled(false);

  OnCreate = [this](plat::TPersistent* sender) { FormCreate(sender); };
}

TClass_RestartSession::~TClass_RestartSession() {
  // The connection lives on; its events must not call a freed dialog.
  connection_.OnGroup = nullptr;
  connection_.OnGroupsBegin = nullptr;
  connection_.OnGroupsEnd = nullptr;
}

void TClass_RestartSession::FormCreate(plat::TPersistent*) {
  connection_.OnGroup = [this](TTIConnections* sender, const std::string& name) { GroupAdded(sender, name); };
  connection_.OnGroupsBegin = [this](TTIConnections* sender) { GroupsBegin(sender); };
  connection_.OnGroupsEnd = [this](TTIConnections* sender) { GroupsEnd(sender); };
  LoadGroups();
}

void TClass_RestartSession::LoadGroups() {
  // The listing sets the busy cursor; a damaged record must not leave it on.
  DefaultCursorOnExit cursor;
  // The list is drawn once, with every group in and checked as it ends up.
  const plat::TStrings::UpdateGuard update(clbGroup->Items());
  connection_.LoadGroups();
}

void TClass_RestartSession::GroupsBegin(TTIConnections*) {
  plat::Screen().SetCursor(plat::crHourGlass);
  clbGroup->Clear();
}

void TClass_RestartSession::GroupAdded(TTIConnections*, const std::string& name) { clbGroup->Items().Add(name); }

void TClass_RestartSession::GroupsEnd(TTIConnections*) {
  const bool startState = connection_.OldSessionsLoaded;
  clbGroup->SetEnabled(!startState);
  btnStart->SetEnabled(startState);
  cbTransferRemain->SetEnabled(startState);
  if (startState) {
    btnStop->SetEnabled(false);
    // The recorded groups are the ones the start will bring back.
    for (int i = 0; i < clbGroup->GetItemCount(); ++i) clbGroup->SetChecked(i, true);
  } else {
    AnyGroupChecked = SomeGroupChecked();
    btnStop->SetEnabled(AnyGroupChecked);
    cbTransferRemain->SetChecked(true);
  }
  plat::Screen().SetCursor(plat::crDefault);
}

bool TClass_RestartSession::SomeGroupChecked() {
  for (int i = 0; i < clbGroup->GetItemCount(); ++i)
    if (clbGroup->GetChecked(i)) return true;
  return false;
}

void TClass_RestartSession::clbGroupClickCheck(plat::TPersistent*) {
  AnyGroupChecked = SomeGroupChecked();
  btnStop->SetEnabled(AnyGroupChecked);
}

void TClass_RestartSession::btnStopClick(plat::TPersistent*) {
  btnStop->SetEnabled(false);
  // Names left behind by a stop that failed part-way must not join this one.
  connection_.ClearGroupNames();
  for (int i = 0; i < clbGroup->GetItemCount(); ++i)
    if (clbGroup->GetChecked(i)) connection_.AddGroupName(clbGroup->Items().Strings(i));
  try {
    connection_.StopSessions();
  } catch (...) {
    // A user's call failed after part of the groups was stopped and saved:
    // show that record's start state, so that no second stop can overwrite
    // it, and leave the failure to the program.
    LoadGroups();
    throw;
  }
  LoadGroups();
}

void TClass_RestartSession::btnStartClick(plat::TPersistent*) {
  {
    plat::Screen().SetCursor(plat::crHourGlass);
    DefaultCursorOnExit cursor;
    connection_.StartSessions(cbTransferRemain->Checked());
  }
  LoadGroups();
}

void ShowRestartSessionDialog(plat::TComponent* owner, TTIConnections& connection) {
  plat::ComponentPtr<TClass_RestartSession> form(plat::NewForm<TClass_RestartSession>(owner, connection));
  form->ShowModal();
}

}  // namespace console
