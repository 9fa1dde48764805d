/*
 * Keeps track of where a memory-backed storage's file lies. Each setter that changes the location
 * flushes the old file, recomputes the full path with Relocate and reloads. While the component is
 * loading or inside an update bracket it skips the flush and the reload; Loaded catches up once
 * streaming is done.
 */
#include "storage/St/StAppFileStorage.h"

#include "storage/util/LibFileUtils.h"

namespace storage {

TStCustomAppMemoryFileStorage::TStCustomAppMemoryFileStorage(plat::TComponent* owner) : TStCustomAppStorage(owner) {}

void TStCustomAppMemoryFileStorage::SetFileName(const std::u16string& value) {
  if (value == fileName_) return;
  if (!Loading() && !IsUpdating()) FlushStore();
  fileName_ = value.empty() ? value : PathWithExtension(value, DefaultExtension());
  Relocate();
  if (!Loading() && !IsUpdating()) ReloadStore();
}

void TStCustomAppMemoryFileStorage::SetLocation(TFileLocation value) {
  if (value == location_) return;
  if (!Loading() && !IsUpdating()) FlushStore();
  location_ = value;
  Relocate();
  if (!Loading() && !IsUpdating()) ReloadStore();
}

void TStCustomAppMemoryFileStorage::SetOnGetFileName(GetFileNameEvent handler) {
  if (!Loading() && !IsUpdating()) FlushStore();
  onGetFileName_ = std::move(handler);
  Relocate();
  if (!Loading() && !IsUpdating()) ReloadStore();
}

void TStCustomAppMemoryFileStorage::Relocate() {
  // There are three cases. No name at a non-custom location means no file at all. A custom
  // location uses the translated name as it is and lets OnGetFileName rewrite it. Any other
  // location goes through LocateStorageFile. The read-only flag is re-read from disk each time.
  if (fileName_.empty() && location_ != flCustom) {
    fullFileName_.clear();
  } else if (location_ == flCustom) {
    fullFileName_ = ActiveTranslateStringEngine().TranslateString(fileName_);
    if (onGetFileName_) onGetFileName_(*this, fullFileName_);
  } else {
    fullFileName_ = LocateStorageFile(location_, ActiveTranslateStringEngine().TranslateString(fileName_));
  }
  physicalReadOnly_ = !fullFileName_.empty() && FileIsReadOnly(fullFileName_);
}

void TStCustomAppMemoryFileStorage::ReloadStore() {
  // Only marks the file as loaded, which makes NeedsReload false unless AutoReload is set, and
  // re-reads the read-only attribute.
  fileLoaded_ = true;
  physicalReadOnly_ = !fullFileName_.empty() && FileIsReadOnly(fullFileName_);
}

void TStCustomAppMemoryFileStorage::Loaded() {
  TStCustomAppStorage::Loaded();
  if (!IsUpdating()) ReloadStore();
}

void TStCustomAppMemoryFileStorage::FlushBeforeDestruction() {
  // Does nothing unless FlushOnDestroy is set; otherwise any exception from the flush is
  // swallowed.
  if (!FlushOnDestroy) return;
  try {
    FlushStore();
  } catch (...) {
    // A destructor must not throw; FlushStore already reported what it could.
  }
}

}  // namespace storage
