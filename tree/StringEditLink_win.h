// The string tree's own in-place editor: TStringEditLink, the edit link the
// string tree makes when its owner supplies none, and TLTEdit, the edit
// control that covers the cell's text, follows the text's width and accepts
// or cancels on Enter, Escape and focus loss.
#pragma once

#include <atomic>

#include "platform/com/ComPtr.h"
#include "platform/controls/Edit.h"
#include "tree/EditLink.h"
#include "tree/StringTree.h"

namespace lazytree {

class TStringEditLink;

class TLTEdit : public plat::TCustomEdit {
 public:
  // Keeps `link` alive for as long as it is attached.
  explicit TLTEdit(TStringEditLink* link);
  ~TLTEdit() override;
  const char* ClassName() const override { return "TLTEdit"; }

  // Single-line nodes: the width follows the text.
  void FitToText();
  // Frees the control once the message being handled is done.
  void ReleaseLater();
  // Lets go of the link (the link no longer reaches the control either).
  void Detach();
  TStringEditLink* Link() const { return link_; }

 protected:
  void CreateParams(plat::TCreateParams& params) override;
  void WndProc(plat::TMessage& message) override;
  void Dispatch(plat::TMessage& message) override;
  void DoExit() override;

 private:
  bool HandleKeyDown(plat::TMessage& message);
  bool Multiline() const;

  friend class TStringEditLink;
  // The link that made the control, until that link ends; the attached link
  // (with its counted reference) until the edit ends.
  TStringEditLink* maker_ = nullptr;
  plat::ComPtr<ILTEditLink> linkReference_;
  TStringEditLink* link_ = nullptr;
};

class TStringEditLink : public ILTEditLink {
 public:
  TStringEditLink();
  virtual ~TStringEditLink();
  TStringEditLink(const TStringEditLink&) = delete;
  TStringEditLink& operator=(const TStringEditLink&) = delete;

  // IUnknown.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // ILTEditLink.
  bool StartEditing() override;
  bool CancelEditing() override;
  bool FinishEditing() override;
  plat::TRect EditorBounds() override;
  bool PrepareEditing(TBaseLazyTree* tree, PLazyNode node, TColumnIndex column) override;
  void ForwardMessage(plat::TMessage& message) override;
  void PlaceEditor(const plat::TRect& r) override;

  // The edit control while it is attached; null after.
  TLTEdit* Edit() const { return edit_; }
  TCustomLazyStringTree* Tree() const { return tree_; }
  PLazyNode Node() const { return node_; }
  TColumnIndex Column() const { return column_; }
  plat::TAlignment Alignment() const { return alignment_; }
  // The rectangle of the cell's text, client coordinates of the tree.
  const plat::TRect& TextBounds() const { return textBounds_; }
  // Set by the first finish or cancel: every later request is refused.
  bool Stopping() const { return stopping_; }

 private:
  friend class TLTEdit;
  // The control writes its text back when it closes by itself.
  void StoreModifiedText();

  std::atomic<ULONG> references_{0};
  TLTEdit* edit_ = nullptr;
  TCustomLazyStringTree* tree_ = nullptr;
  PLazyNode node_ = nullptr;
  TColumnIndex column_ = NoColumn;
  plat::TAlignment alignment_ = plat::taLeftJustify;
  plat::TRect textBounds_;
  bool stopping_ = false;
};

}  // namespace lazytree
