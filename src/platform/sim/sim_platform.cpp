/*
 * Runs one simulated program copy on virtual time: its first task, test-driven input, timers,
 * picture decodes and background jobs are all scheduled on the copy's own SimThread through the
 * shared SimWorld and run when the world reaches their due time. Windows register under
 * process-wide handles, and queued input looks its window up again by handle, so input to a window
 * gone by then is dropped. Message boxes, file choosers and the switch answer from what the test
 * scripted or pressed, and the page server the program made last is tracked so tests can reach it.
 * The destructor cancels the timer and decode events still scheduled for the copy.
 */
#include "platform/sim/sim_platform.h"

#include <atomic>

#include "platform/sim/sim_controls.h"
#include "platform/sim/sim_lan.h"
#include "platform/sim/sim_network.h"
#include "platform/sim/sim_window.h"

namespace brindoma::platform::sim {

namespace {
// Handles are unique across every copy in the process, as a window handle
// of one copy must never name a window of another.
std::atomic<Window::Handle> next_handle{1};
}  // namespace

// Reports a press once: a read while present clears the latch, so the next read gives 0 unless
// Press came between. When absent it returns false, leaves error_word untouched and keeps the
// latch, yet still counts the query.
bool SimSwitchPort::QueryErrors(uint32_t& error_word) {
  ++queries_;
  if (!present_) return false;
  error_word = latched_ ? kPressedFlag : 0;
  latched_ = false;
  return true;
}

SimPlatform::SimPlatform(SimWorld& world, QString address, QString working_directory)
    : world_(world),
      address_(std::move(address)),
      files_(std::move(working_directory)),
      thread_(std::make_unique<SimThread>()),
      resolver_(std::make_unique<SimResolver>(world_, *thread_, world_.lan())) {
  // Registers the copy as a host on the world's LAN at once; the resolver above is built after the
  // thread because it schedules its work on that thread.
  world_.lan().AddHost(this);
}

SimPlatform::~SimPlatform() {
  // Unwind the copy's stack first: its objects still use this platform.
  thread_.reset();
  // Resetting the resolver cancels the bound and hold events it scheduled.
  resolver_.reset();
  // Timer and decode events still due would call into this object; cancelling them keeps them from
  // running after it is destroyed.
  for (auto& [id, event] : timers_) world_.Cancel(event);
  for (auto& [id, decode] : decodes_) world_.Cancel(decode.event);
  world_.lan().RemoveHost(this);
}

int SimPlatform::DecodePicture(const QString& absolute_path, QSize size, std::function<void(const QImage&)> done) {
  const int id = next_decode_++;
  const auto header = FileSystem::Probe(absolute_path);
  // A missing or unreadable header counts as 0 pixels, so that decode costs only the base 1 ms.
  const qint64 pixels = header ? qint64(header->size.width()) * header->size.height() : 0;
  // One decode after another, as a worker would: each waits for the last.
  decode_free_at_ = std::max(decode_free_at_, world_.Now()) + 1 + pixels / 1000000;
  // Example: at virtual time 100 with the queue free since 40, a 4000×3000 header gives max(40,
  // 100) + 1 + 12 = 113; an empty-header decode asked for right after ends at 114.
  const int64_t at = decode_free_at_;
  decodes_[id].done = std::move(done);
  // Captures the id rather than the entry, so a decode cancelled before it is due finds nothing
  // and does nothing.
  decodes_[id].event = world_.Schedule(thread_.get(), at, [this, id, absolute_path, size] {
    auto it = decodes_.find(id);
    if (it == decodes_.end()) return;
    // done is moved out and the entry erased before it runs, so a callback that starts or cancels
    // decodes sees a settled map and decodes_waiting no longer counts this one.
    auto done = std::move(it->second.done);
    decodes_.erase(it);
    done(FileSystem::Decode(absolute_path, size));
  });
  return id;
}

int SimPlatform::RunInBackground(std::function<std::function<void()>()> work) {
  const int id = next_decode_++;
  // Shares decode_free_at_ with DecodePicture, so background work waits behind queued decodes and
  // they behind it; each job adds 1 ms.
  decode_free_at_ = std::max(decode_free_at_, world_.Now()) + 1;
  decodes_[id].done = nullptr;
  decodes_[id].event = world_.Schedule(thread_.get(), decode_free_at_, [this, id, work = std::move(work)] {
    // erase returns 0 when CancelDecode already removed the id; otherwise the work runs and the
    // function it returns, if non-empty, runs right after on the same thread.
    if (!decodes_.erase(id)) return;
    if (auto answer = work()) answer();
  });
  return id;
}

// Ids are shared with RunInBackground, so this cancels either kind; an unknown or finished id is
// ignored. decode_free_at_ is not moved back, so later decodes still wait out the cancelled slot.
void SimPlatform::CancelDecode(int id) {
  auto it = decodes_.find(id);
  if (it == decodes_.end()) return;
  world_.Cancel(it->second.event);
  decodes_.erase(it);
}

void SimPlatform::Start(std::function<void()> main) {
  // main runs as a scheduled task at the current time, and RunPending then drives it; finished()
  // turns true only once main returns.
  world_.Schedule(thread_.get(), world_.Now(), [this, main = std::move(main)] {
    main();
    finished_ = true;
  });
  world_.RunPending();
}

void SimPlatform::Do(std::function<void()> task) {
  world_.Schedule(thread_.get(), world_.Now(), std::move(task));
  world_.RunPending();
}

std::unique_ptr<Window> SimPlatform::CreateWindow(WindowDelegate* delegate, const WindowOptions& options) {
  return std::make_unique<SimWindow>(*this, delegate, options);
}

// Handles come from a process-wide counter and so grow in creation order; windows_ is ordered by
// handle, which makes Windows() oldest first and lets TopWindow() search from the newest.
Window::Handle SimPlatform::Register(SimWindow* window) {
  const Window::Handle handle = next_handle++;
  windows_[handle] = window;
  return handle;
}

// Clearing active_ keeps ActiveWindow from naming a destroyed window; no deactivation notice is
// sent.
void SimPlatform::Unregister(SimWindow* window) {
  windows_.erase(window->handle());
  if (active_ == window) active_ = nullptr;
}

bool SimPlatform::WindowExists(Window::Handle handle) const { return windows_.count(handle) != 0; }

void SimPlatform::PostMessage(Window::Handle handle, int message) {
  if (SimWindow* window = FindWindow(handle)) window->PostMessage(message);
}

SimWindow* SimPlatform::FindWindow(Window::Handle handle) const {
  auto it = windows_.find(handle);
  return it != windows_.end() ? it->second : nullptr;
}

std::vector<SimWindow*> SimPlatform::Windows() const {
  std::vector<SimWindow*> windows;
  for (auto& [handle, window] : windows_) windows.push_back(window);
  return windows;
}

SimWindow* SimPlatform::TopWindow() const {
  // Walks from the newest handle and skips hidden windows; null when none is visible.
  for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
    if (it->second->visible()) return it->second;
  }
  return nullptr;
}

