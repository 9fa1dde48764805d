// TStCustomAppMemoryFileStorage: an application storage kept in memory and
// mirrored to one file: where the file lies, and when it is read (on the
// first use) and written (when the storage goes, or on every write with
// AutoFlush).
#pragma once

#include <functional>
#include <string>

#include "storage/St/StAppStorage.h"

namespace storage {

enum TFileLocation : uint8_t { flCustom, flWindows, flTemp, flExeFile, flUserFolder };

// The full path of `name` for a location (Windows folders; on other systems
// every location but flCustom gives the file-name part alone).
std::u16string LocateStorageFile(TFileLocation location, const std::u16string& name);
// The file exists and carries the read-only attribute.
bool FileIsReadOnly(const std::u16string& fullName);

class TStCustomAppMemoryFileStorage : public TStCustomAppStorage {
 public:
  using GetFileNameEvent = std::function<void(TStCustomAppMemoryFileStorage& sender, std::u16string& fileName)>;

  explicit TStCustomAppMemoryFileStorage(plat::TComponent* owner);
  const char* ClassName() const override { return "TStCustomAppMemoryFileStorage"; }

  const std::u16string& FileName() const { return fileName_; }
  // Flushes the old file, adds the default extension, locates the new file
  // and reloads (neither while loading nor inside an update bracket).
  void SetFileName(const std::u16string& value);
  TFileLocation Location() const { return location_; }
  void SetLocation(TFileLocation value);
  void SetOnGetFileName(GetFileNameEvent handler);
  const std::u16string& FullFileName() const { return fullFileName_; }
  bool FileLoaded() const { return fileLoaded_; }
  bool PhysicalReadOnly() const override { return physicalReadOnly_; }

  // The whole content as text, and replacing it.
  virtual std::string ContentText() = 0;
  virtual void SetContentText(std::string_view text) = 0;
  virtual std::u16string DefaultExtension() const { return {}; }

  void ReloadStore() override;

 protected:
  void Loaded() override;
  bool NeedsReload() const override { return (!fileLoaded_ || AutoReload) && !IsUpdating(); }
  // Flush on destruction: backends call it from their own destructor, while
  // their document still exists.
  void FlushBeforeDestruction();

 private:
  void Relocate();
  bool Loading() const { return (ComponentState() & plat::csLoading) != 0; }

  std::u16string fileName_;
  TFileLocation location_ = flExeFile;
  std::u16string fullFileName_;
  GetFileNameEvent onGetFileName_;
  bool physicalReadOnly_ = false;
  bool fileLoaded_ = false;
};

}  // namespace storage
