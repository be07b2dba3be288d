// A user who says a list of messages on the real main window, on virtual
// time, and never errs: for each message they choose each picture in turn,
// then "Falar" (or "Nova linha" when "Falar" isn't on the board). They watch
// every step of the scan and press the switch, through the same input as a
// real switch, only when the framed item leads to the next picture by the
// shortest way the window offers: the picture itself, the row that holds
// it, a suggestion, its category, "Voltar", "Símbolos" or "Mais".
//
// Steps are frame intervals: every item the scan frames from one message's
// last press to the next one's, the frame shown after each choice included.
//
//   ReplayUser user(world, program, {.seed = 7});
//   auto said = user.Say(messages, [](int k, const ReplayUser::Said& s) {...});
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <vector>

#include "board/board_pages.h"
#include "support/sim_program.h"

namespace brindoma::replay {

class ReplayUser {
 public:
  struct Options {
    uint32_t seed = 1;
    double miss = 0;     // the chance of letting the wanted item go by
    bool fresh = false;  // every message as on the first day: no history
    int max_steps = 3000;  // a message not said in this many steps is given up
    int reaction_ms = 400;  // from a frame to the press on it (at most half a step)
  };
  struct Said {
    int steps = 0;
    int presses = 0;
    int suggested = 0;  // pictures (and "Falar") chosen among the suggestions
    int64_t ms = 0;
    bool given_up = false;
  };
  using Message = QStringList;

  ReplayUser(platform::sim::SimWorld& world, testing::SimProgram& program, Options options);
  ~ReplayUser();

  // A name the library doesn't show, or empty when every word is there.
  QString Missing(const Message& message) const;
  // Says the messages in order, telling `each` as each is said; stops at
  // the first one given up.
  std::vector<Said> Say(const std::vector<Message>& messages, const std::function<void(int, const Said&)>& each = {});

 private:
  // Where a picture stands: its category's folder and its place there.
  struct Place {
    QString folder;
    int row = 0;       // the category's place in the list
    int position = 0;  // the picture's place in its category
  };
  void ReadLibrary();
  void OnStep();
  // Whether the framed item leads to what is wanted now.
  bool Leads();
  // The board cell to reach next on the open board.
  int WantedCell() const;
  // The list row (or home cell) of the category to open next.
  int WantedCategoryRow() const;
  const Place* ChosenPlace() const;
  bool WantsLineEnd() const { return word_ >= static_cast<int>(message().size()); }
  const Message& message() const { return (*messages_)[index_]; }
  // The press just made chose what was wanted.
  void Chose();

  platform::sim::SimWorld& world_;
  testing::SimProgram& program_;
  Options options_;
  std::mt19937 random_;
  std::vector<QString> folders_;  // as the list shows them, in order
  std::map<QString, std::vector<Place>> places_;  // by name
  const std::vector<Message>* messages_ = nullptr;
  int index_ = 0;  // the message being said
  int word_ = 0;   // its next picture; its size: the line's end
  bool chose_wanted_ = false;
  bool forget_ = false;
  bool pressing_ = false;
  bool trace_frames_ = false;
  uint64_t frame_ = 0;  // frames seen
  void WaitForVoice(uint64_t frame);
  // Whether to press on the frame shown now.
  void Consider();  // a press decided on, not yet made
  void OnPressRead();  // --fresh: the history goes before the next message  // the press waiting to be read takes the wanted item
  Said current_;
  int64_t started_ms_ = 0;
  std::vector<Said> said_;
  const std::function<void(int, const Said&)>* each_ = nullptr;
};

}  // namespace brindoma::replay
