// The MDI form component: kept by the form provider of an MDI frame form,
// it keeps the MDI client window wrapped while the provider is skinned so
// that the client area continues the form's skin.
#pragma once

#include <memory>

#include "platform/win/Form.h"

namespace skin {

class TxSkinProvider;
class TzMDIWnd;

class TxMDIForm {
 public:
  // Creates the provider's form window when it has none yet.
  explicit TxMDIForm(TxSkinProvider* provider);
  ~TxMDIForm();
  TxMDIForm(const TxMDIForm&) = delete;
  TxMDIForm& operator=(const TxMDIForm&) = delete;

  // Wraps the client window unless it is wrapped already (or designing).
  void Connect();
  // A new wrapper while the provider is skinned, none otherwise.
  void UpdateClientWnd();
  void FreeClientWnd();
  // The provider draws the frame again.
  void RepaintFrame();

  TxSkinProvider* OwnerProvider() const { return provider_; }
  plat::TCustomForm* MDIParentForm() const { return form_; }
  TzMDIWnd* ClientWnd() const { return clientWnd_.get(); }

 private:
  TxSkinProvider* provider_;
  plat::TCustomForm* form_ = nullptr;
  std::unique_ptr<TzMDIWnd> clientWnd_;
};

}  // namespace skin
