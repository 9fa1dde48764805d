// TGraphic: the abstract picture (bitmap, icon, JPEG and the registered
// formats) with its size, transparency, drawing, stream and file I/O and its
// change and progress events.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/classes/Persistent.h"
#include "platform/gdi/Geometry.h"
#include "platform/gdi/NotifyEvent.h"
#include "platform/io/Stream.h"
#include "platform/win/WinApi.h"

namespace plat {

class TCanvas;

enum TProgressStage : uint8_t { psStarting, psRunning, psEnding };

// Reports from long loads: `rect` is the part of the image that is ready and
// may be drawn when `redrawNow` is set.
using TProgressEvent = std::function<void(TPersistent* sender, TProgressStage stage, uint8_t percentDone,
                                          bool redrawNow, const TRect& rect, const std::string& message)>;

class TGraphic : public TPersistent {
 public:
  const char* ClassName() const override { return "TGraphic"; }

  virtual bool Empty() const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void SetWidth(int value) = 0;
  virtual void SetHeight(int value) = 0;
  virtual bool Transparent() const { return transparent_; }
  virtual void SetTransparent(bool value);
  virtual HPALETTE Palette() const { return nullptr; }
  // The graphic takes ownership of the palette; the base frees it at once.
  virtual void SetPalette(HPALETTE palette);

  // Draws the whole image stretched into `rect`; TCanvas::Draw and
  // StretchDraw call this.
  virtual void Draw(TCanvas& canvas, const TRect& rect) = 0;

  // Reads from the current position; leaves the stream after the image.
  virtual void LoadFromStream(TStream& stream) = 0;
  virtual void SaveToStream(TStream& stream) = 0;
  // File names are ANSI text.
  virtual void LoadFromFile(const std::string& fileName);
  virtual void SaveToFile(const std::string& fileName);
  // The base refuses with EInvalidGraphicOperation "Clipboard format not
  // supported"; formats that the clipboard carries override these.
  virtual void LoadFromClipboardFormat(uint16_t format, HANDLE data, HPALETTE palette);
  virtual void SaveToClipboardFormat(uint16_t& format, HANDLE& data, HPALETTE& palette);
  // The form-data form of the image; the base uses the stream format.
  virtual void ReadData(TStream& stream) { LoadFromStream(stream); }
  virtual void WriteData(TStream& stream) { SaveToStream(stream); }
  // Same class and the same saved bytes (two empty images are equal).
  virtual bool Equals(TGraphic* other);

  bool Modified() const { return modified_; }
  void SetModified(bool value);

  TNotifyEvent OnChange;
  TProgressEvent OnProgress;

 protected:
  virtual void Changed();
  void Progress(TProgressStage stage, uint8_t percentDone, bool redrawNow, const TRect& rect,
                const std::string& message);

 private:
  bool transparent_ = false;
  bool modified_ = false;
};

}  // namespace plat
