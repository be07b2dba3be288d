// What this user is likely to choose next, learnt from the lines they said:
// counts of each picture after the one or two before it (and at a line's
// start), with the line's end counted as one more "picture", so that the
// model can tell when a line is likely complete. Newer lines weigh more: a
// line said 500 lines ago counts half as much as one said now. Guesses mix
// the three orders (after two pictures, after one, on its own), so that a
// context never seen still gets the user's most frequent pictures.
//
// Pictures are keys (their paths): the model knows nothing of files.
//
//   NextPictureModel model;
//   model.Learn({"…/eu.bmp", "…/água.bmp"});
//   model.Likeliest({"…/eu.bmp"}, 4);   // "…/água.bmp" first, then the rest
#pragma once

#include <QHash>
#include <QString>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace brindoma {

class NextPictureModel {
 public:
  // Bounds: pictures known, and counts kept (past it, the faintest go).
  static constexpr int kMaxPictures = 8192;
  static constexpr size_t kMaxCounts = 200'000;
  static constexpr double kHalfLifeLines = 500;

  struct Guess {
    QString picture;  // empty for the line's end
    double score = 0;
    bool end() const { return picture.isEmpty(); }
  };

  // One line, in order. `weight` scales it (a starting line counts less
  // than one the user said).
  void Learn(const std::vector<QString>& line, double weight = 1);
  // The `count` likeliest next pictures after `context` (the line so far),
  // the line's end among them when likely; `usable` leaves out pictures
  // that can't be shown now.
  std::vector<Guess> Likeliest(const std::vector<QString>& context, int count,
                           const std::function<bool(const QString&)>& usable = {}) const;
  void Clear();
  // Counts held: the model's memory grows with these.
  size_t counts() const;

 private:
  using Id = uint32_t;
  static constexpr Id kEnd = 0;    // the line's end
  static constexpr Id kStart = 1;  // before the line's first picture
  struct Followers {
    double total = 0;
    std::unordered_map<Id, double> next;
  };
  Id IdOf(const QString& picture);
  Id Find(const QString& picture) const;
  static uint64_t Pair(Id a, Id b) { return (static_cast<uint64_t>(a) << 32) | b; }
  void Add(Followers& f, Id next, double w);
  // Keeps the weights in range, and the counts within bounds.
  void Rescale();

  std::unordered_map<QString, Id> ids_;
  std::vector<QString> pictures_{QString(), QString()};  // by id
  Followers single_;                               // every picture
  std::unordered_map<Id, Followers> after_one_;    // by the picture before
  std::unordered_map<uint64_t, Followers> after_two_;  // by the two before
  double weight_ = 1;  // what a line learnt now weighs
  size_t counts_ = 0;
};

}  // namespace brindoma
