/*
 * Teaches the model every line that is said, and asks it for guesses whenever the unlearnt part of
 * the current line changes. said_upto_ marks how much of that line has already been learnt.
 */
#include "predict/suggestions.h"

#include <algorithm>
#include <utility>

namespace brindoma {

void Suggestions::Start(const std::vector<Line>& starting, const std::deque<Line>& history) {
  starting_ = starting;
  model_.Clear();
  for (const Line& line : starting_) model_.Learn(line, kStartingWeight);
  for (const Line& line : history) model_.Learn(line);
  said_upto_ = 0;
  context_.clear();
  Guess();
}

Suggestions::Line Suggestions::Unsaid(const ComposedLine& line) const {
  Line unsaid;
  // Example: after "Falar" on [eu, água], said_upto_ is 2, so adding pão makes the context [pão]
  // alone. The min keeps k in range when the line has shrunk.
  for (size_t k = std::min(said_upto_, line.size()); k < line.size(); ++k) unsaid.push_back(line[k].path);
  return unsaid;
}

bool Suggestions::LineChanged(const ComposedLine& current) {
  // A delete may have gone back past what was said.
  said_upto_ = std::min(said_upto_, current.size());
  Line context = Unsaid(current);
  // An empty current_ leads to a new guess even when the context is unchanged.
  if (context != context_ || current_.empty()) {
    context_ = std::move(context);
    Guess();
  }
  return std::exchange(new_guesses_, false);
}

Suggestions::Line Suggestions::LineSaid(const ComposedLine& current) {
  Line said = Unsaid(current);
  model_.Learn(said);
  said_upto_ = current.size();
  context_.clear();
  Guess();
  return said;
}

Suggestions::Line Suggestions::LineEnded(const ComposedLine& ended) {
  Line said = Unsaid(ended);
  model_.Learn(said);
  // Zero rather than the line's size, because the next line starts empty.
  said_upto_ = 0;
  context_.clear();
  Guess();
  return said;
}

void Suggestions::Forget() { Start(starting_, {}); }

void Suggestions::Guess() {
  // Set even when there are no cells, so LineChanged still reports the cleared row.
  new_guesses_ = true;
  current_.clear();
  if (cells_ <= 0) return;
  for (const NextPictureModel::Guess& guess : model_.Likeliest(context_, cells_, usable_)) {
    current_.push_back(guess.picture);
  }
}

}  // namespace brindoma
