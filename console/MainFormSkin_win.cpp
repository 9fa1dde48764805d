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

}  // namespace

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
