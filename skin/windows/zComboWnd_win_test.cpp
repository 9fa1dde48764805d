// The combo box wrappers on the system's own combo boxes under the
// program's own skin: wrapped and given back exactly, the button's place,
// the drop-down list's text and highlight, the list wrapper made at the
// first drop, and one list brush however often the list asks.
#include <gtest/gtest.h>

#include "platform/win/WinApi.h"
#include <commctrl.h>

#include <set>
#include <string>

#include "platform/controls/ComboBox.h"
#include "platform/controls/ListView.h"
#include "platform/gdi/ScreenShot_test.h"
#include "platform/win/TestSupport_win.h"
#include "skin/controls/OwnSkinFixture_test.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xManagerOptions.h"
#include "skin/windows/zComboWnd.h"
#include "skin/windows/zCtrlAdapter.h"
#include "skin/windows/zListViewWnd.h"

namespace skin::test {
namespace {

class ComboWrapperTest : public OwnSkinTest {
 protected:
  void TearDown() override {
    wrapper.reset();
    if (combo) DestroyWindow(combo);
    OwnSkinTest::TearDown();
  }

  HWND MakeCombo(DWORD style, DWORD exStyle = 0, int items = 3, int height = 160) {
    combo = CreateWindowExW(exStyle, WC_COMBOBOXW, L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | style, 20, 20, 180,
                            height, form->Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
    const wchar_t* names[] = {L"Alpha", L"Beta", L"Gamma", L"Delta", L"Epsilon", L"Zeta", L"Eta", L"Theta",
                              L"Iota",  L"Kappa", L"Lambda", L"My", L"Ny", L"Xi", L"Omikron", L"Pi"};
    for (int i = 0; i < items; ++i)
      SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(names[i % 16]));
    return combo;
  }

  void Wrap() { wrapper = TzMainWnd::Wrap<TzComboBoxWnd>(combo, nullptr, manager.get(), "COMBOBOX", true); }

  HWND ListOf(HWND box) const {
    COMBOBOXINFO info{sizeof(COMBOBOXINFO)};
    GetComboBoxInfo(box, &info);
    return info.hwndList;
  }

