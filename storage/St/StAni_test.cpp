// The animated-cursor picture under Wine: files made here read through the
// picture registry, the play timer on a real window, the frame strip, the
// round trip through a file, and the system's own cursor loader taking what
// is written.
#include "storage/St/StAni.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/gdi/BmpFormat.h"
#include "platform/gdi/Canvas.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/GraphicsErrors.h"
#include "platform/gdi/IconFormat.h"
#include "storage/St/RiffTestBytes_test.h"
#include "platform/gdi/Picture.h"
#include "platform/gdi/ScreenShot_test.h"
#include "platform/io/Stream.h"
#include "platform/win/TestSupport_win.h"

namespace storage {
namespace {

using test::Bytes;
using test::Chunk;
using test::Put32;
using plat::test::PumpUntil;

// Pure colours, so the pixel at a frame's centre shows which frame was drawn.
constexpr plat::TColor kRed = plat::RgbColor(255, 0, 0);
constexpr plat::TColor kLime = plat::RgbColor(0, 255, 0);
constexpr plat::TColor kBlue = plat::RgbColor(0, 0, 255);

// A 24-bit image of one colour with an all-opaque mask.
Bytes IconImage(int size, plat::TColor color) {
  // A 24-bit uncompressed header whose height is doubled to count the mask below the colour rows.
  BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), size, size * 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  Bytes out(sizeof(header));
  std::memcpy(out.data(), &header, sizeof(header));
  // Row lengths padded by RowBytes: for 32 pixels at 24 bits that is 96 bytes, already a multiple
  // of 4.
  const size_t colorRow = plat::bmp::RowBytes(size, 24);
  for (int y = 0; y < size; ++y) {
    Bytes row(colorRow, 0);
    for (int x = 0; x < size; ++x) {
      // 24-bit pixels are stored blue, green, red.
      row[size_t(x) * 3] = plat::ColorBlue(color);
      row[size_t(x) * 3 + 1] = plat::ColorGreen(color);
      row[size_t(x) * 3 + 2] = plat::ColorRed(color);
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  // An all-zero 1-bit mask leaves every pixel opaque.
  out.insert(out.end(), plat::bmp::RowBytes(size, 1) * size_t(size), 0);
  return out;
}

// An icon (type 1) or cursor (type 2, hotspot in the entry) file.
Bytes IconFile(uint16_t type, int size, plat::TColor color, uint16_t hotX = 0, uint16_t hotY = 0) {
  const Bytes image = IconImage(size, color);
  plat::ico::Image entry;
  entry.width = size;
  entry.height = size;
  entry.bitCount = 24;
  entry.bytes = image;
  // Writes a one-image icon file, then overwrites the type byte at offset 2. For a cursor, bytes
  // 10 to 13 of the first entry (planes and bit count in an icon) receive the hotspot, low byte
  // first.
  Bytes file = plat::ico::WriteFile(1, {&entry, 1});
  file[2] = uint8_t(type);
  if (type == 2) {
    file[10] = uint8_t(hotX);
    file[11] = uint8_t(hotX >> 8);
    file[12] = uint8_t(hotY);
    file[13] = uint8_t(hotY >> 8);
  }
  return file;
}

Bytes Join(const char* head, const std::vector<Bytes>& parts) {
  Bytes data(head, head + 4);
  for (const Bytes& p : parts) data.insert(data.end(), p.begin(), p.end());
  return data;
}
Bytes Riff(const std::vector<Bytes>& chunks) { return Chunk("RIFF", Join("ACON", chunks)); }
Bytes List(const char* type, const std::vector<Bytes>& chunks) { return Chunk("LIST", Join(type, chunks)); }
Bytes Words(std::initializer_list<uint32_t> values) {
  Bytes out;
  for (uint32_t v : values) Put32(out, v);
  return out;
}
Bytes Anih(uint32_t frames, uint32_t rate, uint32_t flags = 1) {
  return Chunk("anih", Words({36, frames, 0, 0, 0, 0, 0, rate, flags}));
}
// UTF-16 little-endian followed by a zero character, as INFO text is read up to its zero.
Bytes Text(const std::u16string& text) {
  Bytes out;
  for (char16_t c : text) {
    out.push_back(uint8_t(c));
    out.push_back(uint8_t(c >> 8));
  }
  out.insert(out.end(), {0, 0});
  return out;
}

// Red icon, lime cursor with hotspot (5, 9); shown red, lime, red, lime.
Bytes TwoFrameFile(uint32_t rate0 = 6, uint32_t rate1 = 30) {
  // Flags 3 keep the icon bit. The rate chunk gives the steps rate0, rate1, rate0, rate1,
  // replacing the default of 12, and the sequence alternates frames 0 and 1.
  return Riff({List("INFO", {Chunk("INAM", Text(u"Blink")), Chunk("IART", Text(u"Q team"))}), Anih(2, 12, 3),
               Chunk("rate", Words({rate0, rate1, rate0, rate1})), Chunk("seq ", Words({0, 1, 0, 1})),
               List("fram", {Chunk("icon", IconFile(1, 32, kRed)), Chunk("icon", IconFile(2, 32, kLime, 5, 9))})});
}

void Load(TStAni& ani, const Bytes& file) {
  // Loads through the graphic's own stream loader from an in-memory copy of the bytes.
  plat::TMemoryStream stream(file);
  ani.LoadFromStream(stream);
}

std::string TempFile(const char* name) {
  char dir[MAX_PATH];
  // The returned temp directory ends with a separator, so the name is appended directly.
  GetTempPathA(MAX_PATH, dir);
  return std::string(dir) + name;
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
  plat::TFileStream file(path, plat::FileMode::Create);
  file.WriteBuffer(bytes.data(), bytes.size());
}

// The colour at the centre of a step's icon drawn on a bitmap.
plat::TColor CentreOfStep(TStAni& ani, int step) {
  // A 48x48 24-bit target fits the 32-pixel frames. The sample is taken at half the animation's
  // reported width and height, which is the drawn frame's centre.
  plat::TBitmap target;
  target.SetPixelFormat(plat::pf24bit);
  target.SetSize(48, 48);
  ani.SetCurrentStep(step);
  ani.Draw(target.Canvas(), {0, 0, 48, 48});
  return target.Canvas().Pixels(ani.Width() / 2, ani.Height() / 2);
}

class AniTest : public plat::test::WinTest {};

TEST_F(AniTest, FilesOfTheAniExtensionOpenThroughThePicture) {
  bool registered = false;
  for (const plat::TFileFormat& f : plat::TPicture::FileFormats())
    registered = registered || (f.extension == "ani" && f.description == "ANI Image");
  EXPECT_TRUE(registered);
  const std::string path = TempFile("quorvenda-blink.ani");
  WriteBytes(path, TwoFrameFile());
  plat::TPicture picture;
  picture.LoadFromFile(path);
  // The cast shows that the picture created a TStAni for the file rather than another graphic.
  auto* ani = dynamic_cast<TStAni*>(picture.Graphic());
  ASSERT_NE(ani, nullptr);
  EXPECT_EQ(ani->ImageCount(), 2);
  EXPECT_EQ(picture.Width(), 32);
  EXPECT_EQ(picture.Height(), 32);
  std::remove(path.c_str());
}

TEST_F(AniTest, StepsFollowTheSequenceWithTheirRatesAndHotspots) {
  TStAni ani;
  Load(ani, TwoFrameFile());
  EXPECT_EQ(ani.StepCount(), 4);
  EXPECT_EQ(ani.CurrentStep(), 0);
  EXPECT_EQ(ani.NameText(), u"Blink");
  EXPECT_EQ(ani.ArtistText(), u"Q team");
  EXPECT_EQ(ani.MaxIconColors(), 0);  // 24-bit images
  const uint32_t jiffies[] = {6, 30, 6, 30};
  for (int s = 0; s < 4; ++s) {
    TStIconFrame* step = ani.Step(s);
    ASSERT_NE(step, nullptr);
    // Steps 0 to 3 use images 0, 1, 0, 1 as the sequence says, and their times come from the rate
    // chunk.
    EXPECT_EQ(step->Image(), ani.ImageIcon(s % 2));
    EXPECT_EQ(step->Jiffies(), jiffies[s]);
  }
  // Step numbers outside 0..3 give null rather than raising.
  EXPECT_EQ(ani.Step(4), nullptr);
  EXPECT_EQ(ani.Step(-1), nullptr);
  // The icon's hotspot is its centre; the cursor keeps its own.
  EXPECT_TRUE(ani.Frame(0).fromIcon);
  // The icon's hotspot is the centre of its 32x32 image; the cursor keeps the (5, 9) stored in its
  // entry.
  EXPECT_EQ(ani.Frame(0).hotSpot, (plat::TPoint{16, 16}));
  EXPECT_FALSE(ani.Frame(1).fromIcon);
  EXPECT_EQ(ani.Frame(1).hotSpot, (plat::TPoint{5, 9}));
  EXPECT_EQ(CentreOfStep(ani, 1), kLime);
  EXPECT_EQ(CentreOfStep(ani, 2), kRed);
}

TEST_F(AniTest, WithoutSequenceFramesPlayInFileOrderAtTheDefaultRate) {
  TStAni ani;
  Load(ani, Riff({Anih(3, 12), List("fram", {Chunk("icon", IconFile(1, 16, kRed)),
                                             Chunk("icon", IconFile(1, 16, kLime)),
                                             Chunk("icon", IconFile(1, 16, kBlue))})}));
  EXPECT_EQ(ani.StepCount(), 3);
  EXPECT_EQ(ani.Step(2)->Image(), ani.ImageIcon(2));
  EXPECT_EQ(ani.Step(2)->Jiffies(), 12u);
  EXPECT_EQ(CentreOfStep(ani, 2), kBlue);
  ani.SetCurrentStep(0);
  ani.NextStep();
  EXPECT_EQ(ani.CurrentStep(), 1);
  // Step 1 lasts 12 jiffies, and 12 * 1000 / 60 = 200 ms.
  EXPECT_EQ(ani.PlayInterval(), 200u);  // 12 jiffies
  // Stops the timer that NextStep started, so no tick arrives after the test.
  ani.SetPlaying(false);
}

TEST_F(AniTest, NextStepWaitsEachStepsTimeAndWrapsAround) {
  TStAni ani;
  Load(ani, TwoFrameFile(6, 30));
  int changes = 0;
  ani.OnChange = [&](plat::TPersistent*) { ++changes; };
  // From step 0, NextStep moves to step 1, whose 30 jiffies give 500 ms. Step 2's 6 jiffies give
  // 100 ms. Four calls wrap back to step 0, each raises OnChange, and stepping leaves the
  // animation playing.
  ani.NextStep();
  EXPECT_EQ(ani.CurrentStep(), 1);
  EXPECT_EQ(ani.PlayInterval(), 500u);
  ani.NextStep();
  EXPECT_EQ(ani.PlayInterval(), 100u);
  ani.NextStep();
  ani.NextStep();
  EXPECT_EQ(ani.CurrentStep(), 0);
  EXPECT_EQ(changes, 4);
  EXPECT_TRUE(ani.Playing());
  ani.SetPlaying(false);

  TStAni still;
  Load(still, TwoFrameFile(0, 0));
  still.NextStep();
  EXPECT_EQ(still.PlayInterval(), 100u);  // a rate of 0 plays at 100 ms
  still.SetPlaying(false);
}

TEST_F(AniTest, PlayingAnimatesAWindow) {
  plat::TForm* form = MakeForm();
  form->SetBounds(50, 50, 200, 150);
  form->Show();
  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(form->Handle()) != 0; }));
  TStAni ani;
  // Rates of one jiffy each, about 17 ms, so five changes arrive well within the 5-second limit.
  Load(ani, TwoFrameFile(1, 1));
  HDC dc = GetDC(form->Handle());
  plat::TCanvas canvas;
  canvas.SetHandle(dc);
  std::vector<int> shown;
  std::vector<plat::TColor> colours;
  ani.OnChange = [&](plat::TPersistent*) {
    // Each change draws the new step at (10, 10) and samples (26, 26), the centre of a 32-pixel
    // frame placed there.
    ani.Draw(canvas, {10, 10, 60, 60});
    GdiFlush();
    shown.push_back(ani.CurrentStep());
    colours.push_back(GetPixel(dc, 26, 26));
  };
  ani.SetPlaying(true);
  EXPECT_TRUE(PumpUntil([&] { return shown.size() >= 5; }, 5000));
  ani.SetPlaying(false);
  // The strip of every step below the animation, left for a person to see.
  canvas.Draw(10, 70, *ani.FrameStrip(plat::clWhite, false, true));
  GdiFlush();
  EXPECT_EQ(GetPixel(dc, 10 + 32 + 16, 70 + 16), kLime);
  canvas.SetHandle(nullptr);
  ReleaseDC(form->Handle(), dc);
  plat::test::PumpPending();
  char exe[MAX_PATH];
  const std::string exePath(exe, GetModuleFileNameA(nullptr, exe, MAX_PATH));
  // The screenshot is saved next to the test executable.
  plat::test::SaveScreenshot(form->Handle(), exePath.substr(0, exePath.find_last_of("\\/") + 1) + "ani-playing.bmp");
  ASSERT_GE(shown.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    // Playing starts at step 0, so the n-th change shows step (n + 1) % 4. Odd steps show the lime
    // cursor, even steps the red icon.
    EXPECT_EQ(shown[i], int((i + 1) % 4)) << i;
    EXPECT_EQ(colours[i], shown[i] % 2 ? kLime : kRed) << i;
  }
}

