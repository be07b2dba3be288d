// Which item the main window frames, and what it is called aloud.
#pragma once

#include <QString>

#include "board/scan_mode.h"

namespace brindoma {

struct FramedItem {
  ScanMode mode = ScanMode::kMenu;
  int index = -1;  // the menu cell, list row, board cell or board row; -1: none
  bool row = false;  // a whole row of the board
  QString name;

  bool SameAs(const FramedItem& other) const {
    return mode == other.mode && index == other.index && row == other.row && name == other.name;
  }
};

}  // namespace brindoma
