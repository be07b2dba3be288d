// Thin wrappers of Qt's widgets for the simple child controls.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "platform/push_button.h"
#include "platform/static_picture.h"
#include "platform/static_text.h"
#include "platform/text_box.h"

namespace brindoma::platform::qt {

class QtTextBox : public TextBox {
 public:
  explicit QtTextBox(QWidget* parent);
  ~QtTextBox() override { delete edit_; }
  void SetGeometry(const QRect& rect) override { edit_->setGeometry(rect); }
  void SetText(const QString& text) override { edit_->setText(text); }
  QString Text() const override { return edit_->text(); }
  // A box only to be read never takes the keyboard: a key switch's key must
  // reach the window, not the box.
  void SetReadOnly(bool read_only) override {
    edit_->setReadOnly(read_only);
    edit_->setFocusPolicy(read_only ? Qt::NoFocus : Qt::StrongFocus);
  }
  void SetFont(const QFont& font) override { edit_->setFont(font); }
  void SetVisible(bool visible) override { edit_->setVisible(visible); }

 private:
  QPointer<QLineEdit> edit_;
};

class QtStaticPicture : public StaticPicture {
 public:
  explicit QtStaticPicture(QWidget* parent);
  ~QtStaticPicture() override { delete label_; }
  void SetGeometry(const QRect& rect) override { label_->setGeometry(rect); }
  QRect Geometry() const override { return label_->geometry(); }
  void SetPicture(const QImage& picture) override;
  const QImage& Picture() const override { return picture_; }
  void SetVisible(bool visible) override { label_->setVisible(visible); }
  bool IsVisible() const override { return label_->isVisible(); }

 private:
  QPointer<QLabel> label_;
  QImage picture_;
};

class QtStaticText : public StaticText {
 public:
  QtStaticText(QWidget* parent, Style style);
  ~QtStaticText() override { delete widget_; }
  void SetGeometry(const QRect& rect) override;
  void SetText(const QString& text) override;
  QString Text() const override { return text_; }
  QWidget* widget() const { return widget_; }

 private:
  // A label is never narrower than its text in the font it is drawn with:
  // its place was measured for another desktop's smaller font.
  void FitText();

  QPointer<QWidget> widget_;
  Style style_;
  QString text_;
};

class QtPushButton : public PushButton {
 public:
  QtPushButton(QWidget* parent, std::function<void()> on_click);
  ~QtPushButton() override { delete button_; }
  void SetGeometry(const QRect& rect) override { button_->setGeometry(rect); }
  void SetText(const QString& text) override { button_->setText(text); }
  QString Text() const override { return button_->text(); }
  void SetDefault(bool is_default) override { button_->setDefault(is_default); }
  void SetVisible(bool visible) override { button_->setVisible(visible); }
  void Click() override { button_->click(); }

 private:
  QPointer<QPushButton> button_;
};

}  // namespace brindoma::platform::qt
