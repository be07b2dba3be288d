// The eight report cards ("A Ligação Foi Terminada", ...), each shown
// modally until it closes by itself. A card already open is not opened again
// over itself: cards caused from the network (a flood of hang-ups, say) must
// not pile up windows without bound. Different cards may still stand over
// each other.
//
//   AlertCards cards(host);
//   cards.Show(2);   // returns when the card has closed
#pragma once

#include <array>

namespace brindoma {

class DialogHost;

class AlertCards {
 public:
  explicit AlertCards(DialogHost& host) : host_(host) {}
  // Runs card n (1 to 8); nothing when it is already open or n is none.
  void Show(int n);
  bool open(int n) const { return n >= 1 && n <= 8 && open_[n]; }

 private:
  DialogHost& host_;
  std::array<bool, 9> open_{};
};

}  // namespace brindoma
