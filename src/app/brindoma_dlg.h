// The main window. It creates the program's components and wires them to
// the window: the switch input, the scanner and its frame, the open
// category, the two message areas, the call, the cards, the voice and the
// carer's notices. Each owns its own state; the window turns their changes
// into paints and their questions into the program's own picture windows.
//
// Its own code is grouped by what it does in the main_window_*.cpp files.
//
//   BrindomaDlg dlg(platform);
//   dlg.DoModal();   // runs until "Sair" or the window's close command
#pragma once

#include <QImage>
#include <QPen>
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/constants.h"
#include "board/board_pages.h"
#include "board/cell_layout.h"
#include "board/menu_strip.h"
#include "board/screen_layout.h"
#include "board/surface_record.h"
#include "board/board_painter.h"
#include "compose/compose_area.h"
#include "compose/conversation_log.h"
#include "compose/message_area.h"
#include "compose/recent_messages.h"
#include "dialogs/alert_cards.h"
#include "dialogs/choice_dialog.h"
#include "dialogs/dialog_host.h"
#include "platform/window_messages.h"
#include "library/open_category.h"
#include "library/picture_words.h"
#include "net/call_session.h"
#include "net/protocol.h"
#include "notices/carer_notices.h"
#include "phone/phone_partner.h"
#include "platform/platform.h"
#include "predict/line_history.h"
#include "predict/suggestions.h"
#include "preferences/preferences.h"
#include "scan/scan_rest.h"
#include "scan/scan_timers.h"
#include "scan/scanner.h"
#include "scan/switch_input.h"
#include "speech/announcer.h"
#include "speech/framed_item.h"

