// The skinned edit and memo under Wine with the program's own skin: the
// section's normal and hot colours by focus and hover, the frame taken from
// the cached face, the disabled picture (password characters included), a
// border-less edit, custom colours, and the bound label's place.
#include <gtest/gtest.h>

#include "platform/gdi/Color.h"
#include "skin/controls/OwnSkinFixture_test.h"
#include "skin/controls/xEdit.h"
#include "skin/engine/xSkinManager.h"

namespace skin::test {
namespace {

using TxEditTest = OwnSkinTest;

template <class T = TxEdit>
T* AddEdit(plat::TWinControl& parent, plat::TRect bounds) {
  // The edit is owned by the parent's owner when there is one, otherwise by the parent itself.
  auto* edit = new T(parent.Owner() ? parent.Owner() : &parent);
  edit->SetParent(&parent);
  edit->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  // AfterOwnerLoaded is called by hand, as Loaded does for a loaded control.
  edit->SkinData()->AfterOwnerLoaded();
  return edit;
}

const TxGeneralData& EditSection(TxSkinManager& manager) {
  // at() throws when the index is outside the section table.
  return manager.Tables().Sections.at(manager.SectionIndexOf("EDIT"));
}

// A pixel of the window as it is on the screen, in window coordinates
// (the frame included).
plat::TColor WindowPixel(plat::TWinControl& control, int x, int y) {
  RECT r{};
  // The window rectangle is in screen coordinates and includes the frame, so (x, y) counts from
  // the window's outer corner.
  GetWindowRect(control.Handle(), &r);
  HDC screen = GetDC(nullptr);
  const COLORREF pixel = GetPixel(screen, r.left + x, r.top + y);
  ReleaseDC(nullptr, screen);
  return static_cast<plat::TColor>(pixel);
}

TEST_F(TxEditTest, FocusAndHoverSwitchToTheHotColoursAndBack) {
  TxEdit* first = AddEdit(*form, plat::Rect(10, 10, 170, 32));
  TxEdit* second = AddEdit(*form, plat::Rect(10, 50, 170, 72));
  first->SetText(u"admin");
  Pump();
  const TxGeneralData& section = EditSection(*manager);
  ASSERT_EQ(first->SkinData()->SkinSection(), "EDIT");
  ASSERT_TRUE(first->SkinData()->IsSkinned());

  struct Step {
    const char* what;
    std::function<void()> act;
    bool hot;
  };
  // The steps depend on their order: "focus moved away" needs first to have been focused by the
  // step before it.
  const Step steps[] = {
      {"shown", [] {}, false},
      {"focused", [&] { first->SetFocus(); }, true},
      {"focus moved away", [&] { second->SetFocus(); }, false},
      {"mouse over it",
       [&] {
         // The cursor is really moved over the edit, and a WM_MOUSEMOVE is also performed, so the
         // control sees the hover either way.
         const plat::TPoint at = first->ClientToScreen(plat::TPoint{20, 5});
         SetCursorPos(at.X, at.Y);
         plat::pump::PumpFor(200);
         first->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(20, 5));
       },
       true},
      {"mouse gone", [&] { first->Perform(plat::CM_MOUSELEAVE); }, false},
  };
  for (const Step& step : steps) {
    step.act();
    Pump();
    // Repaint forces a paint, so the screen matches the state being checked.
    first->Repaint();
    EXPECT_EQ(first->SkinData()->IsHot(), step.hot) << step.what;
    EXPECT_EQ(first->Color(), step.hot ? section.HotColor : section.Color) << step.what;
    EXPECT_EQ(first->Font().Color(), step.hot ? section.HotFontColor[0] : section.FontColor[0]) << step.what;
    // The client area is painted in that colour by the plain edit.
    EXPECT_EQ(ScreenPixel(*first, first->ClientWidth() - 3, first->ClientHeight() - 3),
              plat::ColorToRGB(first->Color()))
        << step.what;
    // The frame on the screen is the cached face's frame.
    EXPECT_EQ(WindowPixel(*first, 0, 10), CachePixel(*first->SkinData(), 0, 10)) << step.what;
    // Pixels 0 and 1 are the two columns of a single border's frame.
    EXPECT_EQ(WindowPixel(*first, 1, 10), CachePixel(*first->SkinData(), 1, 10)) << step.what;
  }
  ExpectEveryControlPainted();
}

TEST_F(TxEditTest, TheFrameComesFromTheSkinsEditMask) {
  // An aqua form makes sure the frame edge cannot be mistaken for the form's colour.
  form->SetColor(plat::clAqua);
  TxEdit* edit = AddEdit(*form, plat::Rect(10, 10, 170, 32));
  Pump();
  const TxGeneralData& section = EditSection(*manager);
  // Inside the frame the face is the section's colour; the outermost frame
  // pixel is neither that colour nor the form's.
  EXPECT_EQ(CachePixel(*edit->SkinData(), 80, 11), plat::ColorToRGB(section.Color));
  const plat::TColor edge = CachePixel(*edit->SkinData(), 0, 11);
  EXPECT_NE(edge, plat::ColorToRGB(section.Color));
  EXPECT_NE(edge, plat::clAqua);
  EXPECT_EQ(WindowPixel(*edit, 0, 11), edge);
  // For this 160-wide edit, Width() - 1 is column 159, the right edge of the frame.
  EXPECT_EQ(WindowPixel(*edit, edit->Width() - 1, 11), CachePixel(*edit->SkinData(), edit->Width() - 1, 11));
  ExpectEveryControlPainted();
}

TEST_F(TxEditTest, ADisabledEditShowsItsCachedPictureWithPasswordCharacters) {
  TxEdit* abc = AddEdit(*form, plat::Rect(10, 10, 170, 32));
  TxEdit* xyz = AddEdit(*form, plat::Rect(10, 50, 170, 72));
  TxEdit* empty = AddEdit(*form, plat::Rect(10, 90, 170, 112));
  // The plain edit has no PasswordChar, so its text is drawn as letters.
  TxEdit* plain = AddEdit(*form, plat::Rect(10, 130, 170, 152));
  for (TxEdit* edit : {abc, xyz, empty}) edit->SetPasswordChar(u'*');
  abc->SetText(u"abc");
  xyz->SetText(u"xyz");
  plain->SetText(u"abc");
  for (TxEdit* edit : {abc, xyz, empty, plain}) edit->SetEnabled(false);
  Pump();
  auto row = [](TxEdit* edit) {
    std::vector<plat::TColor> pixels;
    for (int y = 0; y < edit->Height(); ++y)
      for (int x = 0; x < edit->Width(); ++x) pixels.push_back(OwnSkinTest::ScreenPixel(*edit, x - 2, y - 2));
    return pixels;
  };
  // Both texts are three characters long, so both become "***".
  EXPECT_EQ(row(abc), row(xyz)) << "three asterisks either way";
  EXPECT_NE(row(abc), row(empty)) << "the asterisks are drawn";
  EXPECT_NE(row(abc), row(plain)) << "a plain text shows its letters";
  // The screen shows the cache.
  EXPECT_EQ(WindowPixel(*abc, 40, 11), CachePixel(*abc->SkinData(), 40, 11));
  // Blended: the face is dimmed toward the form, not the enabled face.
  const TxGeneralData& section = EditSection(*manager);
  // The empty edit has no text at (80, 11), so this pixel shows the dimmed face alone.
  EXPECT_NE(CachePixel(*empty->SkinData(), 80, 11), plat::ColorToRGB(section.Color));
  ExpectEveryControlPainted();
}

TEST_F(TxEditTest, PrintingGivesTheSkinnedFrameAndTheClientArea) {
  TxEdit* edit = AddEdit(*form, plat::Rect(10, 10, 170, 32));
  edit->SetText(u"admin");
  Pump();
  plat::TBitmap printed;
  // The bitmap starts red, so any pixel that WM_PRINT leaves untouched would fail the checks.
  printed.SetPixelFormat(plat::pf24bit);
  printed.SetSize(edit->Width(), edit->Height());
  printed.Canvas().Brush().SetColor(plat::clRed);
  printed.Canvas().FillRect(plat::Rect(0, 0, edit->Width(), edit->Height()));
  SendMessageW(edit->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(printed.Canvas().Handle()),
               PRF_CLIENT | PRF_NONCLIENT | PRF_ERASEBKGND);
  printed.Canvas().Refresh();
  // (0, 11) and (1, 11) are the left frame, (80, 0) is the top and (159, 11) is the right edge,
  // all from the cache.
  for (plat::TPoint p : {plat::TPoint{0, 11}, plat::TPoint{1, 11}, plat::TPoint{80, 0}, plat::TPoint{159, 11}})
    EXPECT_EQ(printed.Canvas().Pixels(p.X, p.Y), CachePixel(*edit->SkinData(), p.X, p.Y)) << p.X << "," << p.Y;
  // (150, 11) lies inside the client area, which the plain edit prints in the section's colour.
  EXPECT_EQ(printed.Canvas().Pixels(150, 11), plat::ColorToRGB(EditSection(*manager).Color));
  ExpectEveryControlPainted();
}

TEST_F(TxEditTest, ABorderlessEditHasNoFrameButTheSectionColours) {
  TxEdit* edit = AddEdit(*form, plat::Rect(10, 10, 170, 32));
  edit->SetBorderStyle(plat::bsNone);
  Pump();
  EXPECT_EQ(edit->FrameWidth(), 0);
  // A border-less edit has a client area as wide as the whole control.
  EXPECT_EQ(edit->ClientWidth(), edit->Width());
  EXPECT_EQ(edit->Color(), EditSection(*manager).Color);
  ExpectEveryControlPainted();
}

TEST_F(TxEditTest, ACustomColourIsNeverOverwritten) {
  TxEdit* edit = AddEdit(*form, plat::Rect(10, 10, 170, 32));
  edit->SkinData()->SetCustomColor(true);
  edit->SetColor(plat::clYellow);
  // Focus makes the edit hot, which would otherwise switch Color to the hot colour.
  edit->SetFocus();
  Pump();
  edit->Repaint();
  EXPECT_EQ(edit->Color(), plat::clYellow);
  EXPECT_EQ(ScreenPixel(*edit, edit->ClientWidth() - 3, 3), plat::clYellow);
  ExpectEveryControlPainted();
}

TEST_F(TxEditTest, TheSameDisabledKindChangesNothing) {
  TxEdit* edit = AddEdit(*form, plat::Rect(10, 10, 170, 32));
  Pump();
  ASSERT_FALSE(edit->SkinData()->CacheInvalid);
  // dkBlended is the default kind, so this changes nothing.
  edit->SetDisabledKind({TxDisabledKind::dkBlended});
  EXPECT_FALSE(edit->SkinData()->CacheInvalid);
  edit->SetDisabledKind({TxDisabledKind::dkGrayed});
  EXPECT_TRUE(edit->SkinData()->CacheInvalid);
  Pump();
  ExpectEveryControlPainted();
}

TEST_F(TxEditTest, TheBoundLabelFollowsTheEdit) {
  TxEdit* edit = AddEdit(*form, plat::Rect(10, 10, 170, 31));
  edit->BoundLabel().SetCaption(u"Сумма");
  edit->BoundLabel().SetActive(true);
  TxEditLabel* label = edit->BoundLabel().Label();
  ASSERT_NE(label, nullptr);
  // The label measures 60 x 13 whatever the font.
  label->Constraints().SetMinWidth(60);
  label->Constraints().SetMaxWidth(60);
  label->Constraints().SetMinHeight(13);
  label->Constraints().SetMaxHeight(13);
  // Moving the edit places the label: 60 x 13 left of an edit at
  // (100, 40) that is 21 high.
  edit->SetBounds(100, 40, 160, 21);
  EXPECT_EQ(label->Left(), 36);
  EXPECT_EQ(label->Top(), 43);
  // Visibility and the enabled state are checked without pumping, since the label follows each
  // message as the edit handles it.
  edit->SetVisible(false);
  EXPECT_FALSE(label->Visible());
  edit->SetVisible(true);
  edit->SetEnabled(false);
  EXPECT_FALSE(label->Enabled());
  edit->SetEnabled(true);
  Pump();
  ExpectEveryControlPainted();
}

TEST_F(TxEditTest, AMemoTakesTheEditSectionAndItsFrame) {
  auto* memo = AddEdit<TxMemo>(*form, plat::Rect(10, 10, 250, 130));
  memo->SetScrollBars(plat::ssVertical);
  memo->Lines().Add("Ваш баланс пополнен");
  int scrolled = 0;
  memo->OnVScroll = [&](plat::TPersistent*) { ++scrolled; };
  Pump();
  EXPECT_EQ(memo->SkinData()->SkinSection(), "EDIT");
  EXPECT_EQ(memo->Color(), EditSection(*manager).Color);
  EXPECT_EQ(WindowPixel(*memo, 0, 30), CachePixel(*memo->SkinData(), 0, 30));
  // One WM_VSCROLL gives exactly one OnVScroll call, through the memo's AfterPlatform.
  SendMessageW(memo->Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(scrolled, 1);
  memo->SetEnabled(false);
  Pump();
  // A disabled memo shows its cached picture, the same as a disabled edit.
  EXPECT_EQ(WindowPixel(*memo, 40, 20), CachePixel(*memo->SkinData(), 40, 20));
  ExpectEveryControlPainted();
}

TEST_F(TxEditTest, WithoutTheSkinTheEditIsPlainAgain) {
  TxEdit* edit = AddEdit(*form, plat::Rect(10, 10, 170, 32));
  auto* memo = AddEdit<TxMemo>(*form, plat::Rect(10, 50, 250, 130));
  memo->SetText(u"Ваш баланс пополнен");
  Pump();
  manager->SetActive(false);  // the manager tells the fixture's form
  Pump();
  for (plat::TCustomEdit* control : {static_cast<plat::TCustomEdit*>(edit), static_cast<plat::TCustomEdit*>(memo)}) {
    // Both controls are reached through their common plain base class and cast to SkinDataOwner to
    // read their data.
    EXPECT_FALSE(dynamic_cast<SkinDataOwner*>(control)->SkinData()->IsSkinned()) << control->ClassName();
    EXPECT_EQ(control->Color(), plat::clWindow) << control->ClassName();
    EXPECT_EQ(control->Font().Color(), plat::clWindowText) << control->ClassName();
    EXPECT_EQ(ScreenPixel(*control, control->ClientWidth() - 3, control->ClientHeight() - 3),
              plat::ColorToRGB(plat::clWindow))
        << control->ClassName();
  }
  // The text survives because SMC_SKINREMOVED recreates the memo's window.
  EXPECT_EQ(memo->Text(), u"Ваш баланс пополнен") << "the memo's window was made again with its text";
}

}  // namespace
}  // namespace skin::test
