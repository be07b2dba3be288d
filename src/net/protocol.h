// The call protocol's fixed numbers: its port, the control datagrams' ids,
// what a received item is, and how long each step of a call is waited for.
#pragma once

#include <cstdint>

namespace brindoma {

inline constexpr uint16_t CONTROL_PORT = 31222;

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

// A request nobody answers at all is given up after 22 s; one that rings
// asks after a minute whether to wait on, then every 30 s.
inline constexpr int kCallRequestMs = 22000;
inline constexpr int kAnswerWaitMs = 60000;
inline constexpr int kAnswerWaitAgainMs = 30000;
// An accepted caller that doesn't connect within 10 s is given up.
inline constexpr int LISTEN_TIMEOUT_MS = 10000;

}  // namespace brindoma
