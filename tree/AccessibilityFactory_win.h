// The process-wide registry of accessibility providers: objects that create
// the IAccessible a screen reader gets for a tree (WM_GETOBJECT).
#pragma once

#include "platform/com/ComPtr.h"
#include "platform/lists/InterfaceList.h"
#include "platform/win/WinApi.h"

#include <oleacc.h>

namespace lazytree {

class TBaseLazyTree;

// {EEAD3260-505D-495E-84B6-5FEE565C9B1C}
inline constexpr IID IID_ILTAccessibilityProvider = {
    0xeead3260, 0x505d, 0x495e, {0x84, 0xb6, 0x5f, 0xee, 0x56, 0x5c, 0x9b, 0x1c}};

// A provider creates the accessible object for a tree. It stores a new
// reference in *accessible, or nullptr when it has nothing for this tree.
struct ILTAccessibilityProvider : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE CreateAccessible(TBaseLazyTree* tree, IAccessible** accessible) = 0;
};

// Used from the window thread only.
class TLTAccessibilityFactory {
 public:
  TLTAccessibilityFactory() = default;
  TLTAccessibilityFactory(const TLTAccessibilityFactory&) = delete;
  TLTAccessibilityFactory& operator=(const TLTAccessibilityFactory&) = delete;

  // The factory holds a reference to each registered provider; nil is ignored.
  void RegisterProvider(ILTAccessibilityProvider* provider);
  // Drops the earliest registration of `provider`, if any.
  void UnregisterProvider(ILTAccessibilityProvider* provider);
  int ProviderCount() const { return providers_.Count(); }

  // The accessible object for `tree`, which has `treeAccessible` and
  // `itemAccessible` so far (either may be nil). Without a tree accessible
  // object the first provider makes one; otherwise the tree's item object
  // when it has one; otherwise the providers from the last registered down to
  // the second, then the first. Nil when no provider answers, or for a nil tree.
  plat::ComPtr<IAccessible> AccessibleFor(TBaseLazyTree* tree, IAccessible* treeAccessible,
                                          IAccessible* itemAccessible) const;

 private:
  plat::ComPtr<IAccessible> Ask(int index, TBaseLazyTree* tree) const;

  plat::TInterfaceList<ILTAccessibilityProvider> providers_;
};

// The one factory of the process, made on first use and freed at exit.
TLTAccessibilityFactory& AccessibilityFactory();

}  // namespace lazytree

// The name these routines had before they joined the tree's namespace; for
// callers that still qualify them with it.
