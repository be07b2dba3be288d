/*
 * Lets the carer edit a working copy of the main window's preferences and save it. The constructor
 * copies the current preferences into values_, builds one labelled text box per number field and
 * one button per choice. ShowChoices rewrites every button's text from values_ after each click. A
 * learning mode captures all input until one key, mouse button or gamepad press is recorded into
 * the copy. OnOk reads and checks the number boxes into a second copy, then hands it to the main
 * window to save. The modal loop ends only once saving succeeds or the carer takes the file's
 * version instead.
 */
#include "app/preferences_dialog.h"

#include <QPainter>

#include "app/brindoma_dlg.h"
#include "board/board_painter.h"
#include "dialogs/dialog_units.h"

namespace brindoma {

namespace {

// One number box's label and the inclusive range ReadNumbers accepts for it. The table's order
// must match the numbers array in the constructor and the targets array in ReadNumbers, which
// index it by the same i.
struct NumberField {
  const char* label;
  int low;
  int high;
};

// In the order of the boxes.
const NumberField kNumberFields[] = {
    {"Passo do varrimento (ms):", Preferences::kMinStepMs, Preferences::kMaxStepMs},
    {"Primeiro passo após uma escolha (ms):", Preferences::kMinStepMs, Preferences::kMaxStepMs},
    {"Ignorar nova pressão durante (ms):", 0, Preferences::kMaxDelayMs},
    {"Contar só se premido durante (ms):", 0, Preferences::kMaxDelayMs},
    {"Velocidade da fala (palavras/min):", platform::Voice::kMinRate, platform::Voice::kMaxRate},
    {"Volume da fala e dos sons (0 a 100):", 0, 100},
    {"Voltas sem pressão até descansar:", 0, Preferences::kMaxRestAfter},
    {"Mensagens em \"Recentes\" (0: não):", 0, Preferences::kMaxRecent},
};

QString MouseText(MouseSwitch mouse) {
  switch (mouse) {
    case MouseSwitch::kRight: return QStringLiteral("Rato: botão direito");
    case MouseSwitch::kLeft: return QStringLiteral("Rato: botão esquerdo");
    case MouseSwitch::kBoth: return QStringLiteral("Rato: os dois botões");
  }
  // Reached only for a value outside the three handled cases, and then the button shows an empty
  // text.
  return {};
}

QString YesNo(bool yes) { return yes ? QStringLiteral("sim") : QStringLiteral("não"); }

}  // namespace

// values_ is a copy, so nothing the buttons change reaches the main window until OnOk saves it.
PreferencesDialog::PreferencesDialog(BrindomaDlg& main) : main_(main), values_(main.preferences()) {
  platform::Platform& p = main_.platform();
  platform::WindowOptions options;
  options.caption = QStringLiteral("Preferências");
  options.owner = main_.window();
  options.client_size = dlu::Size(250, 427);
  window_ = p.CreateWindow(this, options);

  auto label = [&](const QString& text, QRect rect) {
    labels_.push_back(p.CreateStaticText(*window_, platform::StaticText::Style::kLabel));
    labels_.back()->SetGeometry(rect);
    labels_.back()->SetText(text);
  };
  // Same order as kNumberFields, so box i shows the value that field i describes.
  const int numbers[] = {values_.step_ms,  values_.first_step_ms, values_.ignore_repeat_ms,
                         values_.hold_ms, values_.speech_rate,   values_.speech_volume,
                         values_.rest_after, values_.recent};
  for (int i = 0; i < kNumbers; ++i) {
    // Rows are 18 dialog units apart: the last box (i = 7) sits at y = 134, which leaves the keys
    // label free at 154.
    const int y = 8 + i * 18;
    label(QString::fromUtf8(kNumberFields[i].label), dlu::Rect(7, y + 2, 158, 8));
    numbers_[i] = p.CreateTextBox(*window_);
    numbers_[i]->SetGeometry(dlu::Rect(173, y, 70, 12));
    numbers_[i]->SetText(QString::number(numbers[i]));
  }
  label(QStringLiteral("Teclas do manípulo (ex.: Space, Return, F7):"), dlu::Rect(7, 154, 236, 8));
  keys_ = p.CreateTextBox(*window_);
  keys_->SetGeometry(dlu::Rect(7, 165, 236, 12));
  keys_->SetText(NameListText(values_.keys));

  mouse_ = p.CreatePushButton(*window_, [this] {
    // Each click moves one step round the cycle right, left, both, and back to right.
    values_.mouse = values_.mouse == MouseSwitch::kRight  ? MouseSwitch::kLeft
                    : values_.mouse == MouseSwitch::kLeft ? MouseSwitch::kBoth
                                                          : MouseSwitch::kRight;
    ShowChoices();
  });
  mouse_->SetGeometry(dlu::Rect(7, 184, 115, 14));
  gamepad_ = p.CreatePushButton(*window_, [this] {
    values_.gamepad = !values_.gamepad;
    ShowChoices();
  });
  gamepad_->SetGeometry(dlu::Rect(128, 184, 115, 14));
  confirm_exit_ = p.CreatePushButton(*window_, [this] {
    values_.confirm_exit = !values_.confirm_exit;
    ShowChoices();
  });
  confirm_exit_->SetGeometry(dlu::Rect(7, 203, 115, 14));
  frame_ = p.CreatePushButton(*window_, [this] {
    values_.frame = values_.frame == FrameStyle::kClassic ? FrameStyle::kHigh : FrameStyle::kClassic;
    ShowChoices();
  });
  frame_->SetGeometry(dlu::Rect(128, 203, 115, 14));
  method_ = p.CreatePushButton(*window_, [this] {
    values_.method = values_.method == ScanMethod::kLinear ? ScanMethod::kRows : ScanMethod::kLinear;
    ShowChoices();
  });
  method_->SetGeometry(dlu::Rect(7, 222, 236, 14));
  cell_ = p.CreatePushButton(*window_, [this] {
    // Cycles 64, 96, 128; any other stored size becomes 64 on the first click.
    values_.cell = values_.cell == 64 ? 96 : values_.cell == 96 ? 128 : 64;
    ShowChoices();
  });
  cell_->SetGeometry(dlu::Rect(7, 241, 236, 14));
  // Builds a button that flips the named bool member of values_. The member pointer is captured by
  // value, so each button keeps its own flag after the lambda's call ends.
  auto toggle = [&](bool PreferenceValues::*flag, QRect rect) {
    auto button = p.CreatePushButton(*window_, [this, flag] {
      values_.*flag = !(values_.*flag);
      ShowChoices();
    });
    button->SetGeometry(rect);
    return button;
  };
  speak_scan_ = toggle(&PreferenceValues::speak_scan, dlu::Rect(7, 260, 236, 14));
  speak_chosen_ = toggle(&PreferenceValues::speak_chosen, dlu::Rect(7, 277, 236, 14));
  ring_ = toggle(&PreferenceValues::ring, dlu::Rect(7, 294, 236, 14));
  arrival_ = toggle(&PreferenceValues::arrival, dlu::Rect(7, 311, 236, 14));
  speak_cell_ = toggle(&PreferenceValues::speak_cell, dlu::Rect(7, 328, 236, 14));

  learn_ = p.CreatePushButton(*window_, [this] { StartLearning(); });
  learn_->SetText(QStringLiteral("Aprender o manípulo"));
  learn_->SetGeometry(dlu::Rect(7, 349, 90, 14));
  learn_status_ = p.CreateStaticText(*window_, platform::StaticText::Style::kLabel);
  learn_status_->SetGeometry(dlu::Rect(103, 352, 140, 16));

  // The page for phones on the home network, and the port it listens on.
  phone_ = toggle(&PreferenceValues::phone_enabled, dlu::Rect(7, 368, 150, 14));
  label(QStringLiteral("Porta:"), dlu::Rect(163, 371, 30, 8));
  phone_port_ = p.CreateTextBox(*window_);
  phone_port_->SetGeometry(dlu::Rect(195, 368, 48, 12));
  phone_port_->SetText(QString::number(values_.phone_port));

  // The suggestions' history goes at once (it is not a preference to
  // save): a first click asks, a second clears.
  clear_history_ = p.CreatePushButton(*window_, [this] {
    // Two clicks are needed: the first only changes the label to ask. The second clears at once
    // through the main window, even if the dialog is cancelled afterwards, and shows the outcome
    // on the button.
    if (!clear_history_asked_) {
      clear_history_asked_ = true;
      clear_history_->SetText(QStringLiteral("Confirmar: apagar o histórico"));
      return;
    }
    clear_history_asked_ = false;
    const platform::WriteOutcome outcome = main_.ClearHistory();
    clear_history_->SetText(outcome.ok() ? QStringLiteral("Histórico apagado")
                                         : outcome.Describe(QStringLiteral("o histórico não foi apagado")));
  });
  clear_history_->SetText(QStringLiteral("Apagar o histórico e a conversa"));
  clear_history_->SetGeometry(dlu::Rect(7, 405, 124, 14));

  ok_ = p.CreatePushButton(*window_, [this] { OnOk(); });
  ok_->SetText(QStringLiteral("OK"));
  ok_->SetDefault(true);
  ok_->SetGeometry(dlu::Rect(137, 405, 50, 14));
  cancel_ = p.CreatePushButton(*window_, [this] { OnCloseRequest(); });
  cancel_->SetText(QStringLiteral("Cancelar"));
  cancel_->SetGeometry(dlu::Rect(193, 405, 50, 14));
  ShowChoices();
  window_->CenterOver(main_.window());
}

PreferencesDialog::~PreferencesDialog() {
  // Leaving learning mode here releases the input capture and hands gamepads back before the
  // window goes.
  if (learning_) StopLearning({});
}

int PreferencesDialog::DoModal() { return window_->RunModal(); }

void PreferencesDialog::ShowChoices() {
  mouse_->SetText(MouseText(values_.mouse));
  gamepad_->SetText(QStringLiteral("Comando de jogos: ") + YesNo(values_.gamepad));
  confirm_exit_->SetText(QStringLiteral("Perguntar antes de sair: ") + YesNo(values_.confirm_exit));
  frame_->SetText(values_.frame == FrameStyle::kHigh ? QStringLiteral("Moldura: alto contraste")
                                                     : QStringLiteral("Moldura: clássica"));
  method_->SetText(values_.method == ScanMethod::kRows ? QStringLiteral("Quadro: por linhas, depois a imagem")
                                                       : QStringLiteral("Quadro: imagem a imagem"));
  cell_->SetText(QStringLiteral("Tamanho das imagens: %1 píxeis").arg(values_.cell));
  speak_scan_->SetText(QStringLiteral("Dizer o nome do que está marcado: ") + YesNo(values_.speak_scan));
  speak_chosen_->SetText(QStringLiteral("Dizer a imagem escolhida: ") + YesNo(values_.speak_chosen));
  ring_->SetText(QStringLiteral("Tocar ao receber chamada: ") + YesNo(values_.ring));
  arrival_->SetText(QStringLiteral("Som quando chega uma imagem: ") + YesNo(values_.arrival));
  speak_cell_->SetText(QStringLiteral("Quadrado \"Falar\" em cada quadro: ") + YesNo(values_.speak_cell));
  phone_->SetText(QStringLiteral("Página para telemóveis: ") + YesNo(values_.phone_enabled));
}

void PreferencesDialog::OnPaint(QPainter& painter, const QRect&) {
  painter.fillRect(QRect(QPoint(0, 0), window_->ClientSize()), board::kWindowFace);
}

// While learning, Cancel or closing the window only ends learning; a second request closes with
// kCancelled.
void PreferencesDialog::OnCloseRequest() {
  if (learning_) {
    StopLearning(QStringLiteral("Nada aprendido."));
    return;
  }
  window_->EndModal(kCancelled);
}

void PreferencesDialog::StartLearning() {
  learning_ = true;
  learn_status_->SetText(QStringLiteral("Carregue agora no manípulo…"));
  // Every key and press comes here, whatever has the focus; pads too, even
  // when they are not switches yet.
  window_->CaptureInput(true);
  main_.platform().WatchGamepads(this);
}

void PreferencesDialog::StopLearning(const QString& learned) {
  learning_ = false;
  window_->CaptureInput(false);
  // Gamepads go back to the main window only if its saved preferences use them, not the copy being
  // edited.
  main_.platform().WatchGamepads(main_.preferences().gamepad ? &main_ : nullptr);
  learn_status_->SetText(learned);
  ShowChoices();
}

void PreferencesDialog::OnKey(const QString& key) {
  if (!learning_) return;
  // Esc, compared without case, or a key with no name ends learning without recording anything.
  if (key.compare(QStringLiteral("Esc"), Qt::CaseInsensitive) == 0 || key.isEmpty()) {
    StopLearning(QStringLiteral("Nada aprendido."));
    return;
  }
  QStringList keys = ParseNameList(keys_->Text());
  // The box is reparsed first, so keys the carer typed by hand are kept. The learnt key is added
  // only if it is not already there, compared without case.
  if (!keys.contains(key, Qt::CaseInsensitive)) keys << key;
  keys_->SetText(NameListText(keys));
  StopLearning(QStringLiteral("Aprendido: tecla ") + key);
}

void PreferencesDialog::OnButtonDown(platform::MouseButton button, QPoint) {
  if (!learning_) return;
  if (button == platform::MouseButton::kLeft) {
    // A left press keeps kLeft if that was already the choice; from right or both it becomes
    // kBoth, so an earlier right-button switch keeps working. Other buttons leave learning
    // running.
    values_.mouse = values_.mouse == MouseSwitch::kLeft ? MouseSwitch::kLeft : MouseSwitch::kBoth;
    StopLearning(QStringLiteral("Aprendido: botão esquerdo do rato"));
  } else if (button == platform::MouseButton::kRight) {
    values_.mouse = values_.mouse == MouseSwitch::kRight ? MouseSwitch::kRight : MouseSwitch::kBoth;
    StopLearning(QStringLiteral("Aprendido: botão direito do rato"));
  }
}

void PreferencesDialog::OnGamepadButton(const QString& input, bool down) {
  // Only a press counts; releases are ignored. Learning turns gamepads on in the copy, and the
  // status shows the input name after its first colon.
  if (!learning_ || !down) return;
  values_.gamepad = true;
  StopLearning(QStringLiteral("Aprendido: botão do comando (") + input.section(u':', 1) + ")");
}

// Stops at the first box that is not a whole number in its field's range, names that field to the
// carer and returns false. Fields before it are already written into values, so callers pass a
// copy.
bool PreferencesDialog::ReadNumbers(PreferenceValues& values) {
  int* targets[] = {&values.step_ms, &values.first_step_ms, &values.ignore_repeat_ms,
                    &values.hold_ms, &values.speech_rate,   &values.speech_volume,
                    &values.rest_after, &values.recent};
  for (int i = 0; i < kNumbers; ++i) {
    bool ok = false;
    const int value = numbers_[i]->Text().trimmed().toInt(&ok);
    const NumberField& field = kNumberFields[i];
    if (!ok || value < field.low || value > field.high) {
      QString name = QString::fromUtf8(field.label);
      name.chop(1);  // the colon
      main_.platform().ShowMessageBox(
          window_.get(), QStringLiteral("%1: escreva um número de %2 a %3.").arg(name).arg(field.low).arg(field.high),
          platform::MessageBoxButtons::kOk);
      return false;
    }
    *targets[i] = value;
  }
  bool ok = false;
  const int port = phone_port_->Text().trimmed().toInt(&ok);
  // The port is checked against its own range, which is kept outside the table.
  if (!ok || port < Preferences::kMinPhonePort || port > Preferences::kMaxPhonePort) {
    main_.platform().ShowMessageBox(window_.get(),
                                    QStringLiteral("Porta da página para telemóveis: escreva um número de %1 a %2.")
                                        .arg(Preferences::kMinPhonePort)
                                        .arg(Preferences::kMaxPhonePort),
                                    platform::MessageBoxButtons::kOk);
    return false;
  }
  values.phone_port = port;
  return true;
}

void PreferencesDialog::OnOk() {
  // Learning ends first, so the capture is released before any message box or the end of the modal
  // loop.
  if (learning_) StopLearning({});
  // A refused OK leaves values_ and the boxes as they were, so the carer can correct them and try
  // again.
  PreferenceValues values = values_;
  if (!ReadNumbers(values)) return;
  // A first step the carer never set apart goes on following the pace.
  if (values_.first_step_ms == values_.step_ms && values.first_step_ms == values_.first_step_ms) {
    // Example: saved step and first step are both 1000. The carer types 1500 as the step and
    // leaves the first-step box at 1000, so the first step becomes 1500 too. A first step typed as
    // 1200 would stay 1200.
    values.first_step_ms = values.step_ms;
  }
  values.keys = ParseNameList(keys_->Text());
  // CellSizeRefusal returns an empty text when the main window accepts the size; any other text is
  // shown as the reason.
  if (const QString refusal = main_.CellSizeRefusal(values.cell); !refusal.isEmpty()) {
    // Nothing is saved: the carer chooses a size that shows.
    main_.platform().ShowMessageBox(window_.get(), refusal, platform::MessageBoxButtons::kOk);
    return;
  }
  const platform::WriteOutcome saved = main_.SavePreferences(values);
  // The file changed after the dialog opened. Yes reloads the file and closes with kReloaded; no
  // keeps the dialog open with the carer's choices.
  if (saved.problem == platform::WriteOutcome::Problem::kChangedOnDisk) {
    // Another program (or carer) wrote the file meanwhile: theirs is never
    // replaced unseen.
    const QString question =
        QStringLiteral("O ficheiro brindoma.ini foi alterado por outro programa depois de este diálogo abrir, e "
                       "as preferências não foram guardadas.\nQuer pôr em vigor as do ficheiro? As escolhas feitas "
                       "aqui perdem-se.");
    if (main_.platform().ShowMessageBox(window_.get(), question, platform::MessageBoxButtons::kYesNo) ==
        platform::MessageBoxResult::kYes) {
      main_.ReloadPreferences();
      window_->EndModal(kReloaded);
    }
    return;
  }
  if (!saved.ok()) {
    // The dialog stays open with everything the carer chose.
    main_.platform().ShowMessageBox(window_.get(), saved.Describe(QStringLiteral("as preferências não foram guardadas")),
                                    platform::MessageBoxButtons::kOk);
    return;
  }
  // kSaved is returned only after the save reported success.
  window_->EndModal(kSaved);
}

}  // namespace brindoma
