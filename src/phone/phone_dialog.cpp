/*
 * Builds the carer's pairing window and keeps it in step with the phone partner. The constructor
 * lays out the controls, picks the first home-network address to show as a link and a QR code, and
 * opens pairing on the partner. The destructor unhooks the change callback and closes pairing, so
 * a code is taken only while the dialog exists. ShowPhones refills the title, the page of remove
 * buttons and the validity note from the partner's pairing state, and it runs on every partner
 * change. OnPaint draws the code itself, so each refresh ends by invalidating the window.
 */
#include "phone/phone_dialog.h"

#include <QPainter>
#include <qrencode.h>

#include "board/board_painter.h"
#include "platform/local_network.h"

namespace brindoma {

// Encodes with libqrencode at error level M in 8-bit mode, case-sensitive, and lets the library
// choose the version (0). Example: a 25-module code at scale 5 gives (25 + 8) * 5 = 165 pixels a
// side.
QImage QrCode(const QString& text, int scale) {
  QRcode* code = QRcode_encodeString(text.toUtf8().constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
  // When the encoder fails, the result is a null QImage, which callers take as "can't be encoded".
  if (!code) return {};
  const int border = 4, side = (code->width + 2 * border) * scale;
  QImage image(side, side, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  for (int y = 0; y < code->width; ++y) {
    for (int x = 0; x < code->width; ++x) {
      // Only the lowest bit of each module byte marks it dark; the other bits carry the encoder's
      // own flags.
      if (code->data[y * code->width + x] & 1) {
        painter.fillRect((x + border) * scale, (y + border) * scale, scale, scale, Qt::black);
      }
    }
  }
  // The encoder's buffer is freed here; the early return above had nothing to free.
  QRcode_free(code);
  return image;
}

PhoneDialog::PhoneDialog(DialogHost& host, PhonePartner& partner) : host_(host), partner_(partner) {
  platform::Platform& p = host.platform();
  platform::WindowOptions options;
  options.caption = QStringLiteral("Telemóvel");
  options.owner = host.window();
  options.client_size = QSize(560, 500);
  // The dialog is its own window delegate, so paint and close requests come back to OnPaint and
  // OnCloseRequest.
  window_ = p.CreateWindow(this, options);
  // Captures p by reference and is used only inside the constructor; texts_ owns each label, so
  // the labels live as long as the dialog.
  auto text = [&](const QString& words, QRect rect) {
    texts_.push_back(p.CreateStaticText(*window_, platform::StaticText::Style::kLabel));
    texts_.back()->SetGeometry(rect);
    texts_.back()->SetText(words);
  };
  // With the page off, only the hint is shown, and valid_ stays null. ShowPhones then skips the
  // validity note, and OnPaint stops after the background.
  if (!partner.listening()) {
    text(QStringLiteral("A página para telemóveis está desligada.\nLigue-a em \"Preferências\":\n"
                        "\"Página para telemóveis: sim\"."),
         QRect(16, 16, 520, 120));
  } else {
    // The first own address on the home network that is not a 127.x loopback wins. If none
    // qualifies, address_ stays empty and the QR picture is left blank.
    for (const QString& own : p.OwnAddresses()) {
      if (IsLocalNetworkAddress(own) && !own.startsWith(QStringLiteral("127."))) {
        address_ = QStringLiteral("http://%1:%2/").arg(AddressInUrl(own)).arg(partner.port());
        break;
      }
    }
    // Pairing opens before ShowPhones and before the first paint, so code_shown has a code to
    // show; the destructor closes it.
    partner_.OpenPairing();
    text(QStringLiteral("No telemóvel, na mesma rede de casa, abra:"), QRect(16, 12, 520, 20));
    text(address_.isEmpty() ? QStringLiteral("(este computador não tem endereço na rede de casa)") : address_,
         QRect(16, 34, 520, 24));
    qr_ = p.CreateStaticPicture(*window_);
    qr_->SetGeometry(QRect(16, 64, 200, 200));
    // Drawn at 5 pixels a module, then scaled to the 200-pixel box whatever the code's width.
    if (!address_.isEmpty()) qr_->SetPicture(QrCode(address_, 5).scaled(200, 200));
    text(QStringLiteral("e escreva o código:"), QRect(232, 70, 300, 20));
    // The note sits below the box where OnPaint draws the code (232, 94, 320, 52).
    valid_ = p.CreateStaticText(*window_, platform::StaticText::Style::kLabel);
    valid_->SetGeometry(QRect(232, 150, 320, 40));
  }
  phones_title_ = p.CreateStaticText(*window_, platform::StaticText::Style::kLabel);
  phones_title_->SetGeometry(QRect(16, 276, 520, 20));
  // The buttons form two columns 264 pixels apart and three rows 34 apart; for example, slot 3
  // sits at x 280, y 334.
  for (int i = 0; i < kPhonesShown; ++i) {
    removes_[i] = p.CreatePushButton(*window_, [this, i] { Remove(i); });
    removes_[i]->SetGeometry(QRect(16 + (i % 2) * 264, 300 + (i / 2) * 34, 256, 28));
  }
  // Pages forward by six and wraps after the last page: with 14 phones, first_shown_ goes 0, 6,
  // 12, then back to 0.
  more_ = p.CreatePushButton(*window_, [this] {
    first_shown_ += kPhonesShown;
    if (first_shown_ >= static_cast<int>(partner_.pairing().phones().size())) first_shown_ = 0;
    ShowPhones();
  });
  more_->SetText(QStringLiteral("Mais telemóveis"));
  more_->SetGeometry(QRect(16, 404, 256, 28));
  close_ = p.CreatePushButton(*window_, [this] { OnCloseRequest(); });
  close_->SetText(QStringLiteral("Fechar"));
  // Being the default button, it closes the dialog on Enter.
  close_->SetDefault(true);
  close_->SetGeometry(QRect(440, 464, 104, 28));
  // What the partner changes shows here at once: a phone that pairs, comes
  // or goes, the code that changes.
  partner_.set_on_change([this] { ShowPhones(); });
  // Filled once here so the dialog opens with the current list.
  ShowPhones();
  window_->CenterOver(host.window());
}

PhoneDialog::~PhoneDialog() {
  // The callback captures this, so it is cleared before the dialog goes; closing pairing then ends
  // the code the dialog showed.
  partner_.set_on_change({});
  partner_.ClosePairing();
}

QString PhoneDialog::code_shown() const {
  const QString code = partner_.pairing().code();
  // A six-digit code is split after its third digit ("482913" becomes "482 913"); a longer
  // household code is shown as it is.
  if (!code.isEmpty()) return code.size() == 6 ? QString(code).insert(3, u' ') : code;
  // With no code, the state says why; any other state gives an empty string.
  switch (partner_.pairing().code_state()) {
    case PhonePairing::CodeState::kVoid: return QStringLiteral("código anulado");
    case PhonePairing::CodeState::kUsed: return QStringLiteral("código usado");
    case PhonePairing::CodeState::kExpired: return QStringLiteral("código expirou");
    default: return {};
  }
}

void PhoneDialog::ShowPhones() {
  const auto& phones = partner_.pairing().phones();
  // A removal can shrink the list below the current page; paging then restarts at the first phone.
  if (first_shown_ >= static_cast<int>(phones.size())) first_shown_ = 0;
  phones_title_->SetText(phones.empty() ? QStringLiteral("Ainda não há telemóveis emparelhados.")
                                        : QStringLiteral("Telemóveis emparelhados (%1):").arg(phones.size()));
  for (int i = 0; i < kPhonesShown; ++i) {
    const int index = first_shown_ + i;
    const bool shown = index < static_cast<int>(phones.size());
    removes_[i]->SetVisible(shown);
    if (!shown) continue;
    const PhonePairing::Phone& phone = phones[index];
    // An unsaved removal is shown ahead of the connection state, because such a phone has no
    // access either way.
    const QString state = phone.removal_unsaved          ? QStringLiteral(" · remoção não guardada")
                          : partner_.connected(phone.id) ? QStringLiteral(" · ligado")
                                                         : QString();
    removes_[i]->SetText(QStringLiteral("Remover «%1»%2").arg(phone.name, state));
  }
  // The paging button appears only when there are more than six phones.
  more_->SetVisible(static_cast<int>(phones.size()) > kPhonesShown);
  // valid_ exists only if the page was listening when the dialog was built.
  if (valid_) {
    switch (partner_.pairing().code_state()) {
      case PhonePairing::CodeState::kOpen:
        valid_->SetText(partner_.pairing().fixed_code() ? QStringLiteral("(o código da casa: serve um telemóvel)")
                                                        : QStringLiteral("(serve um telemóvel, durante 10 minutos)"));
        break;
      case PhonePairing::CodeState::kVoid:
        valid_->SetText(QStringLiteral("Códigos errados demais.\nFeche e abra Telemóvel para outro."));
        break;
      default:
        valid_->SetText(QStringLiteral("Feche e abra Telemóvel\npara emparelhar outro."));
        break;
    }
  }
  // Repaints the whole window so OnPaint redraws the code, which may have changed with the
  // partner.
  window_->InvalidateAll();
}

void PhoneDialog::Remove(int slot) {
  const auto& phones = partner_.pairing().phones();
  const int index = first_shown_ + slot;
  // A slot past the end of a list that shrank does nothing.
  if (index >= static_cast<int>(phones.size())) return;
  // The id and name are copied out before the question, so nothing read after it depends on the
  // list as it was.
  const int id = phones[index].id;
  const QString name = phones[index].name;
  // The carer is here, at the keyboard: a plain question is theirs to answer.
  const auto sure = host_.platform().ShowMessageBox(
      window_.get(), QStringLiteral("Remover «%1»? Este telemóvel deixa de ver a mensagem.").arg(name),
      platform::MessageBoxButtons::kYesNo);
  // Any answer but Yes, including closing the box, leaves the phone paired.
  if (sure != platform::MessageBoxResult::kYes) return;
  partner_.RemovePhone(id);
  // Refreshed here as well, so the list shows the removal or its "not saved" mark.
  ShowPhones();
}

// Blocks until EndModal and returns its value, which OnCloseRequest sets to 0.
int PhoneDialog::DoModal() { return window_->RunModal(); }

void PhoneDialog::OnPaint(QPainter& painter, const QRect&) {
  painter.fillRect(QRect(QPoint(0, 0), window_->ClientSize()), board::kWindowFace);
  // With the page off there is no code to draw.
  if (!partner_.listening()) return;
  // The code large, in groups of three, to be read across a room.
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  const QString shown = code_shown();
  // 40 pixels for the digits; 22 for the status words that stand in their place, so those fit the
  // 320-pixel box.
  font.setPixelSize(partner_.pairing().code().isEmpty() ? 22 : 40);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(QRect(232, 94, 320, 52), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

// The close button and the window's own close request both end the modal loop with 0.
void PhoneDialog::OnCloseRequest() { window_->EndModal(0); }

}  // namespace brindoma
