// Fixed values for the desktop's system colours, chosen to look like the
// classic desktop the program was designed on. Backends and core use these
// names so that a picture looks the same everywhere.
#pragma once

#include <QColor>

namespace brindoma::platform::system_colors {

inline const QColor kWindow{255, 255, 255};
inline const QColor kWindowText{0, 0, 0};
inline const QColor kHighlight{0, 0, 128};
inline const QColor kHighlightText{255, 255, 255};
inline const QColor kButtonFace{212, 208, 200};
inline const QColor kShadow{128, 128, 128};
inline const QColor kLight{255, 255, 255};

}  // namespace brindoma::platform::system_colors
