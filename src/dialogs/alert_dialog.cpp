/*
 * Shows one alert card in a captionless window owned by the main window, and closes it on a timer.
 * The card's bitmap and period come from its number. The timer starts at the first paint and, when
 * it fires, ends the modal run with 1. AlertCards::Show marks a card open for the length of its
 * modal run, so the same card is not stacked over itself.
 */
#include "dialogs/alert_dialog.h"

#include "dialogs/alert_cards.h"
#include "dialogs/dialog_host.h"
#include "scan/switch_input.h"
#include "dialogs/dialog_units.h"
#include "resources/artwork.h"

namespace brindoma {

int AlertDialog::BitmapOf(int n) {
  // Slot 0 is empty so that card numbers index the table directly; any number outside 1 to 8 gives
  // 0.
  static const int kBitmaps[9] = {0,
                                  resources::kAlertNoConnection,
                                  resources::kAlertEnded,
                                  resources::kAlertNoCommunication,
                                  resources::kAlertNoCall,
                                  resources::kAlertRefused,
                                  resources::kAlertAccepted,
                                  resources::kAlertAlreadyInCall,
                                  resources::kAlertBusy};
  return n >= 1 && n <= 8 ? kBitmaps[n] : 0;
}

int AlertDialog::PeriodOf(int n) { return n == 7 || n == 8 ? 4000 : 5000; }

AlertDialog::AlertDialog(DialogHost& main, int n) : main_(main), n_(n) {
  platform::WindowOptions options;
  options.has_caption = false;
  options.owner = main.window();
  options.client_size = dlu::Size(205, 129);  // exactly the 308 x 210 card
  window_ = main.platform().CreateWindow(this, options);
  window_->CenterOver(main.window());
}

AlertDialog::~AlertDialog() = default;

int AlertDialog::DoModal() {
  main_.DialogOpening();
  return window_->RunModal();
}

void AlertDialog::OnPaint(QPainter& painter, const QRect&) {
  if (!first_paint_done) {
    // Starting the timer here, once, counts the period from when the card is first drawn:
    // PeriodOf(2) gives 5000 ms, PeriodOf(7) gives 4000 ms.
    window_->StartTimer(1000, PeriodOf(n_));
    first_paint_done = 1;
  }
  painter.drawImage(0, 0, resources::Bitmap(BitmapOf(n_)));
}

void AlertDialog::OnTimer(int id) {
  if (id != 1000) return;
  window_->StopTimer(1000);
  window_->EndModal(1);
}

void AlertDialog::OnSetCursor(platform::MouseButton button) { main_.switch_input().CoveredButtonDown(button); }
void AlertDialog::OnKey(const QString& key) { main_.switch_input().Key(key); }

void AlertCards::Show(int n) {
  if (n < 1 || n > 8 || open_[n]) return;
  open_[n] = true;
  AlertDialog alert(host_, n);
  alert.DoModal();
  open_[n] = false;
}

}  // namespace brindoma
