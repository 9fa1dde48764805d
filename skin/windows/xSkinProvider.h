// The form provider: the component that makes a whole form follow the
// skin. It takes the form's window procedure over, draws the title bar,
// borders, caption and title buttons and the client background from one
// cached picture of the window, cuts the window region from the skin's
// border masks, tracks the caption buttons under the mouse and shows its
// own system menu.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/classes/Component.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Geometry.h"
#include "platform/controls/ControlTypes.h"
#include "platform/win/Form.h"
#include "platform/win/Messages.h"
#include "skin/windows/CaptionButtonLayout.h"
#include "skin/windows/FormDragging.h"
#include "skin/windows/FormFrameMetrics.h"
#include "skin/windows/TitleBarLayout.h"
#include "skin/windows/xTitleButtons.h"

namespace skin {

class TxCommonData;
class TxSkinManager;
class TzScrollWnd;
class TzCtrlAdapter;
class TCoverWindow;
class TxMDIForm;

enum class TxGripMode : uint8_t { gmNone, gmRightBottom };
enum class TxResizeMode : uint8_t { rmStandard, rmBorder };

// Asked by the control adapter for every candidate child control.
using TAddItemEvent = std::function<void(plat::TComponent* item, bool& canBeAdded, std::string& skinSection)>;

class TxSkinProvider : public plat::TComponent {
 public:
  explicit TxSkinProvider(plat::TComponent* owner);
  ~TxSkinProvider() override;
  const char* ClassName() const override { return "TxSkinProvider"; }
  void AfterConstruction();

  // --- Published properties ---
  plat::TAlignment CaptionAlignment() const { return captionAlignment_; }
  void SetCaptionAlignment(plat::TAlignment value);
  // False leaves the non-client area to the system; the client background
  // and the controls stay skinned.
  bool DrawNonClientArea = true;
  void SetDrawNonClientArea(bool value);
  TxCommonData* SkinData() const { return skinData_.get(); }
  TxGripMode GripMode = TxGripMode::gmNone;
  bool MakeSkinMenu = false;
  const std::string& MenuLineSkin() const { return menuLineSkin_; }
  void SetMenuLineSkin(const std::string& value) { menuLineSkin_ = value; }
  TxResizeMode ResizeMode = TxResizeMode::rmStandard;
  bool ScreenSnap = false;
  int SnapBuffer = 10;
  bool ShowAppIcon() const { return showAppIcon_; }
  void SetShowAppIcon(bool value);
  TxTitleButtons& TitleButtons() { return *titleButtons_; }
  TxTitleIcon& TitleIcon() { return *titleIcon_; }
  const std::string& TitleSkin() const { return titleSkin_; }
  void SetTitleSkin(const std::string& value);
  bool UseGlobalColor() const { return useGlobalColor_; }
  void SetUseGlobalColor(bool value);
  TAddItemEvent OnSkinItem;

  plat::TCustomForm* Form() const { return form_; }
  // The skin data's manager (the default one when none is assigned).
  TxSkinManager* Manager() const;
  // Set while the form is drawn as active.
  bool FormActive() const { return formActive_; }
  int HotButton() const { return tracker_.HotButton(); }
  const CaptionButtonSet& Buttons() const { return buttons_; }
  TxSystemMenu* SystemMenu() const { return systemMenu_.get(); }
  // The form as the caption-button rules see it.
  CaptionForm CaptionState() const;

  // The engine's hold on the provider's frame picture: freed when the
  // section changes, so that the next paint rebuilds it.
  std::unique_ptr<plat::TBitmap> CachedImage;
  void FreeCachedImage();

  // --- Measures (window coordinates, pixels) ---
  // The form library's forms have no border band of their own.
  static constexpr int BorderWidth() { return 0; }
  bool HasBorder() const;
  bool HasNormalBorder() const;
  bool HasThickFrame() const;
  bool IconShown() const;
  bool GripShown() const;
  bool SingleStateBorder() const;
  bool MenuLineShown() const;
  bool CacheSizeWrong() const;
  int CaptionHeight() const;
  int FrameHeight() const;
  int FrameWidth() const;
  int FrameAndBorder() const;
  int FormWidth() const;
  int TopNCHeight() const;
  int ClientLeftOffset() const;
  int ClientTopOffset() const;
  int MenuHeight() const;
  int MenuLineCount();
  int ButtonHeight() const;
  plat::TRect IconRect() const;
  int ButtonBlockWidth() const;
  // The screen point of the window's top left corner.
  plat::TPoint FormOrigin() const;

