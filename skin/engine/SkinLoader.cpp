// The images and patterns passes and the two entry points.
#include "skin/engine/SkinLoader.h"

#include "skin/engine/PngPicture.h"
#include "skin/engine/SkinBmp.h"
#include "skin/engine/SkinImageValue.h"

namespace skin {
namespace {

// Wraps a picture in shared ownership so a mask or pattern record can hold it through its Image
// pointer.
std::shared_ptr<SkinPixels> Share(SkinPixels picture) { return std::make_shared<SkinPixels>(std::move(picture)); }

// The picture of file `name` through `decode`: nothing when there is no such
// file, the decoder gives nothing, or its picture is 0 pixels wide or does
// not hold the bytes its size needs.
std::optional<SkinPixels> ReadPicture(const SkinFileSource* files, const std::string& name,
                                      const SkinDecoders::Decode& decode) {
  // A null file source or an empty decoder hook gives no picture; the tests that clear the PNG
  // hook or pass no common files rely on this.
  if (files == nullptr || !decode) return std::nullopt;
  const std::optional<std::vector<uint8_t>> bytes = files->Read(name);
  if (!bytes) return std::nullopt;
  std::optional<SkinPixels> picture = decode(*bytes);
  // Refuses pictures that could not be drawn: a width or height of 0 or less, a depth other than
  // 24 or 32 bits, or fewer bytes than Stride() times height. A 4 x 4 32-bit picture cut to 8
  // bytes is refused, and so is a 400 x 400 picture that reports 8 bits.
  if (!picture || picture->width <= 0 || picture->height <= 0 ||
      (picture->bitsPerPixel != 24 && picture->bitsPerPixel != 32) ||
      picture->bits.size() < picture->Stride() * static_cast<size_t>(picture->height)) {
    return std::nullopt;
  }
  return picture;
}

// BMP goes through the loader's own decoder, so it needs no hook in SkinDecoders.
std::optional<SkinPixels> ReadBmp(const SkinFileSource* files, const std::string& name) {
  return ReadPicture(files, name, DecodeSkinBmp);
}

// A PNG skin image is a 32-bit picture with its white pixels cleared.
std::optional<SkinPixels> ReadPng(const SkinFileSource& files, const SkinDecoders& decoders, const std::string& name) {
  std::optional<SkinPixels> picture = ReadPicture(&files, name, decoders.png);
  if (!picture) return std::nullopt;
  // A decoder that returns 24 bits is widened here, so every PNG image leaves with 32 bits and its
  // alpha.
  if (picture->bitsPerPixel != 32) picture = To32Bit(*picture);
  ClearWhitePixels(*picture);
  return picture;
}

// JPEG pictures always leave as 24 bits, whatever depth the decoder gave.
std::optional<SkinPixels> ReadJpeg(const SkinFileSource* files, const SkinDecoders& decoders, const std::string& name) {
  std::optional<SkinPixels> picture = ReadPicture(files, name, decoders.jpeg);
  if (!picture) return std::nullopt;
  return To24Bit(*picture);
}

// Compares after ASCII upper-casing, so "GlobalInfo" and "globalinfo" both match.
bool IsGlobalInfo(std::string_view section) { return UpperCaseAscii(section) == "GLOBALINFO"; }

// Expects an upper-cased value and looks for the extension anywhere in it, not only at the end.
bool NamesJpeg(const std::string& upperValue) {
  return ContainsText(upperValue, ".JPG") || ContainsText(upperValue, ".JPEG");
}

// The image a skin's value gives, if any; names, picture and manager filled.
std::optional<TxMaskData> ImageOfValue(const std::string& section, const std::string& key, const std::string& value,
                                       const SkinFileSource& files, const SkinDecoders& decoders) {
  std::optional<TxMaskData> mask;
  // The kind decides both how the value is read and how the names are stored: own images and
  // master-bitmap forms keep the section and key as written, old bitmaps and rectangle lists get
  // them upper-cased.
  switch (ClassifyImageValue(value)) {
    case ImageValueKind::None: return std::nullopt;
    case ImageValueKind::OwnImage: {
      const std::optional<OwnImageValue> own = ParseOwnImageValue(value);
      if (!own) return std::nullopt;
      // The file name is passed as the value gives it; only the old-bitmap case upper-cases the
      // name before lookup.
      std::optional<SkinPixels> picture = own->isPng ? ReadPng(files, decoders, own->file) : ReadBmp(&files, own->file);
      if (!picture) return std::nullopt;
      mask = OwnImageRecord(*own, picture->width, picture->height);
      if (!mask) return std::nullopt;
      // A BMP that is not a texture is narrowed to 24 bits; a BMP texture keeps its depth, so a
      // 32-bit texture stays 32-bit, and PNGs stay 32-bit from ReadPng.
      if (!own->isPng && mask->ImgType != TzImgType::itisaTexture) picture = To24Bit(*picture);
      mask->Image = Share(std::move(*picture));
      mask->SectionName = section;
      mask->PropertyName = key;
      return mask;
    }
    // A master-bitmap form carries no picture of its own; its rectangle refers into the master
    // bitmap, so a failed parse is passed on as nothing.
    case ImageValueKind::MasterForm:
      mask = ParseMasterFormValue(value);
      if (mask) {
        mask->SectionName = section;
        mask->PropertyName = key;
      }
      return mask;
    case ImageValueKind::OldBitmap: {
      // The value is upper-cased before lookup, so "old.bmp" finds the entry OLD.BMP.
      const std::optional<SkinPixels> picture = ReadBmp(&files, UpperCaseAscii(value));
      if (!picture) return std::nullopt;
      // The record is built from the picture's size; the tests show it as three states with mask
      // type 1.
      mask = OldBitmapRecord(picture->width, picture->height);
      mask->Image = Share(To24Bit(*picture));
      break;
    }
    case ImageValueKind::RectangleList:
      mask = ParseRectangleListValue(value);
      if (!mask) return std::nullopt;
      break;
  }
  // Reached only by the old-bitmap and rectangle-list cases, which break out of the switch instead
  // of returning.
  mask->SectionName = UpperCaseAscii(section);
  mask->PropertyName = UpperCaseAscii(key);
  return mask;
}

void AddTextImages(const plat::TMemIniFile& text, const SkinFileSource& files, const SkinDecoders& decoders,
                   SkinTables& tables) {
  // The master bitmap is looked up by the name as written, not upper-cased; if it is missing,
  // MasterBitmap stays empty as LoadSkinMasks left it.
  const std::string master = text.ReadString("GLOBALINFO", "MASTERBITMAP", "");
  if (std::optional<SkinPixels> picture = ReadBmp(&files, master)) tables.MasterBitmap = To24Bit(*picture);
  for (const std::string& section : text.SectionNames()) {
    for (const std::string& key : text.SectionKeys(section)) {
      // Keeps the master bitmap's key out of the image list, since its value names a BMP file that
      // would otherwise be read as an old bitmap.
      if (IsGlobalInfo(section) && UpperCaseAscii(key) == "MASTERBITMAP") continue;
      const std::string value = text.ReadString(section, key, "");
      // Images are added in the order of sections and keys in the text; a value that gives no
      // image is passed over and the loop goes on.
      if (std::optional<TxMaskData> mask = ImageOfValue(section, key, value, files, decoders)) {
        tables.Masks.push_back(std::move(*mask));
      }
    }
  }
}

// The stored path always replaces the master bitmap, narrowed to 24 bits, even when the stored one
// is empty.
void AddStoredImages(const StoredSkin& stored, SkinTables& tables) {
  tables.MasterBitmap = To24Bit(stored.MasterBitmap);
  for (const StoredSkinImage& item : stored.Images) {
    TxMaskData mask;
    // An item with a name carries its own picture and covers it whole; one without a name is a
    // rectangle inside the master bitmap.
    if (!item.Name.empty()) {
      mask.Image = Share(To24Bit(item.Image));
      mask.R = plat::Rect(0, 0, item.Image.width, item.Image.height);
    } else {
      mask.R = plat::Rect(item.Left, item.Top, item.Right, item.Bottom);
    }
    mask.SectionName = UpperCaseAscii(item.SectionName);
    mask.PropertyName = UpperCaseAscii(item.PropertyName);
    mask.ImageCount = static_cast<int16_t>(item.ImageCount);
    mask.MaskType = static_cast<int16_t>(item.MaskType);
    // A stored count of 0 means three states over a mask half, so count and mask type are both
    // replaced; an 18 x 12 rectangle stored with count 0 comes out with count 3 and mask type 1.
    if (mask.ImageCount == 0) {
      mask.ImageCount = 3;
      mask.MaskType = 1;
    }
    mask.BorderWidth = static_cast<int16_t>(item.BorderWidth);
    mask.StretchMode = static_cast<int16_t>(item.StretchMode);
    mask.ImgType = item.ImgType;
    mask.WL = static_cast<int16_t>(item.WL);
    mask.WT = static_cast<int16_t>(item.WT);
    mask.WR = static_cast<int16_t>(item.WR);
    mask.WB = static_cast<int16_t>(item.WB);
    if (!FillDefaultWidths(mask)) continue;  // a mask type of -1 leaves nothing to divide by
    tables.Masks.push_back(std::move(mask));
  }
}

// Reads the manager's extra sections; files may be null, in which case bare file names find
// nothing.
void AddCommonImages(const plat::TMemIniFile& common, const SkinFileSource* files, SkinTables& tables) {
  for (const std::string& section : common.SectionNames()) {
    // The extra GLOBALINFO section gives no images, though the sections pass still adds it as a
    // section.
    if (IsGlobalInfo(section)) continue;
    for (const std::string& key : common.SectionKeys(section)) {
      // The default "-" has no "#" and no ".BMP", so a key that cannot be read is skipped like any
      // other plain value.
      const std::string value = common.ReadString(section, key, "-");
      std::optional<TxMaskData> mask;
      if (!ContainsText(value, "#")) {
        // A bare file: the loader gives it nothing but its picture.
        const std::string upper = UpperCaseAscii(value);
        // Values such as COLOR=1 or a JPEG name are not images here; JPEGs are taken by the
        // patterns pass.
        if (!ContainsText(upper, ".BMP")) continue;
        // The upper-cased name is looked up, so "extra.bmp" finds EXTRA.BMP; a missing file skips
        // the key.
        std::optional<SkinPixels> picture = ReadBmp(files, upper);
        if (!picture) continue;
        mask.emplace();
        mask->Image = Share(To24Bit(*picture));
      } else if (value != "#") {
        mask = ParseRectangleListValue(value);
        if (!mask) continue;
      } else {
        continue;
      }
      mask->SectionName = UpperCaseAscii(section);
      mask->PropertyName = UpperCaseAscii(key);
      tables.Masks.push_back(std::move(*mask));
    }
  }
}

// Only values naming a JPEG are looked at; the rest were handled by the images pass.
void AddTextPatterns(const plat::TMemIniFile& text, const SkinFileSource& files, const SkinDecoders& decoders,
                     SkinTables& tables) {
  for (const std::string& section : text.SectionNames()) {
    for (const std::string& key : text.SectionKeys(section)) {
      // Upper-casing happens before lookup, so "big.jpg" is read from the entry BIG.JPG.
      const std::string value = UpperCaseAscii(text.ReadString(section, key, "-"));
      if (!NamesJpeg(value)) continue;
      std::optional<SkinPixels> picture = ReadJpeg(&files, decoders, value);
      if (!picture) continue;
      // Widened to 64 bits so a large width times height cannot overflow; 300 x 300 is 90000 and
      // becomes a pattern, 299 x 300 is 89700 and becomes a texture.
      if (int64_t{picture->width} * picture->height >= kMinPatternPixels) {
        tables.Patterns.push_back({Share(std::move(*picture)), UpperCaseAscii(section), UpperCaseAscii(key)});
        continue;
      }
      // A small picture tiles better as a texture: the whole picture, R left empty.
      TxMaskData mask;
      mask.Image = Share(std::move(*picture));
      mask.SectionName = UpperCaseAscii(section);
      mask.PropertyName = UpperCaseAscii(key);
      mask.ImgType = TzImgType::itisaTexture;
      // A texture record of one image with no rectangle; SetManager at the end of the pass gives
      // it its manager like the masks of the first pass.
      mask.ImageCount = 1;
      tables.Masks.push_back(std::move(mask));
    }
  }
}

// Every stored pattern gives one pattern entry, in stored order, even when no picture can be found
// for it.
void AddStoredPatterns(const StoredSkin& stored, SkinTables& tables) {
  for (const StoredSkinPattern& item : stored.Patterns) {
    const SkinPixels* picture = &item.Image;
    // Only an empty picture is replaced, by the first other item with the same exact name and a
    // picture; if none exists the empty picture is kept.
    if (picture->Empty()) {
      // Items of one name may share one stored picture.
      for (const StoredSkinPattern& other : stored.Patterns) {
        if (&other != &item && other.Name == item.Name && !other.Image.Empty()) {
          picture = &other.Image;
          break;
        }
      }
    }
    // Stored pattern pictures are narrowed to 24 bits, like the stored images.
    tables.Patterns.push_back({Share(To24Bit(*picture)), UpperCaseAscii(item.SectionName), UpperCaseAscii(item.PropertyName)});
  }
}

// Unlike the skin's own JPEGs, the extra sections' JPEGs are patterns at any size, and no section
// is skipped here.
void AddCommonPatterns(const plat::TMemIniFile& common, const SkinFileSource* files, const SkinDecoders& decoders,
                       SkinTables& tables) {
  for (const std::string& section : common.SectionNames()) {
    for (const std::string& key : common.SectionKeys(section)) {
      const std::string value = UpperCaseAscii(common.ReadString(section, key, "-"));
      if (!NamesJpeg(value)) continue;
      if (std::optional<SkinPixels> picture = ReadJpeg(files, decoders, value)) {
        tables.Patterns.push_back({Share(std::move(*picture)), UpperCaseAscii(section), UpperCaseAscii(key)});
      }
    }
  }
}

// Run at the end of both passes, because the patterns pass can append textures after the masks
// pass has set the manager.
void SetManager(SkinTables& tables, const TxSkinManager* manager) {
  for (TxMaskData& mask : tables.Masks) mask.Manager = manager;
}

// Masks, then patterns, then sections: the patterns pass appends textures to the masks list, and
// the sections pass ends with the recolouring, so it comes last to see every picture.
LoadedSkin Load(const SkinLoadInput& input, const SkinDecoders& decoders, const LoadOptions& options) {
  LoadedSkin skin;
  LoadSkinMasks(input, decoders, options, skin.tables);
  LoadSkinPatterns(input, decoders, options, skin.tables);
  LoadSkinSections(input, options, skin.tables, skin.info);
  return skin;
}

}  // namespace

void LoadSkinMasks(const SkinLoadInput& input, const SkinDecoders& decoders, const LoadOptions& options,
                   SkinTables& tables) {
  // Clears the images and master bitmap first, so running the pass on used tables replaces rather
  // than adds.
  tables.Masks.clear();
  tables.MasterBitmap = SkinPixels{};
  // The text wins when both text and files are given; with neither a text nor a stored skin, only
  // the extra sections add images.
  if (input.text != nullptr && input.files != nullptr) {
    AddTextImages(*input.text, *input.files, decoders, tables);
  } else if (input.stored != nullptr) {
    AddStoredImages(*input.stored, tables);
  }
  // The extra sections are parsed into a fresh INI object for each pass, after the skin's own
  // images so they follow them in the list.
  if (!options.commonSections.empty()) {
    AddCommonImages(plat::TMemIniFile(options.commonSections), options.commonFiles, tables);
  }
  SetManager(tables, options.manager);
}

void LoadSkinPatterns(const SkinLoadInput& input, const SkinDecoders& decoders, const LoadOptions& options,
                      SkinTables& tables) {
  // Clears only the patterns and leaves the masks, so the textures it adds sit after the images of
  // the first pass; running LoadSkinMasks after this would drop them.
  tables.Patterns.clear();
  if (input.text != nullptr && input.files != nullptr) {
    AddTextPatterns(*input.text, *input.files, decoders, tables);
  } else if (input.stored != nullptr) {
    AddStoredPatterns(*input.stored, tables);
  }
  if (!options.commonSections.empty()) {
    AddCommonPatterns(plat::TMemIniFile(options.commonSections), options.commonFiles, decoders, tables);
  }
  SetManager(tables, options.manager);
}

LoadedSkin LoadSkinFromText(std::string_view optionsDat, const SkinFileSource& files, const SkinDecoders& decoders,
                            const LoadOptions& options) {
  // The parsed text lives on this stack frame; Load only borrows its address and finishes before
  // it goes away.
  const plat::TMemIniFile text(optionsDat);
  return Load({&text, &files, nullptr}, decoders, options);
}

LoadedSkin LoadSkinFromStored(const StoredSkin& stored, const SkinDecoders& decoders, const LoadOptions& options) {
  // With no text, the passes take the stored branch, so this path never reads files or calls a
  // decoder.
  return Load({nullptr, nullptr, &stored}, decoders, options);
}

}  // namespace skin
