// The image of a column that follows the mouse while the column is dragged
// over the header: a translucent pop-up window showing the column's cell,
// darkened.
#pragma once

#include <windows.h>

namespace lazytree {

class TColumnDragImage {
 public:
  TColumnDragImage() = default;
  ~TColumnDragImage();
  TColumnDragImage(const TColumnDragImage&) = delete;
  TColumnDragImage& operator=(const TColumnDragImage&) = delete;

  // Shows `bitmap` (taken over) with its top-left at `imagePos` (screen);
  // later cursor moves shift it by the distance from `cursorPos`.
  void Begin(HBITMAP bitmap, SIZE size, POINT imagePos, POINT cursorPos, bool horizontalOnly);
  void MoveTo(POINT cursorPos, bool forceRedraw);
  void End();
  bool Visible() const { return window_ != nullptr; }
  // Where the image's top-left is now (screen).
  POINT ImagePos() const { return imagePos_; }
  // The picture as shown: the given one, darkened.
  HBITMAP Picture() const { return bitmap_; }

 private:
  HWND window_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  SIZE size_{};
  POINT imagePos_{};
  POINT lastCursor_{};
  bool horizontalOnly_ = false;
};

}  // namespace lazytree
