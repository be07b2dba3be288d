#include "platform/qt/qt_platform.h"

#include <QNetworkInterface>
#include <QRandomGenerator>

#include "platform/qt/qt_page_server.h"

#include "platform/qt/espeak_speech.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <ctime>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/qt/evdev_gamepads.h"
#include "platform/qt/portuguese_translator.h"
#include "platform/qt/ppdev_switch_port.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_list_control.h"
#include "platform/qt/qt_network.h"
#include "platform/qt/qt_window.h"
#include "platform/qt/surface_widget.h"

Q_LOGGING_CATEGORY(brindomaTrace, "brindoma.trace", QtWarningMsg)

namespace brindoma::platform::qt {

namespace {
std::atomic<Window::Handle> next_handle{1};

SurfaceWidget* SurfaceOf(QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  return widget ? qobject_cast<SurfaceWidget*>(widget->window()) : nullptr;
}

SurfaceWidget* Widget(Window& window) { return static_cast<QtWindow&>(window).widget(); }

// A decode takes a core for up to a second; on a machine of two cores the
// window's thread must still find one at each step of the scan. The pool's
// threads give way to it (a nice of 10 weighs a tenth of the window's).
void GiveWayToTheWindow() {
  thread_local bool done = false;
  if (done) return;
  done = true;
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
}
}  // namespace

QtPlatform::QtPlatform() : files_(QDir::currentPath()) {
  // The C library raises its limit for mapping big blocks (and with it the
  // free space it keeps before returning any) each time such a block is freed,
  // up to tens of megabytes. Pictures of a screen's size come and go all day,
  // so without fixed limits a program that runs for weeks keeps several
  // megabytes it no longer uses. Big blocks are mapped and given back at once.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  decode_pool_.setMaxThreadCount(2);
  mallopt(M_TRIM_THRESHOLD, 128 * 1024);
  qApp->installEventFilter(this);
  clock_.start();
  // Qt's own texts (the standard buttons, the picture chooser) as on a
  // Portuguese desktop; the program's own texts are Portuguese already.
  // Dates, numbers and the kinds of files (from the system's own list) as
  // a Portuguese desktop shows them, whatever the session's language.
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Portugal));
  auto* translator = new PortugueseTranslator(this);
  if (translator->Load()) QCoreApplication::installTranslator(translator);
}

QString CaseInsensitiveWildcard(const QString& pattern) {
  QString out;
  for (const QChar c : pattern) {
    if (c.isLetter() && c.toLower() != c.toUpper()) {
      out += QStringLiteral("[%1%2]").arg(c.toLower(), c.toUpper());
    } else {
      out += c;
    }
  }
  return out;
}

QtPlatform::~QtPlatform() {
  // A decode still running would post to a platform that is gone.
  decode_pool_.clear();
  decode_pool_.waitForDone();
  qApp->removeEventFilter(this);
}

bool QtPlatform::InitSockets() {
  // Sockets need no set-up on Linux; a machine without any network
  // interface at all (not even loopback) can't run the protocol.
  return !QNetworkInterface::allInterfaces().isEmpty();
}

std::unique_ptr<Window> QtPlatform::CreateWindow(WindowDelegate* delegate, const WindowOptions& options) {
  return std::make_unique<QtWindow>(*this, delegate, options);
}

Window::Handle QtPlatform::Register(QtWindow* window) {
  const Window::Handle handle = next_handle++;
  windows_[handle] = window;
  return handle;
}

void QtPlatform::PostMessage(Window::Handle handle, int message) {
  if (QtWindow* window = FindWindow(handle)) window->PostMessage(message);
}

QtWindow* QtPlatform::FindWindow(Window::Handle handle) const {
  auto it = windows_.find(handle);
  return it != windows_.end() ? it->second : nullptr;
}

Window::Handle QtPlatform::TopModalWindow() const {
  return modal_stack_.Top() ? modal_stack_.Top()->handle() : 0;
}

QSize QtPlatform::AvailableScreenSize() const {
  return QGuiApplication::primaryScreen()->availableGeometry().size();
}

bool QtPlatform::HasWindowManager() const {
  return QGuiApplication::platformName() == "xcb" || QGuiApplication::platformName() == "wayland";
}

std::unique_ptr<ListControl> QtPlatform::CreateList(Window& parent, ListDelegate* delegate) {
  return std::make_unique<QtListControl>(Widget(parent), delegate);
}

std::unique_ptr<TextBox> QtPlatform::CreateTextBox(Window& parent) {
  return std::make_unique<QtTextBox>(Widget(parent));
}

