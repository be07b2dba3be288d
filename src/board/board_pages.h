// A category with more cells than the board can show is shown in pages, so
// that the scan never frames a cell nobody can see. Each page holds the
// fixed cells ("Voltar", "Nova linha", "Apagar", and "Falar" when the carer
// turned it on), as many pictures as fit, and a last cell, "Mais", that
// shows the next page (the last page's goes back to the first). A category
// that fits is one page without "Mais", as it always was.
//
//   pages.set_speak_cell(true);
//   pages.Set(60, 36);        // 60 pictures, 36 cells fit: 31 a page
//   switch (pages.KindAt(cell)) { case BoardCell::kPicture: ... }
#pragma once

#include <algorithm>

namespace brindoma {

// What a cell of the board does when chosen.
enum class BoardCell { kBack, kNewLine, kDelete, kSpeak, kMore, kPicture, kNone };

class BoardPages {
 public:
  // "Voltar", "Nova linha" and "Apagar" stand on every board.
  static constexpr int kBaseFixedCells = 3;

  // "Falar" follows "Apagar" on every page; takes effect at the next Set().
  void set_speak_cell(bool shown) { speak_cell_ = shown; }
  bool speak_cell() const { return speak_cell_; }
  int fixed_cells() const { return kBaseFixedCells + (speak_cell_ ? 1 : 0); }

  // `capacity`: the cells the board can show, the fixed ones included. A
  // board too small for even one picture and "Mais" is left unpaged.
  void Set(int pictures, int capacity) {
    fixed_ = fixed_cells();
    pictures_ = pictures;
    first_ = 0;
    paged_ = pictures + fixed_ > capacity && capacity >= fixed_ + 2;
    per_page_ = paged_ ? capacity - fixed_ - 1 : pictures;
  }
  bool paged() const { return paged_; }
  int first() const { return first_; }
  int count() const { return std::min(per_page_, pictures_ - first_); }
  int cells() const { return fixed_ + count() + (paged_ ? 1 : 0); }
  int more_cell() const { return paged_ ? cells() - 1 : -1; }
  // The first cell that shows a picture.
  int first_picture_cell() const { return fixed_; }
  // The picture board cell `cell` shows; -1 for a fixed cell or "Mais".
  int PictureAt(int cell) const {
    const int k = cell - fixed_;
    return k >= 0 && k < count() ? first_ + k : -1;
  }
  BoardCell KindAt(int cell) const {
    static constexpr BoardCell kFixed[] = {BoardCell::kBack, BoardCell::kNewLine, BoardCell::kDelete, BoardCell::kSpeak};
    if (cell >= 0 && cell < fixed_) return kFixed[cell];
    if (cell == more_cell()) return BoardCell::kMore;
    return PictureAt(cell) >= 0 ? BoardCell::kPicture : BoardCell::kNone;
  }
  void Next() {
    first_ += per_page_;
    if (first_ >= pictures_) first_ = 0;
  }

 private:
  bool speak_cell_ = false;
  int fixed_ = kBaseFixedCells;  // as of the last Set()
  int pictures_ = 0;
  int per_page_ = 0;
  int first_ = 0;
  bool paged_ = false;
};

}  // namespace brindoma
