// The string list's storage, sorted insertion and search, sorting and the
// change events.
#include "platform/lists/StringList.h"

#include <algorithm>
#include <numeric>

#include "platform/lists/AnsiCompare.h"
#include "platform/lists/MergeSort.h"
#include "platform/text/CodePage.h"

namespace plat {

void TStringList::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) {
    // Same message as the pointer list, but as EStringListError.
    throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
  }
}

void TStringList::SortedListError() const {
  throw EStringListError("Operation not allowed on sorted list");
}

int TStringList::Add(const std::string& s) { return AddObject(s, nullptr); }

int TStringList::AddObject(const std::string& s, void* object) {
  int index = Count();
  // On a sorted list Find leaves index at the first equal line or at the insertion point; for a,
  // b, b, c with dupAccept, adding b goes in at 1, before its equals.
  if (sorted_ && Find(s, index)) {
    if (duplicates_ == dupIgnore) return index;
    if (duplicates_ == dupError) throw EStringListError("String list does not allow duplicates");
  }
  InsertItem(index, s, object);
  return index;
}

void TStringList::Insert(int index, const std::string& s) { InsertObject(index, s, nullptr); }

void TStringList::InsertObject(int index, const std::string& s, void* object) {
  // The sorted check comes first, so a bad index on a sorted list reports the sorted-list error.
  if (sorted_) SortedListError();
  if (index < 0 || index > Count()) {
    throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
  }
  InsertItem(index, s, object);
}

void TStringList::InsertItem(int index, const std::string& s, void* object) {
  // Every change is bracketed by Changing and Changed, so the onChanging handler sees the list
  // before the change and onChange sees it after.
  Changing();
  items_.insert(items_.begin() + index, Item{s, object});
  Changed();
}

void TStringList::Delete(int index) {
  CheckIndex(index);
  Changing();
  items_.erase(items_.begin() + index);
  Changed();
}

void TStringList::Clear() {
  // Clearing an empty list fires no events.
  if (items_.empty()) return;
  Changing();
  items_.clear();
  Changed();
}

void TStringList::Exchange(int index1, int index2) {
  if (sorted_) SortedListError();
  CheckIndex(index1);
  CheckIndex(index2);
  Changing();
  std::swap(items_[index1], items_[index2]);
  Changed();
}

void TStringList::Move(int curIndex, int newIndex) {
  // Equal indexes return before the sorted check, so Move(i, i) on a sorted list raises nothing.
  if (curIndex == newIndex) return;
  if (sorted_) SortedListError();
  CheckIndex(curIndex);
  CheckIndex(newIndex);
  Changing();
  const auto cur = items_.begin() + curIndex;
  const auto dest = items_.begin() + newIndex;
  if (curIndex < newIndex) {
    std::rotate(cur, cur + 1, dest + 1);
  } else {
    std::rotate(dest, cur, cur + 1);
  }
  Changed();
}

bool TStringList::SameStrings(std::string_view a, std::string_view b) const {
  return caseSensitive_ ? a == b : SameAnsiText(a, b);
}

int TStringList::IndexOf(const std::string& s) const {
  if (sorted_) {
    int index = 0;
    return Find(s, index) ? index : -1;
  }
  const int n = Count();
  for (int i = 0; i < n; ++i) {
    if (SameStrings(items_[i].text, s)) return i;
  }
  return -1;
}

// Linear even when sorted, since sorting is by whole line, not by name; lines without the
// separator never match, and "=empty" has the name "".
int TStringList::IndexOfName(const std::string& name) const {
  const char separator = NameValueSeparator();
  const int n = Count();
  for (int i = 0; i < n; ++i) {
    const std::string_view line = items_[i].text;
    const size_t sep = line.find(separator);
    if (sep != std::string_view::npos && SameStrings(line.substr(0, sep), name)) return i;
  }
  return -1;
}

