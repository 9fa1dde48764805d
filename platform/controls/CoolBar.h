// TCoolBar: a bar of bands over the system rebar, each band holding one
// child control, starting a new row or following the band before it.
#pragma once

#include <string>

#include "platform/classes/Collection.h"
#include "platform/win/WinControl.h"

namespace plat {

class TCoolBar;

class TCoolBand : public TCollectionItem {
 public:
  explicit TCoolBand(TCollection* collection) : TCollectionItem(collection) {}
  const char* ClassName() const override { return "TCoolBand"; }

  TWinControl* Control() const { return control_; }
  // Makes `value` a child of the cool bar, held and placed by this band; a
  // control freed or moved elsewhere leaves its band empty.
  void SetControl(TWinControl* value);
  // The band starts a new row.
  bool Break() const { return break_; }
  void SetBreak(bool value);
  // The least height of the band's control.
  int MinHeight() const { return minHeight_; }
  void SetMinHeight(int value);
  // The band has no grip and keeps its place and size.
  bool FixedSize() const { return fixedSize_; }
  void SetFixedSize(bool value);
  // The band's caption, shown in front of its control when the bar's
  // ShowText is set.
  const std::u16string& Text() const { return text_; }
  void SetText(const std::u16string& value);
  // The band's picture in the bar's images; -1 for none.
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int value);

 private:
  friend class TCoolBar;
  TCoolBar* CoolBar() const;
  TWinControl* control_ = nullptr;
  bool break_ = true;
  int minHeight_ = 25;
  bool fixedSize_ = false;
  std::u16string text_;
  int imageIndex_ = -1;
};

class TCoolBands : public TOwnedCollection {
 public:
  explicit TCoolBands(TCoolBar& coolBar);
  const char* ClassName() const override { return "TCoolBands"; }
  TCoolBand* Add() override { return static_cast<TCoolBand*>(TCollection::Add()); }
  TCoolBand* Items(int index) const { return static_cast<TCoolBand*>(TCollection::Items(index)); }

 protected:
  void Update(TCollectionItem* item) override;

 private:
  TCoolBar& coolBar_;
};

class TCoolBar : public TWinControl {
 public:
  explicit TCoolBar(TComponent* owner);
  const char* ClassName() const override { return "TCoolBar"; }

  TCoolBands& Bands() { return bands_; }
  // The bands' captions are shown.
  bool ShowText() const { return showText_; }
  void SetShowText(bool value);
  // The bands cannot be dragged to another place.
  bool FixedOrder() const { return fixedOrder_; }
  void SetFixedOrder(bool value);

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void Dispatch(TMessage& message) override;

 private:
  friend class TCoolBands;
  // The window's bands again from the collection.
  void UpdateBands();

  TCoolBands bands_{*this};
  bool showText_ = true;
  bool fixedOrder_ = false;
};

}  // namespace plat
