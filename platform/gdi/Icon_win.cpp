// TIcon: icon files and resources to handles and handles back to files.
#include "platform/gdi/Icon.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/BmpFormat.h"
#include "platform/gdi/Canvas.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GraphicsErrors.h"
#include "platform/gdi/IconFormat.h"
#include "platform/io/ResourceStream.h"
#include "platform/text/CodePage.h"

namespace plat {
namespace {

// Every load failure raises the same EInvalidGraphic message.
[[noreturn]] void NotValid() { throw EInvalidGraphic("Icon image is not valid"); }

// The bits of `bitmap` as bottom-up rows of `bits` per pixel.
std::vector<uint8_t> DibBits(HBITMAP bitmap, int width, int height, int bits) {
  // Two RGBQUADs follow the header because GetDIBits also writes a colour table when 1 bit per
  // pixel is asked for. For 1-bit rows that table has two entries.
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[2];
  } info{};
  // A positive height asks for bottom-up rows.
  info.header = {sizeof(BITMAPINFOHEADER), width, height, 1, static_cast<WORD>(bits), BI_RGB, 0, 0, 0, 0, 0};
  std::vector<uint8_t> out(bmp::RowBytes(width, bits) * static_cast<size_t>(height));
  const WindowDc screen(nullptr);
  // GetDIBits returns 0 when it fails. That is reported as a resource failure.
  if (GetDIBits(screen.get(), bitmap, 0, static_cast<UINT>(height), out.data(),
                reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS) == 0) {
    throw EOutOfResources("Out of system resources");
  }
  return out;
}

// One icon image (info header, colour rows, mask rows) made from a handle.
std::vector<uint8_t> ImageFromHandle(HICON icon, ico::Image& outImage) {
  // GetIconInfo hands back new bitmaps that the caller must delete. Wrapping them at once frees
  // them on every exit, including the throws below.
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) throw EOutOfResources("Out of system resources");
  UniqueHbitmap color(info.hbmColor);
  UniqueHbitmap mask(info.hbmMask);
  BITMAP bm{};
  // The size comes from the mask. A colourless icon's mask stacks the AND rows on top of the XOR
  // rows, so its height is halved: a 32x64 mask gives a 32x32 image.
  GetObjectW(mask.get(), sizeof(bm), &bm);
  const int width = bm.bmWidth;
  const int height = color ? bm.bmHeight : bm.bmHeight / 2;

  std::vector<uint8_t> xorBits;
  std::vector<uint8_t> andBits;
  int bits = 1;
  if (color) {
    xorBits = DibBits(color.get(), width, height, 32);
    bool hasAlpha = false;
    // Every fourth byte of the 32-bit rows is alpha. If all of them are zero, the image carries no
    // alpha and is read again at 24 bits.
    for (size_t i = 3; i < xorBits.size() && !hasAlpha; i += 4) hasAlpha = xorBits[i] != 0;
    bits = 32;
    if (!hasAlpha) {
      xorBits = DibBits(color.get(), width, height, 24);
      bits = 24;
    }
    andBits = DibBits(mask.get(), width, height, 1);
  } else {
    // A colourless icon's mask holds the AND rows above the XOR rows; bottom-up
    // the XOR rows come first, which is the order the file wants anyway.
    xorBits = DibBits(mask.get(), width, height * 2, 1);
  }

  // An icon image's header records twice the image height, because the colour rows and then the
  // mask rows follow it. A 16x16 image gives a biHeight of 32.
  BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), width, height * 2, 1, static_cast<WORD>(bits), BI_RGB, 0, 0, 0, 0,
                          0};
  header.biSizeImage = static_cast<DWORD>(xorBits.size() + andBits.size());
  std::vector<uint8_t> out(sizeof(header));
  std::memcpy(out.data(), &header, sizeof(header));
  // A 1-bit image needs a two-entry colour table, black then white, each entry in blue, green,
  // red, reserved order.
  if (bits == 1) {
    static constexpr uint8_t kBlackWhite[8] = {0, 0, 0, 0, 255, 255, 255, 0};
    out.insert(out.end(), std::begin(kBlackWhite), std::end(kBlackWhite));
  }
  out.insert(out.end(), xorBits.begin(), xorBits.end());
  out.insert(out.end(), andBits.begin(), andBits.end());
  outImage.width = width;
  outImage.height = height;
  // Only the monochrome image gives a colour count (2). The 24- and 32-bit images give 0.
  outImage.colorCount = bits == 1 ? 2 : 0;
  outImage.bitCount = static_cast<uint16_t>(bits);
  return out;
}

}  // namespace