std::unique_ptr<StaticPicture> QtPlatform::CreateStaticPicture(Window& parent) {
  return std::make_unique<QtStaticPicture>(Widget(parent));
}

std::unique_ptr<StaticText> QtPlatform::CreateStaticText(Window& parent, StaticText::Style style) {
  return std::make_unique<QtStaticText>(Widget(parent), style);
}

std::unique_ptr<PushButton> QtPlatform::CreatePushButton(Window& parent, std::function<void()> on_click) {
  return std::make_unique<QtPushButton>(Widget(parent), std::move(on_click));
}

MessageBoxResult QtPlatform::ShowMessageBox(Window* owner, const QString& text, MessageBoxButtons buttons) {
  QMessageBox box(owner ? Widget(*owner) : nullptr);
  box.setWindowTitle("Tamsorel");
  box.setText(text);
  box.setIcon(QMessageBox::NoIcon);
  box.setStandardButtons(buttons == MessageBoxButtons::kOk ? QMessageBox::Ok : QMessageBox::Yes | QMessageBox::No);
  modal_stack_.Enter(nullptr, owner);
  const int answer = box.exec();
  modal_stack_.Leave(nullptr);
  if (buttons == MessageBoxButtons::kOk) return MessageBoxResult::kOk;
  return answer == QMessageBox::Yes ? MessageBoxResult::kYes : MessageBoxResult::kNo;
}

std::optional<QString> QtPlatform::ChooseFile(Window* owner, const QString& filter_name, const QString& pattern) {
  modal_stack_.Enter(nullptr, owner);
  // Names on Linux keep their letter case: ".Bmp" is as much a picture as
  // ".bmp", as it would be on the desktop the files came from.
  // The carer reads the filter's name; its letter-case patterns stay hidden.
  QFileDialog dialog(owner ? Widget(*owner) : nullptr);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setNameFilter(filter_name + " (" + CaseInsensitiveWildcard(pattern) + ")");
  const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  modal_stack_.Leave(nullptr);
  if (!chosen) return std::nullopt;
  return dialog.selectedFiles().front();
}

std::optional<QString> QtPlatform::ChooseSaveFile(Window* owner, const QString& filter_name, const QString& suffix,
                                                  const QString& suggested) {
  modal_stack_.Enter(nullptr, owner);
  QFileDialog dialog(owner ? Widget(*owner) : nullptr);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setNameFilter(filter_name + " (*." + suffix + ")");
  dialog.setDefaultSuffix(suffix);
  dialog.selectFile(suggested);
  const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  modal_stack_.Leave(nullptr);
  if (!chosen) return std::nullopt;
  return dialog.selectedFiles().front();
}

std::unique_ptr<DatagramEndpoint> QtPlatform::CreateDatagramEndpoint(DatagramListener* listener) {
  return std::make_unique<QtDatagramEndpoint>(listener);
}

std::unique_ptr<ListeningEndpoint> QtPlatform::CreateListeningEndpoint(ListeningListener* listener) {
  return std::make_unique<QtListeningEndpoint>(listener);
}

std::unique_ptr<StreamEndpoint> QtPlatform::CreateStreamEndpoint(StreamListener* listener) {
  return std::make_unique<QtStreamEndpoint>(listener);
}

bool QtPlatform::IsOwnAddress(const QString& address) const {
  const QHostAddress candidate(address);
  if (candidate.isNull()) return false;
  if (candidate.isLoopback()) return true;
  // Asked afresh each time: a laptop's address changes with the network.
  const QList<QHostAddress> own = QNetworkInterface::allAddresses();
  return std::any_of(own.begin(), own.end(), [&](const QHostAddress& a) { return a.isEqual(candidate); });
}

int QtPlatform::DecodePicture(const QString& absolute_path, QSize size, std::function<void(const QImage&)> done) {
  const int id = next_decode_++;
  decodes_[id] = std::move(done);
  decode_pool_.start([this, id, absolute_path, size] {
    GiveWayToTheWindow();
    QImage picture = FileSystem::Decode(absolute_path, size);
    // Handed to the window's thread as a posted call, never run in here.
    QMetaObject::invokeMethod(
        this,
        [this, id, picture = std::move(picture)] {
          auto it = decodes_.find(id);
          if (it == decodes_.end()) return;
          auto done = std::move(it->second);
          decodes_.erase(it);
          done(picture);
        },
        Qt::QueuedConnection);
  });
  return id;
}

