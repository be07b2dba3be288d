// A static text child control: a label, or the caption of a group box that
// frames other controls.
#pragma once

#include <QRect>
#include <QString>

namespace brindoma::platform {

class StaticText {
 public:
  // kParagraph: wraps at spaces within its rectangle, from its top.
  enum class Style { kLabel, kCentredLabel, kGroupBox, kParagraph };
  virtual ~StaticText() = default;
  virtual void SetGeometry(const QRect& rect) = 0;
  virtual void SetText(const QString& text) = 0;
  virtual QString Text() const = 0;
};

}  // namespace brindoma::platform
