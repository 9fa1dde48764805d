// A small program that shows a form with windowless and windowed controls:
// coloured boxes that count their clicks, a panel aligned to the bottom
// with a text that follows the mouse, and a standard edit.
#include "platform/gdi/Color.h"
#include "platform/win/Application.h"
#include "platform/win/CustomControl.h"
#include "platform/win/Form.h"

namespace {

using namespace plat;

// A windowless box with a caption; its colour deepens on mouse-over.
class DemoBox : public TGraphicControl {
 public:
  DemoBox(TComponent* owner, TColor color) : TGraphicControl(owner), color_(color) {
    OnMouseEnter = [this](TPersistent*) { SetHot(true); };
    OnMouseLeave = [this](TPersistent*) { SetHot(false); };
  }

 protected:
  void Paint() override {
    Canvas().Brush().SetColor(hot_ ? clNavy : color_);
    Canvas().FillRect(ClientRect());
    Canvas().Font().Assign(&Font());
    Canvas().Font().SetColor(clWhite);
    Canvas().Brush().SetStyle(bsClear);
    TRect r = ClientRect();
    Canvas().TextRect(r, Caption(), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }

 private:
  void SetHot(bool value) {
    hot_ = value;
    Invalidate();
  }
  TColor color_;
  bool hot_ = false;
};

// A windowed strip that draws its caption on its own face.
class DemoPanel : public TCustomControl {
 public:
  explicit DemoPanel(TComponent* owner) : TCustomControl(owner) {
    SetControlStyle(ControlStyle() | csAcceptsControls);
    SetColor(clBtnFace);
  }

 protected:
  void Paint() override {
    Canvas().Brush().SetColor(Color());
    Canvas().FillRect(ClientRect());
    Canvas().Font().Assign(&Font());
    Canvas().TextOut(8, 6, Caption());
  }
};

// A standard edit wrapped by the control classes.
class DemoEdit : public TWinControl {
 public:
  explicit DemoEdit(TComponent* owner) : TWinControl(owner) { SetTabStop(true); }

 protected:
  void CreateParams(TCreateParams& params) override {
    TWinControl::CreateParams(params);
    params.WinClassName = u"EDIT";
    params.Style |= ES_AUTOHSCROLL | WS_BORDER;
  }
};

class DemoForm : public TForm {
 public:
  explicit DemoForm(TComponent* owner) : TForm(owner) {
    SetCaption(u"Quorvenda — элементы управления");
    SetClientSize(480, 320);
    SetPosition(poScreenCenter);
    Constraints().SetMinWidth(300);

    status_ = new DemoPanel(this);
    status_->SetParent(this);
    status_->SetHeight(28);
    status_->SetAlign(alBottom);
    status_->SetCaption(u"Наведите мышь на прямоугольник");

    edit_ = new DemoEdit(this);
    edit_->SetParent(this);
    edit_->SetBounds(16, 16, 300, 22);
    edit_->SetAnchors(akLeft | akTop | akRight);
    edit_->SetText(u"Поиск");

    const TColor colors[] = {clMaroon, clGreen, clTeal};
    for (int i = 0; i < 3; ++i) {
      auto* box = new DemoBox(this, colors[i]);
      box->SetParent(this);
      box->SetBounds(16 + i * 150, 60, 136, 80);
      box->SetCaption(u"Блок " + std::u16string(1, static_cast<char16_t>(u'1' + i)));
      box->SetHint(u"Щелчок считает нажатия");
      box->SetShowHint(true);
      box->OnClick = [this, box](TPersistent*) {
        ++clicks_;
        status_->SetCaption(box->Caption() + u": нажатий " + Number(clicks_));
        status_->Invalidate();
      };
    }
  }

 private:
  static std::u16string Number(int value) {
    std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
  }
  DemoPanel* status_ = nullptr;
  DemoEdit* edit_ = nullptr;
  int clicks_ = 0;
};

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  plat::Application().Initialize();
  plat::Application().SetTitle(u"Quorvenda demo");
  plat::Application().CreateForm<DemoForm>();
  plat::Application().Run();
  return 0;
}