int QtPlatform::RunInBackground(std::function<std::function<void()>()> work) {
  const int id = next_decode_++;
  jobs_.insert(id);
  decode_pool_.start([this, id, work = std::move(work)] {
    GiveWayToTheWindow();
    std::function<void()> answer = work();
    QMetaObject::invokeMethod(
        this,
        [this, id, answer = std::move(answer)] {
          if (!jobs_.erase(id)) return;
          if (answer) answer();
        },
        Qt::QueuedConnection);
  });
  return id;
}

QString QtPlatform::OwnAddressFacing(const QString& peer) const {
  const QHostAddress target(peer);
  if (target.protocol() != QAbstractSocket::IPv4Protocol) return {};
  if (target.isLoopback()) return QStringLiteral("127.0.0.1");
  for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
    if (!(interface.flags() & QNetworkInterface::IsUp)) continue;
    for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
      if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol) continue;
      if (target.isInSubnet(entry.ip(), entry.prefixLength())) return entry.ip().toString();
    }
  }
  return {};
}

int QtPlatform::StartTimer(int period_ms, std::function<void()> on_tick) {
  const int id = next_timer_id_++;
  auto timer = std::make_unique<QTimer>();
  timer->setTimerType(Qt::PreciseTimer);
  QObject::connect(timer.get(), &QTimer::timeout, timer.get(), std::move(on_tick));
  timer->start(std::max(1, period_ms));
  timers_[id] = std::move(timer);
  return id;
}

bool QtPlatform::StopTimer(int id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return false;
  // A timer may be stopped from its own tick: it goes once that is over.
  it->second->stop();
  it->second.release()->deleteLater();
  timers_.erase(it);
  return true;
}

std::unique_ptr<PageServer> QtPlatform::CreatePageServer(PageServerDelegate* delegate) {
  return std::make_unique<QtPageServer>(delegate);
}

std::vector<QString> QtPlatform::OwnAddresses() const {
  std::vector<QString> v4, v6;
  for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
    if (address.isLoopback()) continue;
    (address.protocol() == QAbstractSocket::IPv4Protocol ? v4 : v6).push_back(address.toString());
  }
  v4.insert(v4.end(), v6.begin(), v6.end());
  return v4;
}

QByteArray QtPlatform::RandomBytes(int count) {
  // The system's own source of secrets (getrandom), through Qt.
  QByteArray bytes(count, Qt::Uninitialized);
  QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
  return bytes;
}

Speech& QtPlatform::GetSpeech() {
  if (!speech_) speech_ = std::make_unique<EspeakSpeech>();
  return *speech_;
}

void QtPlatform::WatchGamepads(GamepadListener* listener) {
  if (!gamepads_ && !listener) return;
  if (!gamepads_) gamepads_ = std::make_unique<EvdevGamepads>();
  gamepads_->Watch(listener);
}

SwitchPort& QtPlatform::OpenSwitchPort(const QString& device) {
  auto& port = ports_[device.toUpper()];
  if (!port) port = std::make_unique<PpdevSwitchPort>(device);
  return *port;
}

void QtPlatform::Trace(const std::string& line) {
  // Off unless asked for (QT_LOGGING_RULES="brindoma.trace.debug=true").
  // Each line carries the monotonic clock in microseconds, the same in
  // every process of the machine, so two programs' traces can be lined up.
  if (!brindomaTrace().isDebugEnabled()) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  qCDebug(brindomaTrace, "%lld.%06ld %s", static_cast<long long>(now.tv_sec), now.tv_nsec / 1000, line.c_str());
}

bool QtPlatform::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
  const bool input = press || type == QEvent::MouseButtonRelease || type == QEvent::KeyPress ||
                     type == QEvent::KeyRelease || type == QEvent::Wheel;
  if (!input) return false;
  SurfaceWidget* surface = SurfaceOf(watched);
  if (surface && release_listener_) {
    // Told whether the window is enabled or not, and more than once when an
    // event travels up to the parents: letting go of nothing held is nothing.
    if (type == QEvent::MouseButtonRelease) {
      release_listener_(InputName(ToMouseButton(static_cast<QMouseEvent*>(event)->button())));
    } else if (type == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
      release_listener_(KeyInputName(KeyName(static_cast<QKeyEvent*>(event))));
    }
  }
  if (!surface || watched == surface) return false;
  // Input to a child control: a disabled window takes none of it, except
  // that a right press is still told to the window; an enabled window
  // hears of every press on its children, as a mouse activation.
  if (!surface->core_enabled()) {
    if (press) surface->PressWhileDisabled(ToMouseButton(static_cast<QMouseEvent*>(event)->button()));
    return true;
  }
  if (type == QEvent::MouseButtonPress) surface->ChildPressed(ToMouseButton(static_cast<QMouseEvent*>(event)->button()));
  return false;
}

}  // namespace brindoma::platform::qt
