// The replayed user on the real main window: the steps it counts are the
// frames a person would see, press by press.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "replay/replay_user.h"
#include "support/test_files.h"

namespace brindoma {
namespace {

using platform::sim::SimWorld;
using replay::ReplayUser;
using testing::SimProgram;


// Two categories: "Coisas" (eu, água, pão) and "Gente" (mãe).
void SmallLibrary(SimProgram& program, const QByteArray& ini) {
  const QString root = program.dir() + "Directorio Simbolos/";
  QDir(root).mkpath("1 Coisas");
  QDir(root).mkpath("Gente");
  for (const char* name : {"1 Coisas/01 eu.bmp", "1 Coisas/02 água.bmp", "1 Coisas/03 pão.bmp", "Gente/mãe.bmp"}) {
    testing::WritePicture(root + QString::fromUtf8(name), QColor::fromHsv(qHash(QString::fromUtf8(name)) % 360, 200, 200));
  }
  testing::WriteFile(program.dir() + "brindoma.ini", ini);
}

TEST(ReplayTest, AConversationOfThreeMessagesCostsTheStepsCountedByHand) {
  SimWorld world;
  SimProgram program(world, "10.0.0.1");
  SmallLibrary(program, "[message]\nspeak_cell=true\n");
  program.Start();
  ReplayUser user(world, program, {});
  EXPECT_EQ(user.Missing({"eu", "bolo"}), "bolo");
  const auto said = user.Say({{"eu", QStringLiteral("água")}, {QStringLiteral("mãe")}, {"eu"}});
  ASSERT_EQ(said.size(), 3u);
  // Counted by hand, "*" where the user presses, "(c)" the step after a
  // choice. The list's first two steps frame nothing.
  // 1. Sair, Ligar, Desligar, Símbolos*; nothing (c), nothing, Voltar ao
  //    Menu, Coisas*; Voltar (c), Nova linha, Apagar, Falar, eu*; eu (c),
  //    água*; água (c), pão, Voltar, Nova linha, Apagar, Falar*: 21.
  // 2. Falar (c), eu, água, pão, Voltar*; nothing (c), nothing, Voltar ao
  //    Menu, Coisas, Gente*; Voltar (c), Nova linha, Apagar, Falar, mãe*;
  //    mãe (c), Voltar, Nova linha, Apagar, Falar*: 20.
  // 3. Falar (c), mãe, Voltar*; nothing (c), nothing, Voltar ao Menu,
  //    Coisas*; Voltar (c), Nova linha, Apagar, Falar, eu*; eu (c), água,
  //    pão, Voltar, Nova linha, Apagar, Falar*: 19.
  EXPECT_EQ(said[0].steps, 21);
  EXPECT_EQ(said[1].steps, 20);
  EXPECT_EQ(said[2].steps, 19);
  EXPECT_EQ(said[0].presses, 5);
  EXPECT_EQ(said[1].presses, 4);
  EXPECT_EQ(said[2].presses, 4);
  // A step a second, 0.4 s on each item pressed (the user's reaction), and
  // the first step waits for "eu água" to be said (7 letters at 70 ms).
  EXPECT_NEAR(said[1].ms, 16 * 1000 + 4 * 400 + 7 * 70, 10);
}

}  // namespace
}  // namespace brindoma
