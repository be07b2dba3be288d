// The real platform: Qt widgets on the desktop, Qt network, the parallel
// port through ppdev, files on disk, traces to a logging category.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QThreadPool>
#include <QLoggingCategory>
#include <map>
#include <set>
#include <memory>

#include "platform/modal_stack.h"
#include "platform/qt/qt_name_lookup.h"
#include "platform/platform.h"

Q_DECLARE_LOGGING_CATEGORY(brindomaTrace)

namespace brindoma::platform::qt {

// "*.bmp" as "*.[bB][mM][pP]": a file-name pattern that ignores letter case.
QString CaseInsensitiveWildcard(const QString& pattern);

class QtWindow;
class PpdevSwitchPort;

// The QObject base gives the platform the eventFilter override below.
class QtPlatform : public QObject, public Platform {
 public:
  QtPlatform();
  ~QtPlatform() override;

  bool InitSockets() override;
  std::unique_ptr<Window> CreateWindow(WindowDelegate* delegate, const WindowOptions& options) override;
  // windows_ gains a handle through Register and loses it in Unregister, which QtWindow::Destroy
  // calls. A handle is therefore false here once its window's modal run ends or the window is
  // deleted.
  bool WindowExists(Window::Handle handle) const override { return windows_.count(handle) != 0; }
  void PostMessage(Window::Handle handle, int message) override;
  // This is the monotonic time on clock_, useful only for comparing with other NowMs values.
  int64_t NowMs() const override { return clock_.elapsed(); }
  void SetReleaseListener(std::function<void(const QString& input)> listener) override {
    // A new listener replaces the previous one.
    release_listener_ = std::move(listener);
  }
  Window::Handle TopModalWindow() const override;
  QSize AvailableScreenSize() const override;
  std::unique_ptr<ListControl> CreateList(Window& parent, ListDelegate* delegate) override;
  std::unique_ptr<TextBox> CreateTextBox(Window& parent) override;
  std::unique_ptr<StaticPicture> CreateStaticPicture(Window& parent) override;
  std::unique_ptr<StaticText> CreateStaticText(Window& parent, StaticText::Style style) override;
  std::unique_ptr<PushButton> CreatePushButton(Window& parent, std::function<void()> on_click) override;
  MessageBoxResult ShowMessageBox(Window* owner, const QString& text, MessageBoxButtons buttons) override;
  std::optional<QString> ChooseFile(Window* owner, const QString& filter_name, const QString& pattern) override;
  std::optional<QString> ChooseSaveFile(Window* owner, const QString& filter_name, const QString& suffix,
                                        const QString& suggested) override;
  int LookUpIPv4(const QString& name, int timeout_ms, std::function<void(const QString&)> done,
                 LookupPriority priority = LookupPriority::kCall) override {
    // Only kBackground sets the background flag; the default, kCall, does not.
    return name_lookups_.Start(name, timeout_ms, std::move(done), priority == LookupPriority::kBackground);
  }
  void CancelLookup(int id) override { name_lookups_.Cancel(id); }
  bool IsOwnAddress(const QString& address) const override;
  QString OwnAddressFacing(const QString& peer) const override;
  int DecodePicture(const QString& absolute_path, QSize size, std::function<void(const QImage&)> done) override;
  void CancelDecode(int id) override {
    // The id is erased from both containers, so whichever holds it drops its pending answer. A
    // finished or unknown id is ignored.
    decodes_.erase(id);
    jobs_.erase(id);
  }
  int RunInBackground(std::function<std::function<void()>()> work) override;
  void WatchGamepads(GamepadListener* listener) override;
  std::unique_ptr<DatagramEndpoint> CreateDatagramEndpoint(DatagramListener* listener) override;
  std::unique_ptr<ListeningEndpoint> CreateListeningEndpoint(ListeningListener* listener) override;
  std::unique_ptr<StreamEndpoint> CreateStreamEndpoint(StreamListener* listener) override;
  int StartTimer(int period_ms, std::function<void()> on_tick) override;
  bool StopTimer(int id) override;
  SwitchPort& OpenSwitchPort(const QString& device) override;
  FileSystem& Files() override { return files_; }
  Speech& GetSpeech() override;
  std::unique_ptr<PageServer> CreatePageServer(PageServerDelegate* delegate) override;
  std::vector<QString> OwnAddresses() const override;
  QByteArray RandomBytes(int count) override;
  void Trace(const std::string& line) override;

  // Used by QtWindow.
  Window::Handle Register(QtWindow* window);
  // Called from QtWindow::Destroy, after which FindWindow no longer finds the window.
  void Unregister(Window::Handle handle) { windows_.erase(handle); }
  QtWindow* FindWindow(Window::Handle handle) const;
  bool HasWindowManager() const;
  ModalStack& modal_stack() { return modal_stack_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  FileSystem files_;
  // Windows are not owned here; each removes itself on Destroy.
  std::map<Window::Handle, QtWindow*> windows_;
  ModalStack modal_stack_;
  QtNameLookups name_lookups_;
  std::unique_ptr<class EvdevGamepads> gamepads_;
  std::unique_ptr<class EspeakSpeech> speech_;  // started at the first use
  std::function<void(const QString&)> release_listener_;
  QElapsedTimer clock_;
  // There is one port per device name. OpenSwitchPort hands out references to ports that stay
  // owned here.
  std::map<QString, std::unique_ptr<PpdevSwitchPort>> ports_;
  // Timer ids come from next_timer_id_, counting from 1.
  std::map<int, std::unique_ptr<class QTimer>> timers_;
  int next_timer_id_ = 1;
  // Two decodes at a time: a 12-megapixel PNG takes 48 MB while it decodes.
  QThreadPool decode_pool_;
  // Maps a decode id to the callback that takes the decoded image.
  std::map<int, std::function<void(const QImage&)>> decodes_;
  std::set<int> jobs_;  // background work whose answer is still wanted
  int next_decode_ = 1;
};

}  // namespace brindoma::platform::qt
