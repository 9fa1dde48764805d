// The main window's skin manager and the values it is stored with.
#include "console/MainForm.h"

#include "platform/io/ResourceStream.h"
#include "platform/text/CodePage.h"

namespace console {

namespace {

// The class names of the lazy trees that get skin wrappers.
constexpr const char* kLazyTreeClasses =
    "TLazyStringTree\r\nTLazyStringTreeDB\r\nTLazyExplorerListview\r\nTLazyExplorerTreeview\r\n"
    "TLazyExplorerTree\r\nTLazyDrawTree\r\n";

// The stored skins of the program's "STOREDSKINS" resource; none when the
// module has no such resource.
void AddStoredSkins(skin::TxStoredSkins& skins) {
  try {
    plat::TResourceStream blob(nullptr, "STOREDSKINS", reinterpret_cast<const wchar_t*>(RT_RCDATA));
    skins.AddFromBlob(std::span<const uint8_t>(blob.Memory(), static_cast<size_t>(blob.Size())));
  } catch (const plat::EResNotFound&) {
  }
}

// The pictures of the title buttons: white strokes on the key colour, which
// the title bar shows through (the bottom left pixel names it).
enum class TitleGlyph { Help, Arrears, Log };

void DrawTitleGlyph(plat::TBitmap& glyph, TitleGlyph kind) {
  constexpr int kSize = 14;
  glyph.SetPixelFormat(plat::pf24bit);
  glyph.SetSize(kSize, kSize);
  plat::TCanvas& canvas = glyph.Canvas();
  canvas.Brush().SetColor(plat::clFuchsia);
  canvas.FillRect(plat::Rect(0, 0, kSize, kSize));
  canvas.Pen().SetColor(plat::clWhite);
  canvas.Brush().SetColor(plat::clWhite);
  switch (kind) {
    case TitleGlyph::Help: {
      // A question mark, drawn pixel by pixel so that no smoothed edge
      // mixes with the key colour.
      static const char* const kMark[] = {"..XXXX..", ".XX..XX.", ".....XX.", "....XX..", "...XX...",
                                          "...XX...", "........", "...XX...", "...XX..."};
      for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 8; ++x)
          if (kMark[y][x] == 'X') canvas.SetPixels(3 + x, 2 + y, plat::clWhite);
      break;
    }
    case TitleGlyph::Arrears:
      // A wallet: its body, the flap and the clasp.
      canvas.Brush().SetStyle(plat::bsClear);
      canvas.Rectangle(1, 3, 13, 12);
      canvas.Rectangle(7, 6, 13, 10);
      canvas.SetPixels(9, 7, plat::clWhite);
      canvas.MoveTo(2, 2);
      canvas.LineTo(10, 2);
      break;
    case TitleGlyph::Log:
      // A page of lines.
      canvas.Brush().SetStyle(plat::bsClear);
      canvas.Rectangle(2, 1, 12, 13);
      for (int y = 4; y <= 10; y += 3) {
        canvas.MoveTo(4, y);
        canvas.LineTo(10, y);
      }
      break;
  }
  // The key colour at the bottom left names the transparent colour.
  canvas.SetPixels(0, kSize - 1, plat::clFuchsia);
}

}  // namespace

void TRoroDuroDeviDerudaForm::BuildSkinProvider() {
  xSkinProvider = new skin::TxSkinProvider(this);
  xSkinProvider->SetName("xSkinProvider");
  xSkinProvider->SnapBuffer = 100;
  xSkinProvider->SetUseGlobalColor(false);
  // Laid out from the right: an empty slot next to the system buttons,
  // then help, the debt wallets and the journal.
  skin::TxTitleButtons& buttons = xSkinProvider->TitleButtons();
  skin::TxTitleButton& nil = buttons.Add();
  nil.Name = "tsNil";
  nil.Enabled = false;
  nil.UseSkinData = false;
  struct Entry {
    const char* name;
    TitleGlyph glyph;
    void (TRoroDuroDeviDerudaForm::*open)();
  };
  const Entry entries[] = {{"tsHelp", TitleGlyph::Help, &TRoroDuroDeviDerudaForm::mAboutClick},
                           {"tsArrears", TitleGlyph::Arrears, &TRoroDuroDeviDerudaForm::mArrearsClick},
                           {"tslog", TitleGlyph::Log, &TRoroDuroDeviDerudaForm::mOperationsClick}};
  for (const Entry& entry : entries) {
    skin::TxTitleButton& button = buttons.Add();
    button.Name = entry.name;
    DrawTitleGlyph(button.Glyph(), entry.glyph);
    button.OnMouseUp = [this, open = entry.open](plat::TPersistent*, plat::TMouseButton, plat::TShiftState, int, int) {
      (this->*open)();
    };
  }
}

void TRoroDuroDeviDerudaForm::BuildSkinManager() {
  // In the order the window stores them: the name comes after the stored
  // skins and the directory it is looked for in.
  xSkinManager = new skin::TxSkinManager(this);
  xSkinManager->SetName("xSkinManager");
  xSkinManager->AnimEffects().SkinChanging.Active = false;
  AddStoredSkins(xSkinManager->InternalSkins());
  skin::TzMenuSupport& menus = xSkinManager->MenuSupport();
  menus.IcoLineSkin = "ICOLINE";
  menus.ExtraLineFont().SetName("Tahoma");
  menus.ExtraLineFont().SetHeight(-11);
  xSkinManager->SetSkinDirectory("c:\\Skins");
  xSkinManager->SetSkinName(plat::Ansi(u8"SteelBlue (внутренний)"));
  xSkinManager->ThirdParty().SetByIndex(skin::tpLazyTrees, kLazyTreeClasses);
}

}  // namespace console
