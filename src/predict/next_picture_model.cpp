#include "predict/next_picture_model.h"

#include <algorithm>
#include <cmath>

namespace brindoma {

namespace {

// How much each order counts in a guess; the rest of the weight of an
// order never seen falls to the orders below it.
constexpr double kTwoBefore = 0.55, kOneBefore = 0.35, kAlone = 0.10;
// How likely a line's end must be to be offered in the last place.
constexpr double kLikelyEnd = 0.15;

}  // namespace

NextPictureModel::Id NextPictureModel::Find(const QString& picture) const {
  const auto it = ids_.find(picture);
  return it == ids_.end() ? kEnd : it->second;
}

NextPictureModel::Id NextPictureModel::IdOf(const QString& picture) {
  const auto it = ids_.find(picture);
  if (it != ids_.end()) return it->second;
  if (static_cast<int>(pictures_.size()) >= kMaxPictures) return kEnd;
  const Id id = static_cast<Id>(pictures_.size());
  pictures_.push_back(picture);
  ids_.emplace(picture, id);
  return id;
}

void NextPictureModel::Add(Followers& f, Id next, double w) {
  auto [it, added] = f.next.try_emplace(next, 0.0);
  if (added) ++counts_;
  it->second += w;
  f.total += w;
}

void NextPictureModel::Learn(const std::vector<QString>& line, double weight) {
  if (line.empty()) return;
  const double w = weight * weight_;
  Id a = kStart, b = kStart;
  for (size_t k = 0; k <= line.size(); ++k) {
    Id c = kEnd;
    if (k < line.size()) {
      c = IdOf(line[k]);
      if (c == kEnd) return;  // no room for another picture: the line is left unlearnt
    }
    Add(single_, c, w);
    Add(after_one_[b], c, w);
    Add(after_two_[Pair(a, b)], c, w);
    a = b;
    b = c;
  }
  // The next line weighs a little more, so that this one fades.
  weight_ *= std::exp2(1.0 / kHalfLifeLines);
  if (weight_ > 1e9 || counts_ > kMaxCounts) Rescale();
}

void NextPictureModel::Rescale() {
  const double scale = 1 / weight_;
  // Counts worth less than a thousandth of one line today are dropped.
  const double faint = 1e-3;
  counts_ = 0;
  auto shrink = [&](Followers& f) {
    f.total = 0;
    for (auto it = f.next.begin(); it != f.next.end();) {
      it->second *= scale;
      if (it->second < faint) {
        it = f.next.erase(it);
        continue;
      }
      f.total += it->second;
      ++counts_;
      ++it;
    }
  };
  shrink(single_);
  for (auto it = after_one_.begin(); it != after_one_.end();) {
    shrink(it->second);
    it = it->second.next.empty() ? after_one_.erase(it) : std::next(it);
  }
  for (auto it = after_two_.begin(); it != after_two_.end();) {
    shrink(it->second);
    it = it->second.next.empty() ? after_two_.erase(it) : std::next(it);
  }
  weight_ = 1;
}

std::vector<NextPictureModel::Guess> NextPictureModel::Likeliest(const std::vector<QString>& context, int count,
                                                             const std::function<bool(const QString&)>& usable) const {
  std::vector<Guess> guesses;
  if (count <= 0 || single_.total <= 0) return guesses;
  // The two pictures before; one the model never saw starts afresh.
  Id a = kStart, b = kStart;
  for (const QString& picture : context) {
    a = b;
    b = Find(picture);
    if (b == kEnd) a = b = kStart;
  }
  const Followers* two = nullptr;
  const Followers* one = nullptr;
  if (const auto it = after_two_.find(Pair(a, b)); it != after_two_.end()) two = &it->second;
  if (const auto it = after_one_.find(b); it != after_one_.end()) one = &it->second;
  const double w2 = two ? kTwoBefore : 0;
  const double w1 = one ? kOneBefore + (two ? 0 : kTwoBefore * kOneBefore / (kOneBefore + kAlone)) : 0;
  const double w0 = 1 - w2 - w1;
  std::unordered_map<Id, double> score;
  auto mix = [&](const Followers* f, double w) {
    if (!f || f->total <= 0) return;
    for (const auto& [id, n] : f->next) score[id] += w * n / f->total;
  };
  mix(two, w2);
  mix(one, w1);
  mix(&single_, w0);
  // The line's end is no guess before its first picture.
  if (context.empty()) score.erase(kEnd);
  std::vector<std::pair<double, Id>> ranked;
  ranked.reserve(score.size());
  for (const auto& [id, s] : score) ranked.emplace_back(s, id);
  std::sort(ranked.begin(), ranked.end(), [this](const auto& x, const auto& y) {
    return x.first != y.first ? x.first > y.first : pictures_[x.second] < pictures_[y.second];
  });
  for (const auto& [s, id] : ranked) {
    if (static_cast<int>(guesses.size()) == count) break;
    if (id != kEnd && usable && !usable(pictures_[id])) continue;
    guesses.push_back({pictures_[id], s});
  }
  // A line that may well be complete offers its end, even when pictures
  // are likelier one by one: every line ends once, and its end is the one
  // choice that is certain to come.
  const auto end = score.find(kEnd);
  const bool offered = std::any_of(guesses.begin(), guesses.end(), [](const Guess& g) { return g.end(); });
  if (end != score.end() && !offered && end->second >= kLikelyEnd && !guesses.empty()) {
    if (static_cast<int>(guesses.size()) == count) guesses.pop_back();
    guesses.push_back({QString(), end->second});
  }
  return guesses;
}

void NextPictureModel::Clear() { *this = NextPictureModel(); }

size_t NextPictureModel::counts() const { return counts_; }

}  // namespace brindoma
