// The shared set-up of all trees: its image lists drawn into DIBs and probed,
// the colour mapping against the system colours, the reference clipboard
// format, the header split cursor and the linked bitmaps and cursors.
#include <gtest/gtest.h>
#include <ole2.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/gdi/GraphicsErrors.h"
#include "platform/win/Screen.h"
#include "tree/SharedResources_win.h"

namespace lazytree {
namespace {

// Every Dib starts filled with this colour, so any pixel that is not green was painted by the
// image drawn onto it.
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// Holds the size of one image-list tile, as ImageList_GetIconSize reports it.
struct IconSize {
  int cx = 0;
  int cy = 0;
};

// All tiles of an image list share one size, so asking the list gives the size of every image in
// it.
IconSize SizeOf(HIMAGELIST list) {
  IconSize size;
  ImageList_GetIconSize(list, &size.cx, &size.cy);
  return size;
}

// A top-down 32-bit DIB section in a memory DC of its own, filled with
// green, for drawing images and reading their pixels back.
class Dib {
 public:
  // The member initialisers run in declaration order: bits_ is already nullptr when Make fills it,
  // and selected_ needs both dc_ and bitmap_. In reverse, selected_ is destroyed first, so the
  // bitmap leaves the DC before either is freed.
  Dib(int width, int height)
      : width_(width), height_(height), bitmap_(Make(width, height, &bits_)), selected_(dc_, bitmap_.get()) {
    const plat::UniqueHbrush brush(CreateSolidBrush(kGreen));
    const RECT all{0, 0, width, height};
    FillRect(dc_.get(), &all, brush.get());
  }
  HDC dc() const { return dc_.get(); }
  int width() const { return width_; }
  int height() const { return height_; }
  // GdiFlush makes drawing that GDI may still have queued land in the bits before they are read.
  // The rows are top-down, so row y starts at y * width_. Each 32-bit pixel holds red in bits
  // 16-23 and blue in bits 0-7, the reverse of a COLORREF, so the channels are swapped through
  // RGB.
  COLORREF Pixel(int x, int y) const {
    GdiFlush();
    const uint32_t p = static_cast<const uint32_t*>(bits_)[y * width_ + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }

 private:
  static HBITMAP Make(int width, int height, void** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, which matches the row indexing in Pixel.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return plat::CheckResource(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0));
  }

  int width_;
  int height_;
  void* bits_ = nullptr;
  plat::UniqueHbitmap bitmap_;
  plat::MemoryDc dc_;
  plat::SelectGuard selected_;
};

// One image drawn transparently onto green at (x, y) of a DIB, by default
// of the image's size.
class Drawn : public Dib {
 public:
  // A width or height of 0 takes the tile size of the list. A larger DIB with an offset (x, y) can
  // hold an image centred, as ExpectSystemList does. The index is streamed into the failure
  // message.
  Drawn(HIMAGELIST list, int index, int width = 0, int height = 0, int x = 0, int y = 0)
      : Dib(width ? width : SizeOf(list).cx, height ? height : SizeOf(list).cy) {
    EXPECT_TRUE(ImageList_Draw(list, index, dc(), x, y, ILD_TRANSPARENT)) << index;
  }
};

// Counts the pixels that differ from `color`. With the green background this is the number of
// pixels the image painted.
int CountNot(const Dib& dib, COLORREF color) {
  int count = 0;
  for (int y = 0; y < dib.height(); ++y)
    for (int x = 0; x < dib.width(); ++x) count += dib.Pixel(x, y) != color;
  return count;
}

// Sets system colours for a scope and puts the old ones back.
class SysColorScope {
 public:
  // The old colours are read before any are set, so the destructor puts back what was there.
  // `colors` needs one entry per element, because SetSysColors reads as many colours as there are
  // elements.
  SysColorScope(std::vector<int> elements, std::vector<COLORREF> colors) : elements_(std::move(elements)) {
    for (int e : elements_) old_.push_back(GetSysColor(e));
    EXPECT_TRUE(SetSysColors(static_cast<int>(elements_.size()), elements_.data(), colors.data()));
  }
  ~SysColorScope() { SetSysColors(static_cast<int>(elements_.size()), elements_.data(), old_.data()); }