namespace brindoma {

// The categories of messages, listed before the library's own.
enum class MessageCategory { kRecent, kConversation };

class BrindomaDlg : public platform::WindowDelegate,
                    public platform::ListDelegate,
                    public platform::GamepadListener,
                    public DialogHost,
                    public CallScreen,
                    public PhoneScreen {
 public:
  explicit BrindomaDlg(platform::Platform& platform);
  ~BrindomaDlg() override;
  BrindomaDlg(const BrindomaDlg&) = delete;
  BrindomaDlg& operator=(const BrindomaDlg&) = delete;

  // Creates the window, initialises it, runs it until it is closed, then
  // shuts down. Returns the result it was closed with.
  int DoModal();

  platform::Platform& platform() override { return platform_; }
  platform::Window* window() const override { return window_.get(); }
  const QString& working_directory() const override { return category_.working_directory(); }
  void DialogOpening() override { WakeFromRest(); }
  CallSession& call() { return call_; }
  const MessageArea& compose_area() const { return compose_.cells(); }
  const MessageArea& receive_area() const { return receive_area_; }
  const ComposedLines& composed() const { return compose_.lines(); }
  const RecentMessages& recent() const { return recent_; }
  const ConversationLog& conversation() const { return conversation_; }
  const LineHistory& history() const { return history_; }
  const Suggestions& suggestions() const { return suggestions_; }
  // The carer's clear: the history, what was learnt from it, and the last
  // conversation go.
  platform::WriteOutcome ClearHistory();
  const ScanRest& rest() const { return scanner_.rest(); }
  PhonePartner& phone() { return phone_; }
  platform::ListControl* category_list() const { return category_list_.get(); }
  const MenuStrip& menu() const { return menu_; }
  const PreferenceValues& preferences() const { return preferences_.values(); }
  // Why cells of `wanted` pixels can't be shown on this window, and the
  // size they would have instead; empty when they fit.
  QString CellSizeRefusal(int wanted) const;
  // Writes the carer's new preferences and puts them in force at once.
  platform::WriteOutcome SavePreferences(const PreferenceValues& values);
  // Puts brindoma.ini in force again as it now is on disk.
  void ReloadPreferences();
  CarerNotices& notices() { return notices_; }
  const ScanPace& scan_pace() const override { return scanner_.pace(); }
  Scanner& scanner() { return scanner_; }
  const SwitchRules& switch_rules() const { return switch_input_.rules(); }
  SwitchInput& switch_input() override { return switch_input_; }

  // --- start-up and shutdown (app/)
  void OnInitDialog();
  void DestroyWindow();
  using DialogHost::Trace;
  void Trace(const std::string& label, long long value) { platform_.Trace(label + std::to_string(value)); }
  void ShowAboutBox();
  // The carer's "Importar quadros…": a board file chosen, taken into the
  // library away from the window's thread, the summary shown, the new
  // categories listed at once.
  void ImportBoardsFromMenu();
  // "Exportar quadros…": the library as a .obz the carer names (the
  // working directory's quadros-brindoma.obz to start with), away from the
  // window's thread.
  void ExportBoardsFromMenu();
  // The boards' import or export is running.
  bool exchanging_boards() const { return exchanging_boards_; }

  // --- symbol library (library/)
  void ListCategories();
  void ListCategoryFiles(const QString& name);
  void ReadFiles(const QString& category);
  void OnPictureReady(int k);
  void OnPictureLeftOut(int k);
  const OpenCategory& category() const { return category_; }
  const CategoryPictures& pictures() const { return category_.pictures(); }
  // Opens the category the list frames onto the board.
  void OpenFramedCategory();
  // "Recentes" onto the board: a cell for each message said before.
  void OpenRecent();
  // Which of "Recentes" and "Conversa" have something to show, in order.
  std::vector<MessageCategory> MessageCategories() const;
  void OpenMessageCategory(MessageCategory category);
  // "Conversa" onto the board: a cell for each of the partner's lines in
  // the last call.
  void OpenConversation();
  // Line k of "Conversa" said aloud.
  void SayConversationLine(int k);
  void CloseCategory();
  // The categories as a board of their icons, when the carer chose it over
  // the list.
  void OpenHomeGrid();
  // Item k of the home grid onto the board: a category, or "Recentes".
  void OpenHomeItem(int k);
  // "Voltar ao Menu": from the list or the home grid back to the menu strip.
  void BackToMenu();
  // The cells the board can show on this window, the fixed ones included.
  int BoardCapacity() const;
  // Draws the board's current page into its off-screen picture.
  void DrawBoardPage();
  const BoardPages& board_pages() const { return category_.pages(); }
  const ScanFrame& scan_frame() const override { return scan_frame_; }
  const CellLayout& layout() const { return screen_.cells(); }
  const ScreenLayout& screen() const { return screen_; }
  Announcer& announcer() override { return announcer_; }
  // Says the framed item's name when the frame has moved to a new one.
  void AnnounceFramedItem();
  // One line for each move of the scan: what is framed now, and why it moved.
  void TraceStep(const char* why);
  FramedItem CurrentFramedItem() const;
  void OnNameHeard();
  void OnLineHeard();
  void OnSpeechLost(const QString& why);

  // --- painting (board/)

  // --- switch and scanning (scan/)
  bool PollMainSwitch();
  // A press of the switch from any source, on this window.
  void OnSwitchPress();
  void ScanStep();
  void ListStep();
  void BlinkCursors();
  void SelectHighlighted();
  // Puts blank cells at both cursors, so no cursor stays visible.
  void HideCursors();

  // --- composition (compose/)
  void ApplyBoardCell();
  // "Falar": the line being written, said aloud and kept under "Recentes".
  void SpeakLine();
  // Message k of "Recentes" goes into the compose area (and to the partner),
  // picture by picture.
  void ChooseRecentMessage(int k);
  // A picture as the compose area shows it: on the board's colour, at the
  // cells' size (64 pixels with `classic`).
  QImage ComposeCell(const QImage& picture, bool classic) const;
  // A chosen picture into the compose area (`shown` at the cells' size),
  // to the partner (`classic`, 64 pixels) and into the line by its file.
  void AddToMessage(const QImage& shown, const QImage& classic, const QString& path);
  // A line that was said or ended goes to "Recentes".
  void RememberLine(const ComposedLine& line);
  // The user changed the line: the suggestions are guessed again, and the
  // board shows them.
  void LineEdited();
  // The board's scan over the cells the open board has now.
  void ScanBoard();

  // --- the scan's rest
  // True when the scan was resting: it starts again from the first item.
  bool WakeFromRest();
  QImage CaptureBoardCell(int cell);
  QImage ClassicCellPicture(int cell) const;

  // --- picture dialogs (dialogs/): runs alert n (1 to 8) modally.
  void ShowAlert(int n) { cards_.Show(n); }

  // --- what the call shows here
  void ClearMessageAreas(CallEdge edge) override;
  void ShowReceived(int kind, const QByteArray& pixels) override { ShowReceivedItem(kind, pixels); }
  void CallingPanelChanged() override;
  // Phones show whether a call with a computer is on.
  void CallStateChanged() override { phone_.StatusChanged(); }
  void ShowReceivedItem(int kind, const QByteArray& pixels = {});
  void CleanBitmapWindows();
  // "Sair": ends the program, asking first when the carer chose so.
  void LeaveProgram();

  // --- what a phone shows here
  void PhonePicture(const QImage& picture, const QString& word) override;
  void PhoneNewLine() override;
  void PhoneDelete() override;
  bool CanAskQuestion() const override;
  QuestionAnswer AskQuestion(const QImage& picture) override;
  bool InComputerCall() const override { return call_.connected(); }
  bool ScanResting() const override { return scanner_.rest().resting(); }
  const ComposedLines& Message() const override { return compose_.lines(); }

  // --- window notices
  void OnPaint(QPainter& painter, const QRect& dirty) override;
  void OnTimer(int id) override;
  void OnActivate(bool active) override;
  void OnButtonDown(platform::MouseButton button, QPoint where) override;
  void OnMouseActivate(platform::MouseButton button) override;
  void OnSetCursor(platform::MouseButton button) override;
  void OnKey(const QString& key) override;
  void OnGamepadButton(const QString& input, bool down) override;
  void OnGamepadProblem(const QString& message) override;
  void OnCloseRequest() override;
  void OnCovered(bool covered) override;
  // Escape must not end the program: a carer's stray key would cut a call.
  void OnEscape() override {}
  void OnSystemCommand(int command) override;
  void DrawRow(QPainter& painter, int index, const QRect& rect, platform::RowState state,
               platform::RowAction action) override;

 private:
  void ChooseCellSize();
  void ApplyCellSize();
  void LayOutPanels();
  void FirstPaintLayout(QPainter& painter);
  void PaintBoard(QPainter& painter);
  void PaintMenuStep(QPainter& painter);
  void PaintMessageAreas(QPainter& painter);
  // Reads brindoma.ini, traces what it couldn't take, and tells the carer.
  void LoadPreferences();
  void ApplyPreferences();
  // Hands the preferences to the components that take them.
  void ConfigureComponents();
  void EnterRest();
  // The suggestions' history read, and learnt from, once they are on.
  void StartSuggestions();
  void ShowSuggestions();
  // A call is on and the carer keeps its conversation.
  bool Conversing() const { return preferences().keep_conversation && call_.in_call(); }
  // The scan's frame back on the first item of what it scans.
  void FrameFirstItem();

  platform::Platform& platform_;
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<platform::ListControl> category_list_;
  MenuStrip menu_;
  OpenCategory category_{platform_, {[this](int k) { OnPictureReady(k); }, [this](int k) { OnPictureLeftOut(k); }}};
  SurfaceRecord painted_;  // what the surface shows, as the last paint left it
  Preferences preferences_;
  SwitchInput switch_input_;
  Scanner scanner_;
  ScanFrame scan_frame_;
  ScreenLayout screen_;  // the cells' size and where everything stands
  CarerNotices notices_;
  Announcer announcer_;
  AlertCards cards_;
  CallSession call_;
  ComposeArea compose_;  // what this user says: its cells, and its pictures by file
  MessageArea receive_area_{board::kReceiveColour};
  RecentMessages recent_;
  ConversationLog conversation_;
  PictureWords picture_words_{platform_};  // the partner's pictures' words, for "Conversa"
  LineHistory history_;
  Suggestions suggestions_;
  bool suggestions_started_ = false;
  PhonePartner phone_;
  static constexpr int kLibraryRetryMs = 2000;
  int library_retry_timer_ = 0;
  bool exchanging_boards_ = false;  // one import or export at a time
  int board_work_ = 0;              // its work away from the window's thread  // the library is read again after a passing shortage
};

}  // namespace brindoma
