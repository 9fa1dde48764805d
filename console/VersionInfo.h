// TVersionInfo: the version resource of a program file, its first
// translation and the strings kept under it, and the build text of the
// running program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/classes/Component.h"
#include "platform/core/Exceptions.h"

namespace console {

class TVersionInfo : public plat::TComponent {
 public:
  // Reads the running executable's file until FileName says otherwise.
  explicit TVersionInfo(plat::TComponent* owner);
  const char* ClassName() const override { return "TVersionInfo"; }

  const std::u16string& FileName() const { return fileName_; }
  // Drops the loaded block, so the next query reads the new file.
  void SetFileName(const std::u16string& value);

  // Loads the file's version block once. Raises plat::Exception
  // "Error in detecting VersionInfo size!" when the file has no version
  // resource (or cannot be read), "Error in detecting VersionInfo!" when
  // the resource cannot be loaded.
  void LoadVersionBlock();
  // Looks up a value of the block ("\VarFileInfo\Translation", ...); the
  // data stays valid while the block is loaded.
  bool QueryVersionValue(const std::u16string& subBlock, const void*& outValue, uint32_t& outLength);
  // The string `name` under the first translation; empty when missing.
  std::u16string GetStringValue(const std::u16string& name);
  std::u16string FileVersionText() { return GetStringValue(u"FileVersion"); }
  // "Build: " and the running program's build stamp, with English names.
  std::u16string BuildText() const;

  // The first translation's language and code page, "041904e3"; empty
  // before loading or when the block has none.
  const std::u16string& Translation() const { return translation_; }

 private:
  std::vector<uint8_t> block_;  // empty until loaded
  std::u16string fileName_;
  std::u16string translation_;
};

}  // namespace console