 private:
  std::vector<int> elements_;
  std::vector<COLORREF> old_;
};

// Each test calls EnsureTreeSetUp. The first test checks that a further call keeps the lists, the
// clipboard format and the cursor it made.
class SharedResources : public ::testing::Test {
 protected:
  void SetUp() override { EnsureTreeSetUp(); }
};

TEST_F(SharedResources, SetUpRunsOnceAndKeepsItsLists) {
  ASSERT_TRUE(TreeSetUpDone());
  EXPECT_TRUE(HasMMX());
  EXPECT_TRUE(IsWinNT());
  std::vector<HIMAGELIST> before;
  for (int i = 0; i < static_cast<int>(TSharedImageList::kCount); ++i) {
    before.push_back(SharedImageList(static_cast<TSharedImageList>(i)));
    EXPECT_NE(before.back(), nullptr) << "list " << i;
  }
  const UINT format = ReferenceClipboardFormat();
  const HCURSOR split = plat::Screen().Cursors(crHeaderSplit);

  // A second set-up must hand back the same handles; trees keep the ones they already hold.
  EnsureTreeSetUp();
  for (int i = 0; i < static_cast<int>(TSharedImageList::kCount); ++i)
    EXPECT_EQ(SharedImageList(static_cast<TSharedImageList>(i)), before[i]) << "list " << i;
  EXPECT_EQ(ReferenceClipboardFormat(), format);
  EXPECT_EQ(plat::Screen().Cursors(crHeaderSplit), split);
  // kCount is one past the last list, and asking for it yields no list.
  EXPECT_EQ(SharedImageList(TSharedImageList::kCount), nullptr);
}

TEST_F(SharedResources, OleIsInitialisedOnThisThread) {
  // OleInitialize returns S_FALSE when OLE is already initialised on this thread. A successful
  // call still has to be balanced by OleUninitialize, which the next line does.
  const HRESULT again = OleInitialize(nullptr);
  EXPECT_EQ(again, S_FALSE);
  if (SUCCEEDED(again)) OleUninitialize();
}

TEST_F(SharedResources, ResourceListsHaveSquareTilesOfTheirCount) {
  const struct {
    TSharedImageList list;
    int count;
  } cases[] = {
      {TSharedImageList::LightCheck, 25}, {TSharedImageList::DarkCheck, 25}, {TSharedImageList::LightTick, 25},
      {TSharedImageList::DarkTick, 25},   {TSharedImageList::Flat, 25},      {TSharedImageList::XP, 25},
      {TSharedImageList::Utilities, 9},
  };
  for (const auto& c : cases) {
    const HIMAGELIST list = SharedImageList(c.list);
    SCOPED_TRACE(static_cast<int>(c.list));
    EXPECT_EQ(ImageList_GetImageCount(list), c.count);
    const IconSize size = SizeOf(list);
    EXPECT_EQ(size.cx, 16);
    EXPECT_EQ(size.cy, 16);
  }
}

TEST_F(SharedResources, CheckImageKindsSelectTheirLists) {
  const struct {
    TCheckImageKind kind;
    TSharedImageList list;
  } cases[] = {
      {TCheckImageKind::ckLightCheck, TSharedImageList::LightCheck},
      {TCheckImageKind::ckDarkCheck, TSharedImageList::DarkCheck},
      {TCheckImageKind::ckLightTick, TSharedImageList::LightTick},
      {TCheckImageKind::ckDarkTick, TSharedImageList::DarkTick},
      {TCheckImageKind::ckFlat, TSharedImageList::Flat},
      {TCheckImageKind::ckXP, TSharedImageList::XP},
      {TCheckImageKind::ckSystem, TSharedImageList::System},
      {TCheckImageKind::ckSystemFlat, TSharedImageList::SystemFlat},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckImageListFor(c.kind), SharedImageList(c.list));
  // A custom kind has no shared list; the tree has to supply one.
  EXPECT_EQ(CheckImageListFor(TCheckImageKind::ckCustom), nullptr);
}

// Tile 0 is empty; the unchecked box (9) shows the window colour inside a
// frame of shadow (outer top) and text colour (inner top).
TEST_F(SharedResources, MappedTilesUseTheSystemColours) {
  const HIMAGELIST light = SharedImageList(TSharedImageList::LightCheck);
  EXPECT_EQ(CountNot(Drawn(light, 0), kGreen), 0) << "tile 0 must be empty";
  const Drawn box = Drawn(light, 9);
  // The corner lies outside the box and stays transparent.
  EXPECT_EQ(box.Pixel(0, 0), kGreen);
  EXPECT_EQ(box.Pixel(7, 7), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(box.Pixel(7, 1), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(box.Pixel(7, 2), GetSysColor(COLOR_BTNTEXT));
  EXPECT_EQ(box.Pixel(7, 12), GetSysColor(COLOR_BTNFACE));
  // The pressed box (11) is filled with the face colour.
  EXPECT_EQ(Drawn(light, 11).Pixel(7, 7), GetSysColor(COLOR_BTNFACE));
}

// System colours are session-wide under Wine too: they are changed only for
// the few calls that need it.
TEST_F(SharedResources, ReloadFollowsChangedSystemColoursInTheSameLists) {
  const HIMAGELIST light = SharedImageList(TSharedImageList::LightCheck);
  const HIMAGELIST xp = SharedImageList(TSharedImageList::XP);
  // Captured before the colours change, so the unmapped XP list can be compared afterwards.
  const COLORREF xpInside = Drawn(xp, 9).Pixel(7, 7);
  {
    const COLORREF window = RGB(250, 240, 200);
    const COLORREF shadow = RGB(40, 90, 160);
    // The scope restores both colours when the block ends. The reload after it maps the lists back
    // to the current scheme.
    const SysColorScope scope({COLOR_WINDOW, COLOR_BTNSHADOW}, {window, shadow});
    ReloadMappedImageLists();
    EXPECT_EQ(SharedImageList(TSharedImageList::LightCheck), light) << "trees keep the handle they hold";
    EXPECT_EQ(ImageList_GetImageCount(light), 25);
    const Drawn box = Drawn(light, 9);
    EXPECT_EQ(box.Pixel(7, 7), window);
    EXPECT_EQ(box.Pixel(7, 1), shadow);
    // The sort glyphs of the utility list are mapped too (themed: shadow).
    const Drawn glyph = Drawn(SharedImageList(TSharedImageList::Utilities), 4);
    EXPECT_EQ(glyph.Pixel(7, 6), shadow);
    // The XP list is not mapped.
    EXPECT_EQ(Drawn(xp, 9).Pixel(7, 7), xpInside);
  }
  ReloadMappedImageLists();
  EXPECT_EQ(Drawn(light, 9).Pixel(7, 7), GetSysColor(COLOR_WINDOW));
}

// Whatever the colour scheme, an unmapped load shows the greys as drawn.
TEST_F(SharedResources, UnmappedLoadKeepsTheDrawnGreys) {
  HIMAGELIST list = nullptr;
  LoadCheckImages(list, "LT_CHECK_LIGHT", false);
  // Takes ownership at once, so the list is freed even when an assertion below stops the test.
  const plat::UniqueHimagelist owner(list);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ImageList_GetImageCount(list), 25);
  const Drawn box(list, 9);
  EXPECT_EQ(box.Pixel(7, 7), RGB(255, 255, 255));
  EXPECT_EQ(box.Pixel(7, 1), RGB(128, 128, 128));
  EXPECT_EQ(box.Pixel(7, 2), RGB(0, 0, 0));
  EXPECT_EQ(box.Pixel(7, 12), RGB(192, 192, 192));
}

TEST_F(SharedResources, MissingImageAssertsAndLeavesTheListAlone) {
  HIMAGELIST list = nullptr;
  // The first load succeeds and fills the list with the 9 utility tiles. The failing load after it
  // must leave both that handle and that count unchanged.
  LoadCheckImages(list, "LT_UTILITIES", true);
  const plat::UniqueHimagelist owner(list);
  try {
    LoadCheckImages(list, "LT_NO_SUCH_IMAGE", true);
    FAIL() << "no assertion";
  } catch (const plat::EAssertionFailed& e) {
    // Only the prefix is compared, because the message ends with a line number.
    const std::string expected = "Internal image \"LT_NO_SUCH_IMAGE\" is missing or corrupt. (LazyTrees, line ";
    EXPECT_EQ(e.Message().substr(0, expected.size()), expected) << e.Message();
  }
  EXPECT_EQ(list, owner.get());
  EXPECT_EQ(ImageList_GetImageCount(list), 9);
  // A cursor is no bitmap: the same report for a name of the wrong type.
  HIMAGELIST none = nullptr;
  // On this failure, too, the list passed in stays nullptr.
  EXPECT_THROW(LoadCheckImages(none, "LT_HEADERSPLIT", false), plat::EAssertionFailed);
  EXPECT_EQ(none, nullptr);
}

// Sort glyphs: 2 and 4 point down, 3 and 5 up; 2 and 3 in text colour, 4
// and 5 in shadow. Drop marks hug the left (0) and right (1) edges; the hot
// strip (6-8) keeps to the top three rows.
TEST_F(SharedResources, UtilityTilesAreWhereThePainterExpectsThem) {
  const HIMAGELIST utilities = SharedImageList(TSharedImageList::Utilities);
  const struct {
    int index;
    bool up;
    int color;
  } glyphs[] = {
      {2, false, COLOR_BTNTEXT}, {3, true, COLOR_BTNTEXT}, {4, false, COLOR_BTNSHADOW}, {5, true, COLOR_BTNSHADOW}};
  for (const auto& g : glyphs) {
    SCOPED_TRACE(g.index);
    const Drawn dib = Drawn(utilities, g.index);
    // Example: rows of 1, 3 and 5 opaque pixels widen downwards, so front() < back() and the glyph
    // points up.
    std::vector<int> rows;  // opaque pixels per non-empty row, top down
    for (int y = 0; y < 16; ++y) {
      int n = 0;
      for (int x = 0; x < 16; ++x) {
        if (dib.Pixel(x, y) == kGreen) continue;
        EXPECT_EQ(dib.Pixel(x, y), GetSysColor(g.color));
        ++n;
      }
      if (n) rows.push_back(n);
    }
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows.front() < rows.back(), g.up);
  }
  const Drawn left = Drawn(utilities, 0);
  const Drawn right = Drawn(utilities, 1);
  EXPECT_NE(left.Pixel(0, 8), kGreen);
  EXPECT_EQ(left.Pixel(15, 8), kGreen);
  EXPECT_NE(right.Pixel(15, 8), kGreen);
  EXPECT_EQ(right.Pixel(0, 8), kGreen);
  // The 16x3 DIB clips the drawing to the top three rows. Equal counts mean the strip paints
  // nothing below row 2.
  for (int index = 6; index <= 8; ++index) {
    const Drawn strip = Drawn(utilities, index);
    EXPECT_NE(strip.Pixel(8, 2), kGreen) << index;
    EXPECT_EQ(CountNot(strip, kGreen), CountNot(Drawn(utilities, index, 16, 3), kGreen)) << index;
  }
}

// Checks a system check list against the list whose buttons it borrows. Its tiles are the
// menu-check metrics plus 3, its images 1 to 20 are drawn frame controls, and its images 21 to 24
// must equal the buttons' tiles centred in the larger tile.
void ExpectSystemList(HIMAGELIST list, HIMAGELIST buttons) {
  const IconSize size = SizeOf(list);
  EXPECT_EQ(size.cx, GetSystemMetrics(SM_CXMENUCHECK) + 3);
  EXPECT_EQ(size.cy, GetSystemMetrics(SM_CYMENUCHECK) + 3);
  ASSERT_EQ(ImageList_GetImageCount(list), 25);
  EXPECT_EQ(ImageList_GetBkColor(list), RGB(255, 255, 255));
  EXPECT_EQ(CountNot(Drawn(list, 0), kGreen), 0) << "image 0 is the red fill, all masked";
  for (int i = 1; i <= 20; ++i) {
    const Drawn dib = Drawn(list, i);
    EXPECT_GT(CountNot(dib, kGreen), 0) << i;
    EXPECT_EQ(dib.Pixel(0, 0), kGreen) << "outside the frame control " << i;
  }
  // A check box differs from a radio button, checked from unchecked.
  EXPECT_NE(CountNot(Drawn(list, 1), kGreen), CountNot(Drawn(list, 9), kGreen));
  const IconSize tile = SizeOf(buttons);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(21 + k);
    const Drawn ours = Drawn(list, 21 + k);
    // The borrowed tile is drawn at the centring offset. Example: a 19-wide system tile and a
    // 16-wide button tile give x = (19 - 16) / 2 = 1, with the odd pixel left on the right.
    const Drawn theirs = Drawn(buttons, 21 + k, size.cx, size.cy, (size.cx - tile.cx) / 2, (size.cy - tile.cy) / 2);
    int differences = 0;
    for (int y = 0; y < size.cy; ++y)
      for (int x = 0; x < size.cx; ++x) differences += ours.Pixel(x, y) != theirs.Pixel(x, y);
    EXPECT_EQ(differences, 0);
  }
}

TEST_F(SharedResources, SystemListsAreFrameControlsWithOurButtons) {
  // System borrows its last four images from DarkCheck, and SystemFlat from Flat.
  ExpectSystemList(SharedImageList(TSharedImageList::System), SharedImageList(TSharedImageList::DarkCheck));
  ExpectSystemList(SharedImageList(TSharedImageList::SystemFlat), SharedImageList(TSharedImageList::Flat));
}

TEST_F(SharedResources, ReferenceFormatIsRegistered) {
  const UINT format = ReferenceClipboardFormat();
  // Registered clipboard formats are numbered from 0xC000 upwards, below that are the predefined
  // ones.
  EXPECT_GE(format, 0xC000u);
  // Registering a name that already exists returns the same format, so this checks that the set-up
  // used exactly this name.
  EXPECT_EQ(format, RegisterClipboardFormatW(L"Lazy Tree Reference"));
  wchar_t name[64] = {};
  ASSERT_GT(GetClipboardFormatNameW(format, name, 64), 0);
  EXPECT_STREQ(name, L"Lazy Tree Reference");
}

TEST_F(SharedResources, HeaderSplitCursorIsScreenCursor63) {
  const HCURSOR split = plat::Screen().Cursors(crHeaderSplit);
  ASSERT_NE(split, nullptr);
  EXPECT_NE(split, LoadCursorW(nullptr, IDC_ARROW));
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(split, &info));
  // GetIconInfo creates the mask and colour bitmaps for the caller, so they are handed to owners
  // that free them.
  const plat::UniqueHbitmap mask(info.hbmMask);
  const plat::UniqueHbitmap color(info.hbmColor);
  // fIcon is FALSE for a cursor, and only then are the hotspot fields checked.
  EXPECT_FALSE(info.fIcon);
  EXPECT_EQ(info.xHotspot, 16u);
  EXPECT_EQ(info.yHotspot, 16u);
}