TEST_F(AniTest, BitmapsGetTheFrameStripOnTheirBrushColour) {
  TStAni ani;
  Load(ani, TwoFrameFile());
  ani.SetCurrentStep(3);
  plat::TBitmap strip;
  // The brush colour becomes the strip's background.
  strip.Canvas().Brush().SetColor(plat::clWhite);
  strip.Assign(&ani);
  ASSERT_EQ(strip.Width(), 4 * 32);
  ASSERT_EQ(strip.Height(), 32);
  // Only red, lime and white occur, so the strip is reduced to a 4-bit image.
  EXPECT_EQ(strip.PixelFormat(), plat::pf4bit);  // reduced to 16 colours
  const plat::TColor expected[] = {kRed, kLime, kRed, kLime};
  for (int c = 0; c < 4; ++c) EXPECT_EQ(strip.Canvas().Pixels(c * 32 + 16, 16), expected[c]) << c;
  // Assigning to the bitmap leaves the current step where it was.
  EXPECT_EQ(ani.CurrentStep(), 3);

  // With these arguments the strip is a column: step 1's centre is at y 32 + 16.
  const std::unique_ptr<plat::TBitmap> column = ani.FrameStrip(plat::clWhite, true, false);
  EXPECT_EQ(column->Width(), 32);
  EXPECT_EQ(column->Height(), 4 * 32);
  EXPECT_EQ(column->Canvas().Pixels(16, 32 + 16), kLime);

  plat::TIcon icon;
  icon.Assign(&ani);
  EXPECT_EQ(icon.Width(), 32);
  EXPECT_FALSE(icon.Empty());

  TStAni empty;
  // Assigning an animation with no frames leaves the bitmap empty.
  strip.Assign(&empty);
  EXPECT_TRUE(strip.Empty());
}

