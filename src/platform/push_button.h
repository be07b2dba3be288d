// A push button child control. The click callback runs on the
// user-interface thread.
#pragma once

#include <QRect>
#include <QString>

namespace brindoma::platform {

class PushButton {
 public:
  virtual ~PushButton() = default;
  virtual void SetGeometry(const QRect& rect) = 0;
  virtual void SetText(const QString& text) = 0;
  virtual QString Text() const = 0;
  virtual void SetDefault(bool is_default) = 0;
  virtual void SetVisible(bool visible) = 0;
  // Acts as if the button were clicked.
  virtual void Click() = 0;
};

}  // namespace brindoma::platform
