// One simulated program copy's machine: its host address on the SimLan, its
// user-interface thread, windows, switch, files, scripted boxes and traces.
//
//   SimWorld world;
//   SimPlatform a(world, "10.0.0.1", "/tmp/a");
//   a.Start([&] { Brindoma(a).Run(); });   // runs on a's thread
//   world.RunFor(1500);
//   a.RightClick(*a.TopWindow(), {500, 500});
#pragma once

#include <QSize>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/modal_stack.h"
#include "platform/platform.h"
#include "platform/sim/sim_page_server.h"
#include "platform/sim/sim_resolver.h"
#include "platform/sim/sim_speech.h"
#include "platform/sim/sim_thread.h"
#include "platform/sim/sim_world.h"

namespace brindoma::platform::sim {

class SimWindow;

class SimSwitchPort : public SwitchPort {
 public:
  bool QueryErrors(uint32_t& error_word) override;
  void Press() { latched_ = true; }
  void set_present(bool present) { present_ = present; }
  bool present() const { return present_; }
  int queries() const { return queries_; }
  bool latched() const { return latched_; }

 private:
  bool present_ = true;
  bool latched_ = false;
  int queries_ = 0;
};

class SimPlatform : public Platform {
 public:
  struct ShownBox {
    int64_t time;
    QString text;
    MessageBoxButtons buttons;
  };

  SimPlatform(SimWorld& world, QString address, QString working_directory);
  ~SimPlatform() override;

  // Runs `main` as this copy's first task, at the current virtual time.
  void Start(std::function<void()> main);
  bool finished() const { return finished_; }
  // Runs `task` on this copy's thread now, and everything it makes due.
  void Do(std::function<void()> task);

  SimWorld& world() { return world_; }
  SimThread& thread() { return *thread_; }
  const QString& address() const { return address_; }

  // Platform.
  bool InitSockets() override { return sockets_ok_; }
  std::unique_ptr<Window> CreateWindow(WindowDelegate* delegate, const WindowOptions& options) override;
  bool WindowExists(Window::Handle handle) const override;
  void PostMessage(Window::Handle handle, int message) override;
  int64_t NowMs() const override { return world_.Now(); }
  Window::Handle TopModalWindow() const override { return modal_stack_.Top() ? modal_stack_.Top()->handle() : 0; }
  QSize AvailableScreenSize() const override { return screen_; }
  std::unique_ptr<ListControl> CreateList(Window& parent, ListDelegate* delegate) override;
  std::unique_ptr<TextBox> CreateTextBox(Window& parent) override;
  std::unique_ptr<StaticPicture> CreateStaticPicture(Window& parent) override;
  std::unique_ptr<StaticText> CreateStaticText(Window& parent, StaticText::Style style) override;
  std::unique_ptr<PushButton> CreatePushButton(Window& parent, std::function<void()> on_click) override;
  MessageBoxResult ShowMessageBox(Window* owner, const QString& text, MessageBoxButtons buttons) override;
  std::optional<QString> ChooseFile(Window* owner, const QString& filter_name, const QString& pattern) override;
  // Answered from the same script as ChooseFile.
  std::optional<QString> ChooseSaveFile(Window* owner, const QString& filter_name, const QString& suffix,
                                        const QString& suggested) override;
  void WatchGamepads(GamepadListener* listener) override { gamepad_listener_ = listener; }
  void SetReleaseListener(std::function<void(const QString& input)> listener) override {
    release_listener_ = std::move(listener);
  }
  int LookUpIPv4(const QString& name, int timeout_ms, std::function<void(const QString&)> done,
                 LookupPriority priority = LookupPriority::kCall) override;
  SimResolver& resolver() { return *resolver_; }
  void CancelLookup(int id) override;
  bool IsOwnAddress(const QString& address) const override {
    return address == address_ || address.startsWith(QStringLiteral("127."));
  }
  // Decoded on this copy's thread on virtual time, one after another: each
  // takes 1 ms, and 1 ms more for every megapixel its header declares.
  int DecodePicture(const QString& absolute_path, QSize size, std::function<void(const QImage&)> done) override;
  void CancelDecode(int id) override;
  // Background work joins the same queue, 1 ms each.
  int RunInBackground(std::function<std::function<void()>()> work) override;
  int decodes_waiting() const { return static_cast<int>(decodes_.size()); }
  QString OwnAddressFacing(const QString& peer) const override {
    return peer.startsWith(QStringLiteral("127.")) ? QStringLiteral("127.0.0.1") : address_;
  }
  std::vector<QString> OwnAddresses() const override { return {address_}; }
  std::unique_ptr<DatagramEndpoint> CreateDatagramEndpoint(DatagramListener* listener) override;
  std::unique_ptr<ListeningEndpoint> CreateListeningEndpoint(ListeningListener* listener) override;
  std::unique_ptr<StreamEndpoint> CreateStreamEndpoint(StreamListener* listener) override;
  int StartTimer(int period_ms, std::function<void()> on_tick) override;
  bool StopTimer(int id) override;
  SwitchPort& OpenSwitchPort(const QString& device) override;
  FileSystem& Files() override { return files_; }
  Speech& GetSpeech() override { return speech(); }
  std::unique_ptr<PageServer> CreatePageServer(PageServerDelegate* delegate) override;
  QByteArray RandomBytes(int count) override;
  // The page server the program made last, while it exists.
  SimPageServer* page_server() { return page_server_; }
  void Trace(const std::string& line) override {
    if (trace_watch_) trace_watch_(line);
    if (keep_traces_) traces_.push_back(line);
  }

