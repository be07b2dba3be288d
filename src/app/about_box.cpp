/*
 * Lines supplies the about box's texts. The constructor builds the window, one paragraph text per
 * line and an OK button. OnPaint draws the grey face and the icon. DoModal runs the box until OK
 * ends it with 1 or the close command ends it with 2.
 */
#include "app/about_box.h"

#include "resources/artwork.h"

namespace brindoma {

namespace {

// The build says which version this is.
constexpr const char* kVersion = BRINDOMA_VERSION;

}  // namespace

QStringList AboutBox::Lines() {
  return {
      QStringLiteral("Brindoma, versão %1").arg(QString::fromUtf8(kVersion)),
      QStringLiteral("Comunicação por símbolos para quem não fala nem escreve: a mensagem faz-se "
                     "imagem a imagem, com um só manípulo, e chega a outro computador da mesma rede."),
      QStringLiteral("Programa livre: GNU GPL, versão 3 ou posterior."),
      QStringLiteral("Símbolos: OpenMoji (openmoji.org), CC BY-SA 4.0."),
      QStringLiteral("Instruções: /usr/share/doc/brindoma/README.md.gz, ou README.md na pasta do código-fonte."),
  };
}

AboutBox::AboutBox(platform::Platform& platform, platform::Window* owner) : platform_(platform) {
  platform::WindowOptions options;
  options.caption = QStringLiteral("Acerca do Brindoma");
  options.owner = owner;
  options.client_size = QSize(560, 250);
  window_ = platform_.CreateWindow(this, options);
  // Rows of 20 pixels: the first line alone, the description over two.
  const int tops[] = {16, 44, 96, 120, 144};
  // heights pairs with tops by index, and both need an entry for each of Lines' five texts. The
  // two-line description takes 44 pixels, from 44 to 88.
  const int heights[] = {22, 44, 20, 20, 40};
  const QStringList lines = Lines();
  for (int i = 0; i < lines.size(); ++i) {
    lines_.push_back(platform_.CreateStaticText(*window_, platform::StaticText::Style::kParagraph));
    lines_.back()->SetGeometry(QRect(64, tops[i], 480, heights[i]));
    lines_.back()->SetText(lines[i]);
  }
  // The 1 passed here is what DoModal returns.
  ok_ = platform_.CreatePushButton(*window_, [this] { window_->EndModal(1); });
  ok_->SetText(QStringLiteral("OK"));
  ok_->SetDefault(true);
  ok_->SetGeometry(QRect(469, 208, 75, 26));
  window_->CenterOver(owner);
}

int AboutBox::DoModal() { return window_->RunModal(); }

void AboutBox::OnPaint(QPainter& painter, const QRect&) {
  // The icon sits at 16,16, left of the text column that starts at x 64.
  painter.fillRect(QRect(QPoint(0, 0), window_->ClientSize()), QColor(212, 208, 200));
  painter.drawImage(16, 16, resources::Icon(resources::kIconAbout));
}

}  // namespace brindoma
