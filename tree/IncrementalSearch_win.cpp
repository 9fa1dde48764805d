// Incremental search: characters typed within the search timeout form a
// text, and the focus moves to the next node that the text matches, with
// cycling through nodes of one first letter, backspace searching back, and
// wrap-around at the ends.
#include <windows.h>

#include "tree/BaseLazyTree.h"

namespace lazytree {

namespace {

using S = TLazyTreeState;
using IS = TLTIncrementalSearch;

constexpr char16_t kBackspace = 8;

}  // namespace

int TBaseLazyTree::SearchCompare(PLazyNode node, const std::u16string& searchText) {
  int result = 0;
  if (OnIncrementalSearch) OnIncrementalSearch(this, node, searchText, result);
  return result;
}

PLazyNode TBaseLazyTree::FirstSearchCandidate(bool backward) {
  switch (incrementalSearch_) {
    case IS::isVisibleOnly: return backward ? LastVisibleNode() : FirstVisibleNode();
    case IS::isInitializedOnly: {
      // Nodes that were never initialised are not looked at (looking would
      // initialise them).
      PLazyNode node = backward ? LastNodeRaw() : FirstNodeRaw();
      if (node && !node->Has(vsInitialized)) node = NextSearchCandidate(node, backward);
      return node;
    }
    default: return backward ? LastNode() : FirstNode();
  }
}

PLazyNode TBaseLazyTree::NextSearchCandidate(PLazyNode node, bool backward) {
  switch (incrementalSearch_) {
    case IS::isVisibleOnly: return backward ? PreviousVisibleNode(node) : NextVisibleNode(node);
    case IS::isInitializedOnly:
      do {
        node = backward ? PreviousNodeRaw(node) : NextNodeRaw(node);
      } while (node && !node->Has(vsInitialized));
      return node;
    default: return backward ? PreviousNode(node) : NextNode(node);
  }
}

void TBaseLazyTree::IncrementalSearchStep(uint16_t charCode) {
  StopTimer(kSearchTimer);
  if (incrementalSearch_ == IS::isNone) return;
  if (charCode != 0) {
    DoStateChange({S::tsIncrementalSearching});
    // The window receives UTF-16 code units: they are taken as they come, so
    // letters of every script (Cyrillic included) search as typed.
    const char16_t character = static_cast<char16_t>(charCode);
    const bool backspace = character == kBackspace;
    if (!backspace || searchBuffer_.size() > 1) {
      PLazyNode start = nullptr;
      switch (searchStart_) {
        case TLTSearchStart::ssAlwaysStartOver: break;
        case TLTSearchStart::ssLastHit: start = lastSearchNode_; break;
        case TLTSearchStart::ssFocusedNode: start = focusedNode_; break;
      }
      if (start && ((incrementalSearch_ == IS::isInitializedOnly && !start->Has(vsInitialized)) ||
                    (incrementalSearch_ == IS::isVisibleOnly && !IsFullyVisible(start))))
        start = nullptr;

      const bool forward = searchDirection_ == TLTSearchDirection::sdForward;
      const bool backward = backspace ? forward : !forward;

      // The same letter twice cycles through the nodes starting with it,
      // unless the start node itself begins with the doubled letter.
      bool cycling = false;
      if (!backspace && searchBuffer_.size() == 1 && searchBuffer_[0] == character) {
        std::u16string doubled = searchBuffer_;
        doubled += character;
        cycling = !start || SearchCompare(start, doubled) != 0;
      }

      std::u16string text;
      if (cycling) {
        text = searchBuffer_;
      } else if (backspace) {
        text = searchBuffer_.substr(0, searchBuffer_.size() - 1);
      } else {
        text = searchBuffer_;
        text += character;
      }

      PLazyNode candidate = start;
      if (!candidate) {
        candidate = FirstSearchCandidate(backward);
      } else if (searchBuffer_.empty() || cycling || backspace) {
        candidate = NextSearchCandidate(candidate, backward);
        if (!candidate) candidate = FirstSearchCandidate(backward);
      }

      PLazyNode hit = nullptr;
      for (PLazyNode run = candidate; run;) {
        if (SearchCompare(run, text) == 0) {
          hit = run;
          break;
        }
        run = NextSearchCandidate(run, backward);
        if (!run) run = FirstSearchCandidate(backward);
        if (run == candidate) break;
      }

      if (hit) {
        DeselectAll();
        searchBuffer_ = text;
        SetFocusedNode(hit);
        AddNodeToSelection(hit);
        lastSearchNode_ = hit;
      } else {
        MessageBeep(0);
        if (backspace) searchBuffer_ = text;
      }
    }
  }
  StartTimer(kSearchTimer, searchTimeout_);
}

}  // namespace lazytree
