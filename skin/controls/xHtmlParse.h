// TxHtml: draws a hint text with a few HTML-like tags (B, I, BR, P, FONT)
// onto a drawing surface and reports the size the text took. It is a small
// line-by-line renderer: it never wraps by itself, only BR and P break
// lines. Measuring and painting are the same call: to measure, render on a
// scratch surface.
//
// The renderer knows nothing of windows: a MarkupSurface measures and draws
// the runs, so the parser is tested and fuzzed without a display.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace skin {

// The font a surface draws with, as far as the tags change it.
struct MarkupFont {
  std::u16string Name;
  int Size = 8;          // points
  uint32_t Color = 0;    // platform colour, $00BBGGRR
  bool Bold = false;
  bool Italic = false;
  bool operator==(const MarkupFont&) const = default;
};

class MarkupSurface {
 public:
  virtual ~MarkupSurface() = default;
  virtual MarkupFont Font() const = 0;
  virtual void SetFont(const MarkupFont& font) = 0;
  virtual int TextWidth(std::u16string_view text) = 0;
  virtual int TextHeight(std::u16string_view text) = 0;
  // Draws `text` with its top-left corner at (x, y), without a background.
  virtual void PutText(int x, int y, std::u16string_view text) = 0;
};

struct MarkupSize {
  int Width = 0;
  int Height = 0;
  bool operator==(const MarkupSize&) const = default;
};

// The P tag's ALIGN attribute. Recorded only: every line starts at the
// area's left edge.
enum class MarkupAlign : uint8_t { Left = 0, Right = 1, Center = 2 };

class TxHtml {
 public:
  // One object serves one text: Init, one Render, then it goes.
  void Init(MarkupSurface& surface, std::u16string_view text, int left, int top);
  // Draws the whole text and returns its size (widest line by bottom).
  MarkupSize Render();

  MarkupAlign Alignment() const { return alignment_; }
  // Fonts saved by FONT tags that were not closed.
  size_t OpenFontLevels() const { return fontStack_.size(); }

 private:
  void DrawRun(size_t begin, size_t end);
  void NewLine();
  void ApplyTag(std::u16string_view tag);
  void ApplyFontAttributes(std::u16string_view tag);
  void ApplyParagraphAttributes(std::u16string_view tag);
  void Finish();

  MarkupSurface* surface_ = nullptr;
  std::u16string text_;
  std::u16string upper_;
  std::vector<MarkupFont> fontStack_;
  int areaLeft_ = 0;
  int penX_ = 0;
  int penY_ = 0;
  int widest_ = 0;
  int height_ = 0;
  int lineRight_ = 0;
  int lineHeight_ = 0;
  MarkupAlign alignment_ = MarkupAlign::Left;
};

// Upper case of one UTF-16 unit for the Latin and Cyrillic letters the
// program's texts use; the length never changes, so positions agree.
std::u16string MarkupUpperCase(std::u16string_view text);

// A SIZE value applied to `size`; nullopt-like: returns `size` unchanged
// when the value is not a whole number (with or without a sign).
int ApplyMarkupSize(int size, std::u16string_view value);
// A COLOR value ("#RRGGBB", a colour name or bare hex digits) as a
// platform colour; `current` when it cannot be read.
uint32_t MarkupColor(std::u16string_view value, uint32_t current);

}  // namespace skin