// IconSize uses the colour bitmap's size when there is one. Otherwise it uses the mask's size with
// the height halved. A null handle or a failed query falls back to the system icon size.
TSize IconSize(HICON icon) {
  ICONINFO info{};
  if (icon != nullptr && GetIconInfo(icon, &info)) {
    UniqueHbitmap color(info.hbmColor);
    UniqueHbitmap mask(info.hbmMask);
    BITMAP bm{};
    if (color && GetObjectW(color.get(), sizeof(bm), &bm)) return {bm.bmWidth, bm.bmHeight};
    if (mask && GetObjectW(mask.get(), sizeof(bm), &bm)) return {bm.bmWidth, bm.bmHeight / 2};
  }
  return {GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)};
}

TIcon::TIcon() {
  // Icons are transparent from the start. Setting this is not counted as a change made by the
  // user.
  SetTransparent(true);
  SetModified(false);
}

// Assign takes four paths. Null clears the icon, and a source that is not a TIcon goes to
// TGraphic. Assigning an icon to itself does nothing. Otherwise the file bytes are copied and the
// handle is duplicated with CopyIcon, so the two icons never share a handle.
void TIcon::Assign(const TPersistent* source) {
  if (source == nullptr) {
    data_.clear();
    TakeHandle(UniqueHicon{});
    Changed();
    return;
  }
  const auto* other = dynamic_cast<const TIcon*>(source);
  if (other == nullptr) {
    TGraphic::Assign(source);
    return;
  }
  if (other == this) return;
  UniqueHicon copy;
  if (other->handle_) copy.reset(CheckResource(CopyIcon(other->handle_.get())));
  data_ = other->data_;
  TakeHandle(std::move(copy));
  Changed();
}

void TIcon::SetWidth(int) { throw EInvalidGraphicOperation("Cannot change the size of an icon"); }
void TIcon::SetHeight(int) { throw EInvalidGraphicOperation("Cannot change the size of an icon"); }

// TakeHandle keeps the width and height in step with the handle, and sets 0x0 when there is no
// handle. It does not call Changed, so each caller does that itself.
void TIcon::TakeHandle(UniqueHicon icon) {
  handle_ = std::move(icon);
  if (handle_) {
    const TSize size = IconSize(handle_.get());
    width_ = size.cx;
    height_ = size.cy;
  } else {
    width_ = 0;
    height_ = 0;
  }
}

void TIcon::SetHandle(HICON icon) {
  // The kept file bytes no longer describe the new handle. Clearing them makes SaveToStream
  // rebuild a file from the handle.
  data_.clear();
  TakeHandle(UniqueHicon(icon));
  Changed();
}

// The caller now owns the returned handle, and the icon is left empty.
HICON TIcon::ReleaseHandle() {
  HICON icon = handle_.release();
  data_.clear();
  TakeHandle(UniqueHicon{});
  Changed();
  return icon;
}

void TIcon::Draw(TCanvas& canvas, const TRect& rect) {
  if (!handle_) return;
  // The icon is stretched to the rectangle's size. An empty icon draws nothing.
  DrawIconEx(canvas.Handle(), rect.Left, rect.Top, handle_.get(), rect.Width(), rect.Height(), 0, nullptr, DI_NORMAL);
}

void TIcon::LoadFromBytes(std::vector<uint8_t> bytes) {
  ico::Directory directory;
  if (ico::ReadDirectory(bytes, directory) != ico::Status::Ok) NotValid();
  // Bytes past the icon's end are dropped, so data_ holds exactly the file that SaveToStream will
  // write back.
  bytes.resize(directory.fileSize);
  const WindowDc screen(nullptr);
  // The image is chosen for the screen's planes and bits per pixel.
  const size_t chosen = ico::ChooseEntry(directory.entries, GetDeviceCaps(screen.get(), PLANES),
                                         GetDeviceCaps(screen.get(), BITSPIXEL));
  const ico::Entry& entry = directory.entries[chosen];
  // Cursor images are made as icons: the hotspot does not matter to a picture.
  UniqueHicon icon(CreateIconFromResourceEx(bytes.data() + entry.offset, entry.bytes, TRUE, 0x00030000, 0, 0,
                                            LR_DEFAULTCOLOR));
  if (!icon) NotValid();
  // Members change only after both checks have passed. A failed load throws and leaves the icon as
  // it was.
  data_ = std::move(bytes);
  TakeHandle(std::move(icon));
  Changed();
}

