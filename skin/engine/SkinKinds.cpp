/*
 * Upper-cases names, and maps a control kind number to the skin section it falls back on. The kind
 * is looked up in a table of inclusive ranges, scanned in order so that the first match wins.
 * Kinds in no range give an empty string. Several ranges share a section, so 2 to 8, 10 and 83 to
 * 84 all give "EDIT", while 9 gives nothing.
 */
#include <cctype>
#include <string>

#include "skin/engine/xCommonData.h"

namespace skin {

std::string UpperCaseName(std::string name) {
  // The cast to unsigned char comes first because toupper is undefined for negative values other
  // than EOF. Letters change as the current C locale says.
  for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return name;
}

std::string DefaultSectionOfKind(int kind) {
  struct Range {
    int first, last;
    const char* section;
  };
  static constexpr Range kRanges[] = {
      {2, 8, "EDIT"},          {10, 10, "EDIT"},       {41, 41, "EDIT"},          {76, 76, "EDIT"},
      {78, 78, "EDIT"},        {83, 84, "EDIT"},       {96, 97, "EDIT"},          {131, 131, "EDIT"},
      {140, 140, "EDIT"},      {227, 227, "EDIT"},     {11, 18, "COMBOBOX"},      {81, 82, "COMBOBOX"},
      {19, 19, "BAR"},         {20, 20, "BARTITLE"},   {32, 32, "CHECKBOX"},      {152, 152, "CHECKBOX"},
      {33, 33, "RADIOBUTTON"}, {51, 51, "PANEL"},      {59, 59, "PANEL"},         {68, 68, "PANEL"},
      {73, 73, "PANEL"},       {52, 52, "PANEL_LOW"},  {58, 58, "PANEL_LOW"},     {53, 54, "TOOLBAR"},
      {60, 60, "TOOLBAR"},     {56, 56, "DRAGBAR"},    {57, 57, "TABSHEET"},      {74, 74, "GROUPBOX"},
      {226, 226, "GROUPBOX"},  {75, 75, "SPLITTER"},   {92, 92, "SPEEDBUTTON"},   {95, 95, "SPEEDBUTTON"},
      {93, 94, "BUTTON"},      {98, 98, "TOOLBUTTON"}, {141, 141, "PAGECONTROL"}, {143, 143, "PAGECONTROL"},
      {151, 151, "STATUSBAR"}, {161, 161, "GAUGE"},    {165, 165, "TRACKBAR"},
  };
  for (const Range& range : kRanges)
    if (kind >= range.first && kind <= range.last) return range.section;
  return {};
}

}  // namespace skin
