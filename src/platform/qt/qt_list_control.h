// Presents a ListControl in a Qt window: a widget that shows the list's
// surface, with a vertical scroll bar kept in step with the top row.
#pragma once

#include <QPointer>
#include <QScrollBar>
#include <QWidget>

#include "platform/list_control.h"

namespace brindoma::platform::qt {

class SurfaceWidget;

class QtListControl : public ListControl {
 public:
  QtListControl(SurfaceWidget* parent, ListDelegate* delegate);
  ~QtListControl() override;

 protected:
  void SurfaceChanged() override;
  void GeometryChanged() override;
  void VisibilityChanged() override;

 private:
  class View;
  void SyncScrollBar();

  QPointer<QWidget> view_;
  QPointer<QScrollBar> scroll_bar_;
};

}  // namespace brindoma::platform::qt
