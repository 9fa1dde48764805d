// TBaseLazyTree: answers to the common-control tree-view queries (next item,
// item rectangle, item record). Item handles are node pointers; records and
// text buffers are written only where this process may write.
#include "tree/TreeViewQuery_win.h"

#include <algorithm>
#include <cstdint>

#include "tree/BaseLazyTree.h"

namespace lazytree {

namespace {

// The common controls' focused-item state bit (not in every SDK's headers).
constexpr UINT kItemFocused = 0x0001;

// PAGE_GUARD is a modifier bit, so it is tested first; masking with 0xFF drops such modifiers and
// leaves the base protection to compare.
bool IsWritableProtection(DWORD protect) {
  if (protect & (PAGE_GUARD | PAGE_NOACCESS)) return false;
  const DWORD base = protect & 0xFF;
  return base == PAGE_READWRITE || base == PAGE_WRITECOPY || base == PAGE_EXECUTE_READWRITE ||
         base == PAGE_EXECUTE_WRITECOPY;
}

}  // namespace

// The range is walked region by region with VirtualQuery, and each region it touches must be
// committed and writable. A null address or a zero size is refused.
bool IsWritableRange(const void* address, size_t size) {
  if (!address || size == 0) return false;
  const auto start = reinterpret_cast<uintptr_t>(address);
  // Example: an address 2 below the top of the address space plus 16 wraps, and the sum comes out
  // smaller than start.
  if (start + size < start) return false;  // wraps around the address space
  const uintptr_t end = start + size;
  uintptr_t at = start;
  while (at < end) {
    MEMORY_BASIC_INFORMATION region{};
    // VirtualQuery returns 0 for an address it cannot describe, such as one outside the process's
    // address space.
    if (VirtualQuery(reinterpret_cast<const void*>(at), &region, sizeof(region)) != sizeof(region)) return false;
    if (region.State != MEM_COMMIT || !IsWritableProtection(region.Protect)) return false;
    const uintptr_t regionEnd = reinterpret_cast<uintptr_t>(region.BaseAddress) + region.RegionSize;
    // Stops a region that does not move past at, which would otherwise loop forever.
    if (regionEnd <= at) return false;
    at = regionEnd;
  }
  return true;
}

// The pointer is only looked up in a set, never followed, so a stale or made-up handle gives false
// without being read. The root is refused because callers never see it as an item.
bool TBaseLazyTree::IsLiveNode(PLazyNode node) {
  if (!node || node == root_) return false;
  // The set is rebuilt only when nodeGeneration_ has moved on since the last build; until then
  // queries reuse it.
  if (liveNodesGeneration_ != nodeGeneration_) {
    // Every node that exists, through the links alone: nothing is
    // initialised or created by the walk.
    liveNodes_.clear();
    PLazyNode n = root_->FirstChild;
    while (n) {
      liveNodes_.insert(n);
      if (n->FirstChild) {
        n = n->FirstChild;
        continue;
      }
      while (n != root_ && !n->NextSibling) n = n->Parent;
      n = n == root_ ? nullptr : n->NextSibling;
    }
    liveNodesGeneration_ = nodeGeneration_;
  }
  return liveNodes_.count(node) != 0;
}

bool TBaseLazyTree::HandleTreeViewQuery(plat::TMessage& message) {
  switch (message.Msg) {
    case TVM_GETNEXTITEM: {
      auto* item = reinterpret_cast<PLazyNode>(message.LParam);
      PLazyNode result = nullptr;
      switch (message.WParam) {
        case TVGN_ROOT: result = FirstNode(); break;
        case TVGN_DROPHILITE: result = dropTargetNode_; break;
        case TVGN_CARET: result = focusedNode_; break;
        case TVGN_FIRSTVISIBLE: result = FirstVisibleNode(); break;
        case TVGN_LASTVISIBLE: result = LastVisibleNode(); break;
        default:
          // Every code below reads through the handle, so it must be a live node first; the codes
          // above ignore lParam.
          if (!IsLiveNode(item)) break;
          switch (message.WParam) {
            case TVGN_NEXT: result = NextSiblingNode(item); break;
            case TVGN_PREVIOUS: result = PreviousSiblingNode(item); break;
            case TVGN_PARENT: result = item->Parent != root_ ? item->Parent : nullptr; break;
            case TVGN_CHILD: result = FirstChildNode(item); break;
            case TVGN_NEXTVISIBLE: result = NextVisibleNode(item); break;
            case TVGN_PREVIOUSVISIBLE: result = PreviousVisibleNode(item); break;
            default: break;
          }
          break;
      }
      message.Result = reinterpret_cast<LRESULT>(result);
      return true;
    }
    case TVM_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(message.LParam);
      message.Result = 0;
      if (!IsWritableRange(rect, sizeof(RECT))) return true;
      // The caller passes the item handle in the rectangle's first bytes. The whole RECT is
      // checked before this read because the answer overwrites it.
      PLazyNode node = *reinterpret_cast<PLazyNode*>(rect);
      if (!IsLiveNode(node) || !IsNodeVisible(node)) return true;
      // Following the tree-view message, a nonzero wParam asks for the text part only; it becomes
      // DisplayRect's last argument.
      const plat::TRect r = DisplayRect(node, NoColumn, message.WParam != 0);
      *rect = RECT{r.Left, r.Top, r.Right, r.Bottom};
      message.Result = 1;
      return true;
    }
    case TVM_GETITEMW: {
      message.Result = 0;
      auto* item = reinterpret_cast<TVITEMW*>(message.LParam);
      if (!IsWritableRange(item, sizeof(TVITEMW))) return true;
      auto* node = reinterpret_cast<PLazyNode>(item->hItem);
      // Without TVIF_HANDLE the record names no item, so Result stays 0.
      if (!(item->mask & TVIF_HANDLE) || !IsLiveNode(node)) return true;
      // The text goes only into a buffer of this process, whole; nothing is
      // written for an empty or negative size.
      const bool wantsText = (item->mask & TVIF_TEXT) && item->cchTextMax > 0;
      // Every check comes before any write, so a refused record is left untouched. cchTextMax is
      // positive here, so the cast cannot produce a huge size.
      if (wantsText && !IsWritableRange(item->pszText, static_cast<size_t>(item->cchTextMax) * sizeof(WCHAR)))
        return true;
      const auto image = [&](TLTImageKind kind) {
        bool ghosted = false;
        HIMAGELIST list = nullptr;
        return DoGetImageIndex(node, kind, NoColumn, ghosted, list);
      };
      if (item->mask & TVIF_CHILDREN) item->cChildren = static_cast<int>(node->ChildCount);
      if (item->mask & TVIF_IMAGE) item->iImage = image(TLTImageKind::ikNormal);
      if (item->mask & TVIF_SELECTEDIMAGE) item->iSelectedImage = image(TLTImageKind::ikSelected);
      if (item->mask & TVIF_STATE) {
        UINT state = 0;
        if (node == focusedNode_) state |= kItemFocused;
        if (node->Has(vsSelected)) state |= TVIS_SELECTED;
        if (node->Has(vsInClipboard)) state |= TVIS_CUT;
        if (node == dropTargetNode_) state |= TVIS_DROPHILITED;
        if (node->Has(vsExpanded)) state |= TVIS_EXPANDED;
        // Image indices are stored plus one in 4-bit fields: the state image in bits 12–15 and the
        // overlay in bits 8–11. An index of -1 (no image) becomes 0. Example: state index 2 gives
        // 3 << 12 = 0x3000.
        state |= static_cast<UINT>((image(TLTImageKind::ikState) + 1) & 0xF) << 12;
        state |= static_cast<UINT>((image(TLTImageKind::ikOverlay) + 1) & 0xF) << 8;
        // 0x2F covers focused, selected, cut, drop-highlighted and expanded; 0xFF00 covers the two
        // image fields.
        item->stateMask = 0xFF2F;
        item->state = state;
      }
      if (wantsText) {
        plat::TFont font;
        plat::TRect r;
        std::u16string text;
        EditorTextInfo(node, NoColumn, font, r, text);
        // cchTextMax is at least 1 here, so subtracting one cannot wrap, and one slot is kept for
        // the terminator. Example: "node 1" into 4 slots copies "nod" and puts the null at index
        // 3.
        const size_t count = std::min(text.size(), static_cast<size_t>(item->cchTextMax) - 1);
        std::copy_n(text.data(), count, reinterpret_cast<char16_t*>(item->pszText));
        item->pszText[count] = L'\0';
      }
      message.Result = 1;
      return true;
    }
    default: return false;
  }
}

}  // namespace lazytree
