// TPicture and the registries of picture file and clipboard formats.
#include "platform/gdi/Picture.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/GraphicsErrors.h"
#include "platform/gdi/Icon.h"
#include "platform/gdi/Jpeg.h"

namespace plat {
namespace {

// Clipboard formats map to classes like file extensions; the same format may appear more than
// once, and loading takes the newest entry.
struct ClipboardFormat {
  uint16_t format;
  const TGraphicClass* graphicClass;
};

struct Registry {
  std::vector<TFileFormat> files;
  std::vector<ClipboardFormat> clipboard;
};

// Each char passes through unsigned char because std::tolower is undefined for negative values
// other than EOF.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// A function-local static, built on its first call; the built-in formats come first, so anything
// registered later is searched before them.
Registry& TheRegistry() {
  static Registry registry = [] {
    Registry r;
    r.files.push_back({"bmp", "Bitmaps", &GraphicClassOf<TBitmap>()});
    r.files.push_back({"ico", "Icons", &GraphicClassOf<TIcon>()});
    r.files.push_back({"jpg", "JPEG Image File", &GraphicClassOf<TJPEGImage>()});
    r.files.push_back({"jpeg", "JPEG Image File", &GraphicClassOf<TJPEGImage>()});
    return r;
  }();
  return registry;
}

// The text after the last dot of the name (not of a folder), without it.
std::string ExtensionOf(const std::string& fileName) {
  // Example: "C:\\dir.bmp\\file" has its last dot before the last backslash, so the result is
  // empty; "b.BMP" gives "BMP", which the caller lowers.
  const size_t dot = fileName.find_last_of('.');
  const size_t slash = fileName.find_last_of("\\/:");
  if (dot == std::string::npos || (slash != std::string::npos && slash > dot)) return {};
  return fileName.substr(dot + 1);
}

// Searches from the back so the newest registration for an extension wins; the key is lowered to
// match the stored entries.
const TGraphicClass* FindByExtension(const std::string& extension) {
  const std::string wanted = Lower(extension);
  const auto& files = TheRegistry().files;
  for (auto it = files.rbegin(); it != files.rend(); ++it) {
    if (it->extension == wanted) return it->graphicClass;
  }
  return nullptr;
}

// Matches the exact dynamic type, so a subclass nobody registered is not found; the built-in
// classes are tried first, so they can still be copied after their file registrations are removed.
const TGraphicClass* FindByType(const TGraphic& graphic) {
  const std::type_index type(typeid(graphic));
  for (const TGraphicClass* known :
       {&GraphicClassOf<TBitmap>(), &GraphicClassOf<TIcon>(), &GraphicClassOf<TJPEGImage>()}) {
    if (known->type == type) return known;
  }
  for (const TFileFormat& f : TheRegistry().files) {
    if (f.graphicClass->type == type) return f.graphicClass;
  }
  for (const ClipboardFormat& c : TheRegistry().clipboard) {
    if (c.graphicClass->type == type) return c.graphicClass;
  }
  return nullptr;
}

}  // namespace

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

// Assigning to graphic_ destroys the previous graphic; the new one's events are rerouted so
// listeners see the picture as sender.
void TPicture::Install(std::unique_ptr<TGraphic> graphic) {
  graphic_ = std::move(graphic);
  if (graphic_) {
    graphic_->OnChange = [this](TPersistent*) { Changed(); };
    graphic_->OnProgress = [this](TPersistent*, TProgressStage stage, uint8_t percent, bool redraw, const TRect& rect,
                                  const std::string& message) {
      if (OnProgress) OnProgress(this, stage, percent, redraw, rect, message);
    };
  }
}

// Reports a change even when the graphic is null, that is, when the picture is emptied.
void TPicture::SetGraphic(std::unique_ptr<TGraphic> graphic) {
  Install(std::move(graphic));
  Changed();
}

void TPicture::Assign(const TPersistent* source) {
  const TGraphic* graphic = nullptr;
  if (source == nullptr) {
    SetGraphic(nullptr);
    return;
  }
  if (const auto* picture = dynamic_cast<const TPicture*>(source)) {
    // Assigning a picture to itself does nothing and reports no change.
    if (picture == this) return;
    graphic = picture->graphic_.get();
    if (graphic == nullptr) {
      SetGraphic(nullptr);
      return;
    }
  } else {
    graphic = dynamic_cast<const TGraphic*>(source);
  }
  // Neither a picture nor a graphic: the base class's Assign deals with it.
  if (graphic == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  const TGraphicClass* graphicClass = FindByType(*graphic);
  if (graphicClass == nullptr) {
    throw EInvalidGraphic(std::string("Cannot copy a graphic of class ") + graphic->ClassName());
  }
  // A fresh instance of the source's own class takes a copy of its content through that class's
  // Assign, so the copy keeps the source's type.
  std::unique_ptr<TGraphic> copy = graphicClass->create();
  copy->Assign(graphic);
  SetGraphic(std::move(copy));
}

TBitmap& TPicture::Bitmap() {
  // dynamic_cast also accepts subclasses of TBitmap, which are kept; any other graphic, or none,
  // is replaced and a change is reported.
  if (dynamic_cast<TBitmap*>(graphic_.get()) == nullptr) SetGraphic(std::make_unique<TBitmap>());
  return static_cast<TBitmap&>(*graphic_);
}

TIcon& TPicture::Icon() {
  if (dynamic_cast<TIcon*>(graphic_.get()) == nullptr) SetGraphic(std::make_unique<TIcon>());
  return static_cast<TIcon&>(*graphic_);
}

void TPicture::Changed() {
  if (OnChange) OnChange(this);
}

// The new graphic reads the file before it is installed, so an exception from reading leaves the
// old graphic in place and reports no change.
void TPicture::LoadFromFile(const std::string& fileName) {
  const std::string extension = ExtensionOf(fileName);
  const TGraphicClass* graphicClass = FindByExtension(extension);
  if (graphicClass == nullptr) throw EInvalidGraphic("Unknown picture file extension (." + extension + ")");
  std::unique_ptr<TGraphic> graphic = graphicClass->create();
  // Progress is hooked up by hand because Install has not run yet; Install later sets the same
  // forwarding again.
  graphic->OnProgress = [this](TPersistent*, TProgressStage stage, uint8_t percent, bool redraw, const TRect& rect,
                               const std::string& message) {
    if (OnProgress) OnProgress(this, stage, percent, redraw, rect, message);
  };
  graphic->LoadFromFile(fileName);
  SetGraphic(std::move(graphic));
}

// An empty picture writes nothing and raises nothing.
void TPicture::SaveToFile(const std::string& fileName) {
  if (graphic_) graphic_->SaveToFile(fileName);
}

void TPicture::LoadFromClipboardFormat(uint16_t format, HANDLE data, HPALETTE palette) {
  const auto& formats = TheRegistry().clipboard;
  // Searches from the back, so the newest registration for the format wins.
  const auto found = std::find_if(formats.rbegin(), formats.rend(),
                                  [&](const ClipboardFormat& c) { return c.format == format; });
  if (found == formats.rend()) throw EInvalidGraphic("Unsupported clipboard format");
  std::unique_ptr<TGraphic> graphic = found->graphicClass->create();
  graphic->LoadFromClipboardFormat(format, data, palette);
  SetGraphic(std::move(graphic));
}

void TPicture::SaveToClipboardFormat(uint16_t& format, HANDLE& data, HPALETTE& palette) {
  if (graphic_) graphic_->SaveToClipboardFormat(format, data, palette);
}

void TPicture::RegisterFileFormat(const std::string& extension, const std::string& description,
                                  const TGraphicClass& graphicClass) {
  // Stored lowered so FindByExtension, which lowers its key too, ignores case; duplicates are
  // appended, not replaced.
  TheRegistry().files.push_back({Lower(extension), description, &graphicClass});
}

void TPicture::RegisterClipboardFormat(uint16_t format, const TGraphicClass& graphicClass) {
  TheRegistry().clipboard.push_back({format, &graphicClass});
}

// Entries are matched by the address of the class record; GraphicClassOf keeps one static record
// per type, so the address identifies the class.
void TPicture::UnregisterGraphicClass(const TGraphicClass& graphicClass) {
  Registry& r = TheRegistry();
  std::erase_if(r.files, [&](const TFileFormat& f) { return f.graphicClass == &graphicClass; });
  std::erase_if(r.clipboard, [&](const ClipboardFormat& c) { return c.graphicClass == &graphicClass; });
}

bool TPicture::SupportsClipboardFormat(uint16_t format) {
  const auto& formats = TheRegistry().clipboard;
  return std::any_of(formats.begin(), formats.end(), [&](const ClipboardFormat& c) { return c.format == format; });
}

// Returns a copy, so callers cannot change the registry through it.
std::vector<TFileFormat> TPicture::FileFormats() { return TheRegistry().files; }

}  // namespace plat
