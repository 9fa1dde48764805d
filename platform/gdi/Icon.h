// TIcon: an icon picture over an HICON, read from and written to the icon
// file format (the bytes it was read from are kept and written back), and
// loaded from the program's icon resources.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/GdiHandles.h"
#include "platform/gdi/Graphic.h"

namespace plat {

class TIcon : public TGraphic {
 public:
  // Empty and transparent.
  TIcon();
  const char* ClassName() const override { return "TIcon"; }
  // From another icon: its file bytes and a copy of its handle; null
  // empties this one.
  void Assign(const TPersistent* source) override;

  bool Empty() const override { return !handle_; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  // Raise EInvalidGraphicOperation "Cannot change the size of an icon".
  void SetWidth(int value) override;
  void SetHeight(int value) override;

  HICON Handle() const { return handle_.get(); }
  // Takes ownership; the icon is written from the handle from now on.
  void SetHandle(HICON icon);
  [[nodiscard]] HICON ReleaseHandle();

  // The icon at the size of `rect`.
  void Draw(TCanvas& canvas, const TRect& rect) override;

  // An icon (type 1) or cursor (type 2) file from the current position; the
  // image chosen for the screen becomes the handle. Damaged data raises
  // EInvalidGraphic "Icon image is not valid".
  void LoadFromStream(TStream& stream) override;
  // The bytes read, unchanged; an icon made from a handle is written as one
  // image (32 bits with alpha when the colours carry any, 24 otherwise,
  // monochrome for a colourless icon) with its mask. An empty icon writes
  // nothing.
  void SaveToStream(TStream& stream) override;
  // An icon group resource (RT_GROUP_ICON) with every image in it;
  // EResNotFound when missing.
  void LoadFromResourceName(HINSTANCE instance, const std::string& name);
  void LoadFromResourceID(HINSTANCE instance, int id);

 private:
  void LoadFromBytes(std::vector<uint8_t> bytes);
  void LoadGroup(HINSTANCE instance, const wchar_t* name, const std::string& shownName);
  void TakeHandle(UniqueHicon icon);

  UniqueHicon handle_;
  std::vector<uint8_t> data_;  // the file the icon came from, when it came from one
  int width_ = 0;
  int height_ = 0;
};

// Size of an icon handle: its colour bitmap, else its mask's width and half
// its height; the system icon size when the handle says nothing.
TSize IconSize(HICON icon);

}  // namespace plat