TEST_F(AniTest, SavingAndLoadingKeepsEverything) {
  TStAni ani;
  Load(ani, TwoFrameFile());
  const std::string path = TempFile("quorvenda-saved.ani");
  ani.SaveToFile(path);
  TStAni back;
  back.LoadFromFile(path);
  EXPECT_EQ(back.NameText(), u"Blink");
  EXPECT_EQ(back.ArtistText(), u"Q team");
  EXPECT_EQ(back.StepRates(), ani.StepRates());
  EXPECT_EQ(back.StepOrder(), ani.StepOrder());
  EXPECT_EQ(back.StepCount(), 4);
  EXPECT_EQ(back.ImageCount(), 2);
  EXPECT_EQ(back.AniHeader(), ani.AniHeader());
  EXPECT_FALSE(back.Frame(1).fromIcon);
  EXPECT_EQ(back.Frame(1).hotSpot, (plat::TPoint{5, 9}));
  const auto before = ani.FrameStrip(plat::clWhite, false, false);
  const auto after = back.FrameStrip(plat::clWhite, false, false);
  // Samples every 7th column and every 5th row of the two strips rather than every pixel.
  for (int x = 0; x < before->Width(); x += 7)
    for (int y = 0; y < before->Height(); y += 5)
      ASSERT_EQ(after->Canvas().Pixels(x, y), before->Canvas().Pixels(x, y)) << x << "," << y;

  // The system's own loader takes the file as an animated cursor.
  const std::wstring wide(path.begin(), path.end());
  // LoadImageW with IMAGE_CURSOR and LR_LOADFROMFILE reads the saved file itself; the cursor
  // handle it returns must then be destroyed.
  HANDLE cursor = LoadImageW(nullptr, wide.c_str(), IMAGE_CURSOR, 0, 0, LR_LOADFROMFILE);
  EXPECT_NE(cursor, nullptr);
  if (cursor) DestroyCursor(static_cast<HCURSOR>(cursor));
  std::remove(path.c_str());
}

