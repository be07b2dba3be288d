#include "phone/phone_dialog.h"

#include <QPainter>
#include <qrencode.h>

#include "board/board_painter.h"
#include "phone/local_network.h"

namespace brindoma {

QImage QrCode(const QString& text, int scale) {
  QRcode* code = QRcode_encodeString(text.toUtf8().constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
  if (!code) return {};
  const int border = 4, side = (code->width + 2 * border) * scale;
  QImage image(side, side, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  for (int y = 0; y < code->width; ++y) {
    for (int x = 0; x < code->width; ++x) {
      if (code->data[y * code->width + x] & 1) {
        painter.fillRect((x + border) * scale, (y + border) * scale, scale, scale, Qt::black);
      }
    }
  }
  QRcode_free(code);
  return image;
}

PhoneDialog::PhoneDialog(DialogHost& host, PhonePartner& partner) : host_(host), partner_(partner) {
  platform::Platform& p = host.platform();
  platform::WindowOptions options;
  options.caption = QStringLiteral("Telemóvel");
  options.owner = host.window();
  options.client_size = QSize(560, 470);
  window_ = p.CreateWindow(this, options);
  auto text = [&](const QString& words, QRect rect) {
    texts_.push_back(p.CreateStaticText(*window_, platform::StaticText::Style::kLabel));
    texts_.back()->SetGeometry(rect);
    texts_.back()->SetText(words);
  };
  if (!partner.listening()) {
    text(QStringLiteral("A página para telemóveis está desligada.\nPara a ligar, escreva em brindoma.ini:\n\n"
                        "[phone]\nenabled=true"),
         QRect(16, 16, 520, 120));
  } else {
    for (const QString& own : p.OwnAddresses()) {
      if (IsLocalNetworkAddress(own) && !own.startsWith(QStringLiteral("127."))) {
        // An IPv6 address stands in brackets in an address a browser opens.
        const QString host = own.contains(u':') ? QStringLiteral("[%1]").arg(own.section(u'%', 0, 0)) : own;
        address_ = QStringLiteral("http://%1:%2/").arg(host).arg(partner.port());
        break;
      }
    }
    code_ = partner.pairing().ShowCode();
    text(QStringLiteral("No telemóvel, na mesma rede de casa, abra:"), QRect(16, 12, 520, 20));
    text(address_.isEmpty() ? QStringLiteral("(este computador não tem endereço na rede de casa)") : address_,
         QRect(16, 34, 520, 24));
    qr_ = p.CreateStaticPicture(*window_);
    qr_->SetGeometry(QRect(16, 64, 200, 200));
    if (!address_.isEmpty()) qr_->SetPicture(QrCode(address_, 5).scaled(200, 200));
    text(QStringLiteral("e escreva o código:"), QRect(232, 70, 300, 20));
    text(partner.pairing().code_valid_until_ms() > 0 ? QStringLiteral("(válido durante 10 minutos)")
                                                      : QStringLiteral("(o código da casa)"),
         QRect(232, 150, 300, 20));
  }
  phones_title_ = p.CreateStaticText(*window_, platform::StaticText::Style::kLabel);
  phones_title_->SetGeometry(QRect(16, 276, 520, 20));
  for (int i = 0; i < kPhonesShown; ++i) {
    removes_[i] = p.CreatePushButton(*window_, [this, i] {
      partner_.RemovePhone(i);
      ShowPhones();
    });
    removes_[i]->SetGeometry(QRect(16 + (i % 2) * 264, 300 + (i / 2) * 34, 256, 28));
  }
  close_ = p.CreatePushButton(*window_, [this] { OnCloseRequest(); });
  close_->SetText(QStringLiteral("Fechar"));
  close_->SetDefault(true);
  close_->SetGeometry(QRect(440, 434, 104, 28));
  ShowPhones();
  window_->CenterOver(host.window());
}

void PhoneDialog::ShowPhones() {
  const auto& phones = partner_.pairing().phones();
  phones_title_->SetText(phones.empty() ? QStringLiteral("Ainda não há telemóveis emparelhados.")
                                        : QStringLiteral("Telemóveis emparelhados (%1):").arg(phones.size()));
  for (int i = 0; i < kPhonesShown; ++i) {
    const bool shown = i < static_cast<int>(phones.size());
    removes_[i]->SetVisible(shown);
    if (shown) removes_[i]->SetText(QStringLiteral("Remover «%1»").arg(phones[i].name));
  }
}

int PhoneDialog::DoModal() { return window_->RunModal(); }

void PhoneDialog::OnPaint(QPainter& painter, const QRect&) {
  painter.fillRect(QRect(QPoint(0, 0), window_->ClientSize()), board::kWindowFace);
  if (code_.isEmpty()) return;
  // The code large, in groups of three, to be read across a room.
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setPixelSize(40);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(QRect(232, 94, 320, 52), Qt::AlignLeft | Qt::AlignVCenter, QString(code_).insert(3, u' '));
}

void PhoneDialog::OnCloseRequest() { window_->EndModal(0); }

}  // namespace brindoma
