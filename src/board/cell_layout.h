// Where cells stand, for one cell size. At the classic 64 pixels a cell has
// a pitch of 71 and a highlight square of side 69 drawn with a 5-pixel pen,
// the left column is 300 wide and the menu strip 104 high; larger cells
// keep the same margins around them, so the whole left side grows with
// the pictures and the message areas take what is left of the window.
//
// The message areas always hold three rows of six: both peers lay a message
// out by the same rules, whatever size each shows it at.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace brindoma {

class CellLayout {
 public:
  static constexpr int kClassicCell = 64;
  static constexpr int kPenWidth = 5;
  static constexpr int kAreaColumns = 6;
  static constexpr int kAreaCells = 18;
  static constexpr int kBoardColumns = 4;
  static constexpr int kMenuCells = 4;

  constexpr explicit CellLayout(int cell = kClassicCell) : cell_(cell) {}

  // The largest of the sizes offered, up to `wanted`, whose menu, board
  // and both message areas fit a window of `client` size; 64 otherwise.
  static CellLayout Fitting(int wanted, QSize client);
  // Whether this layout's areas hold their three rows of six in `client`.
  bool Fits(QSize client) const;

  constexpr int cell() const { return cell_; }
  constexpr int pitch() const { return cell_ + 7; }
  constexpr int square() const { return cell_ + 5; }
  constexpr bool classic() const { return cell_ == kClassicCell; }
  constexpr int left_column_width() const { return kBoardColumns * pitch() + 16; }
  // The strip holds the icons, then their words beneath.
  constexpr int label_height() const { return 14 * cell_ / kClassicCell; }
  constexpr int menu_strip_height() const { return cell_ + 26 + label_height(); }
  constexpr int board_top() const { return menu_strip_height() + 1; }  // the left column starts here
  // The menu strip's own picture, and the part of it holding the cells.
  constexpr QSize menu_size() const { return {left_column_width() - 4, cell_ + 22 + label_height()}; }
  constexpr int menu_cells_height() const { return cell_ + 21; }
  constexpr QSize cell_size() const { return {cell_, cell_}; }
  constexpr QSize square_size() const { return {square(), square()}; }

  // Menu cell i: its icon inside the menu's picture, its highlight square
  // on the window, and where its label stands.
  constexpr QPoint MenuIconInBuffer(int i) const { return {i * pitch() + 10, 9}; }
  constexpr QPoint MenuSquare(int i) const { return {i * pitch() + 9, 8}; }
  // The label drifts one pixel right per cell against the icons.
  constexpr QPoint MenuLabel(int i) const { return {i * pitch() + i + 10 + (cell_ - 50) / 2, cell_ + 21}; }
  constexpr QSize label_size() const { return {50 * cell_ / kClassicCell, label_height()}; }

  // Board cell i inside the board's picture, its highlight square on the
  // window, and the top-left pixel of its picture on the window.
  constexpr QPoint BoardCellInBuffer(int i) const {
    return {(i % kBoardColumns) * pitch() + 10, (i / kBoardColumns) * pitch() + 9};
  }
  constexpr QPoint BoardSquare(int i) const {
    return {(i % kBoardColumns) * pitch() + 7, board_top() + (i / kBoardColumns) * pitch() + 6};
  }
  constexpr QPoint BoardCellOnWindow(int i) const { return BoardCellInBuffer(i) + QPoint(0, board_top()); }
  // The cells of the board whose highlight square lies whole inside a
  // window `height` pixels high.
  int BoardCapacity(int height) const;

  // Position p (0 to 17) of a message area inside its picture.
  constexpr QPoint AreaCell(int p) const { return {pitch() * (p % kAreaColumns) + 10, pitch() * (p / kAreaColumns) + 7}; }
  // The areas' left edge on the window.
  constexpr int areas_left() const { return left_column_width() + 1; }

  bool operator==(const CellLayout&) const = default;

 private:
  int cell_;
};

}  // namespace brindoma