TEST_F(AniTest, LoadingReplacesFramesAndABadFileLosesNothing) {
  TStAni ani;
  Load(ani, TwoFrameFile());
  // A second load replaces everything, including the title and the sequence, which this file
  // lacks.
  Load(ani, Riff({Anih(1, 3), List("fram", {Chunk("icon", IconFile(1, 16, kBlue))})}));
  EXPECT_EQ(ani.ImageCount(), 1);
  EXPECT_EQ(ani.StepCount(), 1);
  EXPECT_TRUE(ani.NameText().empty());
  EXPECT_TRUE(ani.StepOrder().empty());
  EXPECT_EQ(ani.Width(), 16);

  // A bare RIFF tag, an anih without the icon flag, and 40 zero bytes that are no icon file. Each
  // must raise while the loaded blue frame stays drawable.
  const Bytes bad[] = {Bytes{'R', 'I', 'F', 'F'}, Riff({Anih(1, 3, 0)}),
                       Riff({Anih(1, 3), List("fram", {Chunk("icon", Bytes(40, 0))})})};
  for (const Bytes& file : bad) {
    try {
      Load(ani, file);
      ADD_FAILURE() << "no error";
    } catch (const plat::EReadError& e) {
      EXPECT_STREQ(e.what(), "Stream read error");
    }
    EXPECT_EQ(ani.ImageCount(), 1);
    EXPECT_EQ(CentreOfStep(ani, 0), kBlue);
  }
}

