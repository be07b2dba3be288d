// "Acerca do Brindoma": the program's icon, what it is, its version, its
// licences and where its instructions are, with OK.
#pragma once

#include <QStringList>
#include <memory>
#include <vector>

#include "platform/platform.h"

namespace brindoma {

class AboutBox : public platform::WindowDelegate {
 public:
  AboutBox(platform::Platform& platform, platform::Window* owner);
  int DoModal();

  // The box's lines, first to last.
  static QStringList Lines();

  void OnPaint(QPainter& painter, const QRect& dirty) override;
  void OnCloseRequest() override { window_->EndModal(kClosed); }

 private:
  static constexpr int kClosed = 2;
  platform::Platform& platform_;
  std::unique_ptr<platform::Window> window_;
  std::vector<std::unique_ptr<platform::StaticText>> lines_;
  std::unique_ptr<platform::PushButton> ok_;
};

}  // namespace brindoma
