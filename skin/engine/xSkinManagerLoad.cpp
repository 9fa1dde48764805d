/*
 * Turns each source of a skin into a LoadedSkin by handing the loader an options text plus a file
 * source to read images from. Packed bytes and packed files go through the converter: its image
 * items become an in-memory file source and its options stream becomes the text. A folder reads
 * "Options.dat" straight from disk. Only the unpack and stream errors caught here become an empty
 * optional, so the manager can try the next source; anything thrown by the loader itself still
 * reaches the caller.
 */
#include "skin/engine/xSkinManagerLoad.h"

#include <memory>

#include "platform/core/Exceptions.h"
#include "platform/io/Stream.h"
#include "skin/engine/ZLibStreams.h"
#include "skin/engine/xStoredSkins.h"
#include "skin/engine/zSkinPack.h"

namespace skin {

namespace {

// Copies the stream's whole byte buffer into a string byte for byte, with no decoding.
std::string TextOf(plat::TMemoryStream& stream) {
  const std::vector<uint8_t>& bytes = stream.Bytes();
  return std::string(bytes.begin(), bytes.end());
}

// The unpacked entries become the files of the skin's text.
LoadedSkin LoadUnpacked(TzSkinConvertor& reader, const std::string& folder, const SkinDecoders& decoders,
                        const LoadOptions& options) {
  // The entries and the text are taken before reader.Clear() below, which empties the converter's
  // items and options.
  std::vector<PackedSkinSource::Entry> entries;
  entries.reserve(reader.ImageItems.size());
  for (TzImageItem& item : reader.ImageItems) entries.emplace_back(item.Name, item.Data->Bytes());
  const std::string text = TextOf(*reader.Options);
  reader.Clear();
  const PackedSkinSource files(std::move(entries));
  // The extra sections look up their files in this folder; withFolder only points at commonFiles,
  // so both sources must outlive the load call.
  const FolderSkinSource commonFiles(folder);
  LoadOptions withFolder = options;
  withFolder.commonFiles = &commonFiles;
  return LoadSkinFromText(text, files, decoders, withFolder);
}

}  // namespace

std::optional<LoadedSkin> LoadPackedSkinData(std::vector<uint8_t> packed, const std::string& folder,
                                             const SkinDecoders& decoders, const LoadOptions& options) {
  TzSkinConvertor reader;
  // The converter owns the stream built from the moved bytes.
  reader.SetPackedData(std::make_unique<plat::TMemoryStream>(std::move(packed)));
  try {
    reader.Unpack();
  } catch (const EPackedSkinError&) {
    return std::nullopt;
  } catch (const EZLibError&) {
    return std::nullopt;
  }
  // Once unpacked, the packed bytes are dropped before the skin is read.
  reader.FreePackedData();
  // Unpacked data without an options stream is not a skin.
  if (!reader.Options) return std::nullopt;
  return LoadUnpacked(reader, folder, decoders, options);
}

std::optional<LoadedSkin> LoadPackedSkin(const std::string& fileName, const std::string& folder,
                                         const SkinDecoders& decoders, const LoadOptions& options) {
  std::unique_ptr<TzSkinConvertor> reader;
  try {
    LoadPackedSkinFile(fileName, reader, true);
  } catch (const EPackedSkinError&) {
    return std::nullopt;
  } catch (const EZLibError&) {
    return std::nullopt;
  } catch (const plat::EStreamError&) {
    return std::nullopt;  // the file cannot be opened or read
  }
  // The reader can be left null or without options even when nothing was thrown.
  if (!reader || !reader->Options) return std::nullopt;
  return LoadUnpacked(*reader, folder, decoders, options);
}

// A missing "Options.dat" gives empty text, not a failure; the folder serves both as the skin's
// files and as the common files.
LoadedSkin LoadFolderSkin(const std::string& folder, const SkinDecoders& decoders, const LoadOptions& options) {
  const FolderSkinSource files(folder);
  const std::optional<std::vector<uint8_t>> text = files.Read("Options.dat");
  const std::string optionsDat = text ? std::string(text->begin(), text->end()) : std::string();
  LoadOptions withFolder = options;
  withFolder.commonFiles = &files;
  return LoadSkinFromText(optionsDat, files, decoders, withFolder);
}

std::optional<LoadedSkin> LoadStoredSkin(const TxStoredSkin& stored, const SkinDecoders& decoders,
                                         const LoadOptions& options) {
  // Non-empty Data is read as packed bytes with an empty folder for the extra sections; otherwise
  // the stored collections are loaded.
  if (!stored.Data.empty()) return LoadPackedSkinData(stored.Data, std::string(), decoders, options);
  return LoadSkinFromStored(stored.ToStoredSkin(), decoders, options);
}

}  // namespace skin
