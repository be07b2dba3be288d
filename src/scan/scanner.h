// What the scan goes through and where it stands. The main window scans one
// thing at a time: the menu strip (the list stays visible beneath it), the
// list of categories, or the board of an open category. Each step frames the
// next item at the carer's pace; a press acts on the item framed.
//
//   scanner.ShowCategoryList();         // "Simbolos" chosen
//   scanner.ShowBoard(cells);           // a category opened
//   if (scanner.mode() == ScanMode::kBoard) scanner.StepBoard();
#pragma once

#include "scan/scan_pace.h"

namespace brindoma {

enum class ScanMode { kMenu, kCategoryList, kBoard };

class Scanner {
 public:
  static constexpr int kMenuCells = 4;

  ScanMode mode() const { return mode_; }

  // Back to the menu strip, from its first cell.
  void ShowMenu() {
    mode_ = ScanMode::kMenu;
    menu_index_ = 0;
  }
  // To the list, from its first row.
  void ShowCategoryList() {
    mode_ = ScanMode::kCategoryList;
    list_scan_index_ = 0;
  }
  // A category of `cells` cells (the three fixed ones included) is open.
  void ShowBoard(int cells) {
    mode_ = ScanMode::kBoard;
    board_cell_count_ = cells;
  }
  // The board closes: back to the list, and the next board starts at its
  // first cell.
  void CloseBoard() {
    board_cell_ = previous_board_cell_ = 0;
    ShowCategoryList();
  }

  // The menu: one past the cell framed (0 before the first step, and the
  // step wraps after the last cell). A step returns the cell it frames.
  int menu_index() const { return menu_index_; }
  int StepMenu() {
    if (menu_index_ == kMenuCells) menu_index_ = 0;
    return menu_index_++;
  }
  // The list: one past the row framed, counting "Voltar ao Menu" as row 1.
  int list_scan_index() const { return list_scan_index_; }
  // A step over a list of `categories` categories; returns the row to
  // select, "Voltar ao Menu" being row 0 (-1, none, at the very first step).
  int StepList(int categories) {
    if (list_scan_index_ == categories + 1) list_scan_index_ = 1;
    return list_scan_index_++ - 1;
  }
  // The board: the cell framed and the one framed before it.
  int board_cell() const { return board_cell_; }
  int previous_board_cell() const { return previous_board_cell_; }
  int board_cell_count() const { return board_cell_count_; }
  void StepBoard() {
    previous_board_cell_ = board_cell_;
    board_cell_ = board_cell_ == board_cell_count_ - 1 ? 0 : board_cell_ + 1;
  }
  // Frames `cell` at once (for tests and benchmarks that start mid-board).
  void FrameBoardCell(int cell) {
    previous_board_cell_ = board_cell_;
    board_cell_ = cell;
  }
  // For tests that draw a menu step from a given cell.
  void SetMenuIndex(int index) { menu_index_ = index; }

  ScanPace& pace() { return pace_; }
  const ScanPace& pace() const { return pace_; }

 private:
  ScanMode mode_ = ScanMode::kMenu;
  int menu_index_ = 0;
  int list_scan_index_ = 0;
  int board_cell_ = 0;
  int previous_board_cell_ = 0;
  int board_cell_count_ = 0;
  ScanPace pace_;
};

}  // namespace brindoma
