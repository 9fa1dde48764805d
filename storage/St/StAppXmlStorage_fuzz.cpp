// Any text as the content of the XML file storage, then every read the
// console makes of "Position.xml" and a walk of what is there.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "storage/St/StAppXmlStorage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  plat::ComponentPtr<storage::TStAppXMLFileStorage> s(new storage::TStAppXMLFileStorage(nullptr));
  s->SetRootNodeName(u"pos");
  try {
    s->SetContentText(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const plat::Exception&) {
    // A parse error keeps what was read before it.
  }
  const std::u16string path = u"RoroDuroDeviDerudaForm\\";
  for (const char16_t* name : {u"FormVersion", u"ShowCmd", u"Flags", u"PixelsPerInch", u"cbPFind_ItemIndex",
                               u"ColWidth0", u"ColPosition5", u"SortColumn"})
    s->ReadInteger(path + name, 0);
  for (const char16_t* name : {u"sbtnShowOnlyOnline_Down", u"ColVisible3"}) s->ReadBoolean(path + name, true);
  for (const char16_t* name : {u"NormPos", u"MinMaxPos(1280x1024)"}) s->ReadString(path + name, u"");
  try {
    s->ReadFloat(path + u"Float", 0);
  } catch (const plat::Exception&) {
  }
  std::vector<std::u16string> names;
  s->EnumFolders(u"", names);
  for (const std::u16string& folder : std::vector<std::u16string>(names)) {
    std::vector<std::u16string> values;
    s->EnumValues(folder, values);
    for (const std::u16string& value : values) {
      try {
        s->ReadString(folder + u"\\" + value, u"");
      } catch (const plat::Exception&) {
      }
    }
  }
  s->ContentText();
  return 0;
}
