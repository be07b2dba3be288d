// A category with more cells than the board can show is shown in pages, so
// that the scan never frames a cell nobody can see. Each page holds the
// three fixed cells, as many pictures as fit, and a last cell, "Mais", that
// shows the next page (the last page's goes back to the first). A category
// that fits is one page without "Mais", as it always was.
//
//   pages.Set(60, 36);        // 60 pictures, 36 cells fit: 32 a page
//   pages.PictureAt(cell);    // which picture a cell of this page shows
//   if (cell == pages.more_cell()) pages.Next();
#pragma once

#include <algorithm>

namespace brindoma {

class BoardPages {
 public:
  static constexpr int kFixedCells = 3;

  // `capacity`: the cells the board can show, the fixed ones included. A
  // board too small for even one picture and "Mais" is left unpaged.
  void Set(int pictures, int capacity) {
    pictures_ = pictures;
    first_ = 0;
    paged_ = pictures + kFixedCells > capacity && capacity >= kFixedCells + 2;
    per_page_ = paged_ ? capacity - kFixedCells - 1 : pictures;
  }
  bool paged() const { return paged_; }
  int first() const { return first_; }
  int count() const { return std::min(per_page_, pictures_ - first_); }
  int cells() const { return kFixedCells + count() + (paged_ ? 1 : 0); }
  int more_cell() const { return paged_ ? cells() - 1 : -1; }
  // The picture board cell `cell` shows; -1 for a fixed cell or "Mais".
  int PictureAt(int cell) const {
    const int k = cell - kFixedCells;
    return k >= 0 && k < count() ? first_ + k : -1;
  }
  void Next() {
    first_ += per_page_;
    if (first_ >= pictures_) first_ = 0;
  }

 private:
  int pictures_ = 0;
  int per_page_ = 0;
  int first_ = 0;
  bool paged_ = false;
};

}  // namespace brindoma
