// The carer's "Telemóvel": the page's address and a QR code of it, the
// pairing code to type on the phone, and the phones paired so far, each with
// a button that removes it (its connection ends at once). Opened from the
// carer's menu, answered by keyboard or mouse; "Fechar" or Escape closes it.
//
//   PhoneDialog dialog(host, partner);
//   dialog.DoModal();
#pragma once

#include <QImage>
#include <QString>
#include <memory>
#include <vector>

#include "dialogs/dialog_host.h"
#include "phone/phone_partner.h"
#include "platform/platform.h"

namespace brindoma {

// A QR code of `text`, `scale` pixels a module, with the quiet border a
// phone's camera needs; null when the text can't be encoded.
QImage QrCode(const QString& text, int scale);

class PhoneDialog : public platform::WindowDelegate {
 public:
  static constexpr int kPhonesShown = 8;

  PhoneDialog(DialogHost& host, PhonePartner& partner);
  int DoModal();

  platform::Window* window() const { return window_.get(); }
  const QString& address() const { return address_; }
  const QString& code() const { return code_; }
  platform::PushButton* remove_button(int i) const { return removes_[i].get(); }

  void OnPaint(QPainter& painter, const QRect& dirty) override;
  void OnCloseRequest() override;

 private:
  void ShowPhones();

  DialogHost& host_;
  PhonePartner& partner_;
  QString address_;
  QString code_;
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<platform::StaticPicture> qr_;
  std::vector<std::unique_ptr<platform::StaticText>> texts_;
  std::unique_ptr<platform::StaticText> phones_title_;
  std::unique_ptr<platform::PushButton> removes_[kPhonesShown];
  std::unique_ptr<platform::PushButton> close_;
};

}  // namespace brindoma
