// TMemo: a multi-line edit over the system "EDIT" class, its text seen as
// lines through a TStrings, with scroll bars, word wrap and the choice of
// whether Enter and Tab stay in the memo.
#pragma once

#include <string>
#include <vector>

#include "platform/controls/Edit.h"
#include "platform/lists/Strings.h"

namespace plat {

class TMemo;

// The memo's text as ANSI lines split at its line breaks (the lines as
// typed, not as word wrap shows them). Inside an update bracket the lines
// are kept here and the memo gets the whole text when the bracket closes.
class TMemoStrings : public TStrings {
 public:
  explicit TMemoStrings(TMemo& memo) : memo_(memo) {}
  const char* ClassName() const override { return "TMemoStrings"; }

  int Count() const override;
  void Insert(int index, const std::string& s) override;
  void Delete(int index) override;
  void Clear() override;

 protected:
  std::string Get(int index) const override;
  void Put(int index, const std::string& s) override;
  void SetUpdateState(bool updating) override;

 private:
  std::vector<std::string> Read() const;
  void Write(const std::vector<std::string>& lines);
  template <class Change>
  void Modify(Change change);
  void CheckIndex(int index, int count) const;

  TMemo& memo_;
  bool updating_ = false;
  std::vector<std::string> pending_;
};

class TMemo : public TCustomEdit {
 public:
  explicit TMemo(TComponent* owner);
  const char* ClassName() const override { return "TMemo"; }

  TStrings& Lines() { return lines_; }
  void SetLines(const TStrings& value) { lines_.Assign(&value); }

  // Changing these makes the window again; the text stays.
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle value);
  // Long lines break at the memo's edge; no horizontal scrolling then.
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value);
  // Off: Enter is left to the form (its default button) and never breaks
  // a line.
  bool WantReturns() const { return wantReturns_; }
  void SetWantReturns(bool value) { wantReturns_ = value; }
  // Off: Tab moves the focus instead of typing a tab.
  bool WantTabs() const { return wantTabs_; }
  void SetWantTabs(bool value) { wantTabs_ = value; }

 protected:
  void CreateParams(TCreateParams& params) override;
  void Dispatch(TMessage& message) override;
  bool DoKeyPress(char16_t& key) override;

 private:
  TMemoStrings lines_{*this};
  TScrollStyle scrollBars_ = ssNone;
  bool wordWrap_ = true;
  bool wantReturns_ = true;
  bool wantTabs_ = false;
};

}  // namespace plat
