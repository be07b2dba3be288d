// The about box: the program's icon, "Brindoma Version 1.0" and OK.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace brindoma {

class AboutBox : public platform::WindowDelegate {
 public:
  AboutBox(platform::Platform& platform, platform::Window* owner);
  int DoModal();

  void OnPaint(QPainter& painter, const QRect& dirty) override;
  void OnCloseRequest() override { window_->EndModal(kClosed); }

 private:
  static constexpr int kClosed = 2;
  platform::Platform& platform_;
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<platform::StaticText> text_;
  std::unique_ptr<platform::PushButton> ok_;
};

}  // namespace brindoma
