// What the scan goes through and where it stands. The main window scans one
// thing at a time: the menu strip (the list stays visible beneath it), the
// list of categories, or the board of an open category. Each step frames the
// next item at the carer's pace; a press acts on the item framed.
//
//   scanner.ShowCategoryList();         // "Simbolos" chosen
//   scanner.ShowBoard(cells);           // a category opened
//   if (scanner.mode() == ScanMode::kBoard) scanner.StepBoard();
#pragma once

#include <algorithm>

#include "board/scan_mode.h"
#include "scan/scan_pace.h"
#include "scan/scan_rest.h"

namespace brindoma {

enum class BoardPhase { kRows, kCells };

class Scanner {
 public:
  static constexpr int kMenuCells = 4;
  static constexpr int kBoardColumns = 4;

  void set_method(ScanMethod method) { method_ = method; }
  ScanMethod method() const { return method_; }
  void set_after_choice(AfterChoice after) { after_choice_ = after; }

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
  // Its first row may hold fewer cells (`first_row_cells`): the rest of it
  // stays empty and is never framed.
  void ShowBoard(int cells, int first_row_cells = kBoardColumns) {
    mode_ = ScanMode::kBoard;
    board_cell_count_ = cells;
    first_row_cells_ = std::clamp(first_row_cells, 1, kBoardColumns);
    phase_ = BoardPhase::kRows;
    row_ = 0;
  }
  // A choice on the board left it open: rows are scanned again from the
  // row of `first_cell`; cell by cell, the scan goes on from the cell
  // chosen, or starts over from `first_cell` when the carer chose so.
  void AfterBoardChoice(int first_cell = 0) {
    if (method_ == ScanMethod::kRows) {
      BackToRows(first_cell / kBoardColumns);
    } else if (after_choice_ == AfterChoice::kFirstItem) {
      FrameBoardCell(first_cell);
    }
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
    pass_ended_ = menu_index_ == kMenuCells;
    if (pass_ended_) menu_index_ = 0;
    return menu_index_++;
  }
  // The list: one past the row framed, counting "Voltar ao Menu" as row 1.
  int list_scan_index() const { return list_scan_index_; }
  // A step over a list of `categories` categories; returns the row to
  // select, "Voltar ao Menu" being row 0 (-1, none, at the very first step).
  int StepList(int categories) {
    pass_ended_ = list_scan_index_ == categories + 1;
    if (pass_ended_) list_scan_index_ = 1;
    return list_scan_index_++ - 1;
  }
  // The board: the cell framed and the one framed before it.
  int board_cell() const { return board_cell_; }
  int previous_board_cell() const { return previous_board_cell_; }
  int board_cell_count() const { return board_cell_count_; }
  void StepBoard() {
    pass_ended_ = false;
    if (method_ == ScanMethod::kRows) {
      StepRows();
      return;
    }
    previous_board_cell_ = board_cell_;
    pass_ended_ = board_cell_ == board_cell_count_ - 1;
    board_cell_ = pass_ended_ ? 0 : board_cell_ + 1;
    if (board_cell_ >= first_row_cells_ && board_cell_ < kBoardColumns) board_cell_ = kBoardColumns;
  }
  // The last step went back to the first item: a whole pass went by.
  bool pass_ended() const { return pass_ended_; }

  // Row-column scanning. While rows are framed, a press enters the row;
  // while its cells are, a press chooses the one framed.
  bool framing_rows() const { return method_ == ScanMethod::kRows && phase_ == BoardPhase::kRows; }
  int board_row() const { return row_; }
  int board_rows() const { return (board_cell_count_ + kBoardColumns - 1) / kBoardColumns; }
  // The cells of row `row`: [first, first + count).
  int RowFirst(int row) const { return row * kBoardColumns; }
  int RowCount(int row) const {
    return std::min(row == 0 ? first_row_cells_ : kBoardColumns, board_cell_count_ - RowFirst(row));
  }
  void EnterRow() {
    phase_ = BoardPhase::kCells;
    previous_board_cell_ = board_cell_;
    board_cell_ = RowFirst(row_);
  }
  // After a choice the rows are scanned again from the first.
  void BackToRows(int row = 0) {
    phase_ = BoardPhase::kRows;
    row_ = row;
  }
  // Frames `cell` at once (for tests and benchmarks that start mid-board).
  void FrameBoardCell(int cell) {
    previous_board_cell_ = board_cell_;
    board_cell_ = cell;
  }
  // For tests that draw a menu step from a given cell.
  void SetMenuIndex(int index) { menu_index_ = index; }

  ScanPace& pace() { return pace_; }
  // Whether a press now chooses a board cell (not a row to enter).
  bool choosing_cell() const { return method_ == ScanMethod::kLinear || phase_ == BoardPhase::kCells; }
  const ScanPace& pace() const { return pace_; }
  // Whether the scan rests for want of presses.
  ScanRest& rest() { return rest_; }
  const ScanRest& rest() const { return rest_; }

 private:
  ScanMode mode_ = ScanMode::kMenu;
  int menu_index_ = 0;
  int list_scan_index_ = 0;
  int board_cell_ = 0;
  int previous_board_cell_ = 0;
  int board_cell_count_ = 0;
  int first_row_cells_ = kBoardColumns;
  AfterChoice after_choice_ = AfterChoice::kNextItem;
  ScanPace pace_;
  ScanRest rest_;
  ScanMethod method_ = ScanMethod::kLinear;
  BoardPhase phase_ = BoardPhase::kRows;
  int row_ = 0;
  bool pass_ended_ = false;

  void StepRows() {
    if (phase_ == BoardPhase::kRows) {
      pass_ended_ = row_ + 1 >= board_rows();
      row_ = pass_ended_ ? 0 : row_ + 1;
      return;
    }
    previous_board_cell_ = board_cell_;
    if (board_cell_ + 1 < RowFirst(row_) + RowCount(row_)) {
      ++board_cell_;
    } else {
      phase_ = BoardPhase::kRows;  // a whole pass with no press: the row again
      pass_ended_ = true;
    }
  }
};

}  // namespace brindoma
