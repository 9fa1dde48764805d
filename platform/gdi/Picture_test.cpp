// Pictures: the class chosen by file extension and clipboard format, the
// registries, copies, and the change and progress events passed on.
#include "platform/gdi/Picture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/GraphicsErrors.h"
#include "platform/gdi/Icon.h"
#include "platform/gdi/Jpeg.h"

namespace plat {
namespace {

// A registered format of its own: the bytes it read, and progress reports.
class TTextGraphic : public TGraphic {
 public:
  const char* ClassName() const override { return "TTextGraphic"; }
  bool Empty() const override { return text.empty(); }
  int Width() const override { return static_cast<int>(text.size()); }
  int Height() const override { return 1; }
  void SetWidth(int) override {}
  void SetHeight(int) override {}
  void Draw(TCanvas&, const TRect&) override {}
  void LoadFromStream(TStream& stream) override {
    Progress(psStarting, 0, false, {}, "reading");
    text.resize(static_cast<size_t>(stream.Size() - stream.Position()));
    stream.ReadBuffer(text.data(), text.size());
    Progress(psEnding, 100, true, {}, "");
  }
  void SaveToStream(TStream& stream) override { stream.WriteBuffer(text.data(), text.size()); }
  void LoadFromClipboardFormat(uint16_t format, HANDLE, HPALETTE) override { text = "clip " + std::to_string(format); }
  void Assign(const TPersistent* source) override {
    if (const auto* other = dynamic_cast<const TTextGraphic*>(source)) {
      text = other->text;
      return;
    }
    TGraphic::Assign(source);
  }
  std::string text;
};

class TOtherTextGraphic : public TTextGraphic {};

class PictureFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("qv-picture-" + std::to_string(GetCurrentProcessId()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    TPicture::UnregisterGraphicClass(GraphicClassOf<TTextGraphic>());
    TPicture::UnregisterGraphicClass(GraphicClassOf<TOtherTextGraphic>());
  }
  std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }
  void Write(const std::string& name, TGraphic& graphic) { graphic.SaveToFile(PathOf(name)); }
  void WriteText(const std::string& name, const std::string& text) {
    TFileStream file(PathOf(name), FileMode::Create);
    file.WriteBuffer(text.data(), text.size());
  }

  std::filesystem::path folder_;
};

// Both files are written by the graphics themselves, so each holds a real image; the mixed-case
// names check that only the extension picks the class, and only after it is lowered.
TEST_F(PictureFiles, TheExtensionChoosesTheClassWhateverItsCase) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(3, 2);
  Write("b.BMP", bitmap);
  TJPEGImage jpeg;
  jpeg.Assign(&bitmap);
  Write("j.JpEg", jpeg);

  TPicture picture;
  picture.LoadFromFile(PathOf("b.BMP"));
  EXPECT_NE(dynamic_cast<TBitmap*>(picture.Graphic()), nullptr);
  EXPECT_EQ(picture.Width(), 3);
  picture.LoadFromFile(PathOf("j.JpEg"));
  EXPECT_NE(dynamic_cast<TJPEGImage*>(picture.Graphic()), nullptr);
  EXPECT_EQ(picture.Height(), 2);
}

// A bitmap of 4 x 4 is put in first, so a refused load can be seen to leave the picture's graphic
// as it was.
TEST_F(PictureFiles, AnUnknownExtensionIsRefusedAndThePictureKept) {
  TPicture picture;
  picture.Bitmap().SetSize(4, 4);
  WriteText("x.qvz", "data");
  // Three ways to get no known extension: an unregistered one, none at all, and a dot that sits
  // only in a folder name, which ExtensionOf ignores because a slash follows it.
  for (const std::string name : {"x.qvz", "no-extension", "dir.bmp\\file"}) {
    try {
      picture.LoadFromFile(PathOf(name));
      FAIL() << name;
    } catch (const EInvalidGraphic& e) {
      // Only the first name has an extension after its last dot; the other two give an empty one,
      // so their message reads "(.)".
      const std::string extension = name == "x.qvz" ? "qvz" : "";
      EXPECT_EQ(e.Message(), "Unknown picture file extension (." + extension + ")");
    }
  }
  EXPECT_EQ(picture.Width(), 4);
}

