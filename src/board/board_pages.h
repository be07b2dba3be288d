// A category with more cells than the board can show is shown in pages, so
// that the scan never frames a cell nobody can see. Each page may start
// with a row of suggestions (pictures likely next, chosen elsewhere); then
// come the fixed cells ("Voltar", "Nova linha", "Apagar", and "Falar" when the carer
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
enum class BoardCell { kBack, kNewLine, kDelete, kSpeak, kMore, kPicture, kSuggestion, kNone };

class BoardPages {
 public:
  // "Voltar", "Nova linha" and "Apagar" stand on every board.
  static constexpr int kBaseFixedCells = 3;

  // "Falar" follows "Apagar" on every page; takes effect at the next Set().
  void set_speak_cell(bool shown) { speak_cell_ = shown; }
  bool speak_cell() const { return speak_cell_; }
  int fixed_cells() const { return home_ ? 1 : kBaseFixedCells + (speak_cell_ ? 1 : 0); }
  // The home grid: the categories are its pictures, and its one fixed cell
  // is "Voltar ao Menu" (a kBack cell); takes effect at the next Set().
  void set_home(bool home) { home_ = home; }
  bool home() const { return home_; }
  // A row of `count` suggestions (at most a row) before the fixed cells;
  // takes effect at the next Set(). The rest of that row stays empty.
  void set_suggestions(int count) { suggestions_ = std::clamp(count, 0, kRowCells); }
  int suggestions() const { return lead_ ? suggestions_ : 0; }
  // The cells before the fixed ones: the suggestions' whole row.
  int lead_cells() const { return lead_; }

  // `capacity`: the cells the board can show, the fixed ones included. A
  // board too small for even one picture and "Mais" is left unpaged.
  void Set(int pictures, int capacity) {
    lead_ = suggestions_ ? kRowCells : 0;
    fixed_ = fixed_cells();
    pictures_ = pictures;
    first_ = 0;
    paged_ = pictures + lead_ + fixed_ > capacity && capacity >= lead_ + fixed_ + 2;
    per_page_ = paged_ ? capacity - lead_ - fixed_ - 1 : pictures;
  }
  bool paged() const { return paged_; }
  int first() const { return first_; }
  int count() const { return std::min(per_page_, pictures_ - first_); }
  int cells() const { return lead_ + fixed_ + count() + (paged_ ? 1 : 0); }
  int more_cell() const { return paged_ ? cells() - 1 : -1; }
  // The first cell that shows a picture.
  int first_picture_cell() const { return lead_ + fixed_; }
  // The first fixed cell ("Voltar").
  int back_cell() const { return lead_; }
  // The picture board cell `cell` shows; -1 for a fixed cell or "Mais".
  int PictureAt(int cell) const {
    const int k = cell - lead_ - fixed_;
    return k >= 0 && k < count() ? first_ + k : -1;
  }
  BoardCell KindAt(int cell) const {
    static constexpr BoardCell kFixed[] = {BoardCell::kBack, BoardCell::kNewLine, BoardCell::kDelete, BoardCell::kSpeak};
    if (cell >= 0 && cell < suggestions()) return BoardCell::kSuggestion;
    if (cell >= 0 && cell < lead_) return BoardCell::kNone;
    if (cell >= lead_ && cell < lead_ + fixed_) return kFixed[cell - lead_];
    if (cell == more_cell()) return BoardCell::kMore;
    return PictureAt(cell) >= 0 ? BoardCell::kPicture : BoardCell::kNone;
  }
  void Next() {
    first_ += per_page_;
    if (first_ >= pictures_) first_ = 0;
  }

 private:
  static constexpr int kRowCells = 4;  // the board's columns
  bool speak_cell_ = false;
  bool home_ = false;
  int suggestions_ = 0;
  int lead_ = 0;  // as of the last Set()
  int fixed_ = kBaseFixedCells;  // as of the last Set()
  int pictures_ = 0;
  int per_page_ = 0;
  int first_ = 0;
  bool paged_ = false;
};

}  // namespace brindoma
