// skinpack: packs a skin folder or a list of files into a ".skz" packed
// skin, lists the entries of one or unpacks one into a folder.
//
//   skinpack pack OUT.skz FOLDER        every file of FOLDER, "Options.dat" first
//   skinpack pack OUT.skz FILE...       the files in the order given
//   skinpack list IN.skz
//   skinpack unpack IN.skz FOLDER
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/io/Stream.h"
#include "skin/engine/zSkinPack.h"

namespace {

namespace fs = std::filesystem;

// Prints the three accepted call forms and returns 2, the exit code main uses for any verb or
// argument count it does not recognise.
int Usage() {
  std::fprintf(stderr,
               "usage: skinpack pack OUT.skz FOLDER | FILE...\n"
               "       skinpack list IN.skz\n"
               "       skinpack unpack IN.skz FOLDER\n");
  return 2;
}

// Sizes the buffer from the stream's reported size before reading, so the whole file comes back in
// one ReadBuffer call; an empty file gives an empty vector.
std::vector<uint8_t> ReadWholeFile(const std::string& path) {
  plat::TFileStream file(path, plat::FileMode::OpenRead, plat::FileShare::DenyWrite);
  std::vector<uint8_t> bytes(static_cast<size_t>(file.Size()));
  file.ReadBuffer(bytes.data(), bytes.size());
  return bytes;
}

// Hands the whole buffer to WriteFileAtomically in one WriteBuffer call from the callback; nothing
// is printed here, unlike the skingen helper of the same name.
void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  plat::WriteFileAtomically(path, [&](plat::TStream& out) { out.WriteBuffer(bytes.data(), bytes.size()); });
}

// Takes only the regular files directly inside the folder, not subfolders or their contents, then
// sorts them. When exactly one of the two names is the options name, the comparator returns that
// side's flag, so the options file goes first; the rest follow by file name. Example: b.bmp,
// Options.dat, a.bmp becomes Options.dat, a.bmp, b.bmp.
std::vector<fs::path> FolderFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& item : fs::directory_iterator(folder))
    if (item.is_regular_file()) files.push_back(item.path());
  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
    const bool aOptions = skin::IsPackedOptionsName(a.filename().string());
    const bool bOptions = skin::IsPackedOptionsName(b.filename().string());
    if (aOptions != bOptions) return aOptions;
    return a.filename() < b.filename();
  });
  return files;
}

int Pack(const std::string& output, const std::vector<std::string>& inputs) {
  std::vector<fs::path> files;
  // One argument that is a directory is packed as a folder. Anything else, including one plain
  // file, is packed as a list of files in the order given, with no reordering of an options file.
  if (inputs.size() == 1 && fs::is_directory(inputs[0]))
    files = FolderFiles(inputs[0]);
  else
    files.assign(inputs.begin(), inputs.end());

  std::vector<skin::PackedSkinEntry> entries;
  // Each entry is named by the file name alone, so any directory part of an input path is dropped
  // from the packed name.
  for (const fs::path& file : files) entries.push_back({file.filename().string(), ReadWholeFile(file.string())});
  const std::vector<uint8_t> packed = skin::PackSkinEntries(entries);
  WriteWholeFile(output, packed);
  std::printf("%s: %zu entries, %zu bytes\n", output.c_str(), entries.size(), packed.size());
  return 0;
}

std::unique_ptr<skin::TzSkinConvertor> Open(const std::string& input) {
  // The existence check comes first so that a missing input gives a clear "does not exist" message
  // rather than whatever the loader would report.
  if (!plat::FileExists(input)) throw plat::EFOpenError("Cannot open file \"" + input + "\". It does not exist");
  std::unique_ptr<skin::TzSkinConvertor> reader;
  skin::LoadPackedSkinFile(input, reader, true);
  return reader;
}

int List(const std::string& input) {
  const auto reader = Open(input);
  // The options entry is kept apart from ImageItems in the reader, so it is printed first under
  // the fixed options name and then each image item with its size in bytes.
  std::printf("%-32s %10lld\n", skin::kPackedOptionsName, static_cast<long long>(reader->Options->Size()));
  for (const auto& item : reader->ImageItems)
    std::printf("%-32s %10lld\n", item.Name.c_str(), static_cast<long long>(item.Data->Size()));
  return 0;
}

// An entry name becomes a file of the folder only when it names no other place.
bool IsPlainFileName(const std::string& name) {
  // Rejects empty names, "." and "..", and any name with a slash, backslash or colon, so joining
  // the name to the folder cannot lead outside it; "..\x.bmp" and "C:x.bmp" both fail.
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string::npos;
}

int Unpack(const std::string& input, const std::string& folder) {
  const auto reader = Open(input);
  // Every name is checked before the folder is created, so one bad entry throws before anything is
  // written.
  for (const auto& item : reader->ImageItems)
    if (!IsPlainFileName(item.Name)) throw skin::EPackedSkinError("Entry name \"" + item.Name + "\" is not a plain file name");
  fs::create_directories(folder);
  WriteWholeFile((fs::path(folder) / skin::kPackedOptionsName).string(), reader->Options->Bytes());
  for (const auto& item : reader->ImageItems) WriteWholeFile((fs::path(folder) / item.Name).string(), item.Data->Bytes());
  // The +1 counts the options file written apart from the image items.
  std::printf("%s: %zu files\n", folder.c_str(), reader->ImageItems.size() + 1);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    // pack needs the output and at least one input; list and unpack need exact counts. Any
    // exception from the commands is reported and turns into exit code 1.
    if (args.size() >= 3 && args[0] == "pack") return Pack(args[1], {args.begin() + 2, args.end()});
    if (args.size() == 2 && args[0] == "list") return List(args[1]);
    if (args.size() == 3 && args[0] == "unpack") return Unpack(args[1], args[2]);
    return Usage();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "skinpack: %s\n", e.what());
    return 1;
  }
}
