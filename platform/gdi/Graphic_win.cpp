// TGraphic: the shared parts of every picture class.
#include "platform/gdi/Graphic.h"

#include <typeinfo>

#include "platform/gdi/GdiHandles.h"
#include "platform/gdi/GraphicsErrors.h"

namespace plat {

void TGraphic::SetTransparent(bool value) {
  if (value == transparent_) return;
  transparent_ = value;
  Changed();
}

// The base keeps no palette. The owner made here goes out of scope at once and deletes the palette
// it was given.
void TGraphic::SetPalette(HPALETTE palette) { UniqueHpalette unused(palette); }

void TGraphic::LoadFromFile(const std::string& fileName) {
  // DenyWrite lets other readers in while the load runs, but keeps writers out.
  TFileStream stream(fileName, FileMode::OpenRead, FileShare::DenyWrite);
  LoadFromStream(stream);
}

void TGraphic::SaveToFile(const std::string& fileName) {
  TFileStream stream(fileName, FileMode::Create);
  SaveToStream(stream);
}

void TGraphic::LoadFromClipboardFormat(uint16_t, HANDLE, HPALETTE) {
  throw EInvalidGraphicOperation("Clipboard format not supported");
}

void TGraphic::SaveToClipboardFormat(uint16_t&, HANDLE&, HPALETTE&) {
  throw EInvalidGraphicOperation("Clipboard format not supported");
}

bool TGraphic::Equals(TGraphic* other) {
  if (other == nullptr || typeid(*other) != typeid(*this)) return false;
  // An empty image equals only another empty one of the same class. No bytes are compared then,
  // and no stream is saved.
  if (Empty() || other->Empty()) return Empty() && other->Empty();
  TMemoryStream mine;
  TMemoryStream theirs;
  SaveToStream(mine);
  other->SaveToStream(theirs);
  return mine.Bytes() == theirs.Bytes();
}

void TGraphic::SetModified(bool value) {
  // True goes through Changed, which also fires OnChange. False just clears the flag and raises no
  // event.
  if (value) {
    Changed();
  } else {
    modified_ = false;
  }
}

void TGraphic::Changed() {
  // The flag is set before the handler runs, so OnChange already sees Modified() as true.
  modified_ = true;
  if (OnChange) OnChange(this);
}

void TGraphic::Progress(TProgressStage stage, uint8_t percentDone, bool redrawNow, const TRect& rect,
                        const std::string& message) {
  if (OnProgress) OnProgress(this, stage, percentDone, redrawNow, rect, message);
}

}  // namespace plat
