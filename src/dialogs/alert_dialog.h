// A report in pictures that closes by itself: one card fills the dialog,
// and a timer started at the first paint ends it after 5 seconds (4 for two
// of them). It takes no input at all; the user just waits.
//
//   AlertDialog4 alert(main);
//   alert.DoModal();   // returns 1 when the timer closes it
#pragma once

#include <memory>

#include "platform/platform.h"

namespace brindoma {

class DialogHost;

class AlertDialog : public platform::WindowDelegate {
 public:
  // The card and period of alert n, 1 to 8.
  static int BitmapOf(int n);
  static int PeriodOf(int n);

  AlertDialog(DialogHost& main, int n);
  ~AlertDialog() override;

  int DoModal();
  platform::Window* window() const { return window_.get(); }
  int number() const { return n_; }

  void OnPaint(QPainter& painter, const QRect& dirty) override;
  void OnTimer(int id) override;
  // A press on this card while another window is open over it.
  void OnSetCursor(platform::MouseButton button) override;
  void OnKey(const QString& key) override;
  void OnEscape() override {}
  void OnCloseRequest() override {}

  int first_paint_done = 0;

 private:
  DialogHost& main_;
  int n_;
  std::unique_ptr<platform::Window> window_;
};

// The eight alerts by name.
#define BRINDOMA_ALERT(N) \
  class AlertDialog##N : public AlertDialog { \
   public: \
    explicit AlertDialog##N(DialogHost& main) : AlertDialog(main, N) {} \
  };
BRINDOMA_ALERT(1)  // "Não Foi Possivel Estabelecer Ligação"
BRINDOMA_ALERT(2)  // "A Ligação Foi Terminada"
BRINDOMA_ALERT(3)  // "Não é Possivel Estabelecer Comunicação"
BRINDOMA_ALERT(4)  // "Não Existe Nenhuma Ligação Estabelecida"
BRINDOMA_ALERT(5)  // "A Ligação Não Foi Aceite"
BRINDOMA_ALERT(6)  // "A Ligação Foi Aceite"
BRINDOMA_ALERT(7)  // "Já Existe Uma Ligação Estabelecida"
BRINDOMA_ALERT(8)  // "Ligação Não Aceite: Destinatário Já Tem Ligação Efectuada"
#undef BRINDOMA_ALERT

}  // namespace brindoma
