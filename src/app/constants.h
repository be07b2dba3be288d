// Fixed numbers of the program: timers, private messages, call states,
// the protocol port and the controls' ids.
#pragma once

#include <cstdint>

namespace brindoma {

// Main-window timers.
inline constexpr int TIMER_SCAN_STEP = 1000;
inline constexpr int TIMER_BLINK = 1001;
inline constexpr int TIMER_SWITCH_POLL = 2000;

inline constexpr int kBlinkPeriodMs = 500;
inline constexpr int kPollPeriodMs = 100;
inline constexpr int kCallRequestMs = 22000;
inline constexpr int kAnswerWaitMs = 60000;
inline constexpr int kAnswerWaitAgainMs = 30000;
inline constexpr int LISTEN_TIMEOUT_MS = 10000;

// Private window messages: the first private number, 1024, plus 1 and 2.
inline constexpr int kFirstPrivateMessage = 1024;
inline constexpr int SWITCH_PRESS_MESSAGE = kFirstPrivateMessage + 1;
inline constexpr int CLOSE_DIALOG_MESSAGE = kFirstPrivateMessage + 2;
// To the accept dialog: a contact's address became known; who is calling
// may now be told by name.
inline constexpr int CALLER_KNOWN_MESSAGE = kFirstPrivateMessage + 3;
// To a scanning dialog: the name its frame waited for has been said; it
// steps now.
inline constexpr int NAME_HEARD_MESSAGE = kFirstPrivateMessage + 4;

inline constexpr uint16_t CONTROL_PORT = 31222;

// Modal results.
inline constexpr int kResultClosed = 0;
inline constexpr int kResultYes = 1;
inline constexpr int kResultNo = 2;

// System commands of the main window.
inline constexpr int kCommandAbout = 16;
inline constexpr int kCommandConfigure = 1013;
inline constexpr int kCommandPreferences = 1014;
inline constexpr int kCommandConnect = 1006;
inline constexpr int kCommandActivateSocket = 1007;

}  // namespace brindoma

namespace brindoma {

// Control datagram ids.
inline constexpr int MSG_CALL_REQUEST = 1;
inline constexpr int MSG_CALL_ACCEPTED = 2;
inline constexpr int MSG_CALL_REFUSED = 3;
inline constexpr int MSG_CALL_RINGING = 4;
inline constexpr int MSG_CALL_CANCELLED = 6;
inline constexpr int MSG_HANG_UP = 7;
inline constexpr int MSG_NEW_LINE = 8;
inline constexpr int MSG_DELETE = 9;
inline constexpr int MSG_CALLEE_BUSY = 10;

// Kinds of received item.
inline constexpr int kItemPicture = 0;
inline constexpr int kItemNewLine = 1;
inline constexpr int kItemDelete = 2;

// Which stream endpoint a record came on.
inline constexpr int kFromRemoteSocket = 0;
inline constexpr int kFromClientSocket = 1;

}  // namespace brindoma
