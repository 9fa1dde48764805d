// TPicture: holds any graphic and picks its class from a file extension or
// a clipboard format, through registries that picture classes join at
// start-up.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/classes/Persistent.h"
#include "platform/gdi/Graphic.h"
#include "platform/gdi/NotifyEvent.h"

namespace plat {

class TBitmap;
class TIcon;

// Stands for a graphic class in the registries: how to make one, and which
// class it is.
struct TGraphicClass {
  std::type_index type;
  std::unique_ptr<TGraphic> (*create)();
};

template <class T>
const TGraphicClass& GraphicClassOf() {
  static const TGraphicClass info{typeid(T), []() -> std::unique_ptr<TGraphic> { return std::make_unique<T>(); }};
  return info;
}

struct TFileFormat {
  std::string extension;  // lower case, without the dot
  std::string description;
  const TGraphicClass* graphicClass;
};

class TPicture : public TPersistent {
 public:
  TPicture();
  ~TPicture() override;
  const char* ClassName() const override { return "TPicture"; }
  // From a picture or a graphic: a copy of its graphic (of the same class);
  // null empties the picture.
  void Assign(const TPersistent* source) override;

  // Null while the picture is empty.
  TGraphic* Graphic() const { return graphic_.get(); }
  void SetGraphic(std::unique_ptr<TGraphic> graphic);
  // The graphic as a bitmap (or icon); any other graphic is replaced by an
  // empty one of that class first.
  TBitmap& Bitmap();
  TIcon& Icon();
  int Width() const { return graphic_ ? graphic_->Width() : 0; }
  int Height() const { return graphic_ ? graphic_->Height() : 0; }

  // The class registered for the file's extension (the latest registration
  // wins, case ignored) reads the file; an unknown extension raises
  // EInvalidGraphic "Unknown picture file extension (.xyz)" and keeps the
  // picture as it was.
  void LoadFromFile(const std::string& fileName);
  void SaveToFile(const std::string& fileName);
  // The class registered for the format reads the data; an unregistered
  // format raises EInvalidGraphic "Unsupported clipboard format".
  void LoadFromClipboardFormat(uint16_t format, HANDLE data, HPALETTE palette);
  void SaveToClipboardFormat(uint16_t& format, HANDLE& data, HPALETTE& palette);

  // The registries, for the whole program; picture classes join them when
  // the program starts and leave when it ends. Bitmaps ("bmp"), icons
  // ("ico") and JPEG images ("jpg", "jpeg") are registered from the start.
  static void RegisterFileFormat(const std::string& extension, const std::string& description,
                                 const TGraphicClass& graphicClass);
  static void RegisterClipboardFormat(uint16_t format, const TGraphicClass& graphicClass);
  // Removes every file and clipboard registration of the class.
  static void UnregisterGraphicClass(const TGraphicClass& graphicClass);
  static bool SupportsClipboardFormat(uint16_t format);
  // In order of registration.
  static std::vector<TFileFormat> FileFormats();

  // The graphic changed or was replaced.
  TNotifyEvent OnChange;
  // Passed on from the graphic while it loads.
  TProgressEvent OnProgress;

 private:
  void Changed();
  void Install(std::unique_ptr<TGraphic> graphic);

  std::unique_ptr<TGraphic> graphic_;
};

}  // namespace plat