void SimPlatform::SetActive(SimWindow* window) {
  // The same window again sends nothing; otherwise the old window hears it lost activation before
  // the new one hears it gained it.
  if (active_ == window) return;
  SimWindow* old = active_;
  active_ = window;
  if (old) old->NotifyActivate(false);
  if (window) window->NotifyActivate(true);
}

void SimPlatform::Click(SimWindow& window, QPoint where, MouseButton button) {
  const Window::Handle handle = window.handle();
  // The window is found again by handle when the task runs, so one destroyed by then gets no
  // click.
  Do([this, handle, where, button] {
    if (SimWindow* w = FindWindow(handle)) w->Click(button, where);
  });
}

void SimPlatform::PressKey(SimWindow& window, const QString& key) {
  const Window::Handle handle = window.handle();
  Do([this, handle, key] {
    if (SimWindow* w = FindWindow(handle); w && w->delegate()) w->delegate()->OnKey(key);
  });
}

void SimPlatform::Release(const QString& input) {
  Do([this, input] {
    if (release_listener_) release_listener_(input);
  });
}

void SimPlatform::GamepadButton(int code, bool down) {
  Do([this, code, down] {
    // GamepadInputName turns the numeric code into the name the listener receives; nothing happens
    // while no listener watches pads.
    if (gamepad_listener_) gamepad_listener_->OnGamepadButton(GamepadInputName(code), down);
  });
}

