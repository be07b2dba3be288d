// The carer's "Preferências": the pace, the switches, the voice, "Falar",
// "Recentes", the scan's rest, the question before leaving and the page for
// phones, in Portuguese, by keyboard or mouse. Numbers are typed (0 passes:
// the scan never rests; 0 messages: no "Recentes"); each choice is a button
// that goes to the next value when pressed. A cell size the screen can't
// show is refused with the reason. "Aprender o manípulo" waits for the user's own switch and adds it: a key to the
// keys, a mouse button to the mouse choice, a pad's button turns pads on.
// OK checks every value, writes brindoma.ini and puts it in force at once;
// Cancelar and Escape change nothing.
//
//   PreferencesDialog dialog(main);
//   dialog.DoModal();
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "preferences/preferences.h"
#include "platform/platform.h"

namespace brindoma {

class BrindomaDlg;

class PreferencesDialog : public platform::WindowDelegate, public platform::GamepadListener {
 public:
  enum Result { kCancelled = 0, kSaved = 1, kReloaded = 2 };

  explicit PreferencesDialog(BrindomaDlg& main);
  ~PreferencesDialog() override;

  int DoModal();
  void OnOk();
  void StartLearning();

  platform::Window* window() const { return window_.get(); }
  platform::TextBox* step_box() const { return numbers_[0].get(); }
  platform::TextBox* first_step_box() const { return numbers_[1].get(); }
  platform::TextBox* ignore_repeat_box() const { return numbers_[2].get(); }
  platform::TextBox* hold_box() const { return numbers_[3].get(); }
  platform::TextBox* speech_rate_box() const { return numbers_[4].get(); }
  platform::TextBox* speech_volume_box() const { return numbers_[5].get(); }
  platform::TextBox* rest_after_box() const { return numbers_[6].get(); }
  platform::TextBox* recent_box() const { return numbers_[7].get(); }
  platform::TextBox* keys_box() const { return keys_.get(); }
  platform::PushButton* mouse_button() const { return mouse_.get(); }
  platform::PushButton* clear_history_button() const { return clear_history_.get(); }
  platform::PushButton* gamepad_button() const { return gamepad_.get(); }
  platform::PushButton* confirm_exit_button() const { return confirm_exit_.get(); }
  platform::PushButton* frame_button() const { return frame_.get(); }
  platform::PushButton* method_button() const { return method_.get(); }
  platform::PushButton* cell_button() const { return cell_.get(); }
  platform::PushButton* speak_scan_button() const { return speak_scan_.get(); }
  platform::PushButton* speak_chosen_button() const { return speak_chosen_.get(); }
  platform::PushButton* ring_button() const { return ring_.get(); }
  platform::PushButton* arrival_button() const { return arrival_.get(); }
  platform::PushButton* speak_cell_button() const { return speak_cell_.get(); }
  platform::PushButton* learn_button() const { return learn_.get(); }
  platform::PushButton* phone_button() const { return phone_.get(); }
  platform::TextBox* phone_port_box() const { return phone_port_.get(); }
  platform::StaticText* learn_status() const { return learn_status_.get(); }
  platform::PushButton* ok_button() const { return ok_.get(); }
  platform::PushButton* cancel_button() const { return cancel_.get(); }
  bool learning() const { return learning_; }

  void OnPaint(QPainter& painter, const QRect& dirty) override;
  void OnCloseRequest() override;
  void OnKey(const QString& key) override;
  void OnButtonDown(platform::MouseButton button, QPoint where) override;
  void OnGamepadButton(const QString& input, bool down) override;
  void OnGamepadProblem(const QString& /*message*/) override {}

 private:
  void ShowChoices();
  void StopLearning(const QString& learned);
  // The numbers as typed, or nothing (and the carer told which) when one is
  // not a number in its range.
  bool ReadNumbers(PreferenceValues& values);

  BrindomaDlg& main_;
  PreferenceValues values_;  // the choices shown; the numbers are the boxes'
  bool learning_ = false;
  std::unique_ptr<platform::Window> window_;
  std::vector<std::unique_ptr<platform::StaticText>> labels_;
  static constexpr int kNumbers = 8;
  std::unique_ptr<platform::TextBox> numbers_[kNumbers];
  std::unique_ptr<platform::TextBox> keys_;
  std::unique_ptr<platform::PushButton> clear_history_;
  bool clear_history_asked_ = false;
  std::unique_ptr<platform::PushButton> mouse_, gamepad_, confirm_exit_, frame_, method_, cell_, speak_scan_,
      speak_chosen_, ring_, arrival_, speak_cell_, phone_, learn_, ok_,
      cancel_;
  std::unique_ptr<platform::TextBox> phone_port_;
  std::unique_ptr<platform::StaticText> learn_status_;
};

}  // namespace brindoma
