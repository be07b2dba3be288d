/*
 * Implements the platform's text box, picture, static text and push button over Qt widgets created
 * as children of the given parent and shown at once. Each wrapper holds its widget through a
 * QPointer and deletes it when the wrapper is destroyed.
 */
#include "platform/qt/qt_controls.h"

#include <QFontMetrics>
#include <QPixmap>

namespace brindoma::platform::qt {

QtTextBox::QtTextBox(QWidget* parent) : edit_(new QLineEdit(parent)) { edit_->show(); }

QtStaticPicture::QtStaticPicture(QWidget* parent) : label_(new QLabel(parent)) {
  // Static pictures let presses through to their window, as the dialogs
  // that are answered with the right button expect.
  label_->setAttribute(Qt::WA_TransparentForMouseEvents);
  label_->show();
}

void QtStaticPicture::SetPicture(const QImage& picture) {
  picture_ = picture;
  label_->setPixmap(QPixmap::fromImage(picture));
}

QtStaticText::QtStaticText(QWidget* parent, Style style) : style_(style) {
  if (style == Style::kGroupBox) {
    widget_ = new QGroupBox(parent);
  } else {
    auto* label = new QLabel(parent);
    // Paragraphs start at the top left and wrap; plain labels are centred vertically.
    label->setAlignment(style == Style::kCentredLabel ? Qt::AlignCenter
                        : style == Style::kParagraph  ? Qt::AlignLeft | Qt::AlignTop
                                                      : Qt::AlignLeft | Qt::AlignVCenter);
    label->setWordWrap(style == Style::kParagraph);
    widget_ = label;
  }
  widget_->setAttribute(Qt::WA_TransparentForMouseEvents);
  widget_->show();
  // Lowered beneath its siblings and transparent to the mouse, so a group box does not cover or
  // catch presses meant for the controls it frames.
  widget_->lower();
}

void QtStaticText::SetGeometry(const QRect& rect) {
  widget_->setGeometry(rect);
  FitText();
}

void QtStaticText::SetText(const QString& text) {
  text_ = text;
  if (auto* group = qobject_cast<QGroupBox*>(widget_.data())) group->setTitle(text);
  else if (auto* label = qobject_cast<QLabel*>(widget_.data())) label->setText(text);
  FitText();
}

void QtStaticText::FitText() {
  // Only plain labels are widened, and only ever grown. A 118 px text in a 100 px label makes it
  // 120 px wide.
  if (style_ != Style::kLabel || text_.isEmpty()) return;
  const QFontMetrics metrics(widget_->font());
  const QSize needed(metrics.horizontalAdvance(text_) + 2, metrics.height());
  widget_->resize(widget_->width() < needed.width() ? needed.width() : widget_->width(),
                  widget_->height() < needed.height() ? needed.height() : widget_->height());
}

QtPushButton::QtPushButton(QWidget* parent, std::function<void()> on_click) : button_(new QPushButton(parent)) {
  // The button is the connection's context, so the connection ends with the button; an empty
  // on_click does nothing.
  QObject::connect(button_, &QPushButton::clicked, button_, [on_click = std::move(on_click)] {
    if (on_click) on_click();
  });
  button_->show();
}

}  // namespace brindoma::platform::qt
