// The carer's "Telemóvel": the page's address and a QR code of it, the
// pairing code to type on the phone, and every phone paired so far, each
// with whether it is connected now and a button that removes it (after a
// question; its connection ends at once). What it shows follows the phones
// as they pair, come and go, while it is open. A code is taken only while
// it is open. Opened from the carer's menu, answered by keyboard or mouse;
// "Fechar" or Escape closes it.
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
  // Phones shown at once; "Mais telemóveis" shows the next ones.
  static constexpr int kPhonesShown = 6;

  PhoneDialog(DialogHost& host, PhonePartner& partner);
  ~PhoneDialog() override;
  int DoModal();

  platform::Window* window() const { return window_.get(); }
  const QString& address() const { return address_; }
  // The code as shown ("482 913"), or what stands in its place.
  QString code_shown() const;
  platform::PushButton* remove_button(int i) const { return removes_[i].get(); }
  platform::PushButton* more_button() const { return more_.get(); }
  int first_shown() const { return first_shown_; }

  void OnPaint(QPainter& painter, const QRect& dirty) override;
  void OnCloseRequest() override;

 private:
  void ShowPhones();
  void Remove(int slot);

  DialogHost& host_;
  PhonePartner& partner_;
  QString address_;
  int first_shown_ = 0;
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<platform::StaticPicture> qr_;
  std::vector<std::unique_ptr<platform::StaticText>> texts_;
  std::unique_ptr<platform::StaticText> valid_;
  std::unique_ptr<platform::StaticText> phones_title_;
  std::unique_ptr<platform::PushButton> removes_[kPhonesShown];
  std::unique_ptr<platform::PushButton> more_;
  std::unique_ptr<platform::PushButton> close_;
};

}  // namespace brindoma