  // Test controls.
  SimSpeech& speech() {
    if (!speech_) speech_ = std::make_unique<SimSpeech>(world_, *thread_);
    return *speech_;
  }
  void set_screen(QSize size) { screen_ = size; }
  void set_sockets_ok(bool ok) { sockets_ok_ = ok; }
  SimSwitchPort& switch_port() { return switch_; }
  // Presses the switch now (the latch keeps it until a poll reads it).
  void PressSwitch() { switch_.Press(); }
  // A right (or other) button press at `where` in `window`'s client area,
  // routed as the desktop would route it; runs at once.
  void Click(SimWindow& window, QPoint where, MouseButton button = MouseButton::kRight);
  void RightClick(SimWindow& window, QPoint where) { Click(window, where, MouseButton::kRight); }
  // A key pressed over `window`, as the keyboard (or a switch interface
  // that acts as one) would; runs at once.
  void PressKey(SimWindow& window, const QString& key);
  // Lets go of a button or key pressed before (by InputName or
  // KeyInputName); runs at once. Clicks and key presses without it are held.
  void Release(const QString& input);
  // A gamepad button (by its Linux code) going down or up, or a pad that
  // can't be read; run at once, told only while the program watches pads.
  void GamepadButton(int code, bool down);
  void GamepadProblem(const QString& message);
  bool watching_gamepads() const { return gamepad_listener_ != nullptr; }
  void Activate(SimWindow& window);
  void Deactivate(SimWindow& window);
  // Answers for the next message boxes and file choosers, oldest first.
  // Without a scripted answer a box answers OK or No, a chooser cancels.
  void ScriptMessageBox(MessageBoxResult answer) { box_answers_.push_back(answer); }
  void ScriptChooser(std::optional<QString> answer) { chooser_answers_.push_back(std::move(answer)); }
  // The filters' names each chooser opened with, in order.
  const std::vector<QString>& chooser_filters() const { return chooser_filters_; }
  // How long a message box stays open before it is answered.
  void set_message_box_delay(int ms) { box_delay_ms_ = ms; }
  const std::vector<ShownBox>& message_boxes() const { return boxes_; }
  int open_message_boxes() const { return open_boxes_; }
  const std::vector<std::string>& traces() const { return traces_; }
  void ClearTraces() { traces_.clear(); }
  // Every trace line is also handed to `watch` as it is written, on the
  // program's thread (a replayed user follows the scan by its steps).
  void set_trace_watch(std::function<void(const std::string&)> watch) { trace_watch_ = std::move(watch); }
  // A long replay keeps no traces in memory.
  void set_keep_traces(bool keep) { keep_traces_ = keep; }

  // Windows that exist now, oldest first; the last is the topmost.
  std::vector<SimWindow*> Windows() const;
  SimWindow* TopWindow() const;
  SimWindow* FindWindow(Window::Handle handle) const;
  SimWindow* ActiveWindow() const { return active_; }

  // Used by SimWindow.
  Window::Handle Register(SimWindow* window);
  void Unregister(SimWindow* window);
  void SetActive(SimWindow* window);
  ModalStack& modal_stack() { return modal_stack_; }

 private:
  SimWorld& world_;
  QString address_;
  struct PendingDecode {
    std::function<void(const QImage&)> done;
    SimWorld::EventId event = 0;
  };
  std::map<int, PendingDecode> decodes_;
  int next_decode_ = 1;
  int64_t decode_free_at_ = 0;  // when the last decode asked for is done
  FileSystem files_;
  std::unique_ptr<SimThread> thread_;
  std::unique_ptr<SimSpeech> speech_;
  SimSwitchPort switch_;
  QSize screen_{1024, 768};
  bool sockets_ok_ = true;
  bool finished_ = false;
  std::map<Window::Handle, SimWindow*> windows_;
  ModalStack modal_stack_;
  SimWindow* active_ = nullptr;
  std::deque<MessageBoxResult> box_answers_;
  std::deque<std::optional<QString>> chooser_answers_;
  std::vector<QString> chooser_filters_;
  int box_delay_ms_ = 0;
  int open_boxes_ = 0;
  std::vector<ShownBox> boxes_;
  std::vector<std::string> traces_;
  std::function<void(const std::string&)> trace_watch_;
  bool keep_traces_ = true;
  std::map<int, SimWorld::EventId> timers_;
  std::unique_ptr<SimResolver> resolver_;
  std::function<void(const QString&)> release_listener_;
  GamepadListener* gamepad_listener_ = nullptr;
  int next_timer_id_ = 1;
  SimPageServer* page_server_ = nullptr;
  uint64_t random_state_ = 0x9e3779b97f4a7c15ull;  // the same bytes every run
};

}  // namespace brindoma::platform::sim
