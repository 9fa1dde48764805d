// The file-name edit: checking names, its browse button inside the edit's
// window, and running the open-file dialog from it.
#include "platform/controls/FilenameEdit.h"

namespace plat {

namespace {

constexpr int kButtonWidth = 18;

}  // namespace

// The folder part of a path with its final backslash; empty when there is
// none.
std::u16string FileFolderOf(const std::u16string& path) {
  const size_t slash = path.find_last_of(u'\\');
  return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
}

bool FolderExists(const std::u16string& folder) {
  if (folder.empty()) return false;
  const DWORD attributes = GetFileAttributesW(reinterpret_cast<const wchar_t*>(folder.c_str()));
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsValidFileName(std::u16string_view name) {
  return !name.empty() && name.find_first_of(u"<>|*?/\"") == std::u16string_view::npos;
}

TFilenameEdit::TFilenameEdit(TComponent* owner)
    : TCustomEdit(owner), dialog_(new TOpenDialog(this)), button_(new TButton(this)) {
  dialog_->SetFilter(u"All files (*.*)|*.*");
  button_->SetCaption(u"...");
  button_->SetTabStop(false);
  button_->SetWidth(kButtonWidth);
  button_->SetAlign(alRight);
  button_->SetParent(this);
  button_->OnClick = [this](TPersistent*) { ButtonClick(); };
}

void TFilenameEdit::SetFileName(const std::u16string& value) {
  if (!value.empty() && !IsValidFileName(value)) throw Exception("Invalid file name");
  SetText(value);
  dialog_->ClearFiles();
}

void TFilenameEdit::SetDialogOptions(TOpenOptions value) {
  dialog_->SetOptions(value);
  if (!(value & ofAllowMultiSelect)) dialog_->ClearFiles();
}

void TFilenameEdit::ButtonClick() {
  std::u16string name = Text();
  if (IsValidFileName(name)) {
    const std::u16string folder = FileFolderOf(name);
    if (FolderExists(folder)) dialog_->SetInitialDir(folder);
    if (!IsValidFileName(std::u16string_view(name).substr(folder.size()))) name.clear();
    dialog_->SetFileName(name);
  }
  if (!dialog_->Execute()) return;
  const std::u16string chosen = dialog_->FileName();
  if (CanFocus()) SetFocus();
  SetText(chosen);
  dialog_->SetInitialDir(FileFolderOf(chosen));
}

void TFilenameEdit::CreateParams(TCreateParams& params) {
  TCustomEdit::CreateParams(params);
  // The button is a child window; the edit must not paint over it.
  params.Style |= WS_CLIPCHILDREN;
}

void TFilenameEdit::CreateWnd() {
  TCustomEdit::CreateWnd();
  UpdateMargins();
}

void TFilenameEdit::UpdateMargins() {
  if (HandleAllocated()) SendMessageW(Handle(), EM_SETMARGINS, EC_RIGHTMARGIN, MAKELPARAM(0, kButtonWidth + 2));
}

void TFilenameEdit::Dispatch(TMessage& message) {
  TCustomEdit::Dispatch(message);
  // A new font gives the edit its font's margins again.
  if (message.Msg == CM_FONTCHANGED) UpdateMargins();
}

}  // namespace plat
