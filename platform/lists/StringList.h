// TStringList: the TStrings that keeps its lines, optionally sorted, with
// the duplicates rule, case sensitivity and change events.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lists/List.h"
#include "platform/lists/Strings.h"

namespace plat {

class TStringList;

using StringListEvent = std::function<void(TStringList& sender)>;
// <0 when the line at index1 comes first, 0 when equal, >0 otherwise. The
// indexes name the lines as they stood when the sort began.
using TStringListSortCompare = std::function<int(TStringList& list, int index1, int index2)>;

class TStringList : public TStrings {
 public:
  TStringList() = default;
  const char* ClassName() const override { return "TStringList"; }

  int Count() const override { return static_cast<int>(items_.size()); }
  // A sorted list puts the line in its place. With `s` already there the
  // Duplicates rule decides: dupIgnore returns the existing line's index,
  // dupError raises EStringListError, dupAccept inserts it before its equals.
  int Add(const std::string& s) override;
  int AddObject(const std::string& s, void* object) override;
  // Insert, Put, Exchange and Move raise EStringListError "Operation not
  // allowed on sorted list" on a sorted list.
  void Insert(int index, const std::string& s) override;
  void InsertObject(int index, const std::string& s, void* object) override;
  void Delete(int index) override;
  void Clear() override;
  void Exchange(int index1, int index2) override;
  void Move(int curIndex, int newIndex) override;
  // By binary search when sorted; either way the first match in list order.
  int IndexOf(const std::string& s) const override;
  int IndexOfName(const std::string& name) const override;

  // Binary search, so the lines must be in sorted order. True when `s` is
  // there, with `outIndex` its first occurrence; otherwise `outIndex` is
  // where it would be inserted.
  virtual bool Find(const std::string& s, int& outIndex) const;
  // Stable; does nothing to a list that is Sorted already.
  void Sort();
  void CustomSort(const TStringListSortCompare& compare);

  bool Sorted() const { return sorted_; }
  // Switching it on sorts the lines.
  void SetSorted(bool sorted);
  TDuplicates Duplicates() const { return duplicates_; }
  void SetDuplicates(TDuplicates duplicates) { duplicates_ = duplicates; }
  // Off: the system's case-insensitive order; on: plain byte order. A sorted
  // list sorts itself again when this changes.
  bool CaseSensitive() const { return caseSensitive_; }
  void SetCaseSensitive(bool caseSensitive);

  // Fired around each change outside update brackets, and once at the
  // outermost bracket's opening and closing.
  void SetOnChanging(StringListEvent handler) { onChanging_ = std::move(handler); }
  void SetOnChange(StringListEvent handler) { onChange_ = std::move(handler); }

 protected:
  std::string Get(int index) const override;
  void* GetObject(int index) const override;
  void Put(int index, const std::string& s) override;
  void PutObject(int index, void* object) override;
  void SetUpdateState(bool updating) override;
  int CompareStrings(std::string_view a, std::string_view b) const final;

  // Called before and after every change, inside brackets too; the events
  // fire only outside them.
  virtual void Changing();
  virtual void Changed();

  // The line without a copy.
  const std::string& StringAt(int index) const { return items_[index].text; }
  bool SameStrings(std::string_view a, std::string_view b) const;

 private:
  struct Item {
    std::string text;
    void* object = nullptr;
  };

  void CheckIndex(int index) const;
  [[noreturn]] void SortedListError() const;
  void InsertItem(int index, const std::string& s, void* object);
  // Sorts by CompareStrings whatever Sorted says.
  void SortItems();
  void Reorder(const std::vector<int>& order);

  std::vector<Item> items_;
  bool sorted_ = false;
  bool caseSensitive_ = false;
  TDuplicates duplicates_ = dupIgnore;
  StringListEvent onChanging_;
  StringListEvent onChange_;
};

}  // namespace plat
