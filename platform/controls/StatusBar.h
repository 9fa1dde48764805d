// TStatusBar: a row of panels at the foot of a window, over the system
// status bar, with panels drawn by the application and room for child
// controls such as a progress gauge.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/classes/Collection.h"
#include "platform/controls/ControlTypes.h"
#include "platform/win/CustomControl.h"
#include "platform/win/WinControl.h"

namespace plat {

class TStatusBar;

enum TStatusPanelStyle : uint8_t { psText, psOwnerDraw };
enum TStatusPanelBevel : uint8_t { pbNone, pbLowered, pbRaised };

class TStatusPanel : public TCollectionItem {
 public:
  explicit TStatusPanel(TCollection* collection) : TCollectionItem(collection) {}
  const char* ClassName() const override { return "TStatusPanel"; }

  // Not shown by an owner-drawn panel, whose OnDrawPanel draws what it likes.
  const std::string& Text() const { return text_; }
  void SetText(const std::string& value);
  // The last panel reaches the bar's right end whatever its width.
  int Width() const { return width_; }
  void SetWidth(int value);
  TStatusPanelStyle Style() const { return style_; }
  void SetStyle(TStatusPanelStyle value);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  TStatusPanelBevel Bevel() const { return bevel_; }
  void SetBevel(TStatusPanelBevel value);

 private:
  std::string text_;
  int width_ = 50;
  TStatusPanelStyle style_ = psText;
  TAlignment alignment_ = taLeftJustify;
  TStatusPanelBevel bevel_ = pbLowered;
};

class TStatusPanels : public TOwnedCollection {
 public:
  explicit TStatusPanels(TStatusBar& statusBar);
  const char* ClassName() const override { return "TStatusPanels"; }
  TStatusPanel* Add() override { return static_cast<TStatusPanel*>(TCollection::Add()); }
  TStatusPanel* Items(int index) const { return static_cast<TStatusPanel*>(TCollection::Items(index)); }

 protected:
  // An update bracket around nothing still sends every panel to the window
  // again, which repaints them all.
  void Update(TCollectionItem* item) override;

 private:
  TStatusBar& statusBar_;
};

// `rect` is the panel's area in the bar; draw on the bar's Canvas.
using TDrawPanelEvent = std::function<void(TStatusBar* statusBar, TStatusPanel* panel, const TRect& rect)>;

class TStatusBar : public TWinControl {
 public:
  explicit TStatusBar(TComponent* owner);
  const char* ClassName() const override { return "TStatusBar"; }

  TStatusPanels& Panels() { return panels_; }
  // One panel across the whole bar showing SimpleText, in place of Panels.
  bool SimplePanel() const { return simplePanel_; }
  void SetSimplePanel(bool value);
  const std::string& SimpleText() const { return simpleText_; }
  void SetSimpleText(const std::string& value);
  bool SizeGrip() const { return sizeGrip_; }
  void SetSizeGrip(bool value);

  TControlCanvas& Canvas() { return canvas_; }

  TDrawPanelEvent OnDrawPanel;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void Dispatch(TMessage& message) override;
  // The system draws the bar; windowless children are painted over it.
  void PaintWindow(HDC dc) override;
  virtual void DrawPanel(TStatusPanel* panel, const TRect& rect);

 private:
  friend class TStatusPanels;

  void UpdatePanels();
  void UpdatePanel(int index);
  void UpdateSimpleText();
  bool HasWindowlessChildren() const;
  void HandleDrawItem(TMessage& message);

  TStatusPanels panels_{*this};
  TControlCanvas canvas_{*this};
  bool simplePanel_ = false;
  std::string simpleText_;
  bool sizeGrip_ = true;
};

}  // namespace plat