  // --- Region ---
  void PrepareRgnHoles();
  // Sets the form's region from the holes; nothing while the provider
  // does not draw the frame or the region is locked.
  void UpdateWindowRgn(bool redraw);
  // A new region: the form's rectangle at (x, y) minus the holes moved by
  // (x, y). The caller owns it.
  HRGN CreateFormRgn(int x, int y) const;
  const std::vector<plat::TRect>& RgnHoles() const { return holes_; }
  // The form's WS_SYSMENU: taken away while the provider draws the system
  // buttons itself, given back otherwise.
  void SetSysMenuStyle(bool on);
  bool SysMenuTaken() const { return sysMenuTaken_; }

  // A skin command handed over by the skin data's SkinManager writer and
  // by the manager's design-time broadcast: nothing to do.
  void ReceiveSkinCommand(plat::TMessage&) {}

  // --- Painting ---
  void PaintCache();
  void InvalidateNonClient();
  // Draws the non-client area into the form's window DC now.
  void RepaintNonClient();
  plat::TColor BackgroundColor() const;
  void PaintCaptionButton(int hitCode);
  void PrepareForm();
  void StartControlAdapter();
  void FreeControlAdapter();
  void SendToAdapted(plat::TMessage& message);
  TzCtrlAdapter* Adapter() const { return adapter_.get(); }
  void ShowSystemMenuAt(int x, int y);

  // --- MDI frame (xSkinProviderMDI_win.cpp) ---
  // The component that keeps the MDI client window skinned; made for an
  // fsMDIForm form while it is skinned.
  std::unique_ptr<TxMDIForm> MDIForm;
  // On: the provider becomes the MDI parent provider and makes and
  // connects its MDI component (once). Off: the component is freed.
  void SetMDIAdapter(bool on);
  bool IsMDIFrame() const;
  // Set while the form's show animation runs.
  bool InShowAnimation = false;
  void ResetMenuLineCount() { menuLineCount_ = -1; }
  // The kept menu line count; -1 until it is computed again.
  int StoredMenuLineCount() const { return menuLineCount_; }
  void RequestFullRepaint() { fullRepaint_ = true; }

  // The form's own window procedure while the provider lives.
  void FormWndProc(plat::TMessage& message);

 protected:
  void Loaded() override;
  void Notification(plat::TComponent* component, plat::TOperation operation) override;

 private:
  // xSkinProvider_win.cpp: the window procedure's stages.
  bool AnswerSkinCommandAlways(plat::TMessage& message);
  void HandleUnskinned(plat::TMessage& message);
  void HandleSkinnedCommand(plat::TMessage& message);
  void HandleSkinnedMessage(plat::TMessage& message);
  void HandleSize(plat::TMessage& message);
  void HandleSetText(plat::TMessage& message);
  void HandleSkinRemoved(plat::TMessage& message);
  void CallOld(plat::TMessage& message);
  bool Skinned() const;
  bool FormShowing() const;
  bool FormBeingDestroyed() const;
  void ApplyGlobalColor();
  void HookFormMenus(bool active);
  bool RebuildMainMenu();
  void UpdateFormScrollWnd();

  // xSkinProviderPaint_win.cpp
  void PrepareCaptionGlyphs();
  void PaintNonClientToDC(HDC dc);
  void NonClientPaint();
  void PaintCaptionButtons();
  void PaintTitleIcon(plat::TBitmap& cache);
  void PaintCaptionText(plat::TBitmap& cache, int top, int right);
  void PaintTitle(const plat::TRect& r);
  void PaintMenuBarItems(plat::TBitmap& cache);
  void SaveTitleCopy();
  void SaveButtonsBg(bool full);
  void RestoreButtonsBg();
  void PaintGrip(HDC dc);
  void PaintClientTo(HDC dc, bool resumeChildren);
  void PaintFormBackground(HDC dc);
  void PaintClient(plat::TMessage& message);
  void EraseClientBackground(plat::TMessage& message);
  void PrintForm(plat::TMessage& message);
  TxCaptionButton SystemButtonFace(int hitCode, bool& enabled) const;
  void DrawButtonGlyph(plat::TBitmap& cache, const TxCaptionButton& button, int mode);
  void DrawTitleButtonGlyph(plat::TBitmap& cache, int index);
  CaptionMetrics MakeCaptionMetrics() const;
  std::vector<TitleButtonInfo> TitleButtonInfos() const;
  int TitleButtonWidth(int index) const;
  int GlobalMaskIndex(const char* name) const;
  FormFrameState FrameState() const;
  // The visible items of the form's menu bar with their places on the screen.
  struct MenuBarItem {
    plat::TMenuItem* item;
    RECT screen;
  };
  std::vector<MenuBarItem> MenuBarItems() const;
  FormWindowSizes WindowSizes() const;
  NonClientMeasures Measures();
  int TitleBarMaskWidth() const;

