// The edits with a button: the built-in pictures, the button's picture for
// each state, the click key, direct input, and the file-name edit's dialog
// and dropped files.
#include "skin/controls/xTooledit.h"

#include <shellapi.h>

#include "platform/io/Stream.h"
#include "platform/win/Form.h"
#include "skin/engine/xFormChange.h"
#include "skin/engine/xSkinManager.h"

namespace skin {

namespace {

// The built-in strip has three cells, so each built-in picture is 48/3 = 16 pixels wide and 16
// high, and the button is that width plus 2, which is 18.
constexpr int kBuiltInCells = 3;
constexpr int kComboGlyphWidth = 48;
constexpr int kComboGlyphHeight = 16;
constexpr int kKindComboEdit = 138;
constexpr int kKindFilenameEdit = 133;
constexpr int kEditHeight = 21;
constexpr int kEditButtonWidth = 22;

// Sets the button's picture properties without repainting it.
class PictureWrites {
 public:
  // Scoped guard: the BgFlags bit is set on construction and cleared on destruction, including
  // when a setter throws. Copying is deleted, so the bit is cleared once per guard.
  explicit PictureWrites(TxSpeedButton& button) : data_(*button.SkinData()) { data_.BgFlags |= 0x800; }
  ~PictureWrites() { data_.BgFlags &= ~0x800; }
  PictureWrites(const PictureWrites&) = delete;
  PictureWrites& operator=(const PictureWrites&) = delete;

