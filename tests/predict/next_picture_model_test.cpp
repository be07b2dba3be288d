// What the model guesses: the user's own habits first, the line's end when
// a line is likely complete, context before frequency, newer before older.
#include <gtest/gtest.h>
#include <set>

#include "predict/next_picture_model.h"
#include "predict/suggestions.h"

namespace brindoma {
namespace {

std::vector<QString> Names(const std::vector<NextPictureModel::Guess>& guesses) {
  std::vector<QString> names;
  for (const auto& g : guesses) names.push_back(g.end() ? QStringLiteral("<fim>") : g.picture);
  return names;
}

TEST(NextPictureModelTest, GuessesFollowWhatThisUserSays) {
  NextPictureModel model;
  EXPECT_TRUE(model.Likeliest({}, 4).empty());  // nothing learnt: nothing guessed
  for (int i = 0; i < 5; ++i) model.Learn({"eu", "quero", "água"});
  for (int i = 0; i < 3; ++i) model.Learn({"eu", "cansado"});
  model.Learn({"mãe", "quero", "pão"});
  model.Learn({"sim"});
  struct Case {
    std::vector<QString> context;
    QString first;
  } cases[] = {
      {{}, "eu"},                        // how lines start
      {{"eu"}, "quero"},                 // after one picture
      {{"eu", "quero"}, "água"},         // after two
      {{"mãe", "quero"}, "pão"},         // two pictures outweigh one
      {{"eu", "quero", "água"}, "<fim>"},  // a line that is likely complete
      {{"sim"}, "<fim>"},
      {{"nunca visto"}, "eu"},           // unknown context: the most frequent
  };
  for (const Case& c : cases) {
    const auto guesses = Names(model.Likeliest(c.context, 4));
    ASSERT_FALSE(guesses.empty());
    EXPECT_EQ(guesses.front(), c.first) << c.context.size();
    // Each picture once, and no more than asked.
    EXPECT_LE(guesses.size(), 4u);
    EXPECT_EQ(std::set<QString>(guesses.begin(), guesses.end()).size(), guesses.size());
  }
  // The line's end is never guessed before a line begins.
  for (const QString& name : Names(model.Likeliest({}, 10))) EXPECT_NE(name, "<fim>");
  // A picture that can't be shown gives way to the next; of two lines
  // said as often, the newer leads.
  const auto usable = Names(model.Likeliest({}, 1, [](const QString& p) { return p != "eu"; }));
  EXPECT_EQ(usable, std::vector<QString>{"sim"});
}

TEST(NextPictureModelTest, NewerHabitsWinAndTheCountsStayBounded) {
  NextPictureModel model;
  for (int i = 0; i < 50; ++i) model.Learn({"quero", "leite"});
  // Months later the user drinks tea: fewer lines of it already lead.
  for (int i = 0; i < 600; ++i) model.Learn({"outra"});
  for (int i = 0; i < 30; ++i) model.Learn({"quero", "chá"});
  EXPECT_EQ(Names(model.Likeliest({"quero"}, 1)).front(), "chá");
  // Thousands of different pictures: the model keeps within its bounds.
  for (int i = 0; i < 20'000; ++i) {
    model.Learn({QString::number(i % 9000), QString::number((i * 7) % 9001), QString::number((i * 13) % 9002)});
  }
  EXPECT_LE(model.counts(), NextPictureModel::kMaxCounts + 3 * 4);
  EXPECT_FALSE(model.Likeliest({"quero"}, 4).empty());
}

TEST(SuggestionsTest, ALineSaidAndWrittenOnIsLearntAsTwo) {
  Suggestions suggestions;
  suggestions.set_cells(2);
  suggestions.Start({{"eu", "quero"}}, {});
  EXPECT_EQ(suggestions.current().front(), "eu");
  auto line = [](std::initializer_list<const char*> names) {
    ComposedLine composed;
    for (const char* n : names) composed.push_back({QString::fromUtf8(n), QString::fromUtf8(n)});
    return composed;
  };
  suggestions.LineChanged(line({"eu"}));
  EXPECT_EQ(suggestions.current().front(), "quero");
  // "Falar": the line is learnt, and what follows starts a new context.
  EXPECT_EQ(suggestions.LineSaid(line({"eu", "sede"})), (Suggestions::Line{"eu", "sede"}));
  EXPECT_EQ(suggestions.LineSaid(line({"eu", "sede", "sim"})), (Suggestions::Line{"sim"}));
  EXPECT_TRUE(suggestions.LineSaid(line({"eu", "sede", "sim"})).empty());  // said again: nothing new
  // "Nova linha" after it learns nothing more; the carer's clear forgets.
  EXPECT_TRUE(suggestions.LineEnded(line({"eu", "sede", "sim"})).empty());
  suggestions.LineChanged(line({"eu"}));
  EXPECT_EQ(suggestions.current().size(), 2u);
  suggestions.Forget();
  suggestions.LineChanged(line({"eu"}));
  EXPECT_EQ(suggestions.current().front(), "quero");
  EXPECT_EQ(suggestions.current().size(), 2u);  // "quero", then the line's end
}

}  // namespace
}  // namespace brindoma
