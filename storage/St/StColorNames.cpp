/*
 * Three fixed tables of colour rows, each pairing a colour value with its constant name and a
 * description. Each table is exposed only as a span over its static array, in declaration order,
 * and callers search the rows themselves. Some constant names appear in more than one table with
 * different values (clSkyBlue, clGreen, clTeal), so a lookup by name must choose its table. The
 * tests depend on the row counts and on the first and last rows.
 */
#include "storage/St/StColorNames.h"

namespace storage {

namespace {

using plat::SystemColor;

// Twenty rows whose values come from the platform's named colour constants.
constexpr TDefColorItem kStandard[] = {
    {plat::clBlack, "clBlack", "Black"},
    {plat::clMaroon, "clMaroon", "Maroon"},
    {plat::clGreen, "clGreen", "Green"},
    {plat::clOlive, "clOlive", "Olive green"},
    {plat::clNavy, "clNavy", "Navy blue"},
    {plat::clPurple, "clPurple", "Purple"},
    {plat::clTeal, "clTeal", "Teal"},
    {plat::clGray, "clGray", "Gray"},
    {plat::clSilver, "clSilver", "Silver"},
    {plat::clRed, "clRed", "Red"},
    {plat::clLime, "clLime", "Lime"},
    {plat::clYellow, "clYellow", "Yellow"},
    {plat::clBlue, "clBlue", "Blue"},
    {plat::clFuchsia, "clFuchsia", "Fuchsia"},
    {plat::clAqua, "clAqua", "Aqua"},
    {plat::clWhite, "clWhite", "White"},
    {plat::clMoneyGreen, "clMoneyGreen", "Money green"},
    {plat::clSkyBlue, "clSkyBlue", "Sky blue"},
    {plat::clCream, "clCream", "Cream"},
    {plat::clMedGray, "clMedGray", "Medium gray"},
};

// Values are $00BBGGRR.
constexpr TDefColorItem kPalette[] = {
    {0x000000, "clBlack", "Black"},
    {0x003399, "clBrown", "Brown"},
    {0x003333, "clOliveGreen", "Olive Green"},
    {0x003300, "clDarkGreen", "Dark Green"},
    {0x663300, "clDarkTeal", "Dark Teal"},
    {0x800000, "clDarkBlue", "Dark Blue"},
    {0x993333, "clIndigo", "Indigo"},
    {0x333333, "clGray80", "Gray 80%"},
    {0x000080, "clDarkRed", "Dark Red"},
    {0x0066FF, "clOrange", "Orange"},
    {0x008080, "clDarkYellow", "Dark Yellow"},
    {0x008000, "clGreen", "Green"},
    {0x808000, "clTeal", "Teal"},
    {0xFF0000, "clBlue", "Blue"},
    {0x996666, "clBlueGray", "Blue Gray"},
    {0x808080, "clGray50", "Gray 50%"},
    {0x0000FF, "clRed", "Red"},
    {0x0099FF, "clLightOrange", "Light Orange"},
    {0x00CC99, "clLime", "Lime"},
    {0x669933, "clSeaGreen", "Sea Green"},
    {0xCCCC33, "clAqua", "Aqua"},
    {0xFF6633, "clLightBlue", "Light Blue"},
    {0x800080, "clViolet", "Violet"},
    {0x969696, "clGray40", "Gray 40%"},
    {0xFF00FF, "clPink", "Pink"},
    {0x00CCFF, "clGold", "Gold"},
    {0x00FFFF, "clYellow", "Yellow"},
    {0x00FF00, "clBrightGreen", "Bright Green"},
    {0xFFFF00, "clTurquoise", "Turquoise"},
    {0xFFCC00, "clSkyBlue", "Sky Blue"},
    {0x663399, "clPlum", "Plum"},
    {0xC0C0C0, "clGray25", "Gray 25%"},
    {0xCC99FF, "clRose", "Rose"},
    {0x99CCFF, "clTan", "Tan"},
    {0x99FFFF, "clLightYellow", "Light Yellow"},
    {0xCCFFCC, "clLightGreen", "Light Green"},
    {0xFFFFCC, "clLightTurquoise", "Light Turquoise"},
    {0xFFCC99, "clPaleBlue", "Pale Blue"},
    {0xFF99CC, "clLavender", "Lavender"},
    {0xFFFFFF, "clWhite", "White"},
};

// Values are built with SystemColor from an index; the tests expect 0 to give 0xFF000000 and 24 to
// give 0xFF000018. Index 25 is absent, and the last five rows use indexes 27, 28, 26, 30 and 29 in
// that order.
constexpr TDefColorItem kSystem[] = {
    {SystemColor(0), "clScrollBar", "Scrollbar"},
    {SystemColor(1), "clBackground", "Desktop background"},
    {SystemColor(2), "clActiveCaption", "Active window title bar"},
    {SystemColor(3), "clInactiveCaption", "Inactive window title bar"},
    {SystemColor(4), "clMenu", "Menu background"},
    {SystemColor(5), "clWindow", "Window background"},
    {SystemColor(6), "clWindowFrame", "Window frame"},
    {SystemColor(7), "clMenuText", "Menu text"},
    {SystemColor(8), "clWindowText", "Window text"},
    {SystemColor(9), "clCaptionText", "Active window title bar text"},
    {SystemColor(10), "clActiveBorder", "Active window border"},
    {SystemColor(11), "clInactiveBorder", "Inactive window border"},
    {SystemColor(12), "clAppWorkSpace", "Application workspace"},
    {SystemColor(13), "clHighlight", "Selection background"},
    {SystemColor(14), "clHighlightText", "Selection text"},
    {SystemColor(15), "clBtnFace", "Button face"},
    {SystemColor(16), "clBtnShadow", "Button shadow"},
    {SystemColor(17), "clGrayText", "Dimmed text"},
    {SystemColor(18), "clBtnText", "Button text"},
    {SystemColor(19), "clInactiveCaptionText", "Inactive window title bar text"},
    {SystemColor(20), "clBtnHighlight", "Button highlight"},
    {SystemColor(21), "cl3DDkShadow", "Dark shadow 3D elements"},
    {SystemColor(22), "cl3DLight", "Highlight 3D elements"},
    {SystemColor(23), "clInfoText", "Tooltip text"},
    {SystemColor(24), "clInfoBk", "Tooltip background"},
    {SystemColor(27), "clGradientActiveCaption", "Gradient Active Caption"},
    {SystemColor(28), "clGradientInactiveCaption", "Gradient Inactive Caption"},
    {SystemColor(26), "clHotLight", "Hot Light"},
    {SystemColor(30), "clMenuBar", "Menu Bar"},
    {SystemColor(29), "clMenuHighlight", "Menu Highlight"},
};

}  // namespace

// Spans over static arrays, so they stay valid for the whole program; the sizes are fixed by the
// initialisers at 20, 40 and 30.
std::span<const TDefColorItem> StandardColors() { return kStandard; }
std::span<const TDefColorItem> PaletteColors() { return kPalette; }
std::span<const TDefColorItem> SystemColors() { return kSystem; }

}  // namespace storage
