// The simulated child controls: plain holders of their state that draw
// themselves into their window's screenshot and take clicks from tests.
#pragma once

#include <functional>

#include "platform/list_control.h"
#include "platform/push_button.h"
#include "platform/sim/sim_window.h"
#include "platform/static_picture.h"
#include "platform/static_text.h"
#include "platform/text_box.h"

namespace brindoma::platform::sim {

// A list whose rows and geometry come from ListControl; as a SimChild it registers with the parent
// window when constructed and unregisters when destroyed, so the window must outlive it.
class SimListControl : public ListControl, public SimChild {
 public:
  SimListControl(SimWindow& parent, ListDelegate* delegate);
  ~SimListControl() override { parent_.RemoveChild(this); }
  QRect ChildGeometry() const override { return Geometry(); }
  bool ChildVisible() const override { return IsVisible(); }
  void Compose(QPainter& painter) const override;
  void ChildClicked(MouseButton button, QPoint where) override;
  // Every row's text in row order, from 0 to RowCount() - 1.
  QStringList ShownTexts() const override {
    QStringList texts;
    for (int row = 0; row < RowCount(); ++row) texts << RowAt(row).text;
    return texts;
  }

 private:
  SimWindow& parent_;
};

// Keeps its text, font and flags in plain fields; SetReadOnly only records the flag, and nothing
// here acts on it.
class SimTextBox : public TextBox, public SimChild {
 public:
  explicit SimTextBox(SimWindow& parent) : parent_(parent) { parent_.AddChild(this); }
  ~SimTextBox() override { parent_.RemoveChild(this); }
  void SetGeometry(const QRect& rect) override { geometry_ = rect; }
  void SetText(const QString& text) override { text_ = text; }
  QString Text() const override { return text_; }
  QStringList ShownTexts() const override { return {text_}; }
  void SetReadOnly(bool read_only) override { read_only_ = read_only; }
  void SetFont(const QFont& font) override { font_ = font; }
  void SetVisible(bool visible) override { visible_ = visible; }
  // Lets tests read back the flag that the base interface only sets.
  bool read_only() const { return read_only_; }
  QRect ChildGeometry() const override { return geometry_; }
  bool ChildVisible() const override { return visible_; }
  void Compose(QPainter& painter) const override;

 private:
  SimWindow& parent_;
  QRect geometry_;
  QString text_;
  QFont font_;
  bool read_only_ = false;
  bool visible_ = true;
};

// A picture that is drawn but never takes a test's click, since ReceivesClicks is false; a null
// image draws nothing.
class SimStaticPicture : public StaticPicture, public SimChild {
 public:
  explicit SimStaticPicture(SimWindow& parent) : parent_(parent) { parent_.AddChild(this); }
  ~SimStaticPicture() override { parent_.RemoveChild(this); }
  void SetGeometry(const QRect& rect) override { geometry_ = rect; }
  QRect Geometry() const override { return geometry_; }
  void SetPicture(const QImage& picture) override { picture_ = picture; }
  const QImage& Picture() const override { return picture_; }
  void SetVisible(bool visible) override { visible_ = visible; }
  bool IsVisible() const override { return visible_; }
  QRect ChildGeometry() const override { return geometry_; }
  bool ChildVisible() const override { return visible_; }
  void Compose(QPainter& painter) const override;
  bool ReceivesClicks() const override { return false; }

 private:
  SimWindow& parent_;
  QRect geometry_;
  QImage picture_;
  bool visible_ = true;
};

// Text with a Style fixed at construction. Compose draws nothing, so the text shows only through
// ShownTexts, and it always reports itself visible because it has no SetVisible.
class SimStaticText : public StaticText, public SimChild {
 public:
  SimStaticText(SimWindow& parent, Style style) : parent_(parent), style_(style) { parent_.AddChild(this); }
  Style style() const { return style_; }
  ~SimStaticText() override { parent_.RemoveChild(this); }
  void SetGeometry(const QRect& rect) override { geometry_ = rect; }
  void SetText(const QString& text) override { text_ = text; }
  QString Text() const override { return text_; }
  QStringList ShownTexts() const override { return {text_}; }
  QRect ChildGeometry() const override { return geometry_; }
  bool ChildVisible() const override { return true; }
  bool ReceivesClicks() const override { return false; }
  void Compose(QPainter&) const override {}

 private:
  SimWindow& parent_;
  Style style_;
  QRect geometry_;
  QString text_;
};

// A button that runs on_click_ when clicked, either through Click() from code or through a left
// click routed from the window; an empty callback makes a click do nothing.
class SimPushButton : public PushButton, public SimChild {
 public:
  SimPushButton(SimWindow& parent, std::function<void()> on_click)
      : parent_(parent), on_click_(std::move(on_click)) {
    parent_.AddChild(this);
  }
  ~SimPushButton() override { parent_.RemoveChild(this); }
  void SetGeometry(const QRect& rect) override { geometry_ = rect; }
  void SetText(const QString& text) override { text_ = text; }
  QString Text() const override { return text_; }
  QStringList ShownTexts() const override { return {text_}; }
  void SetDefault(bool is_default) override { default_ = is_default; }
  void SetVisible(bool visible) override { visible_ = visible; }
  // Click ignores visibility and the default flag, so a hidden button still runs its callback when
  // called directly.
  void Click() override {
    if (on_click_) on_click_();
  }
  bool is_default() const { return default_; }
  bool visible() const { return visible_; }
  QRect ChildGeometry() const override { return geometry_; }
  bool ChildVisible() const override { return visible_; }
  void Compose(QPainter& painter) const override;
  // The point is ignored: anywhere on the button counts, but only for the left button.
  void ChildClicked(MouseButton button, QPoint) override {
    if (button == MouseButton::kLeft) Click();
  }

 private:
  // The owning window, held by reference. It must outlive the button because the destructor calls
  // back into it.
  SimWindow& parent_;
  std::function<void()> on_click_;
  QRect geometry_;
  QString text_;
  bool default_ = false;
  bool visible_ = true;
};

}  // namespace brindoma::platform::sim
