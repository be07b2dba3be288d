// The private messages the program's windows post to each other, and the
// results a modal window ends with.
#pragma once

namespace brindoma {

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

// Modal results.
inline constexpr int kResultClosed = 0;
inline constexpr int kResultYes = 1;
inline constexpr int kResultNo = 2;

}  // namespace brindoma