bool TStringList::Find(const std::string& s, int& outIndex) const {
  // The lowest line not before `s`; converted once, not at every probe.
  const std::u16string wide = caseSensitive_ ? std::u16string() : AnsiToWide(s);
  // Lower-bound search: for b, b, c and s = b, mid 1 compares equal so hi drops to 1, then mid 0
  // does the same, ending at lo = 0, the first b.
  int lo = 0, hi = Count();
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    const int c = caseSensitive_ ? CompareAnsiStr(items_[mid].text, s)
                                 : CompareTextIgnoreCase(AnsiToWide(items_[mid].text), wide);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  outIndex = lo;
  // lo equal to Count means s sorts after every line.
  if (lo >= Count()) return false;
  return caseSensitive_ ? items_[lo].text == s
                        : CompareTextIgnoreCase(AnsiToWide(items_[lo].text), wide) == 0;
}

void TStringList::Sort() {
  if (sorted_ || Count() < 2) return;
  Changing();
  SortItems();
  Changed();
}

void TStringList::SortItems() {
  // Indexes are sorted instead of the items, so CustomSort's compare can name lines as they stood,
  // and each item is moved only once in Reorder.
  std::vector<int> order(items_.size());
  std::iota(order.begin(), order.end(), 0);
  if (caseSensitive_) {
    detail::MergeSort(order, [this](int a, int b) {
      return CompareAnsiStr(items_[a].text, items_[b].text);
    });
  } else {
    // Each line converted once rather than at every comparison.
    std::vector<std::u16string> keys;
    keys.reserve(items_.size());
    for (const Item& item : items_) keys.push_back(AnsiToWide(item.text));
    detail::MergeSort(order, [&keys](int a, int b) { return CompareTextIgnoreCase(keys[a], keys[b]); });
  }
  Reorder(order);
}

void TStringList::CustomSort(const TStringListSortCompare& compare) {
  if (sorted_ || Count() < 2) return;
  Changing();
  std::vector<int> order(items_.size());
  std::iota(order.begin(), order.end(), 0);
  detail::MergeSort(order, [&](int a, int b) { return compare(*this, a, b); });
  Reorder(order);
  Changed();
}

void TStringList::Reorder(const std::vector<int>& order) {
  std::vector<Item> sorted;
  sorted.reserve(items_.size());
  // order is a permutation from MergeSort, so each item is moved out exactly once.
  for (const int i : order) sorted.push_back(std::move(items_[i]));
  items_.swap(sorted);
}

void TStringList::SetSorted(bool sorted) {
  if (sorted == sorted_) return;
  // Sort runs while sorted_ is still false, since it returns at once on a sorted list; turning
  // sorting off keeps the current order.
  if (sorted) Sort();
  sorted_ = sorted;
}

void TStringList::SetCaseSensitive(bool caseSensitive) {
  if (caseSensitive == caseSensitive_) return;
  // The flag is set first because SortItems reads it; SortItems is used rather than Sort, which
  // would return on a sorted list.
  caseSensitive_ = caseSensitive;
  if (sorted_ && Count() > 1) {
    Changing();
    SortItems();
    Changed();
  }
}

std::string TStringList::Get(int index) const {
  CheckIndex(index);
  return items_[index].text;
}

void* TStringList::GetObject(int index) const {
  CheckIndex(index);
  return items_[index].object;
}

void TStringList::Put(int index, const std::string& s) {
  if (sorted_) SortedListError();
  CheckIndex(index);
  Changing();
  items_[index].text = s;
  Changed();
}

// No sorted check here, since the order depends only on the text.
void TStringList::PutObject(int index, void* object) {
  CheckIndex(index);
  Changing();
  items_[index].object = object;
  Changed();
}

// Goes through Changing and Changed, which fire their events only while UpdateCount is zero.
void TStringList::SetUpdateState(bool updating) {
  if (updating) {
    Changing();
  } else {
    Changed();
  }
}

int TStringList::CompareStrings(std::string_view a, std::string_view b) const {
  return caseSensitive_ ? CompareAnsiStr(a, b) : CompareAnsiText(a, b);
}

void TStringList::Changing() {
  // Handlers run synchronously before the change is made.
  if (UpdateCount() == 0 && onChanging_) onChanging_(*this);
}

void TStringList::Changed() {
  if (UpdateCount() == 0 && onChange_) onChange_(*this);
}

}  // namespace plat
