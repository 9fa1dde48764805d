// Cutting a caption to a width, ending it with "...". The width of a text
// comes from the caller (a canvas measures it), so the rule itself needs no
// device.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace skin {

using TextWidthFn = std::function<int(std::u16string_view)>;

// The text unchanged when it fits in maxWidth; else the longest start of it
// that fits together with "...", followed by "..."; empty when maxWidth is
// not positive or not even one character fits. A character written as a
// surrogate pair is removed whole.
std::u16string ShortenToWidth(std::u16string_view text, int maxWidth, const TextWidthFn& width);

}  // namespace skin
