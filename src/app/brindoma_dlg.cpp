#include "app/brindoma_dlg.h"
#include "phone/phone_dialog.h"

#include "app/about_box.h"
#include "app/preferences_dialog.h"
#include "board/board_painter.h"
#include "library/category_pictures.h"
#include "library/symbol_library.h"
#include "profiles/profile_configure.h"
#include "resources/artwork.h"
#include "resources/strings.h"

namespace brindoma {

BrindomaDlg::BrindomaDlg(platform::Platform& platform)
    : platform_(platform),
      switch_input_(platform, [this] { OnSwitchPress(); }),
      notices_(QStringLiteral("Tamsorel"),
               [this](const QString& caption) {
                 if (window_) window_->SetCaption(caption);
               },
               [this](const std::string& line) { Trace(line); }),
      announcer_(platform, {[this](const std::string& line) { Trace(line); },
                            [this](const QString& why) { OnSpeechLost(why); }, [this] { OnNameHeard(); }, [this] { OnLineHeard(); }}),
      cards_(*this),
      call_(*this, cards_, notices_, *this),
      recent_(platform.Files(), category_.working_directory(),
              {[this](const std::string& line) { Trace(line); },
               [this](const QString& why) { notices_.Tell(CarerNotices::Topic::kFiles, why); }}),
      conversation_(platform.Files(), category_.working_directory(),
                    {[this](const std::string& line) { Trace(line); },
                     [this](const QString& why) { notices_.Tell(CarerNotices::Topic::kFiles, why); }}),
      history_(platform.Files(), category_.working_directory(),
               {[this](const std::string& line) { Trace(line); },
                [this](const QString& why) { notices_.Tell(CarerNotices::Topic::kFiles, why); }}),
      phone_(platform, *this, category_.working_directory(),
             {[this](const std::string& line) { Trace(line); },
              [this](const QString& why) { notices_.Tell(CarerNotices::Topic::kPhone, why); }}) {
  LoadPreferences();
  ConfigureComponents();
}

void BrindomaDlg::ConfigureComponents() {
  const PreferenceValues& values = preferences_.values();
  switch_input_.Configure(values);
  scanner_.pace().Set(values.step_ms, values.first_step_ms);
  scan_frame_.set_style(values.frame);
  scanner_.set_method(values.method);
  scanner_.set_after_choice(values.after_choice);
  category_.set_suggestion_cells(values.suggestions);
  suggestions_.set_cells(values.suggestions);
  history_.set_enabled(values.suggestions > 0);
  if (values.suggestions > 0) StartSuggestions();
  announcer_.Configure(values);
  category_.set_speak_cell(values.speak_cell);
  if (menu_.large_labels() != values.large_labels) {
    menu_.set_large_labels(values.large_labels);
    if (window_) {
      menu_.Draw(screen_.cells());
      painted_.set_relayout_pending(true);  // the strip is copied again wherever the scan is
      window_->InvalidateAll();
    }
  }
  // Read again with the preferences: the carer may have changed either.
  const bool recent_listed = !recent_.messages().empty();
  recent_.set_capacity(values.recent);
  recent_.Load();
  if (window_ && scanner_.mode() != ScanMode::kBoard && recent_listed != !recent_.messages().empty()) ListCategories();
  if (values.keep_conversation) conversation_.Load();
  if (window_) phone_.Configure(values);
  if (scanner_.rest().passes_before_rest() != values.rest_after) {
    if (values.rest_after == 0) WakeFromRest();
    scanner_.rest().set_passes_before_rest(values.rest_after);
  }
}

BrindomaDlg::~BrindomaDlg() {
  // The platform outlives the program: it must not tell a program that is gone.
  platform_.WatchGamepads(nullptr);
  if (library_retry_timer_) platform_.StopTimer(library_retry_timer_);
  if (exchanging_boards_) platform_.CancelDecode(board_work_);
}

int BrindomaDlg::DoModal() {
  platform::WindowOptions options;
  options.caption = QStringLiteral("Brindoma");
  options.maximized = true;
  options.background = board::kWindowFace;
  options.icon = resources::Icon(resources::kIconWindow);
  window_ = platform_.CreateWindow(this, options);
  window_->SetMenuOnLeftDoubleClick(!switch_input_.rules().LeftButtonIsSwitch());
  switch_input_.SetMainWindow(window_.get());
  OnInitDialog();
  const int result = window_->RunModal();
  DestroyWindow();
  return result;
}

void BrindomaDlg::OnInitDialog() {
  // 1. The window's own controls: the category list and the menu labels.
  category_list_ = platform_.CreateList(*window_, this);
  category_list_->SetGeometry(QRect(0, 105, 300, 200));
  menu_.Create(platform_, *window_);

  // 2. The system menu: how the carer reaches the profiles and the about box.
  const QString about = resources::String(resources::kStrAbout);
  if (!about.isEmpty()) {
    window_->AppendSystemMenuSeparator();
    window_->AppendSystemMenu(about, kCommandAbout);
    window_->AppendSystemMenuSeparator();
    window_->AppendSystemMenu(QStringLiteral("Configurar"), kCommandConfigure);
    window_->AppendSystemMenu(QStringLiteral("Preferências"), kCommandPreferences);
    window_->AppendSystemMenu(QStringLiteral("Telemóvel"), kCommandPhone);
    window_->AppendSystemMenu(QStringLiteral("Importar quadros…"), kCommandImportBoards);
    window_->AppendSystemMenu(QStringLiteral("Exportar quadros…"), kCommandExportBoards);
  }

  // 3. Caption (the icon is the window's own).
  window_->SetCaption(notices_.Caption());

  // 4. The switch port; a missing device simply never reports a press.
  switch_input_.OpenPort();

  // 5. The category list's font and row height.
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(13);  // a 15-pixel character cell
  category_list_->SetFont(font);
  category_list_->SetRowHeight(66);

  // 6. Maximize and measure.
  window_->Show();
  screen_.Measure(window_->ClientSize());
  ChooseCellSize();

  // 7. The off-screen pictures.
  category_.ClearBoard(screen_.board_size());
  compose_.cells().Reset(screen_.cells(), screen_.area_size());
  receive_area_.Reset(screen_.cells(), screen_.area_size());

  // 11. and 12.
  menu_.Draw(screen_.cells());
  ListCategories();
  // "Recentes" can't be reached for a few steps: its first page is decoded
  // meanwhile, in the background.
  if (!recent_.messages().empty()) category_.PrefetchRecent(recent_.messages(), BoardCapacity());

  // 13. The call-control socket, and the phones' page when the carer wants it.
  call_.Open();
  phone_.Configure(preferences());
  if (preferences().gamepad) platform_.WatchGamepads(this);
}

void BrindomaDlg::ChooseCellSize() {
  // The cells are as large as asked where the window holds the whole
  // layout at that size; a smaller screen gets the largest that fits.
  const int wanted = preferences().cell;
  if (!screen_.Fit(wanted)) {
    Trace("células de " + std::to_string(wanted) + " não cabem na janela; ficam de " +
          std::to_string(screen_.cells().cell()));
    // Asked for in brindoma.ini: the carer reads why it changed nothing.
    notices_.Tell(CarerNotices::Topic::kPreferences,
                  QStringLiteral("imagens de %1 píxeis não cabem neste ecrã: ficam de %2")
                      .arg(wanted)
                      .arg(screen_.cells().cell()));
  }
}

void BrindomaDlg::DestroyWindow() {
  call_.Close();
  platform_.WatchGamepads(nullptr);
  window_->Hide();
}

void BrindomaDlg::OnSystemCommand(int command) {
  if (command == kCommandConfigure) {
    {
      ProfileConfigure dialog(*this);
      dialog.DoModal();
    }
    call_.RefreshContactAddresses();  // names added or changed
  } else if (command == kCommandPreferences) {
    PreferencesDialog dialog(*this);
    dialog.DoModal();
  } else if (command == kCommandPhone) {
    PhoneDialog dialog(*this, phone_);
    dialog.DoModal();
  } else if (command == kCommandImportBoards) {
    ImportBoardsFromMenu();
  } else if (command == kCommandExportBoards) {
    ExportBoardsFromMenu();
  } else if (command == kCommandAbout) {
    ShowAboutBox();
  }
}

platform::WriteOutcome BrindomaDlg::SavePreferences(const PreferenceValues& values) {
  const platform::WriteOutcome outcome = preferences_.Save(platform_.Files(), working_directory(), values);
  if (!outcome.ok()) {
    Trace("brindoma.ini não gravado, erro " + std::to_string(outcome.error_number));
    return outcome;
  }
  notices_.Clear(CarerNotices::Topic::kPreferences);
  ApplyPreferences();
  return outcome;
}

void BrindomaDlg::LoadPreferences() {
  preferences_.Load(platform_.Files(), working_directory());
  for (const std::string& problem : preferences_.problems()) Trace(problem);
  notices_.Tell(CarerNotices::Topic::kPreferences, preferences_.Notice());
}

void BrindomaDlg::ReloadPreferences() {
  LoadPreferences();
  ApplyPreferences();
}

void BrindomaDlg::ApplyPreferences() {
  const PreferenceValues& values = preferences_.values();
  ConfigureComponents();
  ApplyCellSize();
  window_->InvalidateAll();
  // The scan goes on at the new pace from now, not after one more old step.
  if (window_->IsTimerRunning(TIMER_SCAN_STEP)) scanner_.pace().Start(*window_, TIMER_SCAN_STEP);
  window_->SetMenuOnLeftDoubleClick(!switch_input_.rules().LeftButtonIsSwitch());
  platform_.WatchGamepads(values.gamepad ? this : nullptr);
}

void BrindomaDlg::ShowAboutBox() {
  AboutBox box(platform_, window_.get());
  box.DoModal();
}

void BrindomaDlg::OnCloseRequest() {
  if (window_->IsEnabled()) window_->EndModal(kResultNo);
}

void BrindomaDlg::OnTimer(int id) {
  switch (id) {
    case TIMER_SCAN_STEP: ScanStep(); break;
    case TIMER_BLINK: BlinkCursors(); break;
    case TIMER_SWITCH_POLL: PollMainSwitch(); break;
    default: break;
  }
}

void BrindomaDlg::OnCovered(bool covered) {
  announcer_.DropWaitingStep();
  if (covered) {
    // One frame on the screen: the window on top shows its own.
    if (category_list_ && category_list_->Selection() >= 0) category_list_->SetSelection(-1);
    window_->InvalidateAll();
    return;
  }
  // The row the list's scan frames comes back (none while the scan rests).
  const int framed_row = scanner_.list_scan_index() - 1;
  if (category_list_ && framed_row >= 0 && scanner_.mode() == ScanMode::kCategoryList && !scanner_.rest().resting()) {
    category_list_->SetSelection(framed_row);
  }
  window_->InvalidateAll();
  // A press latched while the window on top was shown was meant for it (a
  // card that closes by itself takes none): it must not act here now.
  switch_input_.DropLatchedPress();
  if (!painted_.first_paint_done()) return;  // the scan starts at the first paint
  // On top again: the item framed before stays framed a whole first step.
  scanner_.pace().AfterChoice(*window_, TIMER_SCAN_STEP);
  TraceStep("de volta");
}

void BrindomaDlg::TraceStep(const char* why) {
  const FramedItem item = CurrentFramedItem();
  Trace(std::string("passo (") + why + "): " + (item.index < 0 ? std::string("nada") : item.name.toStdString()));
}

void BrindomaDlg::OnActivate(bool) {
  // Showing the menu strip again; while it is scanned the repaint this asks
  // for also moves its highlight on by one cell.
  if (!menu_.picture().isNull()) {
    window_->DrawDirect([this](QPainter& painter) { painter.drawImage(2, 2, menu_.picture()); });
  }
  if (!screen_.menu_region().isNull()) window_->Invalidate(screen_.menu_region());
}

}  // namespace brindoma

namespace brindoma {

void BrindomaDlg::CallingPanelChanged() {
  // The receive area is shown again whole where the panel was.
  painted_.Forget(Panel::kReceive);
  if (window_) window_->Invalidate(screen_.receive_region());
}

}  // namespace brindoma
