// The main window's system-menu commands.
#pragma once

namespace brindoma {

inline constexpr int kCommandAbout = 16;
inline constexpr int kCommandConfigure = 1013;
inline constexpr int kCommandPreferences = 1014;
inline constexpr int kCommandPhone = 1015;
inline constexpr int kCommandImportBoards = 1016;
inline constexpr int kCommandExportBoards = 1017;

}  // namespace brindoma
