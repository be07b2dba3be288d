// Where cells stand. Every cell is 64 x 64 at a pitch of 71 pixels; a
// highlight square has a side of 69 and is drawn with a 5-pixel pen.
#pragma once

#include <QPoint>
#include <QRect>

namespace brindoma::geometry {

inline constexpr int kCell = 64;
inline constexpr int kPitch = 71;
inline constexpr int kSquare = 69;
inline constexpr int kPenWidth = 5;
inline constexpr int kBoardTop = 105;        // the left column starts here
inline constexpr int kLeftColumnWidth = 300;
inline constexpr int kMenuStripHeight = 104;
inline constexpr int kAreaColumns = 6;
inline constexpr int kAreaCells = 18;
inline constexpr int kBoardColumns = 4;
inline constexpr int kMenuCells = 4;

// Menu cell i: its icon inside menu_buffer, and its highlight square on the window.
inline QPoint MenuIconInBuffer(int i) { return {i * kPitch + 10, 9}; }
inline QPoint MenuSquare(int i) { return {i * kPitch + 9, 8}; }
// The label under menu cell i drifts one pixel right per cell against the icons.
inline QPoint MenuLabel(int i) { return {17 + 72 * i, 85}; }

// Board cell i inside board_buffer, and its highlight square on the window.
inline QPoint BoardCellInBuffer(int i) { return {(i % kBoardColumns) * kPitch + 10, (i / kBoardColumns) * kPitch + 9}; }
inline QPoint BoardSquare(int i) {
  return {(i % kBoardColumns) * kPitch + 7, kBoardTop + (i / kBoardColumns) * kPitch + 6};
}
// The top-left pixel of board cell i's picture on the window.
inline QPoint BoardCellOnWindow(int i) { return BoardCellInBuffer(i) + QPoint(0, kBoardTop); }

// Position p (0 to 17) of a message area inside its buffer.
inline QPoint AreaCell(int p) { return {kPitch * (p % kAreaColumns) + 10, kPitch * (p / kAreaColumns) + 7}; }

}  // namespace brindoma::geometry
