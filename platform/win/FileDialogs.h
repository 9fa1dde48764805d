// The open and save file dialogs over the system's common dialogs, with the
// "Description|*.ext|..." filter texts and the multi-selection result.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/classes/Component.h"

namespace plat {

// The dialog options the program sets.
enum TOpenOptionFlag : uint32_t {
  ofHideReadOnly = 1u << 0,
  ofAllowMultiSelect = 1u << 1,
  ofEnableSizing = 1u << 2,
};
using TOpenOptions = uint32_t;

// A filter text, pairs of a description and a pattern separated by "|", as
// the system wants it: each part ended by a zero, the list by another.
// An empty text gives an empty list.
std::u16string BuildFilterString(std::u16string_view filter);

// The names an open dialog returns in its buffer: one full path, or with
// multiple selection a folder and then each file name, every part ended by a
// zero and the list by another. Gives the full paths.
std::vector<std::u16string> SplitSelectedFiles(std::u16string_view buffer);

// For the GUI thread; the dialog is owned by the active window.
class TOpenDialog : public TComponent {
 public:
  explicit TOpenDialog(TComponent* owner) : TComponent(owner) {}
  const char* ClassName() const override { return "TOpenDialog"; }

  const std::u16string& Filter() const { return filter_; }
  void SetFilter(std::u16string_view value) { filter_ = value; }
  // 1-based; the dialog writes back the filter the user chose.
  int FilterIndex() const { return filterIndex_; }
  void SetFilterIndex(int value) { filterIndex_ = value; }
  // Without the dot; added to a typed name that has no extension.
  const std::u16string& DefaultExt() const { return defaultExt_; }
  void SetDefaultExt(std::u16string_view value) { defaultExt_ = value; }
  const std::u16string& InitialDir() const { return initialDir_; }
  void SetInitialDir(std::u16string_view value) { initialDir_ = value; }
  // Preset before Execute; afterwards the chosen file (the first of several).
  const std::u16string& FileName() const { return fileName_; }
  void SetFileName(std::u16string_view value) { fileName_ = value; }
  // Every chosen file after a successful Execute.
  const std::vector<std::u16string>& Files() const { return files_; }
  void ClearFiles() { files_.clear(); }
  void SetFiles(std::vector<std::u16string> value) { files_ = std::move(value); }
  TOpenOptions Options() const { return options_; }
  void SetOptions(TOpenOptions value) { options_ = value; }
  // Empty: the system's own title.
  const std::u16string& Title() const { return title_; }
  void SetTitle(std::u16string_view value) { title_ = value; }
  int HelpContext() const { return helpContext_; }
  void SetHelpContext(int value) { helpContext_ = value; }

  // Shows the dialog; true when the user chose a file. On Cancel (or a
  // failure of the dialog) FileName, Files and FilterIndex stay as they were.
  // The process's current folder is left as it was.
  bool Execute();

 protected:
  TOpenDialog(TComponent* owner, bool save) : TComponent(owner), save_(save) {}

 private:
  bool save_ = false;
  std::u16string filter_;
  int filterIndex_ = 1;
  std::u16string defaultExt_;
  std::u16string initialDir_;
  std::u16string fileName_;
  std::vector<std::u16string> files_;
  TOpenOptions options_ = ofHideReadOnly | ofEnableSizing;
  std::u16string title_;
  int helpContext_ = 0;
};

// The same dialog asking where to save.
class TSaveDialog : public TOpenDialog {
 public:
  explicit TSaveDialog(TComponent* owner) : TOpenDialog(owner, true) {}
  const char* ClassName() const override { return "TSaveDialog"; }
};

}  // namespace plat