  HWND combo = nullptr;
  std::unique_ptr<TzComboBoxWnd> wrapper;
};

struct WindowFacts {
  LONG_PTR proc, style, exStyle;
  RECT window, client;
  HANDLE prop;
  friend bool operator==(const WindowFacts& a, const WindowFacts& b) {
    return a.proc == b.proc && a.style == b.style && a.exStyle == b.exStyle && EqualRect(&a.window, &b.window) &&
           EqualRect(&a.client, &b.client) && a.prop == b.prop;
  }
};

WindowFacts FactsOf(HWND wnd) {
  WindowFacts f{GetWindowLongPtrW(wnd, GWLP_WNDPROC), GetWindowLongPtrW(wnd, GWL_STYLE),
                GetWindowLongPtrW(wnd, GWL_EXSTYLE), {}, {}, GetPropW(wnd, kWrapperProp)};
  GetWindowRect(wnd, &f.window);
  GetClientRect(wnd, &f.client);
  return f;
}

const struct {
  const char* name;
  DWORD style;
} kStyles[] = {{"drop-down", CBS_DROPDOWN}, {"drop-down list", CBS_DROPDOWNLIST}, {"simple", CBS_SIMPLE}};

TEST_F(ComboWrapperTest, EveryStyleIsWrappedAndGivenBackExactly) {
  for (const auto& c : kStyles) {
    SCOPED_TRACE(c.name);
    MakeCombo(c.style, 0, 12);
    HWND list = ListOf(combo);
    ASSERT_NE(list, nullptr);
    if (c.style != CBS_SIMPLE) SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0), SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
    Pump();
    const WindowFacts box = FactsOf(combo), listBefore = FactsOf(list);

    Wrap();
    EXPECT_EQ(GetWrapperProp(combo), wrapper.get());
    EXPECT_NE(GetWindowLongPtrW(combo, GWLP_WNDPROC), box.proc);
    EXPECT_EQ(SendSkinCmdToWnd(combo, SMC_ISSKINNED, 0), 1);
    if (c.style != CBS_SIMPLE) SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    RedrawWindow(combo, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
    ASSERT_NE(wrapper->ListWnd, nullptr) << "the list asked for its colours and got a wrapper";
    EXPECT_EQ(wrapper->ListHandle, list);
    EXPECT_EQ(GetWrapperProp(list), wrapper->ListWnd.get());
    EXPECT_EQ(wrapper->ListWnd->SimpleStyle, c.style == CBS_SIMPLE);
    if (c.style != CBS_SIMPLE) SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
    Pump();

    wrapper.reset();
    Pump();
    EXPECT_EQ(FactsOf(combo), box);
    const WindowFacts listAfter = FactsOf(list);
    EXPECT_EQ(listAfter.proc, listBefore.proc);
    EXPECT_EQ(listAfter.prop, nullptr);
    EXPECT_EQ(listAfter.style & (WS_VSCROLL | WS_HSCROLL), listBefore.style & (WS_VSCROLL | WS_HSCROLL));
    DestroyWindow(combo);
    combo = nullptr;
  }
}

TEST_F(ComboWrapperTest, TheButtonLiesRightOrAtTwoForRightToLeftReadingAndNotInSimpleBoxes) {
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  struct Case {
    const char* name;
    DWORD style, exStyle;
    int left, width;
  };
  const Case cases[] = {
      {"drop-down", CBS_DROPDOWN, 0, 180 - bar - 2, bar},
      {"drop-down list", CBS_DROPDOWNLIST, 0, 180 - bar - 2, bar},
      {"right-to-left drop-down", CBS_DROPDOWN, WS_EX_RTLREADING, 2, bar},
      {"right-to-left list", CBS_DROPDOWNLIST, WS_EX_RTLREADING, 2, bar},
      {"simple", CBS_SIMPLE, 0, 180 - 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeCombo(c.style, c.exStyle);
    Wrap();
    RECT window{}, button{};
    GetWindowRect(combo, &window);
    wrapper->GetButtonRect(button);
    EXPECT_EQ(button.left, c.left);
    EXPECT_EQ(button.right - button.left, c.width);
    EXPECT_EQ(button.top, 2);
    EXPECT_EQ(button.bottom, window.bottom - window.top - 2);
    wrapper.reset();
    DestroyWindow(combo);
    combo = nullptr;
  }
}

// A combo control of another library that is no platform combo box.
class TOtherCombo : public plat::TComboBox {
 public:
  using plat::TComboBox::TComboBox;
  const char* ClassName() const override { return "TOtherCombo"; }
};

TEST_F(ComboWrapperTest, AWWComboHasAButtonOnlyWhereItsControlShowsOne) {
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  struct Case {
    const char* name;
    bool platformBox;
    plat::TComboBoxStyle style;
    bool rtl;
    int width, left;
  };
  const Case cases[] = {
      {"platform drop-down", true, plat::csDropDown, false, bar, 160 - bar - 2},
      {"platform drop-down list", true, plat::csDropDownList, false, bar, 160 - bar - 2},
      {"platform owner-drawn", true, plat::csOwnerDrawFixed, false, 0, 160 - 2},
      {"platform owner-drawn variable", true, plat::csOwnerDrawVariable, false, 0, 160 - 2},
      {"other owner-drawn", false, plat::csOwnerDrawFixed, false, bar, 160 - bar - 2},
      {"platform right-to-left", true, plat::csDropDownList, true, bar, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::TComboBox* box = c.platformBox ? new plat::TComboBox(form.get()) : new TOtherCombo(form.get());
    box->SetStyle(c.style);
    box->SetBounds(10, 10, 160, 24);
    box->SetParent(form.get());
    if (c.rtl) SetWindowLongPtrW(box->Handle(), GWL_EXSTYLE, GetWindowLongPtrW(box->Handle(), GWL_EXSTYLE) | WS_EX_RTLREADING);
    EXPECT_EQ(TzWWComboBoxWnd::ControlHasButton(box), c.width > 0);
    TxCommonData data(nullptr, true);
    data.SetSkinManager(manager.get());
    data.OwnerControl = box;
    data.Owner = box;
    auto ww = TzWWComboBoxWnd::Wrap(box, &data, manager.get(), "EDIT", true);
    EXPECT_EQ(ww->Handle, box->Handle());
    RECT button{};
    ww->GetButtonRect(button);
    EXPECT_EQ(button.right - button.left, c.width);
    EXPECT_EQ(button.left, c.left);
    ww.reset();
    delete box;
  }
}

// The control adapter makes the combo box, WW combo box and list view
// wrappers for the classes listed for them, and freeing it gives every
// control its own procedure back.
TEST_F(ComboWrapperTest, TheAdapterWrapsListedCombosAndListViewsAndGivesThemBack) {
  manager->ThirdParty().SetByIndex(tpComboBoxes, "TComboBox");
  manager->ThirdParty().SetByIndex(tpWWEdits, "TOtherCombo");
  manager->ThirdParty().SetByIndex(tpListViews, "TListView");
  manager->LoadThirdPartyLists(false);
  auto* box = new plat::TComboBox(form.get());
  box->SetStyle(plat::csDropDownList);
  box->SetBounds(10, 10, 160, 24);
  box->SetParent(form.get());
  auto* other = new TOtherCombo(form.get());
  other->SetStyle(plat::csOwnerDrawFixed);
  other->SetBounds(10, 40, 160, 24);
  other->SetParent(form.get());
  auto* view = new plat::TListView(form.get());
  view->SetViewStyle(plat::vsReport);
  view->Columns().Add()->SetCaption("Name");
  view->SetBounds(10, 70, 200, 120);
  view->SetParent(form.get());
  view->HandleNeeded();
  HWND header = reinterpret_cast<HWND>(SendMessageW(view->Handle(), LVM_GETHEADER, 0, 0));
  ASSERT_NE(header, nullptr);
  const LONG_PTR headerProc = GetWindowLongPtrW(header, GWLP_WNDPROC);
  plat::TWinControl* controls[] = {box, other, view};

  auto adapter = std::make_unique<TzCtrlAdapter>(nullptr, manager.get());
  adapter->AdaptAll(form.get());
  ASSERT_EQ(adapter->Count(), 3);
  for (int i = 0; i < adapter->Count(); ++i) {
    TzAdapterItem* item = adapter->GetItem(i);
    SCOPED_TRACE(item->Control->ClassName());
    EXPECT_EQ(GetWrapperProp(item->Control->Handle()), item->Wrapper.get());
    if (item->Control == box) {
      EXPECT_NE(dynamic_cast<TzComboBoxWnd*>(item->Wrapper.get()), nullptr);
      EXPECT_EQ(dynamic_cast<TzWWComboBoxWnd*>(item->Wrapper.get()), nullptr);
    } else if (item->Control == other) {
      auto* ww = dynamic_cast<TzWWComboBoxWnd*>(item->Wrapper.get());
      ASSERT_NE(ww, nullptr);
      EXPECT_TRUE(ww->HasButton) << "an owner-drawn combo of another class still shows its button";
    } else {
      auto* list = dynamic_cast<TzListViewWnd*>(item->Wrapper.get());
      ASSERT_NE(list, nullptr);
      EXPECT_EQ(list->HeaderWnd, header);
      EXPECT_EQ(list->ViewStyle(), plat::vsReport);
    }
  }
  RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Pump();
  adapter.reset();
  for (plat::TWinControl* control : controls) EXPECT_EQ(GetWrapperProp(control->Handle()), nullptr);
  EXPECT_EQ(GetWindowLongPtrW(header, GWLP_WNDPROC), headerProc);
}

// The drop-down list paints its selected text itself: with the focus on
// the system's highlight colour, without it on the skin's field.
TEST_F(ComboWrapperTest, AFocusedDropDownListShowsItsTextHighlighted) {
  MakeCombo(CBS_DROPDOWNLIST, 0, 3, 24);
  SendMessageW(combo, CB_SETCURSEL, 0, 0);
  Wrap();
  RECT window{}, button{};
  GetWindowRect(combo, &window);
  wrapper->GetButtonRect(button);
  const int w = window.right - window.left, h = window.bottom - window.top;
  // Right of the short text, inside the text rectangle and its focus frame.
  const POINT empty{button.left - 4, h / 2};
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  for (bool focused : {true, false}) {
    SCOPED_TRACE(focused ? "focused" : "not focused");
    SetFocus(focused ? combo : form->Handle());
    Pump();
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(dc, bmp);
    SendMessageW(combo, WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_NONCLIENT | PRF_CLIENT);
    const COLORREF pixel = GetPixel(dc, empty.x, empty.y);
    const COLORREF inButton = GetPixel(dc, (button.left + button.right) / 2, 3);
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    if (focused)
      EXPECT_EQ(pixel, highlight);
    else
      EXPECT_NE(pixel, highlight);
    EXPECT_NE(inButton, highlight) << "the button is not part of the text";
  }
}

TEST_F(ComboWrapperTest, TheListWrapperIsMadeAtTheFirstDropAndRepaintsOnlyAListWithItems) {
  for (int items : {0, 4}) {
    SCOPED_TRACE(testing::Message() << items << " items");
    MakeCombo(CBS_DROPDOWN, 0, items);
    Wrap();
    EXPECT_EQ(wrapper->ListWnd, nullptr) << "no list wrapper before the list is shown";
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    Pump();
    ASSERT_NE(wrapper->ListWnd, nullptr);
    EXPECT_EQ(wrapper->ListHandle, ListOf(combo));
    EXPECT_EQ(wrapper->ListWnd->MadeWithRepaint(), items > 0);
    TzComboListWnd* first = wrapper->ListWnd.get();
    SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    Pump();
    EXPECT_EQ(wrapper->ListWnd.get(), first) << "made once";
    SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
    wrapper.reset();
    DestroyWindow(combo);
    combo = nullptr;
  }
}

// The solid brushes this program makes and has not deleted yet, counted
// through its import table (the system's own count of GDI objects is not
// kept under Wine: GetGuiResources answers 0).
class LiveBrushes {
 public:
  LiveBrushes() {
    live_.clear();
    oldDeleted_ = 0;
    create_ = create.Original();
    delete_ = remove.Original();
  }
  bool Installed() const { return create.Installed() && remove.Installed(); }
  size_t Count() const { return live_.size(); }
  bool Contains(HGDIOBJ brush) const { return live_.count(brush) != 0; }
  // Deletions of brushes made before the count began.
  int Deleted() const { return oldDeleted_; }

 private:
  static HBRUSH WINAPI Create(COLORREF color) {
    HBRUSH brush = reinterpret_cast<HBRUSH(WINAPI*)(COLORREF)>(create_)(color);
    if (brush) live_.insert(brush);
    return brush;
  }
  static BOOL WINAPI Delete(HGDIOBJ object) {
    if (live_.erase(object) == 0 && GetObjectType(object) == OBJ_BRUSH) ++oldDeleted_;
    return reinterpret_cast<BOOL(WINAPI*)(HGDIOBJ)>(delete_)(object);
  }
  static inline std::set<HGDIOBJ> live_;
  static inline int oldDeleted_ = 0;
  static inline void* create_ = nullptr;
  static inline void* delete_ = nullptr;
  plat::test::ImportPatch create{"gdi32.dll", "CreateSolidBrush", reinterpret_cast<void*>(&Create)};
  plat::test::ImportPatch remove{"gdi32.dll", "DeleteObject", reinterpret_cast<void*>(&Delete)};
};

// What the list gets when it asks for its colours: in a dialog what the
// combo box gives unwrapped, otherwise the skin section's colours and the
// wrapper's brush.
TEST_F(ComboWrapperTest, ADialogsListKeepsThePlatformColours) {
  struct Answer {
    COLORREF text, bk;
    HBRUSH brush;
  };
  auto ask = [&](HWND list) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    SetTextColor(dc, RGB(1, 2, 3));
    SetBkColor(dc, RGB(4, 5, 6));
    const auto brush = reinterpret_cast<HBRUSH>(
        SendMessageW(combo, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(list)));
    const Answer answer{GetTextColor(dc), GetBkColor(dc), brush};
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return answer;
  };
  // The list's section in colours no platform list has.
  TxGeneralData& edit = manager->Tables().Sections[static_cast<size_t>(manager->SectionIndexOf("EDIT"))];
  edit.Color = RGB(0xD0, 0xF0, 0xE0);
  edit.FontColor[0] = RGB(0x40, 0x30, 0x20);
  for (bool dialog : {true, false}) {
    SCOPED_TRACE(dialog ? "dialog" : "form");
    MakeCombo(CBS_DROPDOWNLIST, 0, 3);
    HWND list = ListOf(combo);
    const Answer own = ask(list);
    DialogDispatchActive = dialog;
    Wrap();
    DialogDispatchActive = false;
    ASSERT_EQ(wrapper->DialogChild, dialog);
    const Answer wrapped = ask(list);
    ASSERT_NE(wrapper->ListWnd, nullptr);
    EXPECT_EQ(wrapper->ListWnd->DialogChild, dialog);
    const TxGeneralData* section = wrapper->ListWnd->SkinData->SectionData();
    ASSERT_NE(section, nullptr);
    ASSERT_NE(static_cast<COLORREF>(section->Color), own.bk);
    ASSERT_NE(static_cast<COLORREF>(section->FontColor[0]), own.text);
    if (dialog) {
      EXPECT_EQ(wrapped.text, own.text);
      EXPECT_EQ(wrapped.bk, own.bk);
      EXPECT_EQ(wrapped.brush, own.brush);
      EXPECT_EQ(wrapper->ListBrush(), nullptr);
    } else {
      EXPECT_EQ(wrapped.text, static_cast<COLORREF>(section->FontColor[0]));
      EXPECT_EQ(wrapped.bk, static_cast<COLORREF>(section->Color));
      EXPECT_EQ(wrapped.brush, wrapper->ListBrush());
      LOGBRUSH lb{};
      GetObjectW(wrapped.brush, sizeof(lb), &lb);
      EXPECT_EQ(lb.lbColor, static_cast<COLORREF>(section->Color));
      // A new colour gets a new brush in place of the old one.
      LiveBrushes brushes;
      ASSERT_TRUE(brushes.Installed());
      edit.Color = RGB(0xC0, 0xC8, 0xF0);
      const Answer recoloured = ask(list);
      EXPECT_EQ(recoloured.bk, RGB(0xC0, 0xC8, 0xF0));
      EXPECT_EQ(recoloured.brush, wrapper->ListBrush());
      EXPECT_TRUE(brushes.Contains(recoloured.brush));
      EXPECT_EQ(brushes.Deleted(), 1) << "the old brush is deleted";
      GetObjectW(recoloured.brush, sizeof(lb), &lb);
      EXPECT_EQ(lb.lbColor, RGB(0xC0, 0xC8, 0xF0));
    }
    wrapper.reset();
    DestroyWindow(combo);
    combo = nullptr;
  }
}

// The list asks for its colours on every paint: the wrapper answers with
// one brush, so the process's GDI objects do not grow over many repaints.
TEST_F(ComboWrapperTest, RepaintingADroppedListLeaksNoBrushes) {
  LiveBrushes brushes;
  ASSERT_TRUE(brushes.Installed());
  MakeCombo(CBS_DROPDOWN, 0, 12);
  Wrap();
  SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
  Pump();
  HWND list = ListOf(combo);
  ASSERT_NE(wrapper->ListWnd, nullptr);
  HDC dc = GetDC(list);
  const auto first = reinterpret_cast<HBRUSH>(
      SendMessageW(combo, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(list)));
  ASSERT_NE(first, nullptr);
  const size_t before = brushes.Count();
  for (int i = 0; i < 1000; ++i) {
    const auto brush = reinterpret_cast<HBRUSH>(
        SendMessageW(combo, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(list)));
    ASSERT_EQ(brush, first) << "repaint " << i;
    RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW);
  }
  ReleaseDC(list, dc);
  Pump();
  EXPECT_LE(brushes.Count(), before) << "solid brushes alive before " << before << ", after " << brushes.Count();
  EXPECT_TRUE(brushes.Contains(first)) << "the brush lives as long as the wrapper";
  SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
  wrapper.reset();
  EXPECT_FALSE(brushes.Contains(first)) << "the wrapper deletes its brush";
}

}  // namespace
}  // namespace skin::test
