#include "app/about_box.h"

#include "resources/artwork.h"

namespace brindoma {

AboutBox::AboutBox(platform::Platform& platform, platform::Window* owner) : platform_(platform) {
  platform::WindowOptions options;
  options.caption = QStringLiteral("About Brindoma");
  options.owner = owner;
  options.client_size = QSize(300, 96);
  window_ = platform_.CreateWindow(this, options);
  text_ = platform_.CreateStaticText(*window_, platform::StaticText::Style::kLabel);
  text_->SetGeometry(QRect(64, 20, 220, 20));
  text_->SetText(QStringLiteral("Brindoma Version 1.0"));
  ok_ = platform_.CreatePushButton(*window_, [this] { window_->EndModal(1); });
  ok_->SetText(QStringLiteral("OK"));
  ok_->SetDefault(true);
  ok_->SetGeometry(QRect(210, 58, 75, 24));
  window_->CenterOver(owner);
}

int AboutBox::DoModal() { return window_->RunModal(); }

void AboutBox::OnPaint(QPainter& painter, const QRect&) {
  painter.fillRect(QRect(QPoint(0, 0), window_->ClientSize()), QColor(212, 208, 200));
  painter.drawImage(16, 16, resources::Icon(resources::kIconAbout));
}

}  // namespace brindoma
