// A Yes/No question in pictures, answered with the switch: a blue check
// mark ("Sim") and a red hand ("Não"). A red frame moves between the two
// every second; a press takes the framed choice, and during the first
// second, before any frame shows, it takes "Sim".
//
// AcceptDialog and WaitDialog are the call's two questions; they differ only
// in their layout and whether a closing message may end them. The call keeps
// the handle of the one open (`slot`), so that it can close it when the
// question no longer applies.
#pragma once

#include <QPen>
#include <functional>
#include <memory>
#include <vector>

#include "dialogs/dialog_host.h"
#include "platform/platform.h"
#include "scan/scan_pace.h"

namespace brindoma {

class ChoiceDialog : public platform::WindowDelegate {
 public:
  struct Layout {
    QSize size_dlu;
    int title_bitmap;
    QRect title_dlu;
    QPoint yes_dlu;
    QPoint no_dlu;
    int caption_y_dlu;
    std::vector<QRect> groups_dlu;
    bool shows_caller;
    int frame_top;  // pixels
  };

  ~ChoiceDialog() override;

  // Runs the question; 1 for "Sim", 2 for "Não", 0 when closed by message.
  int DoModal();
  void SelectChoice();
  // Draws straight on the dialog, not through its paint.
  void DrawChoiceFrame(bool yes, bool highlighted);

  platform::Window* window() const { return window_.get(); }

  void OnPaint(QPainter& painter, const QRect& dirty) override;
  // What the dialog shows besides its layout (the caller).
  virtual void PaintContent(QPainter& /*painter*/) {}
  platform::StaticText* caller_name() const { return caller_name_.get(); }
  void OnTimer(int id) override;
  void OnMessage(int message) override;
  void OnButtonDown(platform::MouseButton button, QPoint where) override;
  // A press on this dialog while another window is open over it.
  void OnSetCursor(platform::MouseButton button) override;
  void OnKey(const QString& key) override;
  void OnEscape() override {}
  void OnCloseRequest() override {}

  int choice_is_yes = 1;
  QPen highlight_pen;
  QPen normal_pen;
  int frame_width = 70;
  int frame_height = 70;
  int first_paint_done = 0;
  uint32_t error_word = 0;

 protected:
  // `slot`, when given, is where the dialog's handle is kept while it is open.
  ChoiceDialog(DialogHost& main, const Layout& layout, platform::Window::Handle* slot, bool register_at_creation);
  virtual bool ClosesOnMessage() const { return false; }
  DialogHost& main() const { return main_; }
  // During the first step, before any frame shows, a press takes "Sim".
  virtual bool TakesYesBeforeFirstFrame() const { return true; }

 private:
  bool Poll();

  DialogHost& main_;
  Layout layout_;
  bool frame_shown_ = false;
  platform::Window::Handle* slot_;
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<platform::StaticText> caller_name_;
  ScanPace pace_;  // this window's own steps, at the carer's pace
};

// "Aceita Ligação Vinda de:" — a call is coming in, from the person shown:
// a known contact by picture and name, anyone else by address.
class AcceptDialog : public ChoiceDialog {
 public:
  struct Caller {
    QString text;    // the contact's name, or the caller's address
    QImage picture;  // the contact's picture; none for a stranger
    QString address;
  };
  static constexpr QRect kCallerPicture{14, 44, 80, 80};

  // `who` tells the caller again when a contact's address became known.
  AcceptDialog(DialogHost& main, platform::Window::Handle* slot, const Caller& caller,
               std::function<Caller(const QString&)> who = {});
  ~AcceptDialog() override;

 protected:
  bool ClosesOnMessage() const override { return true; }
  void PaintContent(QPainter& painter) override;
  void OnMessage(int message) override;

 private:
  void Show(const Caller& caller);

  std::function<Caller(const QString&)> who_;
  QImage picture_;
  QString address_;
};

// "O Pedido de Ligação Já Chegou / Deseja Continuar á Espera de Ligação?"
class WaitDialog : public ChoiceDialog {
 public:
  WaitDialog(DialogHost& main, platform::Window::Handle* slot);
};

// A partner's question in pictures: the picture a phone sent, a question
// mark, and "Sim" and "Não" for the user to answer with the switch.
class PictureQuestionDialog : public ChoiceDialog {
 public:
  static constexpr QRect kPicture{52, 29, 80, 80};
  PictureQuestionDialog(DialogHost& main, const QImage& picture);

 protected:
  void PaintContent(QPainter& painter) override;
  // The user didn't ask it: a press made before its first frame (perhaps
  // meant for the board, a moment before it opened) answers nothing.
  bool TakesYesBeforeFirstFrame() const override { return false; }

 private:
  QImage picture_;
};

// "Quer Sair do Programa?", asked after "Sair" when the carer chose so. A
// press before the first frame shows takes nothing: leaving must be chosen.
class ExitDialog : public ChoiceDialog {
 public:
  explicit ExitDialog(DialogHost& main);

 protected:
  bool TakesYesBeforeFirstFrame() const override { return false; }
};

}  // namespace brindoma