// The registries are shared by the whole program, so TearDown removes both test classes even when
// an assertion stops this test halfway.
TEST_F(PictureFiles, TheLatestRegistrationWinsAndUnregisteringRestoresTheEarlierOne) {
  WriteText("t.txg", "payload");
  // Registered in upper case; the registry stores it lowered, so the lower-case file name below
  // still matches it.
  TPicture::RegisterFileFormat("TXG", "Text pictures", GraphicClassOf<TTextGraphic>());
  TPicture picture;
  picture.LoadFromFile(PathOf("t.txg"));
  ASSERT_NE(dynamic_cast<TTextGraphic*>(picture.Graphic()), nullptr);
  EXPECT_EQ(static_cast<TTextGraphic*>(picture.Graphic())->text, "payload");

  TPicture::RegisterFileFormat("txg", "Other text pictures", GraphicClassOf<TOtherTextGraphic>());
  picture.LoadFromFile(PathOf("t.txg"));
  // Both registrations for "txg" now exist; the search runs from the newest, so the second class
  // is chosen.
  EXPECT_NE(dynamic_cast<TOtherTextGraphic*>(picture.Graphic()), nullptr);

  TPicture::UnregisterGraphicClass(GraphicClassOf<TOtherTextGraphic>());
  picture.LoadFromFile(PathOf("t.txg"));
  // typeid is compared exactly here because a dynamic_cast to TTextGraphic would also accept
  // TOtherTextGraphic, its subclass.
  EXPECT_EQ(typeid(*picture.Graphic()), typeid(TTextGraphic));

  TPicture::UnregisterGraphicClass(GraphicClassOf<TTextGraphic>());
  // With both classes gone no entry for "txg" is left, so the load is refused like any unknown
  // extension.
  EXPECT_THROW(picture.LoadFromFile(PathOf("t.txg")), EInvalidGraphic);
  for (const TFileFormat& f : TPicture::FileFormats()) EXPECT_NE(f.extension, "txg");
}

TEST_F(PictureFiles, LoadingPassesProgressOnAndReportsTheChange) {
  WriteText("p.txg", "x");
  TPicture::RegisterFileFormat("txg", "Text pictures", GraphicClassOf<TTextGraphic>());
  TPicture picture;
  std::vector<TProgressStage> stages;
  int changes = 0;
  // The sender is checked against the picture, not the graphic: the picture passes progress on
  // under its own name.
  picture.OnProgress = [&](TPersistent* sender, TProgressStage stage, uint8_t, bool, const TRect&,
                           const std::string&) {
    EXPECT_EQ(sender, &picture);
    stages.push_back(stage);
  };
  picture.OnChange = [&](TPersistent*) { ++changes; };
  picture.LoadFromFile(PathOf("p.txg"));
  // TTextGraphic reports exactly these two stages while it reads the file.
  EXPECT_EQ(stages, (std::vector<TProgressStage>{psStarting, psEnding}));
  // A single change: the load reports only when the new graphic is installed, once reading has
  // finished.
  EXPECT_EQ(changes, 1);
  picture.Graphic()->SetTransparent(true);
  // The test expects a change made to the installed graphic to reach the picture's OnChange
  // through the hook put on the graphic.
  EXPECT_EQ(changes, 2);
}

TEST_F(PictureFiles, ClipboardFormatsChooseTheirClass) {
  // An arbitrary format that nothing registers before this test does.
  constexpr uint16_t kFormat = 0xC0DE;
  TPicture picture;
  EXPECT_FALSE(TPicture::SupportsClipboardFormat(kFormat));
  // Before registration the lookup fails and nothing is created.
  EXPECT_THROW(picture.LoadFromClipboardFormat(kFormat, nullptr, nullptr), EInvalidGraphic);
  TPicture::RegisterClipboardFormat(kFormat, GraphicClassOf<TTextGraphic>());
  EXPECT_TRUE(TPicture::SupportsClipboardFormat(kFormat));
  picture.LoadFromClipboardFormat(kFormat, nullptr, nullptr);
  // The text graphic writes the format with to_string, in decimal, so the expected text holds the
  // constant's decimal form.
  EXPECT_EQ(static_cast<TTextGraphic*>(picture.Graphic())->text, "clip 49374");
}

TEST(Picture, AssignCopiesTheGraphicInItsOwnClass) {
  TPicture source;
  source.Icon().SetHandle(CopyIcon(LoadIconW(nullptr, MAKEINTRESOURCEW(32512))));  // IDI_APPLICATION
  TPicture copy;
  copy.Assign(&source);
  ASSERT_NE(dynamic_cast<TIcon*>(copy.Graphic()), nullptr);
  // The copy gets a graphic object of its own, not a pointer to the source's.
  EXPECT_NE(copy.Graphic(), source.Graphic());
  EXPECT_EQ(copy.Width(), source.Width());

  TBitmap bitmap;
  bitmap.SetSize(5, 6);
  // A graphic may be assigned directly as well; the icon is replaced by a copy of the bitmap.
  copy.Assign(&bitmap);
  ASSERT_NE(dynamic_cast<TBitmap*>(copy.Graphic()), nullptr);
  EXPECT_EQ(copy.Height(), 6);
  // A null source empties the picture, which then reports a width of 0.
  copy.Assign(nullptr);
  EXPECT_EQ(copy.Graphic(), nullptr);
  EXPECT_EQ(copy.Width(), 0);
}

TEST(Picture, AskingForABitmapReplacesAnotherGraphic) {
  TPicture picture;
  // Creates an icon first, so the next call must replace it.
  picture.Icon();
  TBitmap& bitmap = picture.Bitmap();
  EXPECT_EQ(picture.Graphic(), &bitmap);
  // A second call finds a bitmap already there and returns it unchanged.
  EXPECT_EQ(&picture.Bitmap(), &bitmap);
}

}  // namespace
}  // namespace plat
