/*
 * Decides from a form's border, state and system-menu flags which caption buttons show and which
 * commands they allow, and lays them out right to left in window coordinates. It then turns mouse
 * messages into button states and actions. PrepareCaptionGlyphs and PlaceCaptionButtons fill a
 * CaptionButtonSet, and CaptionButtonTracker then works on that same set by reference, reading
 * State -1 as not shown. Its hot code, button-down flag and repaint list carry from one message to
 * the next: HitTest makes the button under the pointer hot, a press marks it pressed, and a
 * release returns a command only while the press is still recorded.
 */
#include "skin/windows/CaptionButtonLayout.h"

#include <algorithm>

namespace skin {

namespace {

bool Maximized(const CaptionForm& f) { return f.WindowState == FormWindowState::Maximized; }
bool Iconic(const CaptionForm& f) { return f.WindowState == FormWindowState::Minimized; }

bool IsTitleCode(int code) { return code >= HtTitleButton; }

// Rectangle test of the system's PtInRect: right and bottom excluded.
bool PointIn(const plat::TRect& r, plat::TPoint p) { return r.Contains(p); }

// Top of a button: large glyphs follow the skin's vertical alignment (values
// other than -1, 0 and 1 keep the previous top), small glyphs are centred.
void PlaceVertically(TxCaptionButton& b, const CaptionForm& f, const CaptionMetrics& m) {
  // Example: caption 22, frame 4 and button 21 give (22 + 4 - 21) / 2 = 2.
  const int centred = (m.CaptionHeight + m.FrameHeight - m.ButtonHeight) / 2;
  int top = b.Rect.Top;
  if (b.BigGlyph) {
    if (m.BIVAlign == -1 || m.BIVAlign == 0) {
      top = centred + (m.ButtonHeight < 16 ? 2 : 0);
    } else if (m.BIVAlign == 1) {
      top = Maximized(f) ? m.FrameHeight - 1 : 0;
    }
  } else {
    // Small glyphs move two rows down from the centre when the border is normal and the buttons
    // are under 16 tall.
    top = centred + (HasNormalBorder(f) && m.ButtonHeight < 16 ? 2 : 0);
  }
  b.Rect.Top = top;
  b.Rect.Bottom = top + m.ButtonHeight;
}

void Show(TxCaptionButton& b) {
  // Only a hidden button is revealed; a hot (1) or pressed (2) state survives a relayout.
  if (b.State < 0) b.State = 0;
}

}  // namespace

bool HasBorder(const CaptionForm& f) { return f.BorderStyle != FormBorder::None || f.MDIChild; }
bool HasNormalBorder(const CaptionForm& f) {
  return f.BorderStyle == FormBorder::Single || f.BorderStyle == FormBorder::Sizeable;
}

bool CloseVisible(const CaptionForm& f) { return f.SysMenuTaken; }
bool MaxVisible(const CaptionForm& f) {
  // An iconic form or an MDI child shows the button whatever BiMaximize says. Any other form needs
  // a single or sizeable border and the flag, and every case needs the system menu taken.
  return CloseVisible(f) && (Iconic(f) || f.MDIChild || (HasNormalBorder(f) && f.BiMaximize));
}
bool MinVisible(const CaptionForm& f) {
  return CloseVisible(f) && (Iconic(f) || f.MDIChild || (HasNormalBorder(f) && f.BiMinimize));
}
bool MaximizeEnabled(const CaptionForm& f) {
  // Maximize stays open on a maximized MDI child but not on a maximized top-level form; BiMaximize
  // is needed either way.
  return (f.MDIChild || (!Maximized(f) && HasNormalBorder(f))) && f.BiMaximize;
}
bool MinimizeEnabled(const CaptionForm& f) { return f.BiMinimize && !Iconic(f); }
bool RestoreEnabled(const CaptionForm& f) {
  // A minimized form can be restored even without BiMaximize.
  return (f.BiMaximize && f.WindowState != FormWindowState::Normal) || Iconic(f);
}

ButtonLook MaximizeButtonLook(const CaptionForm& f) {
  if (Maximized(f)) return {CaptionGlyph::Restore, RestoreEnabled(f)};
  return {CaptionGlyph::Maximize, MaximizeEnabled(f)};
}
ButtonLook MinimizeButtonLook(const CaptionForm& f) {
  if (Iconic(f)) return {CaptionGlyph::Restore, RestoreEnabled(f)};
  return {CaptionGlyph::Minimize, MinimizeEnabled(f)};
}

int FullPaintDrawMode(bool enabled, bool formActive) { return formActive && enabled ? 1 : 2; }
int SingleRepaintDrawMode(bool enabled, int state, bool formActive) {
  // Example: a hot button (state 1) on an inactive form stays opaque, while a normal one dims.
  return !enabled || (state == 0 && !formActive) ? 2 : 1;
}

TxCaptionButton* CaptionButtonSet::ByHitCode(int code) {
  switch (code) {
    case HtMinButton: return &Min;
    case HtMaxButton: return &Max;
    case HtClose: return &Close;
    case HtHelp: return &Help;
    case HtMDIClose: return &MDIClose;
    case HtMDIMax: return &MDIMax;
    case HtMDIMin: return &MDIMin;
    default: break;
  }
  // The cast after IsTitleCode keeps the offset non-negative; with two title buttons, code 1002 is
  // out of range and gives nullptr.
  if (IsTitleCode(code) && static_cast<size_t>(code - HtTitleButton) < Title.size()) return &Title[code - HtTitleButton];
  return nullptr;
}

void PrepareCaptionGlyphs(CaptionButtonSet& buttons, const CaptionForm& f, bool mdiFrame,
                          const MaskLookup& maskIndexOf) {
  // Each pick overwrites all four system indices and their size flag together, so a later call
  // wholly replaces an earlier one.
  auto pick = [&](const char* min, const char* max, const char* close, const char* help, bool big) {
    buttons.Min.ImageIndex = maskIndexOf(min);
    buttons.Max.ImageIndex = maskIndexOf(max);
    buttons.Close.ImageIndex = maskIndexOf(close);
    buttons.Help.ImageIndex = maskIndexOf(help);
    for (TxCaptionButton* b : {&buttons.Min, &buttons.Max, &buttons.Close, &buttons.Help}) b->BigGlyph = big;
  };
  auto pickMDI = [&](int min, int max, int close, bool big) {
    buttons.MDIMin.ImageIndex = min;
    buttons.MDIMax.ImageIndex = max;
    buttons.MDIClose.ImageIndex = close;
    for (TxCaptionButton* b : {&buttons.MDIMin, &buttons.MDIMax, &buttons.MDIClose}) b->BigGlyph = big;
  };

  if (HasNormalBorder(f)) {
    pick("BICONMIN", "BICONMAX", "BICONCLOSE", "BICONHELP", true);
  } else {
    pick("SICONMIN", "SICONMAX", "SICONCLOSE", "SICONHELP", false);
    // Only help borrows from the large set; a missing small minimize or maximize glyph keeps -1.
    if (buttons.Help.ImageIndex < 0) buttons.Help.ImageIndex = maskIndexOf("BICONHELP");
  }
  // A missing close glyph, from whichever set was picked, sends every button, the MDI ones
  // included, to the large set.
  if (buttons.Close.ImageIndex < 0) {
    pick("BICONMIN", "BICONMAX", "BICONCLOSE", "BICONHELP", true);
    if (mdiFrame) pickMDI(maskIndexOf("BICONMIN"), maskIndexOf("BICONMAX"), maskIndexOf("BICONCLOSE"), true);
  } else if (mdiFrame) {
    pickMDI(maskIndexOf("SICONMIN"), maskIndexOf("SICONMAX"), maskIndexOf("SICONCLOSE"), false);
    // Without small MDI masks, the menu-line buttons reuse the form's own indices.
    if (buttons.MDIMin.ImageIndex < 0)
      pickMDI(buttons.Min.ImageIndex, buttons.Max.ImageIndex, buttons.Close.ImageIndex, true);
  }
}

int TitleButtonWidth(int glyphWidth, int maskStateWidth) {
  // Example: glyph 16 with no skin mask gives max(18, 21) = 21; glyph 24 with a 19-wide state
  // gives 26.
  return std::max(glyphWidth + 2, maskStateWidth > 0 ? maskStateWidth : 21);
}

void PlaceCaptionButtons(CaptionButtonSet& buttons, const CaptionForm& f, const CaptionMetrics& m,
                         const std::vector<TitleButtonInfo>& titles, int titleButtonMask) {
  // Both vectors follow titles in size even when nothing is placed, so ByHitCode accepts every
  // title code and the enabled test finds an entry for it.
  buttons.Title.resize(titles.size());
  buttons.TitleEnabled.resize(titles.size());
  for (size_t i = 0; i < titles.size(); ++i) buttons.TitleEnabled[i] = titles[i].Enabled;
  bool placedMin = false, placedMax = false, placedClose = false, placedHelp = false;
  std::vector<bool> placedTitle(titles.size(), false);

  // A borderless form, or one without a caption, places nothing, and every button ends up marked
  // hidden below.
  if (HasBorder(f) && m.CaptionHeight > 0) {
    const bool normal = HasNormalBorder(f);
    const int spacing = normal ? m.BISpace : 0;
    // Example: width 400, frame 4, spacing 2 and right gap 3 start x at 391; a 21-wide close
    // button spans 370..391, and the next button's right edge is 368.
    int x = m.FormWidth - m.FrameWidth - spacing - m.BIRight;
    auto place = [&](TxCaptionButton& b, int width) {
      b.Rect.Right = x;
      b.Rect.Left = x - width;
      PlaceVertically(b, f, m);
      x = b.Rect.Left - spacing;
    };
    // The comma operator both places the button and records it, so mark below can tell placed
    // buttons from unplaced ones.
    if (f.SysMenuTaken && m.CloseGlyphValid) place(buttons.Close, m.CloseWidth), placedClose = true;
    if (MaxVisible(f)) place(buttons.Max, m.MaxWidth), placedMax = true;
    if (MinVisible(f)) place(buttons.Min, m.MinWidth), placedMin = true;
    if (f.BiHelp) place(buttons.Help, m.HelpWidth), placedHelp = true;
    if (!titles.empty()) {
      x -= 8;
      for (size_t i = 0; i < titles.size(); ++i) {
        TxCaptionButton& b = buttons.Title[i];
        // A title button without skin data, or a skin without the title mask, gets -1 and no skin
        // glyph.
        b.ImageIndex = titles[i].UseSkinData && titleButtonMask >= 0 ? titleButtonMask : -1;
        b.BigGlyph = false;
        place(b, titles[i].Width);
        placedTitle[i] = true;
      }
    }
  }

  auto mark = [](TxCaptionButton& b, bool shown) {
    if (shown)
      Show(b);
    else
      b.State = -1;
  };
  mark(buttons.Close, placedClose);
  mark(buttons.Max, placedMax);
  mark(buttons.Min, placedMin);
  mark(buttons.Help, placedHelp);
  for (size_t i = 0; i < titles.size(); ++i) mark(buttons.Title[i], placedTitle[i]);
}

plat::TPoint TitleGlyphOrigin(const TxCaptionButton& b, int buttonWidth, int buttonHeight, plat::TSize glyph) {
  // The pressed state 2 shifts the glyph by one pixel; hot and normal buttons draw it at the
  // centre.
  const int shift = b.State == 2 ? 1 : 0;
  return {b.Rect.Left + (buttonWidth - glyph.cx) / 2 + shift, b.Rect.Top + (buttonHeight - glyph.cy) / 2 + shift};
}

void PlaceMDIButtons(CaptionButtonSet& buttons, const CaptionMetrics& m, int topNCHeight, int menuHeight, int w,
                     int h) {
  const int top = topNCHeight - (menuHeight - h) / 2 - h - 1;
  auto place = [&](TxCaptionButton& b, int left) {
    b.Rect = plat::Bounds(left, top, w, h);
    Show(b);
  };
  // Lefts step by w + 1: with w 16 and the frame edge at 396, minimize, maximize and close start
  // at 345, 362 and 379.
  place(buttons.MDIMin, m.FormWidth - m.FrameWidth - 3 * w - 3);
  place(buttons.MDIMax, m.FormWidth - m.FrameWidth - 2 * w - 2);
  place(buttons.MDIClose, m.FormWidth - m.FrameWidth - w - 1);
}

std::vector<int> CaptionButtonTracker::TakeRepaints() {
  std::vector<int> taken;
  // Swapping hands over the list and leaves the member empty for the next messages.
  taken.swap(repaints_);
  return taken;
}

// Only buttons not marked -1 are listed: close, maximize, minimize and help as placed, then the
// title buttons. HitTest and ButtonIndexAt count positions in this list.
std::vector<CaptionButtonTracker::Shown> CaptionButtonTracker::ShownButtons() const {
  std::vector<Shown> shown;
  const Shown system[] = {{HtClose, &buttons_.Close},
                          {HtMaxButton, &buttons_.Max},
                          {HtMinButton, &buttons_.Min},
                          {HtHelp, &buttons_.Help}};
  for (const Shown& s : system)
    if (s.Button->State != -1) shown.push_back(s);
  for (size_t i = 0; i < buttons_.Title.size(); ++i)
    if (buttons_.Title[i].State != -1) shown.push_back({HtTitleButton + static_cast<int>(i), &buttons_.Title[i]});
  return shown;
}

int CaptionButtonTracker::ButtonIndexAt(int x) const {
  const std::vector<Shown> shown = ShownButtons();
  for (size_t i = 0; i < shown.size(); ++i)
    if (x >= shown[i].Button->Rect.Left && x <= shown[i].Button->Rect.Right) return static_cast<int>(i) + 1;
  return 0;
}

void CaptionButtonTracker::SetHotButton(int code, bool repaint) {
  // Hitting the hot button again returns at once, which keeps a pending press: moving within a
  // pressed button does not clear buttonDown_.
  if (code == hot_) return;
  if (TxCaptionButton* previous = buttons_.ByHitCode(hot_); previous && previous->State != -1) {
    previous->State = 0;
    if (repaint) repaints_.push_back(hot_);
  }
  hot_ = code;
  // Any change of hot button cancels a press, so releasing over another button runs nothing.
  buttonDown_ = false;
  if (TxCaptionButton* next = buttons_.ByHitCode(code); next && next->State != -1) {
    next->State = 1;
    if (repaint) repaints_.push_back(code);
  }
}

void CaptionButtonTracker::SetPressedButton(int code, const CaptionForm& f, const MDIChildCommands& mdi) {
  if (code != hot_) {
    if (TxCaptionButton* previous = buttons_.ByHitCode(hot_); previous && previous->State != -1) {
      previous->State = 0;
      // Losing the hot state on a press always queues a repaint.
      repaints_.push_back(hot_);
    }
  }
  hot_ = code;
  // A maximize press counts only when maximize is open, or when the form is maximized and may
  // restore. A refused press keeps no hot button and leaves buttonDown_ as it was.
  const bool maxRefused = code == HtMaxButton && !(MaximizeEnabled(f) || (Maximized(f) && RestoreEnabled(f)));
  const bool mdiRestoreRefused = code == HtMDIMax && !mdi.MaximizeEnabled;
  if (maxRefused || mdiRestoreRefused) {
    hot_ = 0;
    return;
  }
  if (TxCaptionButton* b = buttons_.ByHitCode(code); b && b->State != -1) b->State = 2;
  buttonDown_ = true;
  repaints_.push_back(code);
}

int CaptionButtonTracker::HitTest(plat::TPoint p, const CaptionForm& f, const CaptionMetrics& m,
                                  const HitTestExtras& extras) {
  // With top alignment on a normal border the band starts at row 1; otherwise it starts at the
  // centred top, e.g. (22 + 4 - 21) / 2 = 2. The band runs ButtonHeight rows with both ends
  // included.
  const int bandTop = (m.BIVAlign == 1 && HasNormalBorder(f))
                          ? 1
                          : (m.CaptionHeight + m.FrameHeight - m.ButtonHeight) / 2;
  int result = HtNowhere;
  if (p.Y >= bandTop && p.Y <= bandTop + m.ButtonHeight) {
    if (p.X >= m.FrameWidth && p.X <= m.FrameWidth + m.IconWidth) {
      hot_ = HtSysMenu;  // the icon highlights nothing and leaves the button states alone
      return HtSysMenu;
    }
    const bool maxShown = MaxVisible(f);
    const bool minShown = MinVisible(f) || Iconic(f);
    const bool help = f.BiHelp;
    // The count comes from the form's flags, not from the placed states. Close is first whenever
    // the system menu is taken, and an iconic form counts its minimize button.
    const int systemCount = f.SysMenuTaken ? 1 + (maxShown ? 1 : 0) + (minShown ? 1 : 0) + (help ? 1 : 0) : 0;
    const int index = ButtonIndexAt(p.X);
    auto hot = [&](int code, int answer) {
      SetHotButton(code);
      return answer;
    };
    result = HtCaption;
    // Indices 2 to 4 map to whichever buttons exist: with maximize hidden, index 2 is minimize, or
    // help when minimize is hidden too. A disabled button makes HtCaption hot instead, so the
    // point hits as caption and no button lights.
    if (index >= 1 && index <= systemCount) {
      if (index == 1) {
        result = hot(HtClose, HtClose);
      } else if (index == 2) {
        if (maxShown)
          result = MaximizeEnabled(f) || (RestoreEnabled(f) && !Iconic(f)) ? hot(HtMaxButton, HtMaxButton)
                                                                             : hot(HtCaption, HtCaption);
        else if (minShown)
          result = MinimizeEnabled(f) ? hot(HtMinButton, HtMinButton) : hot(HtCaption, HtCaption);
        else if (help)
          result = hot(HtHelp, HtHelp);
      } else if (index == 3) {
        if (minShown)
          result = Iconic(f) || MinimizeEnabled(f) ? hot(HtMinButton, HtMinButton) : hot(HtCaption, HtCaption);
        else if (help)
          result = hot(HtHelp, HtHelp);
      } else if (index == 4 && help && maxShown) {
        result = hot(HtHelp, HtHelp);
      }
    } else if (index > systemCount) {
      // Past the system buttons the position indexes ShownButtons directly; a disabled title
      // button leaves the answer at HtCaption.
      const Shown at = ShownButtons()[index - 1];
      if (IsTitleCode(at.Code)) {
        const size_t i = static_cast<size_t>(at.Code - HtTitleButton);
        if (i < buttons_.TitleEnabled.size() && buttons_.TitleEnabled[i]) result = hot(at.Code, at.Code);
      }
    }
  } else {
    // Below the band the sizing grip is tested first. It counts in grip mode or when the point
    // lies in the scroll bars' size box, and only strictly right of and below the grip glyph's
    // corner.
    const bool gripCounts = extras.GripMode || (!extras.ScrollSizeBox.IsEmpty() && extras.ScrollSizeBox.Contains(p));
    const int gripLeft = m.FormWidth - extras.GripGlyph.cx - m.FrameWidth;
    const int gripTop = m.Height - extras.GripGlyph.cy - m.FrameHeight;
    if (gripCounts && extras.GripGlyph.cx > 0 && extras.GripGlyph.cy > 0 && p.X > gripLeft && p.Y > gripTop)
      return HtBottomRight;
    bool onMDIButton = false;
    if (extras.MDIButtonsShown) {
      const std::pair<int, const TxCaptionButton*> mdi[] = {
          {HtMDIClose, &buttons_.MDIClose}, {HtMDIMax, &buttons_.MDIMax}, {HtMDIMin, &buttons_.MDIMin}};
      for (const auto& [code, button] : mdi) {
        if (button->State != -1 && PointIn(button->Rect, p)) {
          SetHotButton(code);
          result = code;
          onMDIButton = true;
          break;
        }
      }
    }
    // Anywhere else below the band clears the hot button.
    if (!onMDIButton) SetHotButton(0);
  }
  // On a maximized form, a caption or nowhere answer outside that inner rectangle becomes
  // HtTransparent, with the hot button cleared.
  if (Maximized(f) && (result == HtCaption || result == HtNowhere) &&
      !PointIn(plat::Rect(2, 2, m.FormWidth - 4, m.Height - 4), p)) {
    SetHotButton(0);
    return HtTransparent;
  }
  return result;
}

CaptionAction CaptionButtonTracker::SystemMenuUnderIcon(const CaptionForm& f, const CaptionMetrics& m) const {
  CaptionAction a;
  a.ShowSystemMenu = true;
  // An MDI child opens its menu just below the caption; other forms open it under the icon, past
  // the frame and border.
  a.MenuAt = f.MDIChild ? plat::Point(0, m.CaptionHeight + 4)
                        : plat::Point(m.FrameWidth, m.FrameHeight + m.BorderWidth + m.IconHeight);
  return a;
}

CaptionAction CaptionButtonTracker::LeftButtonDown(int code, plat::TPoint p, const CaptionForm& f,
                                                   const CaptionMetrics& m, bool formActive,
                                                   const MDIChildCommands& mdi) {
  CaptionAction a;
  if (code == HtSysMenu) {
    SetHotButton(0);
    return SystemMenuUnderIcon(f, m);
  }
  switch (code) {
    case HtMinButton:
    case HtMaxButton:
    case HtClose:
    case HtHelp:
    case HtMDIClose:
    case HtMDIMax:
    case HtMDIMin:
      // An MDI press is dropped when the existing child refuses the command; the MDI maximize
      // button checks restore here.
      if (mdi.Exists && ((code == HtMDIMin && !mdi.MinimizeEnabled) || (code == HtMDIMax && !mdi.RestoreEnabled)))
        return a;
      SetPressedButton(code, f, mdi);
      return a;
    default: break;
  }
  if (IsTitleCode(code)) {
    SetPressedButton(code, f, mdi);
    a.TitleMouseDown = code - HtTitleButton;
    return a;
  }
  // A press anywhere else on a minimized form starts a move by drag.
  if (Iconic(f)) {
    a.SysCommand = ScDragMove;
    return a;
  }
  SetHotButton(0);
  // A maximized form keeps presses on its title bar, which only activate it when it is inactive.
  if (Maximized(f) && p.Y <= m.FrameHeight + m.CaptionHeight) {
    a.TakeFocus = !formActive;
    return a;
  }
  a.PassOn = true;
  return a;
}

CaptionAction CaptionButtonTracker::LeftButtonUp(int code, plat::TPoint p, const CaptionForm& f) {
  CaptionAction a;
  switch (code) {
    case HtMinButton:
      if (buttonDown_ && PointIn(buttons_.Min.Rect, p)) {
        SetHotButton(0);
        // A minimized form other than the main one restores from its minimize button instead of
        // minimizing again.
        a.SysCommand = !f.IsMainForm && Iconic(f) ? ScRestore : ScMinimize;
        return a;
      }
      if (!buttonDown_) SetHotButton(0);
      a.PassOn = true;
      return a;
    case HtMaxButton:
      // A refused maximize release does nothing and leaves the hot button as it is.
      if (!(MaximizeEnabled(f) || (Maximized(f) && RestoreEnabled(f)))) return a;
      if (buttonDown_) {
        SetHotButton(0);
        a.SysCommand = Maximized(f) ? ScRestore : ScMaximize;
        return a;
      }
      SetHotButton(0);
      a.PassOn = true;
      return a;
    case HtClose:
      // The close button stays the hot one: the form goes away.
      if (buttonDown_) {
        buttons_.Close.State = 0;
        a.SysCommand = ScClose;
      }
      return a;
    case HtHelp:
      if (buttonDown_) a.SysCommand = ScContextHelp;
      SetHotButton(0);
      return a;
    case HtMDIClose:
    case HtMDIMax:
    case HtMDIMin:
      if (buttonDown_) a.MDIChildCommand = code == HtMDIClose ? ScClose : code == HtMDIMax ? ScRestore : ScMinimize;
      // A repaint of the old hot button is asked only when the MDI minimize button is released.
      SetHotButton(0, code == HtMDIMin);
      return a;
    default: break;
  }
  if (IsTitleCode(code)) {
    if (buttonDown_) a.TitleMouseUp = code - HtTitleButton;
    SetHotButton(0);
    return a;
  }
  a.PassOn = true;
  return a;
}

CaptionAction CaptionButtonTracker::LeftDoubleClick(int code, const CaptionForm& f) {
  CaptionAction a;  // every double click stays here
  if (code == HtCaption) {
    // Double-clicking the caption toggles maximize and restore when the system menu is taken and
    // either command is open, or when a borderless form is minimized; a double click on the icon
    // closes the form.
    if ((f.SysMenuTaken && (MaximizeEnabled(f) || RestoreEnabled(f))) || (!HasBorder(f) && Iconic(f)))
      a.SysCommand = Maximized(f) || Iconic(f) ? ScRestore : ScMaximize;
  } else if (code == HtSysMenu) {
    a.CloseForm = true;
  }
  return a;
}

CaptionAction CaptionButtonTracker::RightButtonDown(int code) {
  CaptionAction a;
  // Caption and icon presses are kept here so that the release can open the system menu at the
  // pointer.
  a.PassOn = code != HtCaption && code != HtSysMenu;
  return a;
}

CaptionAction CaptionButtonTracker::RightButtonUp(int code, plat::TPoint p, const CaptionForm& f) {
  CaptionAction a;
  if (!HasBorder(f)) {
    a.PassOn = true;
  } else if (code == HtCaption || code == HtSysMenu) {
    SetHotButton(0);
    a.ShowSystemMenu = true;
    a.MenuAt = p;
  }
  return a;
}

CaptionAction CaptionButtonTracker::MouseLeave() {
  SetHotButton(0);
  CaptionAction a;
  a.PassOn = true;
  return a;
}

CaptionAction CaptionButtonTracker::SystemCommandDone(int wParam, int lParam, const CaptionForm& f,
                                                      const CaptionMetrics& m) {
  if (wParam == ScMaximize || wParam == ScRestore) {
    // Making maximize hot first lets SetHotButton(0) reset it to normal and queue its repaint
    // after the form changed size.
    if (MaxVisible(f)) hot_ = HtMaxButton;
    SetHotButton(0);
  } else if (wParam == ScKeyMenu && lParam == ' ' && f.SysMenuTaken && HasBorder(f)) {
    return SystemMenuUnderIcon(f, m);
  }
  return {};
}

}  // namespace skin
