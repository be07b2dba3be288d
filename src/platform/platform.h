// The seam between the core and the machine. The core asks this interface for
// windows, controls, boxes, endpoints, the switch port, files and traces, and
// never touches Qt widgets, sockets, the OS or the clock itself.
//
// Two backends implement it: platform/qt (the real program) and platform/sim
// (virtual time, a simulated network, scripted answers) for tests.
#pragma once

#include <QSize>
#include <cstdint>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/datagram_endpoint.h"
#include "platform/file_system.h"
#include "platform/speech.h"
#include "platform/gamepad_source.h"
#include "platform/list_control.h"
#include "platform/page_server.h"
#include "platform/listening_endpoint.h"
#include "platform/push_button.h"
#include "platform/static_picture.h"
#include "platform/static_text.h"
#include "platform/stream_endpoint.h"
#include "platform/switch_port.h"
#include "platform/text_box.h"
#include "platform/window.h"

namespace brindoma::platform {

enum class MessageBoxButtons { kOk, kYesNo };
enum class MessageBoxResult { kOk, kYes, kNo };

// Who waits for a name lookup: the user placing a call, or nobody (a
// refresh of the list's names in the background).
enum class LookupPriority { kCall, kBackground };

class Platform {
 public:
  virtual ~Platform() = default;

  // The socket layer. False when networking can't work at all.
  virtual bool InitSockets() = 0;

  virtual std::unique_ptr<Window> CreateWindow(WindowDelegate* delegate, const WindowOptions& options) = 0;
  virtual bool WindowExists(Window::Handle handle) const = 0;
  // Posts to the window with that handle; nothing when it no longer exists.
  virtual void PostMessage(Window::Handle handle, int message) = 0;
  // The innermost window running modally (the main window when nothing is
  // open over it); 0 while a message box or chooser is innermost.
  virtual Window::Handle TopModalWindow() const = 0;
  // Told whenever a mouse button or a key is let go over any of our windows
  // (by InputName or KeyInputName), whichever window has it: a press held
  // long enough may count where a shorter one doesn't.
  virtual void SetReleaseListener(std::function<void(const QString& input)> listener) = 0;
  // Milliseconds on a clock that only goes forward (not the time of day).
  virtual int64_t NowMs() const = 0;
  // The area a maximized window's client fills.
  virtual QSize AvailableScreenSize() const = 0;

  virtual std::unique_ptr<ListControl> CreateList(Window& parent, ListDelegate* delegate) = 0;
  virtual std::unique_ptr<TextBox> CreateTextBox(Window& parent) = 0;
  virtual std::unique_ptr<StaticPicture> CreateStaticPicture(Window& parent) = 0;
  virtual std::unique_ptr<StaticText> CreateStaticText(Window& parent, StaticText::Style style) = 0;
  virtual std::unique_ptr<PushButton> CreatePushButton(Window& parent, std::function<void()> on_click) = 0;

  // Modal over `owner` (which may be null); returns when answered.
  virtual MessageBoxResult ShowMessageBox(Window* owner, const QString& text, MessageBoxButtons buttons) = 0;
  // A file-open chooser for existing files matching `pattern`, described by
  // `filter_name`. Nothing when cancelled.
  virtual std::optional<QString> ChooseFile(Window* owner, const QString& filter_name, const QString& pattern) = 0;
  // A "save as" chooser, starting at `suggested` (a path), for a file of
  // `filter_name` ending in `suffix`. Nothing when cancelled.
  virtual std::optional<QString> ChooseSaveFile(Window* owner, const QString& filter_name, const QString& suffix,
                                                const QString& suggested) = 0;

  // Looks up the IPv4 address a host name stands for without waiting for
  // it: `done` runs later, on this thread, with the dotted address, or with
  // nothing when the name stands for none or no answer came within
  // `timeout_ms`. Returns an id for CancelLookup, after which `done` never
  // runs. Endpoints take dotted addresses only, so the window's thread never
  // waits for a name server. A kCall lookup never waits behind kBackground
  // ones, not even behind those given up but still held by a silent name
  // server.
  virtual int LookUpIPv4(const QString& name, int timeout_ms, std::function<void(const QString&)> done,
                         LookupPriority priority = LookupPriority::kCall) = 0;
  virtual void CancelLookup(int id) = 0;
  // Whether the dotted IPv4 `address` is this computer: one of its own
  // interfaces' addresses, or loopback.
  virtual bool IsOwnAddress(const QString& address) const = 0;
  // This computer's IPv4 address on the network `peer` is on, as the peer
  // sees it; empty when no interface reaches it.
  virtual QString OwnAddressFacing(const QString& peer) const = 0;
  // This computer's addresses on its networks (not loopback), IPv4 first.
  virtual std::vector<QString> OwnAddresses() const = 0;
  virtual std::unique_ptr<DatagramEndpoint> CreateDatagramEndpoint(DatagramListener* listener) = 0;
  virtual std::unique_ptr<ListeningEndpoint> CreateListeningEndpoint(ListeningListener* listener) = 0;
  virtual std::unique_ptr<StreamEndpoint> CreateStreamEndpoint(StreamListener* listener) = 0;

  // A timer not attached to a window. Returns its id, 0 on failure.
  virtual int StartTimer(int period_ms, std::function<void()> on_tick) = 0;
  virtual bool StopTimer(int id) = 0;

  // Starts telling `listener` of every joystick and gamepad button, also of
  // pads plugged in later; null stops.
  virtual void WatchGamepads(GamepadListener* listener) = 0;

  // The switch port by device name; the same latch for every caller.
  virtual SwitchPort& OpenSwitchPort(const QString& device) = 0;

  virtual FileSystem& Files() = 0;
  // Decodes the picture at `absolute_path` to fill `size` away from the
  // window's thread (FileSystem::Decode); `done` runs later, on this thread,
  // with the picture or a null one. Decodes run a few at a time, so that
  // large photos never hold much memory at once. Returns an id for
  // CancelDecode, after which `done` never runs.
  virtual int DecodePicture(const QString& absolute_path, QSize size, std::function<void(const QImage&)> done) = 0;
  virtual void CancelDecode(int id) = 0;
  // Runs `work` in the same pool as the decodes, away from the window's
  // thread; the function it returns then runs later on this thread (with
  // the result it captured). `work` must share nothing with this thread.
  // Returns an id for CancelDecode, after which nothing of it runs here.
  virtual int RunInBackground(std::function<std::function<void()>()> work) = 0;
  virtual Speech& GetSpeech() = 0;
  // The phones' page server, telling `delegate`; not listening until asked.
  virtual std::unique_ptr<PageServer> CreatePageServer(PageServerDelegate* delegate) = 0;
  // `count` bytes from the system's source of secrets (tokens, codes).
  virtual QByteArray RandomBytes(int count) = 0;

  // One diagnostic line (without its line feed).
  virtual void Trace(const std::string& line) = 0;
};

}  // namespace brindoma::platform
