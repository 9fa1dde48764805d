#include "tree/AccessibilityFactory_win.h"

namespace lazytree {

void TLTAccessibilityFactory::RegisterProvider(ILTAccessibilityProvider* provider) {
  if (provider) providers_.Add(provider);
}

void TLTAccessibilityFactory::UnregisterProvider(ILTAccessibilityProvider* provider) { providers_.Remove(provider); }

plat::ComPtr<IAccessible> TLTAccessibilityFactory::Ask(int index, TBaseLazyTree* tree) const {
  IAccessible* raw = nullptr;
  const HRESULT hr = providers_.Items(index)->CreateAccessible(tree, &raw);
  // Owned even on failure, so that a provider that leaves an object behind
  // does not leak it.
  plat::ComPtr<IAccessible> accessible = plat::ComPtr<IAccessible>::Attach(raw);
  if (FAILED(hr)) return {};
  return accessible;
}

plat::ComPtr<IAccessible> TLTAccessibilityFactory::AccessibleFor(TBaseLazyTree* tree, IAccessible* treeAccessible,
                                                                 IAccessible* itemAccessible) const {
  if (!tree) return {};
  const int count = providers_.Count();
  // The tree's own object always comes from the first provider.
  if (!treeAccessible && count > 0) return Ask(0, tree);
  if (itemAccessible) return plat::ComPtr<IAccessible>(itemAccessible);
  if (count == 0) return {};
  // Item objects: the most recently registered provider that has one.
  for (int i = count - 1; i >= 1; --i) {
    if (plat::ComPtr<IAccessible> accessible = Ask(i, tree)) return accessible;
  }
  return Ask(0, tree);
}

TLTAccessibilityFactory& AccessibilityFactory() {
  static TLTAccessibilityFactory factory;
  return factory;
}

}  // namespace lazytree