void SimPlatform::GamepadProblem(const QString& message) {
  Do([this, message] {
    if (gamepad_listener_) gamepad_listener_->OnGamepadProblem(message);
  });
}

void SimPlatform::Activate(SimWindow& window) {
  Do([this, &window] { SetActive(&window); });
}

void SimPlatform::Deactivate(SimWindow& window) {
  Do([this, &window] {
    if (active_ == &window) SetActive(nullptr);
  });
}

std::unique_ptr<ListControl> SimPlatform::CreateList(Window& parent, ListDelegate* delegate) {
  return std::make_unique<SimListControl>(static_cast<SimWindow&>(parent), delegate);
}

std::unique_ptr<TextBox> SimPlatform::CreateTextBox(Window& parent) {
  return std::make_unique<SimTextBox>(static_cast<SimWindow&>(parent));
}

std::unique_ptr<StaticPicture> SimPlatform::CreateStaticPicture(Window& parent) {
  return std::make_unique<SimStaticPicture>(static_cast<SimWindow&>(parent));
}

std::unique_ptr<StaticText> SimPlatform::CreateStaticText(Window& parent, StaticText::Style style) {
  return std::make_unique<SimStaticText>(static_cast<SimWindow&>(parent), style);
}

std::unique_ptr<PushButton> SimPlatform::CreatePushButton(Window& parent, std::function<void()> on_click) {
  return std::make_unique<SimPushButton>(static_cast<SimWindow&>(parent), std::move(on_click));
}

MessageBoxResult SimPlatform::ShowMessageBox(Window* owner, const QString& text, MessageBoxButtons buttons) {
  boxes_.push_back({world_.Now(), text, buttons});
  ++open_boxes_;
  modal_stack_.Enter(nullptr, owner);
  // With a delay, a scheduled event sets answered after box_delay_ms_ of virtual time and
  // RunNested is handed a predicate that reads it; open_message_boxes counts the box meanwhile.
  // With 0 the box closes at once.
  if (box_delay_ms_ > 0) {
    bool answered = false;
    world_.Schedule(thread_.get(), world_.Now() + box_delay_ms_, [&answered] { answered = true; });
    thread_->RunNested([&answered] { return answered; });
  }
  modal_stack_.Leave(nullptr);
  --open_boxes_;
  // Unscripted, an OK-only box answers kOk and any other set of buttons answers kNo; a scripted
  // answer overrides both, oldest first.
  MessageBoxResult answer = buttons == MessageBoxButtons::kOk ? MessageBoxResult::kOk : MessageBoxResult::kNo;
  if (!box_answers_.empty()) {
    answer = box_answers_.front();
    box_answers_.pop_front();
  }
  return answer;
}

std::optional<QString> SimPlatform::ChooseSaveFile(Window* owner, const QString& filter_name, const QString& suffix,
                                                   const QString&) {
  return ChooseFile(owner, filter_name, suffix);
}

std::optional<QString> SimPlatform::ChooseFile(Window*, const QString& filter_name, const QString&) {
  // The filter name is recorded even with no answer scripted; the swap moves the scripted value
  // out, and a scripted empty optional cancels just as an empty script does.
  chooser_filters_.push_back(filter_name);
  std::optional<QString> answer;
  if (!chooser_answers_.empty()) {
    answer.swap(chooser_answers_.front());
    chooser_answers_.pop_front();
  }
  return answer;
}