 private:
  TxCommonData& data_;
};

}  // namespace

// Built on the first call through a function-local static initialised by a lambda, and kept until
// the program ends. Each name is looked up as RCDATA in the module; a missing or unloadable one is
// skipped, so the list may hold fewer than five images.
TxAlphaImageList& BuiltInEditGlyphs() {
  static TxAlphaImageList* list = [] {
    auto* made = new TxAlphaImageList(nullptr, kComboGlyphWidth, kComboGlyphHeight);
    for (const wchar_t* name : {L"SF", L"SR", L"SD", L"SE", L"SC"}) {
      HRSRC found = FindResourceW(nullptr, name, MAKEINTRESOURCEW(10));  // RT_RCDATA
      HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
      const auto* bytes = loaded ? static_cast<const uint8_t*>(LockResource(loaded)) : nullptr;
      if (!bytes) continue;
      // Copies the resource's bytes (SizeofResource of them) into the item before GenerateImages
      // builds the images from all items.
      made->Items().Add()->SetImgData(std::vector<uint8_t>(bytes, bytes + SizeofResource(nullptr, found)));
    }
    made->GenerateImages();
    return made;
  }();
  return *list;
}

// ---- TxEditButton ----

TxEditButton::TxEditButton(TxCustomComboEdit* edit) : TxSpeedButton(edit), edit_(edit) {
  SkinData()->SetSkinSection("SPEEDBUTTON_SMALL");
  SetFlat(true);
  SetCursor(plat::crArrow);
  SetAlign(plat::alRight);
  SetWidth(kEditButtonWidth);
  SetShowCaption(false);
  SetAnimatEvents(aeMouseEnter | aeMouseLeave);
}

// Chooses the picture before the base renders. A valid GlyphMode gives its list, the index for the
// current state and one cell; otherwise the button gets the built-in list, the edit's
// DefaultGlyphIndex and three cells. The guard's scope closes before TxSpeedButton::PrepareCache,
// so the flag is cleared while the base renders.
void TxEditButton::PrepareCache() {
  TxGlyphMode& mode = edit_->GlyphMode();
  {
    PictureWrites quiet(*this);
    if (mode.ImagesValid()) {
      SetImages(mode.Images());
      SetImageIndex(mode.ImageIndexFor(CurrentState()));
      SetNumGlyphs(1);
    } else {
      SetImages(&BuiltInEditGlyphs());
      SetImageIndex(edit_->DefaultGlyphIndex());
      SetNumGlyphs(kBuiltInCells);
    }
  }
  TxSpeedButton::PrepareCache();
}

void TxEditButton::Paint() {
  // The unskinned face takes the same picture as the cache does.
  if (!SkinData()->IsSkinned()) {
    TxGlyphMode& mode = edit_->GlyphMode();
    // The guard lives to the end of the if block, so the flag is cleared again before
    // TxSpeedButton::Paint runs.
    PictureWrites quiet(*this);
    SetImages(mode.ImagesValid() ? mode.Images() : &BuiltInEditGlyphs());
    SetImageIndex(mode.ImagesValid() ? mode.ImageIndexFor(CurrentState()) : edit_->DefaultGlyphIndex());
    SetNumGlyphs(mode.ImagesValid() ? 1 : kBuiltInCells);
  }
  TxSpeedButton::Paint();
}

// ---- TxGlyphMode ----

void TxGlyphMode::SetImages(plat::TCustomImageList* value) {
  // Each setter returns on an unchanged value, so the button is resized and repainted only on a
  // real change.
  if (images_ == value) return;
  images_ = value;
  UpdateButton();
}

void TxGlyphMode::SetImageIndex(int value) {
  if (imageIndex_ == value) return;
  imageIndex_ = value;
  UpdateButton();
}

void TxGlyphMode::SetImageIndexHot(int value) {
  if (imageIndexHot_ == value) return;
  imageIndexHot_ = value;
  UpdateButton();
}

void TxGlyphMode::SetImageIndexPressed(int value) {
  if (imageIndexPressed_ == value) return;
  imageIndexPressed_ = value;
  UpdateButton();
}

// These pass straight to the edit's button, and TxGlyphMode keeps no copy of them.
int TxGlyphMode::Blend() const { return owner_.Button().Blend(); }
void TxGlyphMode::SetBlend(int value) { owner_.Button().SetBlend(value); }
bool TxGlyphMode::Grayed() const { return owner_.Button().Grayed(); }
void TxGlyphMode::SetGrayed(bool value) { owner_.Button().SetGrayed(value); }
std::u16string TxGlyphMode::Hint() const { return owner_.Button().Hint(); }
void TxGlyphMode::SetHint(const std::u16string& value) { owner_.Button().SetHint(value); }

// With the default index -1, or an index past Count, the built-in strip is used instead.
bool TxGlyphMode::ImagesValid() const { return images_ && imageIndex_ >= 0 && imageIndex_ < images_->Count(); }

// For example, a 60 x 20 image gives 3 cells and a 50 x 20 image gives 1 because 50 % 20 is not 0.
// Height 0 gives 1 without dividing, and width 0 gives 1 because w/h is then 0.
int TxGlyphMode::GlyphCount() const {
  if (!ImagesValid()) return kBuiltInCells;
  const int w = images_->Width(), h = images_->Height();
  return h > 0 && w % h == 0 && w / h > 0 ? w / h : 1;
}

// Built-in: 48/3 = 16. A list: the image width over its cell count, so a 20 x 20 image gives 20
// and a 22-pixel button.
int TxGlyphMode::GlyphWidth() const {
  if (!ImagesValid()) return kComboGlyphWidth / kBuiltInCells;
  return images_->Width() / GlyphCount();
}

int TxGlyphMode::GlyphHeight() const { return ImagesValid() ? images_->Height() : kComboGlyphHeight; }

// Only images_ is checked here, not imageIndex_: when the state's index is outside the list, the
// stored imageIndex_ is returned as it is. For example, hot 99 in a 3-image list gives the normal
// index 2.
int TxGlyphMode::ImageIndexFor(int state) const {
  const int wanted = state == 2 ? imageIndexPressed_ : state == 1 ? imageIndexHot_ : imageIndex_;
  return images_ && wanted >= 0 && wanted < images_->Count() ? wanted : imageIndex_;
}

// Runs after any picture property changes. It sets the width only while the button shows, so a
// hidden button keeps width 0. It then sets the cell count, invalidates the cache and window, and
// resets the edit's right margin for the new width.
void TxGlyphMode::UpdateButton() {
  TxEditButton& button = owner_.Button();
  if (owner_.ShowButton()) button.SetWidth(GlyphWidth() + 2);
  {
    PictureWrites quiet(button);
    button.SetNumGlyphs(ImagesValid() ? 1 : kBuiltInCells);
  }
  // The cache is marked stale after the picture writes, so the next paint uses them.
  button.SkinData()->CacheInvalid = true;
  button.Invalidate();
  owner_.SetEditRect();
}

// ---- TxCustomComboEdit ----

TxCustomComboEdit::TxCustomComboEdit(plat::TComponent* owner)
    : SkinnedEdit<plat::TEdit>(owner, kKindComboEdit), button_(new TxEditButton(this)),
      glyphMode_(std::make_unique<TxGlyphMode>(*this)) {
  skinData_->SetSkinSection("EDIT");
  SetHeight(kEditHeight);
  // Parented to the edit; with alRight from its constructor, it sits at the edit's right edge.
  button_->SetParent(this);
  button_->SetVisible(true);
  // Routed through the virtual ButtonClick, so TxFilenameEdit's override runs for its button.
  button_->OnClick = [this](plat::TPersistent*) { ButtonClick(); };
  // No list is set yet, so this sizes the button for the built-in strip (16+2) and sets the
  // margin.
  glyphMode_->UpdateButton();
}

// The handlers are cleared first, so no key or click reaches a lambda that captures this edit
// while it is torn down.
TxCustomComboEdit::~TxCustomComboEdit() {
  OnKeyDown = nullptr;
  button_->OnClick = nullptr;
}

void TxCustomComboEdit::ButtonClick() {
  if (readOnly_) return;
  if (OnButtonClick) OnButtonClick(this);
}

// The window is read-only when ReadOnly is set or DirectInput is off, while readOnly_ keeps the
// property alone. With DirectInput false and ReadOnly false, typing is blocked but the button
// still works.
void TxCustomComboEdit::SetReadOnly(bool value) {
  if (readOnly_ == value) return;
  readOnly_ = value;
  plat::TEdit::SetReadOnly(readOnly_ || !directInput_);
}

void TxCustomComboEdit::SetDirectInput(bool value) {
  directInput_ = value;
  plat::TEdit::SetReadOnly(!directInput_ || readOnly_);
}

// Invalidate does the work: it shows or hides the button, resizes it and resets the margin.
void TxCustomComboEdit::SetShowButton(bool value) {
  showButton_ = value;
  Invalidate();
}

// Without a window there is no margin to set; CreateWnd and Loaded call this again. The right
// margin is the button width plus 2 (18+2 = 20 for the built-in strip), or 0 when the button is
// hidden.
void TxCustomComboEdit::SetEditRect() {
  if (!HandleAllocated()) return;
  const int right = showButton_ ? button_->Width() + 2 : 0;
  SendMessageW(Handle(), EM_SETMARGINS, EC_RIGHTMARGIN, MAKELPARAM(0, right));
}

void TxCustomComboEdit::Invalidate() {
  SkinnedEdit<plat::TEdit>::Invalidate();
  // Returns after the edit's own invalidation while button_ or glyphMode_ is not yet set.
  if (!button_ || !glyphMode_) return;
  button_->SkinData()->CacheInvalid = true;
  if (showButton_) {
    button_->SetWidth(glyphMode_->GlyphWidth() + 2);
    button_->SetVisible(true);
  } else {
    button_->SetVisible(false);
    button_->SetWidth(0);
  }
  SetEditRect();
}

void TxCustomComboEdit::CreateParams(plat::TCreateParams& params) {
  SkinnedEdit<plat::TEdit>::CreateParams(params);
  // The button is a child; the edit must not paint over it.
  params.Style |= WS_CLIPCHILDREN;
}

// The margin needs a window handle, so it is set again once the window exists and again after
// loading.
void TxCustomComboEdit::CreateWnd() {
  SkinnedEdit<plat::TEdit>::CreateWnd();
  SetEditRect();
}

void TxCustomComboEdit::Loaded() {
  SkinnedEdit<plat::TEdit>::Loaded();
  SetEditRect();
}

void TxCustomComboEdit::Notification(plat::TComponent* component, plat::TOperation operation) {
  SkinnedEdit<plat::TEdit>::Notification(component, operation);
  // When the list the picture comes from is removed, the picture falls back to the built-in strip
  // rather than keep a pointer to that list.
  if (operation == plat::opRemove && glyphMode_ && component == glyphMode_->Images()) glyphMode_->SetImages(nullptr);
}

bool TxCustomComboEdit::DoKeyDown(uint16_t& key, plat::TShiftState shift) {
  if (SkinnedEdit<plat::TEdit>::DoKeyDown(key, shift)) return true;
  // The click key is checked only when the base handler did not take the key. A match clicks,
  // which ReadOnly still blocks, and zeroes the key so the edit does not act on it as well.
  if (key != 0 && plat::ShortCut(key, shift) == clickKey_ && glyphMode_->GlyphWidth() > 0) {
    ButtonClick();
    key = 0;
    return true;
  }
  return false;
}

bool TxCustomComboEdit::DoKeyPress(char16_t& key) {
  // Enter and Escape go to the parent form as dialog keys, so its default or cancel button can
  // respond. Escape then still reaches the edit, while Enter stops here.
  if (key == u'\r' || key == u'\x1b') {
    if (plat::TCustomForm* form = plat::GetParentForm(this)) {
      const WPARAM dialogKey = key == u'\r' ? VK_RETURN : VK_ESCAPE;
      form->Perform(plat::CM_DIALOGKEY, dialogKey, 0);
    }
    // Enter is taken here: the edit would only beep.
    if (key == u'\r') {
      key = 0;
      return true;
    }
  }
  return SkinnedEdit<plat::TEdit>::DoKeyPress(key);
}

UINT TxCustomComboEdit::TextFlags() const { return DT_SINGLELINE | DT_NOPREFIX | DT_LEFT; }

void TxCustomComboEdit::WndProc(plat::TMessage& message) {
  switch (message.Msg) {
    case WM_PASTE:
    case WM_CUT:
      // Paste and cut are swallowed under the same condition that makes the window read-only:
      // DirectInput off or ReadOnly on.
      if (!directInput_ || readOnly_) return;
      break;
    case WM_PAINT:
      SkinnedEdit<plat::TEdit>::WndProc(message);
      // The system edit paints its client area only: the button after it.
      if (button_->Visible() && HandleAllocated()) {
        const HDC dc = GetDC(Handle());
        PaintControls(dc, nullptr);
        ReleaseDC(Handle(), dc);
      }
      return;
    default: break;
  }
  SkinnedEdit<plat::TEdit>::WndProc(message);
  switch (message.Msg) {
    case WM_SIZE:
    // A new size or font changes the client area, so the margin is set again.
    case plat::CM_FONTCHANGED: SetEditRect(); break;
    case WM_SETFOCUS:
      // Taking focus selects the whole text, so typing replaces it.
      if (!Text().empty()) SendMessageW(Handle(), EM_SETSEL, 0, -1);
      break;
    default: break;
  }
}

// ---- TxFilenameEdit ----

TxFilenameEdit::TxFilenameEdit(plat::TComponent* owner) : TxCustomComboEdit(owner) {
  skinData_->ControlKind = kKindFilenameEdit;
  // Index 0 of the built-in list, the first image that loaded.
  defaultGlyphIndex_ = 0;
  SetMaxLength(255);
  // The open dialog is made at once, so dialog_ is set before any of the dialog accessors can run.
  MakeDialog();
}

// Builds a dialog of dialogKind_, with the ZIP display option set only on the open dialog. When an
// old dialog exists, its settings and files are copied before it is deleted; otherwise the new one
// starts with the all-files filter and two options.
void TxFilenameEdit::MakeDialog() {
  plat::TOpenDialog* made;
  if (dialogKind_ == dkOpen) {
    auto* open = new TxOpenDialog(this);
    open->SetZipShowing(zsAsFile);
    made = open;
  } else {
    made = new TxSaveDialog(this);
  }
  if (plat::TOpenDialog* old = dialog_) {
    made->SetDefaultExt(old->DefaultExt());
    made->SetFileName(old->FileName());
    made->SetFilter(old->Filter());
    made->SetFilterIndex(old->FilterIndex());
    made->SetInitialDir(old->InitialDir());
    made->SetOptions(old->Options());
    made->SetFiles(old->Files());
    delete old;
  } else {
    made->SetFilter(kAllFilesFilter);
    made->SetOptions(plat::ofHideReadOnly | plat::ofEnableSizing);
  }
  dialog_ = made;
}

void TxFilenameEdit::SetDialogKind(TFileDialogKind value) {
  if (dialogKind_ == value) return;
  dialogKind_ = value;
  MakeDialog();
}

void TxFilenameEdit::SetFileName(const std::u16string& value) {
  // The check comes before any change, so a rejected name leaves both the text and the dialog's
  // files as they were.
  if (!value.empty() && !plat::IsValidFileName(value)) throw plat::Exception("Invalid file name");
  SetText(value);
  dialog_->ClearFiles();
}

void TxFilenameEdit::TakeFileName(const std::u16string& value) {
  if (!multipleFiles_) return SetFileName(value);
  // The first name of a batch finds the list empty, since DropFiles clears it. SetFileName then
  // sets the text and clears the list, and the name is appended, so three dropped names end up as
  // the dialog's files in drop order.
  if (dialog_->Files().empty()) SetFileName(value);
  std::vector<std::u16string> files = dialog_->Files();
  files.push_back(value);
  dialog_->SetFiles(files);
}

void TxFilenameEdit::ClearFileList() { dialog_->ClearFiles(); }

void TxFilenameEdit::SetDialogOptions(plat::TOpenOptions value) {
  if (dialog_->Options() == value) return;
  // multipleFiles_ follows ofAllowMultiSelect only when the options actually change.
  multipleFiles_ = (value & plat::ofAllowMultiSelect) != 0;
  dialog_->SetOptions(value);
  if (!multipleFiles_) dialog_->ClearFiles();
}

void TxFilenameEdit::SetAcceptFiles(bool value) {
  if (acceptFiles_ == value) return;
  // Registered at once when the window exists; otherwise CreateWnd registers it when it makes the
  // window.
  if (HandleAllocated()) DragAcceptFiles(Handle(), value);
  acceptFiles_ = value;
}

void TxFilenameEdit::CreateWnd() {
  TxCustomComboEdit::CreateWnd();
  if (acceptFiles_) DragAcceptFiles(Handle(), TRUE);
}

void TxFilenameEdit::DestroyWnd() {
  // The window is unregistered while its handle still exists.
  if (acceptFiles_ && HandleAllocated()) DragAcceptFiles(Handle(), FALSE);
  TxCustomComboEdit::DestroyWnd();
}

void TxFilenameEdit::ButtonClick() {
  // The override checks ReadOnly itself, because the base's check only returns from the base and
  // would not stop the dialog below. OnButtonClick fires before the dialog opens.
  if (ReadOnly()) return;
  TxCustomComboEdit::ButtonClick();
  std::u16string name = Text();
  if (plat::IsValidFileName(name)) {
    const std::u16string folder = plat::FileFolderOf(name);
    if (plat::FolderExists(folder)) dialog_->SetInitialDir(folder);
    // The name is cut to the part after its folder. When that part is not a valid name, for
    // example empty for a path that ends in a backslash, the dialog opens with no file name.
    if (!plat::IsValidFileName(std::u16string_view(name).substr(folder.size()))) name.clear();
    dialog_->SetFileName(name);
  }
  const bool chosen = RunDialog ? RunDialog(*dialog_) : dialog_->Execute();
  // Focus returns to the edit after the dialog closes, whether or not a file was chosen.
  if (CanFocus()) SetFocus();
  if (!chosen) return;
  const std::u16string result = dialog_->FileName();
  SetText(result);
  dialog_->SetInitialDir(plat::FileFolderOf(result));
}

void TxFilenameEdit::DropFiles(HANDLE dropHandle) {
  const auto drop = static_cast<HDROP>(dropHandle);
  // The index 0xFFFFFFFF asks DragQueryFileW for the number of files. The list is cleared once
  // before the batch, and without multiple selection only the first file is taken. DragFinish
  // releases the drop in every case, including a count of 0.
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  if (count > 0) {
    ClearFileList();
    for (UINT i = 0; i < count; ++i) {
      // Asked for its length first: a long path is never cut.
      const UINT length = DragQueryFileW(drop, i, nullptr, 0);
      std::u16string name(length, u'\0');
      // The buffer size length+1 counts the terminating zero, which lands in the string's own
      // terminator slot, so the string keeps exactly length characters.
      DragQueryFileW(drop, i, reinterpret_cast<wchar_t*>(name.data()), length + 1);
      TakeFileName(name);
      if (!multipleFiles_) break;
    }
    if (OnDropFiles) OnDropFiles(this);
  }
  DragFinish(drop);
}

void TxFilenameEdit::WndProc(plat::TMessage& message) {
  if (message.Msg == WM_DROPFILES) {
    // WM_DROPFILES is handled here and not passed to the edit; a result of 0 reports it as
    // processed.
    message.Result = 0;
    DropFiles(reinterpret_cast<HANDLE>(message.WParam));
    return;
  }
  TxCustomComboEdit::WndProc(message);
}

}  // namespace skin
