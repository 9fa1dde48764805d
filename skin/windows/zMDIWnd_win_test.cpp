// An MDI frame form under the program's own skin: its provider wraps the
// MDI client window, the client continues the provider's picture, a
// maximized child keeps it untouched, and arranging the children tells the
// provider.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gdi/ScreenShot_test.h"
#include "platform/win/Application.h"
#include "platform/win/Form.h"
#include "skin/controls/OwnSkinFixture_test.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xSkinManager.h"
#include "skin/windows/xMDIForm.h"
#include "skin/windows/xSkinProvider.h"
#include "skin/windows/zMDIWnd.h"
#include "skin/windows/zSBUtils.h"

namespace skin::test {
namespace {

constexpr wchar_t kChildClass[] = L"QvMdiTestChild";
constexpr COLORREF kMarker = RGB(1, 2, 3);

LRESULT CALLBACK ChildProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefMDIChildProcW(wnd, msg, wParam, lParam);
}

void RegisterChildClass() {
  WNDCLASSW wc{};
  if (GetClassInfoW(GetModuleHandleW(nullptr), kChildClass, &wc)) return;
  wc.lpfnWndProc = ChildProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kChildClass;
  RegisterClassW(&wc);
}

LONG_PTR ProcOf(HWND wnd) { return GetWindowLongPtrW(wnd, GWLP_WNDPROC); }

// A memory picture of the client's size, filled with the marker colour.
struct Canvas {
  Canvas(int w, int h) : width(w), height(h) {
    HDC screen = GetDC(nullptr);
    dc = CreateCompatibleDC(screen);
    bmp = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(nullptr, screen);
    old = SelectObject(dc, bmp);
    HBRUSH brush = CreateSolidBrush(kMarker);
    RECT r{0, 0, w, h};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
  }
  ~Canvas() {
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
  }
  int width, height;
  HDC dc;
  HBITMAP bmp;
  HGDIOBJ old;
};

class MDIFrameTest : public OwnSkinTest {
 protected:
  void SetUp() override {
    OwnSkinTest::SetUp();
    RegisterChildClass();
    frame.reset(plat::NewForm<plat::TForm>(&plat::Application()));
    frame->SetFormStyle(plat::fsMDIForm);
    frame->SetBounds(60, 40, 640, 480);
    frame->SetCaption(u"MDI");
    frame->Show();
    provider = new TxSkinProvider(frame.get());
    manager->RepaintForms();
    SendSkinCmdToWnd(frame->Handle(), SMC_SKINAPPLIED, reinterpret_cast<LPARAM>(manager.get()));
    RedrawWindow(frame->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
  }
  void TearDown() override {
    frame.reset();
    Pump();
    OwnSkinTest::TearDown();
  }

  HWND Client() const { return frame->ClientHandle(); }
  HWND AddChild(const wchar_t* title, int x, int y) {
    MDICREATESTRUCTW create{};
    create.szClass = kChildClass;
    create.szTitle = title;
    create.hOwner = GetModuleHandleW(nullptr);
    create.x = x;
    create.y = y;
    create.cx = 260;
    create.cy = 180;
    create.style = WS_OVERLAPPEDWINDOW;
    HWND child = reinterpret_cast<HWND>(SendMessageW(Client(), WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
    Pump();
    return child;
  }
  // Where the client's pixel (x, y) comes from in the provider's picture.
  POINT CacheSpot(int x, int y) const {
    RECT client{}, window{};
    GetWindowRect(Client(), &client);
    GetWindowRect(frame->Handle(), &window);
    const int edge = (GetWindowLongPtrW(Client(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE) ? 2 : 0;
    return POINT{client.left - window.left + edge + x, client.top - window.top + edge + y};
  }

  std::unique_ptr<plat::TForm> frame;
  TxSkinProvider* provider = nullptr;  // owned by the frame
};

TEST_F(MDIFrameTest, TheFrameHasAClientWindowThatItsProviderWraps) {
  ASSERT_NE(Client(), nullptr);
  wchar_t cls[32]{};
  GetClassNameW(Client(), cls, 32);
  EXPECT_EQ(_wcsicmp(cls, L"MDICLIENT"), 0) << cls;
  EXPECT_EQ(MDIParentProvider, provider);
  ASSERT_NE(provider->MDIForm, nullptr);
  TzMDIWnd* wrapper = provider->MDIForm->ClientWnd();
  ASSERT_NE(wrapper, nullptr);
  EXPECT_EQ(GetWrapperProp(Client()), wrapper);
  EXPECT_EQ(wrapper->Form, frame.get());
  EXPECT_EQ(wrapper->ProviderSkinData, provider->SkinData());
  EXPECT_EQ(wrapper->Provider, provider);
  EXPECT_TRUE(wrapper->OwnsSkinData);
  EXPECT_EQ(wrapper->SkinData->SkinSection(), "CHECKBOX");
}

// A form of the MDI child style lives in the frame's client and is counted,
// activated, maximized and destroyed there.
TEST_F(MDIFrameTest, AnMDIChildFormLivesInTheClient) {
  auto* child = plat::NewForm<plat::TForm>(&plat::Application());
  child->SetFormStyle(plat::fsMDIChild);
  child->SetBounds(30, 20, 240, 160);
  child->SetCaption(u"Дочерняя форма");
  child->Show();
  Pump();
  ASSERT_TRUE(child->HandleAllocated());
  EXPECT_EQ(GetParent(child->Handle()), Client());
  EXPECT_EQ(frame->MDIChildCount(), 1);
  EXPECT_EQ(frame->MDIChildren(0), child->Handle());
  EXPECT_EQ(frame->ActiveMDIChild(), child->Handle());
  EXPECT_EQ(child->Left(), 30);
  EXPECT_EQ(child->Top(), 20);
  SendMessageW(Client(), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child->Handle()), 0);
  Pump();
  EXPECT_TRUE(IsZoomed(child->Handle()));
  delete child;
  Pump();
  EXPECT_EQ(frame->MDIChildCount(), 0);
  EXPECT_EQ(frame->ActiveMDIChild(), nullptr);
}

TEST_F(MDIFrameTest, ConnectingTwiceMakesNoSecondWrapper) {
  ASSERT_NE(provider->MDIForm, nullptr);
  TzMDIWnd* first = provider->MDIForm->ClientWnd();
  ASSERT_NE(first, nullptr);
  provider->MDIForm->Connect();
  provider->MDIForm->Connect();
  EXPECT_EQ(provider->MDIForm->ClientWnd(), first);
  EXPECT_EQ(GetWrapperProp(Client()), first);
  provider->SetMDIAdapter(true);
  EXPECT_EQ(provider->MDIForm->ClientWnd(), first);
}

TEST_F(MDIFrameTest, FreeingTheComponentGivesTheClientItsProcedureBack) {
  provider->SetMDIAdapter(false);
  ASSERT_EQ(provider->MDIForm, nullptr);
  const LONG_PTR ownProc = ProcOf(Client());
  EXPECT_EQ(GetWrapperProp(Client()), nullptr);

  provider->SetMDIAdapter(true);
  ASSERT_NE(provider->MDIForm->ClientWnd(), nullptr);
  EXPECT_NE(ProcOf(Client()), ownProc);
  EXPECT_EQ(SendSkinCmdToWnd(Client(), SMC_ISSKINNED, 0), 1);

  provider->MDIForm.reset();
  EXPECT_EQ(ProcOf(Client()), ownProc);
  EXPECT_EQ(GetWrapperProp(Client()), nullptr);
  EXPECT_EQ(SendSkinCmdToWnd(Client(), SMC_ISSKINNED, 0), 0);
}

TEST_F(MDIFrameTest, TakingTheSkinOffFreesTheWrapperAndPuttingItOnMakesOne) {
  const TzMDIWnd* before = provider->MDIForm ? provider->MDIForm->ClientWnd() : nullptr;
  ASSERT_NE(before, nullptr);
  manager->SetActive(false);
  Pump();
  EXPECT_TRUE(provider->MDIForm == nullptr || provider->MDIForm->ClientWnd() == nullptr);
  EXPECT_EQ(GetWrapperProp(Client()), nullptr);
  manager->SetActive(true);
  Pump();
  ASSERT_NE(provider->MDIForm, nullptr);
  EXPECT_NE(provider->MDIForm->ClientWnd(), nullptr);
  EXPECT_EQ(GetWrapperProp(Client()), provider->MDIForm->ClientWnd());
}

// Repaints the client and its edge now.
void RepaintClient(HWND client) {
  RedrawWindow(client, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
}

void SetClientEdge(HWND client, bool edge) {
  LONG_PTR ex = GetWindowLongPtrW(client, GWL_EXSTYLE);
  ex = edge ? (ex | WS_EX_CLIENTEDGE) : (ex & ~WS_EX_CLIENTEDGE);
  SetWindowLongPtrW(client, GWL_EXSTYLE, ex);
  SetWindowPos(client, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
}

// Paints the provider's picture with a pattern whose every pixel tells its
// place: red the column, green the row (both modulo 256).
void PaintPattern(TxCommonData& data) {
  data.CacheInvalid = true;
  HDC cache = data.CacheBmp->Canvas().Handle();
  const int cw = data.CacheBmp->Width(), ch = data.CacheBmp->Height();
  for (int x = 0; x < cw; ++x) {
    HBRUSH brush = CreateSolidBrush(RGB(x & 0xFF, 0, 0x40));
    RECT column{x, 0, x + 1, ch};
    FillRect(cache, &column, brush);
    DeleteObject(brush);
  }
  for (int y = 0; y < ch; ++y) {
    HBRUSH brush = CreateSolidBrush(RGB(0, y & 0xFF, 0));
    HGDIOBJ old = SelectObject(cache, brush);
    PatBlt(cache, 0, y, cw, 1, PATINVERT);
    SelectObject(cache, old);
    DeleteObject(brush);
  }
  data.CacheInvalid = false;
}

// A plain form colours its client with the provider's background colour.
TEST_F(MDIFrameTest, APlainFormsClientTakesTheProvidersColour) {
  TxCommonData& data = *provider->SkinData();
  ASSERT_FALSE(data.NeedsCache()) << "the program's own form section is expected plain";
  RepaintClient(Client());
  Pump();
  HDC dc = GetDC(Client());
  RECT r{};
  GetClientRect(Client(), &r);
  EXPECT_EQ(GetPixel(dc, r.right / 2, r.bottom / 2), provider->BackgroundColor());
  EXPECT_EQ(GetPixel(dc, 1, 1), provider->BackgroundColor());
  ReleaseDC(Client(), dc);
}

// A form painted through its picture: the client's background on the
// screen is the picture at the client's place; with the sunken edge the
// picture starts two pixels further in, and the edge shows the picture's
// own pixels. The picture gets a pattern whose every pixel tells its place.
TEST_F(MDIFrameTest, TheClientBackgroundContinuesTheProvidersPicture) {
  TxCommonData& data = *provider->SkinData();
  // The form's section is given the button's gradient, so the form has a
  // picture of its own.
  auto& sections = manager->Tables().Sections;
  const auto button = std::find_if(sections.begin(), sections.end(),
                                   [](const TxGeneralData& g) { return g.SectionName == "BUTTON"; });
  ASSERT_NE(button, sections.end());
  TxGeneralData& own = sections[static_cast<size_t>(data.SectionIndex)];
  own.GradientPercent = own.HotGradientPercent = 100;
  own.GradientArray = button->GradientArray;
  own.HotGradientArray = button->HotGradientArray;
  data.UpdateBgFlags(false);
  ASSERT_TRUE(data.NeedsCache());
  for (const bool edge : {true, false}) {
    // A new edge makes the frame repaint its picture; the pattern comes
    // after that.
    SetClientEdge(Client(), edge);
    Pump();
    ASSERT_NE(data.CacheBmp, nullptr);
    PaintPattern(data);
    RepaintClient(Client());
    ASSERT_FALSE(data.CacheInvalid) << "the picture was painted again; the pattern is gone";
    HDC dc = GetDC(Client());
    RECT r{};
    GetClientRect(Client(), &r);
    const int w = r.right, h = r.bottom;
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{3, 7}, std::pair{w / 2, h / 2}, std::pair{w - 1, h - 1}}) {
      const POINT spot = CacheSpot(x, y);
      EXPECT_EQ(GetPixel(dc, x, y), RGB(spot.x & 0xFF, spot.y & 0xFF, 0x40)) << "edge " << edge << " at " << x << "," << y;
    }
    ReleaseDC(Client(), dc);
    if (edge) {
      HDC window = GetWindowDC(Client());
      for (const auto& [x, y] : {std::pair{0, 0}, std::pair{1, 5}, std::pair{w / 2, 0}}) {
        const POINT spot = CacheSpot(x - 2, y - 2);
        EXPECT_EQ(GetPixel(window, x, y), RGB(spot.x & 0xFF, spot.y & 0xFF, 0x40)) << "edge pixel " << x << "," << y;
      }
      ReleaseDC(Client(), window);
    }
  }
}

// Whether the client paints over a marker: its background into a given
// DC (erasing, printing) or its edge on the screen (non-client painting).
bool PaintsOverMarker(HWND client, UINT msg) {
  RECT r{};
  GetWindowRect(client, &r);
  if (msg == WM_NCPAINT) {
    HDC window = GetWindowDC(client);
    HBRUSH brush = CreateSolidBrush(kMarker);
    RECT corner{0, 0, 2, 2};
    FillRect(window, &corner, brush);
    DeleteObject(brush);
    SendMessageW(client, WM_NCPAINT, 1, 0);
    const bool painted = GetPixel(window, 0, 0) != kMarker;
    ReleaseDC(client, window);
    return painted;
  }
  Canvas canvas(r.right - r.left, r.bottom - r.top);
  const LRESULT result = SendMessageW(client, msg, reinterpret_cast<WPARAM>(canvas.dc),
                                      msg == WM_PRINT ? PRF_CLIENT | PRF_ERASEBKGND : 0);
  EXPECT_EQ(result, msg == WM_ERASEBKGND ? 1 : 0) << "message " << msg;
  return GetPixel(canvas.dc, canvas.width / 2, canvas.height / 2) != kMarker;
}

// With its active child maximized the client's background and edge belong
// to the child and the system: erasing, printing and the non-client paint
// leave what was there.
TEST_F(MDIFrameTest, AMaximizedChildLeavesTheClientBackgroundAlone) {
  HWND child = AddChild(L"Один", 10, 10);
  ASSERT_NE(child, nullptr);
  struct Case {
    bool maximized;
    UINT msg;
  };
  const Case cases[] = {{false, WM_ERASEBKGND}, {false, WM_PRINT}, {false, WM_NCPAINT},
                        {true, WM_ERASEBKGND},  {true, WM_PRINT},  {true, WM_NCPAINT}};
  for (const Case& c : cases) {
    SendMessageW(Client(), c.maximized ? WM_MDIMAXIMIZE : WM_MDIRESTORE, reinterpret_cast<WPARAM>(child), 0);
    Pump();
    ASSERT_EQ(IsZoomed(child) != FALSE, c.maximized);
    EXPECT_EQ(PaintsOverMarker(Client(), c.msg), !c.maximized) << "message " << c.msg << " maximized " << c.maximized;
  }
  DestroyWindow(child);
}

// The wrapper's bars follow the client's scroll styles when a child comes
// or goes (the system's client sets those styles as its children move).
TEST_F(MDIFrameTest, TheWrappersBarsFollowTheClientsScrollStyles) {
  TzMDIWnd* wrapper = provider->MDIForm->ClientWnd();
  ASSERT_NE(wrapper, nullptr);
  ASSERT_NE(wrapper->HorzBar, nullptr);
  ASSERT_NE(wrapper->VertBar, nullptr);
  const LONG_PTR base = GetWindowLongPtrW(Client(), GWL_STYLE) & ~(WS_HSCROLL | WS_VSCROLL);
  struct Case {
    LONG_PTR bars;
    bool horizontal, vertical;
  };
  for (const Case c : {Case{WS_HSCROLL, true, false}, Case{WS_VSCROLL, false, true},
                       Case{WS_HSCROLL | WS_VSCROLL, true, true}, Case{0, false, false}}) {
    SetWindowLongPtrW(Client(), GWL_STYLE, base | c.bars);
    SendMessageW(Client(), WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, 0), 0);
    EXPECT_EQ(wrapper->HorzBar->Shown, c.horizontal) << c.bars;
    EXPECT_EQ(wrapper->VertBar->Shown, c.vertical) << c.bars;
  }
}

// Tiling or cascading the children, or a new frame menu, makes the
// provider compute its menu line again and paint a new picture; arranging
// also takes the system menu style from the active child.
TEST_F(MDIFrameTest, ArrangingTheChildrenOrANewMenuResetsTheProvidersMenuLine) {
  struct Case {
    UINT msg;
    bool takesSystemMenu;
  };
  for (const Case c : {Case{WM_MDITILE, true}, Case{WM_MDICASCADE, true}, Case{WM_MDISETMENU, false}}) {
    HWND first = AddChild(L"Первое", 10, 10);
    HWND second = AddChild(L"Второе", 40, 40);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(frame->MDIChildCount(), 2);
    ASSERT_EQ(frame->ActiveMDIChild(), second);
    ASSERT_TRUE(GetWindowLongPtrW(second, GWL_STYLE) & WS_SYSMENU);
    provider->MenuLineCount();
    ASSERT_GE(provider->StoredMenuLineCount(), 0);
    // Hidden, the frame is not repainted at once, so the reset stays.
    frame->Hide();
    Pump();
    provider->SkinData()->CacheInvalid = false;
    SendMessageW(Client(), c.msg, 0, 0);
    EXPECT_EQ(provider->StoredMenuLineCount(), -1) << c.msg;
    EXPECT_TRUE(provider->SkinData()->CacheInvalid) << c.msg;
    EXPECT_EQ((GetWindowLongPtrW(second, GWL_STYLE) & WS_SYSMENU) == 0, c.takesSystemMenu) << c.msg;
    EXPECT_TRUE(GetWindowLongPtrW(first, GWL_STYLE) & WS_SYSMENU) << c.msg;
    frame->Show();
    Pump();
    DestroyWindow(first);
    DestroyWindow(second);
    Pump();
  }
}

// Two child forms with providers of their own in the skinned frame.
TEST_F(MDIFrameTest, ASkinnedFrameWithTwoChildrenIsSavedForLooking) {
  plat::TForm* children[2]{};
  const char16_t* titles[2] = {u"Первое окно", u"Второе окно"};
  for (int i = 0; i < 2; ++i) {
    children[i] = plat::NewForm<plat::TForm>(&plat::Application());
    children[i]->SetFormStyle(plat::fsMDIChild);
    children[i]->SetBounds(10 + 60 * i, 10 + 50 * i, 280, 190);
    children[i]->SetCaption(titles[i]);
    children[i]->Show();
    new TxSkinProvider(children[i]);
    SendSkinCmdToWnd(children[i]->Handle(), SMC_SKINAPPLIED, reinterpret_cast<LPARAM>(manager.get()));
  }
  RedrawWindow(frame->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Pump();
  EXPECT_EQ(frame->MDIChildCount(), 2);
  EXPECT_EQ(frame->ActiveMDIChild(), children[1]->Handle());
  plat::test::SaveScreenshot(frame->Handle(), "skinned_mdi_frame.bmp");
  for (plat::TForm* child : children) delete child;
  Pump();
  EXPECT_EQ(frame->MDIChildCount(), 0);
}

}  // namespace
}  // namespace skin::test
