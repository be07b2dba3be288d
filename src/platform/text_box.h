// A single-line text box child control.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>

namespace brindoma::platform {

// Every member is pure virtual, so each backend supplies the control; nothing here holds state,
// and Text() returns a QString by value.
class TextBox {
 public:
  virtual ~TextBox() = default;
  virtual void SetGeometry(const QRect& rect) = 0;
  virtual void SetText(const QString& text) = 0;
  virtual QString Text() const = 0;
  virtual void SetReadOnly(bool read_only) = 0;
  virtual void SetFont(const QFont& font) = 0;
  virtual void SetVisible(bool visible) = 0;
};

}  // namespace brindoma::platform