void TIcon::LoadFromStream(TStream& stream) {
  // The load reads in three steps: the fixed header, then the directory its count calls for, then
  // the images. It never reads past the icon's last byte.
  std::vector<uint8_t> bytes(ico::kHeaderSize);
  if (stream.Read(bytes.data(), bytes.size()) != bytes.size()) NotValid();
  uint16_t type = 0;
  uint16_t count = 0;
  if (ico::ReadHeader(bytes, type, count) != ico::Status::Ok) NotValid();
  bytes.resize(ico::kHeaderSize + size_t{count} * ico::kEntrySize);
  if (stream.Read(bytes.data() + ico::kHeaderSize, bytes.size() - ico::kHeaderSize) !=
      bytes.size() - ico::kHeaderSize) {
    NotValid();
  }
  // The images follow the directory; the icon ends with the furthest one.
  size_t end = bytes.size();
  for (uint16_t i = 0; i < count; ++i) {
    uint32_t size = 0;
    uint32_t offset = 0;
    // Each directory entry holds the image's size at byte 8 and its offset at byte 12. The sum is
    // taken in size_t so it cannot wrap.
    std::memcpy(&size, &bytes[ico::kHeaderSize + i * ico::kEntrySize + 8], 4);
    std::memcpy(&offset, &bytes[ico::kHeaderSize + i * ico::kEntrySize + 12], 4);
    end = std::max<size_t>(end, size_t{offset} + size);
  }
  const int64_t remaining = stream.Size() - stream.Position();
  // An icon that claims more bytes than the stream has left is refused before anything is
  // allocated. Since end starts at bytes.size(), the difference is never negative.
  if (static_cast<int64_t>(end - bytes.size()) > remaining) NotValid();
  const size_t read = bytes.size();
  bytes.resize(end);
  // The stream is left just past the icon, so any data after it stays unread.
  stream.ReadBuffer(bytes.data() + read, end - read);
  LoadFromBytes(std::move(bytes));
}

void TIcon::SaveToStream(TStream& stream) {
  // Loaded bytes are written back unchanged. Only an icon that has a handle but no bytes is
  // rebuilt, as a one-image icon file. An empty icon writes nothing.
  if (!data_.empty()) {
    stream.WriteBuffer(data_.data(), data_.size());
    return;
  }
  if (!handle_) return;
  ico::Image image;
  const std::vector<uint8_t> bytes = ImageFromHandle(handle_.get(), image);
  image.bytes = bytes;
  const std::vector<uint8_t> file = ico::WriteFile(ico::kIconType, {&image, 1});
  stream.WriteBuffer(file.data(), file.size());
}

// A group resource lists its images (14-byte entries naming RT_ICON
// resources by number); the file is rebuilt around them.
void TIcon::LoadGroup(HINSTANCE instance, const wchar_t* name, const std::string& shownName) {
  HRSRC found = FindResourceW(instance, name, MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
  if (found == nullptr) throw EResNotFound("Resource " + shownName + " not found");
  const auto* group = static_cast<const uint8_t*>(LockResource(LoadResource(instance, found)));
  const DWORD groupSize = SizeofResource(instance, found);
  uint16_t type = 0;
  uint16_t count = 0;
  // The group must hold its header plus count entries of 14 bytes each. Otherwise the loop below
  // would read past it.
  if (group == nullptr || ico::ReadHeader({group, groupSize}, type, count) != ico::Status::Ok ||
      ico::kHeaderSize + size_t{count} * 14 > groupSize) {
    NotValid();
  }
  std::vector<ico::Image> images;
  for (uint16_t i = 0; i < count; ++i) {
    // Each group entry has width, height and colour count in bytes 0 to 2, planes at 4, bit count
    // at 6 and the image's resource number at 12. A width or height of 0 stands for 256.
    const uint8_t* e = group + ico::kHeaderSize + i * 14;
    uint16_t id = 0;
    std::memcpy(&id, e + 12, 2);
    TResourceStream image(instance, id, MAKEINTRESOURCEW(3));  // RT_ICON
    ico::Image entry;
    entry.width = e[0] == 0 ? 256 : e[0];
    entry.height = e[1] == 0 ? 256 : e[1];
    entry.colorCount = e[2];
    std::memcpy(&entry.planes, e + 4, 2);
    std::memcpy(&entry.bitCount, e + 6, 2);
    entry.bytes = {image.Memory(), static_cast<size_t>(image.Size())};
    images.push_back(entry);
  }
  // Writing the images as a file and loading the result runs group resources through the same
  // checks and image choice as streams.
  LoadFromBytes(ico::WriteFile(type, images));
}

void TIcon::LoadFromResourceName(HINSTANCE instance, const std::string& name) {
  if (instance == nullptr) instance = GetModuleHandleW(nullptr);
  // A name of '#' followed by 1 to 5 digits is taken as a resource number: "#7" loads resource 7.
  // With at most 5 digits, stoi cannot overflow. "#" alone or "#abc" is looked up as a name.
  if (name.size() > 1 && name.size() < 7 && name[0] == '#' &&
      name.find_first_not_of("0123456789", 1) == std::string::npos) {
    LoadFromResourceID(instance, std::stoi(name.substr(1)));
    return;
  }
  // The name is converted to UTF-16 for the lookup. The original string is kept for the not-found
  // message.
  const std::u16string wide = AnsiToWide(name);
  LoadGroup(instance, reinterpret_cast<const wchar_t*>(wide.c_str()), name);
}

void TIcon::LoadFromResourceID(HINSTANCE instance, int id) {
  if (instance == nullptr) instance = GetModuleHandleW(nullptr);
  // A missing group is reported under the name "#" plus the number.
  LoadGroup(instance, MAKEINTRESOURCEW(id), "#" + std::to_string(id));
}

}  // namespace plat
