// The pictures this user is likely to choose next, for the row of
// suggestions that heads every board. It learns from the lines the user
// says (and, on the first day, from the starting lines shipped with the
// library), and guesses again only when the line changes: a choice, a
// delete, a new line. The line so far is what was chosen since the line
// was last said or ended, so that a line said with "Falar" and written on
// is learnt as two.
//
//   Suggestions suggestions;
//   suggestions.set_cells(4);
//   suggestions.Start(starting_lines, history.lines());
//   suggestions.LineChanged(compose.lines().current());
//   for (const auto& s : suggestions.current()) ...   // a path, or "Falar"
//   history.Add(suggestions.LineSaid(compose.lines().current()));
#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <vector>

#include "compose/composed_lines.h"
#include "predict/next_picture_model.h"

namespace brindoma {

class Suggestions {
 public:
  using Line = std::vector<QString>;  // picture paths, relative
  // A starting line weighs as much as one the user said: they are typical
  // lines, and newer lines of the user's own soon outweigh them.
  static constexpr double kStartingWeight = 1.0;

  void set_cells(int cells) { cells_ = cells; }
  int cells() const { return cells_; }
  // Whether a picture can be shown now (it is still in the library).
  void set_usable(std::function<bool(const QString&)> usable) { usable_ = std::move(usable); }

  // Learns the starting lines, then the user's own, oldest first.
  void Start(const std::vector<Line>& starting, const std::deque<Line>& history);
  // The line being written changed: guesses again. False when the guesses
  // are those it last returned true for (nothing new to show).
  bool LineChanged(const ComposedLine& current);
  // The line was said ("Falar"): learnt, and returned for the history (the
  // part not learnt before; empty when there is none).
  Line LineSaid(const ComposedLine& current);
  // A line was ended ("Nova linha"): learnt as above; the next starts empty.
  Line LineEnded(const ComposedLine& ended);
  // The carer cleared the history: back to the starting lines alone.
  void Forget();

  // The suggestions now, likeliest first: paths, an empty one for "Falar".
  const std::vector<QString>& current() const { return current_; }
  const NextPictureModel& model() const { return model_; }

 private:
  Line Unsaid(const ComposedLine& line) const;
  void Guess();

  int cells_ = 0;
  std::function<bool(const QString&)> usable_;
  std::vector<Line> starting_;
  NextPictureModel model_;
  size_t said_upto_ = 0;  // pictures of the current line already learnt
  Line context_;
  std::vector<QString> current_;
  bool new_guesses_ = false;  // guessed since LineChanged last said so
};

}  // namespace brindoma