int SimPlatform::LookUpIPv4(const QString& name, int timeout_ms, std::function<void(const QString&)> done,
                            LookupPriority priority) {
  return resolver_->LookUp(name, timeout_ms, std::move(done), priority);
}

void SimPlatform::CancelLookup(int id) { resolver_->Cancel(id); }

std::unique_ptr<DatagramEndpoint> SimPlatform::CreateDatagramEndpoint(DatagramListener* listener) {
  return std::make_unique<SimDatagramEndpoint>(*this, listener);
}

std::unique_ptr<ListeningEndpoint> SimPlatform::CreateListeningEndpoint(ListeningListener* listener) {
  return std::make_unique<SimListeningEndpoint>(*this, listener);
}

std::unique_ptr<StreamEndpoint> SimPlatform::CreateStreamEndpoint(StreamListener* listener) {
  return std::make_unique<SimStreamEndpoint>(*this, listener);
}

int SimPlatform::StartTimer(int period_ms, std::function<void()> on_tick) {
  const int id = next_timer_id_++;
  // The tick function is shared so each scheduled event can own it, and it holds itself only
  // weakly, so its owners are just the scheduled events.
  auto fire = std::make_shared<std::function<void(int64_t)>>();
  *fire = [this, id, period_ms, on_tick = std::move(on_tick), weak = std::weak_ptr(fire)](int64_t due) {
    // The next due time counts from the previous due time, not from when the tick ran, so ticks
    // don't drift; a period of 0 or less becomes 1 ms. Example: period 250 started at 1000 fires
    // at 1250, 1500, 1750.
    const int64_t next = due + std::max(1, period_ms);
    if (auto self = weak.lock()) {
      // The next tick is booked before on_tick runs, so a StopTimer call from inside on_tick finds
      // and cancels it.
      timers_[id] = world_.Schedule(thread_.get(), next, [self, next] { (*self)(next); });
    }
    on_tick();
  };
  const int64_t due = world_.Now() + std::max(1, period_ms);
  timers_[id] = world_.Schedule(thread_.get(), due, [fire, due] { (*fire)(due); });
  return id;
}

bool SimPlatform::StopTimer(int id) {
  auto it = timers_.find(id);
  // An unknown or already-stopped id returns false.
  if (it == timers_.end()) return false;
  world_.Cancel(it->second);
  timers_.erase(it);
  return true;
}

// Every device name opens the same single switch.
SwitchPort& SimPlatform::OpenSwitchPort(const QString&) { return switch_; }

namespace {

// Tells the platform when the server it made goes.
class OwnedPageServer : public SimPageServer {
 public:
  // Publishes itself into the platform's slot when built, so page_server() names the newest
  // server.
  OwnedPageServer(SimWorld& world, SimThread& thread, PageServerDelegate* delegate, QString own_address, SimPageServer** slot)
      : SimPageServer(world, thread, delegate, std::move(own_address)), slot_(slot) {
    *slot_ = this;
  }
  ~OwnedPageServer() override {
    // Clears the slot only if it still names this server, so destroying an older server leaves a
    // newer one reachable.
    if (*slot_ == this) *slot_ = nullptr;
  }

 private:
  SimPageServer** slot_;
};

}  // namespace

std::unique_ptr<PageServer> SimPlatform::CreatePageServer(PageServerDelegate* delegate) {
  return std::make_unique<OwnedPageServer>(world_, *thread_, delegate, address_, &page_server_);
}

// random_state_ starts from a fixed seed and advances once per byte, so each copy produces the
// same sequence on every run.
QByteArray SimPlatform::RandomBytes(int count) {
  QByteArray bytes(count, Qt::Uninitialized);
  for (char& byte : bytes) {
    // splitmix64: repeatable, so a test's codes and tokens are too.
    uint64_t z = (random_state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    // Each byte is the low 8 bits of one 64-bit output.
    byte = static_cast<char>(z ^ (z >> 31));
  }
  return bytes;
}

}  // namespace brindoma::platform::sim