TEST_F(AniTest, ASequenceNamingAMissingFrameFailsWhenThatStepIsUsed) {
  TStAni ani;
  // The sequence names frame 4 in a one-frame file. Loading accepts it, and only Step(1) raises
  // EListError.
  Load(ani, Riff({Anih(1, 3), Chunk("seq ", Words({0, 4})), List("fram", {Chunk("icon", IconFile(1, 16, kBlue))})}));
  EXPECT_EQ(ani.StepCount(), 2);
  EXPECT_NE(ani.Step(0), nullptr);
  EXPECT_THROW(ani.Step(1), plat::EListError);
  // Showing that step paints nothing and has no size; the strip leaves its
  // place empty.
  ani.SetCurrentStep(1);
  EXPECT_EQ(ani.CurrentStep(), 1);
  EXPECT_EQ(ani.Width(), 0);
  EXPECT_EQ(CentreOfStep(ani, 1), plat::clWhite);
  const auto strip = ani.FrameStrip(plat::clWhite, false, false);
  EXPECT_EQ(strip->Canvas().Pixels(8, 8), kBlue);
  // Step 1's cell, x 16 to 31, keeps the background colour.
  EXPECT_EQ(strip->Canvas().Pixels(16 + 8, 8), plat::clWhite);
}

TEST_F(AniTest, AssignCopiesFramesAndPlayState) {
  TStAni source;
  Load(source, TwoFrameFile());
  source.SetCurrentStep(1);
  source.SetPlaying(true);
  TStAni copy;
  copy.Assign(&source);
  // Stopping the source after the copy shows that the copy keeps its own play state.
  source.SetPlaying(false);
  EXPECT_EQ(copy.ImageCount(), 2);
  EXPECT_EQ(copy.StepCount(), 4);
  EXPECT_EQ(copy.CurrentStep(), 1);
  EXPECT_TRUE(copy.Playing());
  // The copy holds icon handles of its own, not the source's.
  EXPECT_NE(copy.ImageIcon(0), source.ImageIcon(0));
  EXPECT_EQ(copy.Frame(1).hotSpot, (plat::TPoint{5, 9}));
  EXPECT_EQ(CentreOfStep(copy, 1), kLime);
  copy.SetPlaying(false);
  // Assigning null empties the copy and sets the current step to -1.
  copy.Assign(nullptr);
  EXPECT_TRUE(copy.Empty());
  EXPECT_EQ(copy.ImageCount(), 0);
  EXPECT_EQ(copy.CurrentStep(), -1);
  plat::TBitmap bitmap;
  // A bitmap cannot be converted into an animation, so Assign raises EConvertError.
  EXPECT_THROW(copy.Assign(&bitmap), plat::EConvertError);
}

