// Filter texts and selection buffers of the file dialogs.
#include "platform/win/FileDialogs.h"

namespace plat {

std::u16string BuildFilterString(std::u16string_view filter) {
  // An empty filter still gets the two closing zeros, so the system reads a list that ends at
  // once.
  if (filter.empty()) return std::u16string(2, u'\0');
  std::u16string out(filter);
  for (char16_t& c : out)
    if (c == u'|') c = u'\0';
  // The first zero ends the last pattern and the second ends the list, e.g. "Text|*.txt" gives
  // "Text\0*.txt\0\0".
  out.push_back(u'\0');
  out.push_back(u'\0');
  return out;
}

std::vector<std::u16string> SplitSelectedFiles(std::u16string_view buffer) {
  std::vector<std::u16string_view> parts;
  while (!buffer.empty() && buffer.front() != u'\0') {
    const size_t end = buffer.find(u'\0');
    parts.push_back(buffer.substr(0, end));
    // A buffer with no zero at all gives its whole text as one part.
    if (end == std::u16string_view::npos) break;
    buffer.remove_prefix(end + 1);
  }
  if (parts.size() <= 1) return std::vector<std::u16string>(parts.begin(), parts.end());
  std::u16string folder(parts.front());
  // A root folder such as "C:\\" already ends in a backslash, so none is added.
  if (folder.back() != u'\\') folder.push_back(u'\\');
  std::vector<std::u16string> files;
  for (size_t i = 1; i < parts.size(); ++i) files.push_back(folder + std::u16string(parts[i]));
  return files;
}

}  // namespace plat