  // xSkinProviderMouse_win.cpp
  void HandleHitTest(plat::TMessage& message);
  void HandleNcLButtonDown(plat::TMessage& message);
  void HandleNcLButtonUp(plat::TMessage& message);
  void HandleNcDoubleClick(plat::TMessage& message);
  void HandleNcRButtonDown(plat::TMessage& message);
  void HandleNcRButtonUp(plat::TMessage& message);
  void HandleMouseMove(plat::TMessage& message);
  void HandleNcActivate(plat::TMessage& message);
  void HandleSysCommand(plat::TMessage& message);
  void RunCaptionAction(const CaptionAction& action);
  void RepaintChangedButtons();
  void SetHotButton(int hitCode, bool repaint = true);
  HitTestExtras MakeHitTestExtras() const;
  void StartBorderDrag(plat::TPoint screenPoint);
  void DrawDragFrame();
  void StopBorderDrag();
  void SnapPosition(WINDOWPOS& pos);
  // Runs the form's own procedure under a cover that shows the skinned
  // picture, then draws the non-client area again.
  void CallOldUnderCover(plat::TMessage& message);
  void ShowCoverForm(bool wholeForm);
  void HideCoverForm();
  void HandleShowingChanged(plat::TMessage& message);

  plat::TCustomForm* form_ = nullptr;
  std::unique_ptr<TxCommonData> skinData_;
  std::unique_ptr<TxTitleButtons> titleButtons_;
  std::unique_ptr<TxTitleIcon> titleIcon_;
  std::unique_ptr<TxSystemMenu> systemMenu_;
  std::unique_ptr<plat::TBitmap> buttonsBg_;
  std::unique_ptr<plat::TBitmap> titleCopy_;
  std::unique_ptr<plat::TBitmap> menuLineBg_;
  std::unique_ptr<TzScrollWnd> formScrollWnd_;
  std::unique_ptr<TzCtrlAdapter> adapter_;
  std::unique_ptr<TCoverWindow> coverForm_;
  plat::TWndMethod savedWndProc_;
  std::vector<plat::TRect> holes_;
  CaptionButtonSet buttons_;
  CaptionButtonTracker tracker_{buttons_};
  BorderDrag drag_;
  plat::TRect lastClientRect_;
  plat::TAlignment captionAlignment_ = plat::taLeftJustify;
  std::string menuLineSkin_;
  std::string titleSkin_;
  int menuLineCount_ = -1;
  int titleButtonMask_ = -1;
  uint8_t showState_ = 0;
  bool showAppIcon_ = true;
  bool useGlobalColor_ = true;
  bool rgnChanged_ = true;
  bool rgnLocked_ = false;
  bool inRgnUpdate_ = false;
  bool sysMenuTaken_ = false;
  bool painted_ = false;
  bool fullRepaint_ = true;
  bool formActive_ = true;
  bool menuRebuilt_ = false;
  bool dwmPolicySet_ = false;
  bool attached_ = false;
  bool mdiAdapterPending_ = true;
  void ConsiderMDIAdapter();
  void ReleaseMDIAdapter();
};

// The provider of the application's MDI frame form; null when there is none.
extern TxSkinProvider* MDIParentProvider;
// Repaints the MDI parent provider's frame and its client window.
void RedrawMDIParent();

// Composition of the desktop window manager, loaded on first use.
bool IsDwmCompositionEnabled();
// Composition with the provider's own non-client rendering allowed; never
// in this program.
bool IsDwmNcActive();
void SetDwmNcRendering(HWND wnd, bool enable);

}  // namespace skin