TEST_F(AniTest, RefusedOperationsSayWhy) {
  TStAni ani;
  const auto expectMessage = [](const auto& call, const char* message) {
    try {
      call();
      ADD_FAILURE() << "no error for " << message;
    } catch (const plat::EInvalidGraphicOperation& e) {
      EXPECT_STREQ(e.what(), message);
    }
  };
  plat::TMemoryStream out;
  // An empty animation refuses to save and writes no bytes.
  expectMessage([&] { ani.SaveToStream(out); }, "Invalid image");
  EXPECT_EQ(out.Size(), 0);
  Load(ani, TwoFrameFile());
  expectMessage([&] { ani.SetWidth(10); }, "Cannot change the size of an icon");
  expectMessage([&] { ani.SetHeight(10); }, "Cannot change the size of an icon");
  uint16_t format = 0;
  HANDLE data = nullptr;
  HPALETTE palette = nullptr;
  expectMessage([&] { ani.SaveToClipboardFormat(format, data, palette); }, "Clipboard does not support Icons");
  expectMessage([&] { ani.LoadFromClipboardFormat(CF_BITMAP, nullptr, nullptr); }, "Clipboard does not support Icons");
  EXPECT_TRUE(ani.Transparent());
  ani.SetTransparent(false);
  // Transparency cannot be turned off; Transparent stays true.
  EXPECT_TRUE(ani.Transparent());
}

}  // namespace
}  // namespace storage
