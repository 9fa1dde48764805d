// Where the files that a skin's values name come from: a skin folder on disk
// or the entries of a packed skin already unpacked in memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace skin {

class SkinFileSource {
 public:
  virtual ~SkinFileSource() = default;
  // The bytes of the file `name` (as the value writes it), or nothing when
  // there is no such file.
  virtual std::optional<std::vector<uint8_t>> Read(const std::string& name) const = 0;
};

// A skin folder: a name that holds ":" is a full path; any other is taken
// inside `folder`, which ends with a path separator (or is empty).
class FolderSkinSource final : public SkinFileSource {
 public:
  explicit FolderSkinSource(std::string folder) : folder_(std::move(folder)) {}
  std::optional<std::vector<uint8_t>> Read(const std::string& name) const override;
  const std::string& Folder() const { return folder_; }

 private:
  std::string folder_;
};

// The entries of a packed skin: the entry whose name, upper-cased, equals
// the name exactly as the value writes it (so "MASTER.BMP" finds the entry
// "Master.bmp", and "Master.bmp" finds nothing).
class PackedSkinSource final : public SkinFileSource {
 public:
  using Entry = std::pair<std::string, std::vector<uint8_t>>;
  explicit PackedSkinSource(std::vector<Entry> entries) : entries_(std::move(entries)) {}
  std::optional<std::vector<uint8_t>> Read(const std::string& name) const override;
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

// Files larger than this are not skin files; they are refused unread.
inline constexpr int64_t kMaxSkinFileBytes = int64_t{256} << 20;

}  // namespace skin