// What the expand buttons and wheel panning load where they are used.
TEST_F(SharedResources, PanningAndButtonResourcesAreLinked) {
  // The handle of the running executable, so the resources must be linked into the test binary
  // itself.
  const HINSTANCE module = GetModuleHandleW(nullptr);
  const struct {
    const wchar_t* name;
    int size;
  } bitmaps[] = {
      {L"LT_XPBUTTONPLUS", 9}, {L"LT_XPBUTTONMINUS", 9}, {L"LT_MOVEALL", 32}, {L"LT_MOVEEW", 32}, {L"LT_MOVENS", 32}};
  for (const auto& b : bitmaps) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(b.name)));
    const plat::UniqueHbitmap bitmap(LoadBitmapW(module, b.name));
    ASSERT_TRUE(bitmap);
    BITMAP info{};
    GetObjectW(bitmap.get(), sizeof info, &info);
    EXPECT_EQ(info.bmWidth, b.size);
    EXPECT_EQ(info.bmHeight, b.size);
    // GetPixel needs a DC, so the bitmap is selected into a memory DC for the reads below.
    const plat::MemoryDc dc;
    const plat::SelectGuard selected(dc, bitmap.get());
    // Transparent corner (the panning window's region leaves magenta out).
    EXPECT_EQ(GetPixel(dc.get(), 0, 0), kMagenta);
    EXPECT_NE(GetPixel(dc.get(), b.size / 2, b.size / 2), kMagenta);
  }
  for (const wchar_t* name : {L"LT_MOVEALL", L"LT_MOVEE", L"LT_MOVEEW", L"LT_MOVEN", L"LT_MOVENE", L"LT_MOVENS",
                              L"LT_MOVENW", L"LT_MOVES", L"LT_MOVESE", L"LT_MOVESW", L"LT_MOVEW"}) {
    // Each panning cursor only has to load. LR_DEFAULTSIZE asks for the system cursor size rather
    // than the size stored in the resource.
    const plat::UniqueHcursor cursor(
        static_cast<HCURSOR>(LoadImageW(module, name, IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE)));
    EXPECT_TRUE(cursor) << testing::PrintToString(std::wstring(name));
  }
}

}  // namespace
}  // namespace lazytree
