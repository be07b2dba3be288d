// "Importar quadros…" and "Exportar quadros…" from the carer's menu on a running program: the
// chooser, the import away from the window's thread, the summary, and the
// new category in the list at once.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "app/constants.h"
#include "platform/zip_archive.h"
#include "support/sim_program.h"

namespace brindoma {
namespace {

TEST(BoardMenuTest, AnImportFromTheMenuShowsItsSummaryAndItsCategoryAtOnceAndAnExportGoesWhereTheCarerSays) {
  platform::sim::SimWorld world;
  testing::SimProgram a{world, "10.0.0.1"};
  a.AddCategory("Casa", 2);
  a.Start();
  const QString obz = a.dir() + "comida.obz";
  QString why;
  ASSERT_TRUE(platform::WriteZip(
      obz,
      {{"manifest.json", R"({"root":"boards/1.obf","paths":{"boards":{"1":"boards/1.obf"}}})"},
       {"boards/1.obf", R"({"id":"1","name":"Comida","buttons":[{"id":1,"label":"pão"},{"id":2,"label":"sopa"}]})"}},
      &why));
  const int rows = a.dlg().category_list()->RowCount();
  a.platform().ScriptChooser(obz);
  a.platform().Do([&] { a.dlg().OnSystemCommand(kCommandImportBoards); });
  for (int i = 0; i < 100 && a.platform().message_boxes().empty(); ++i) world.RunFor(10);
  ASSERT_FALSE(a.platform().message_boxes().empty());
  EXPECT_EQ(a.platform().chooser_filters().back(), "Quadros (OBF, OBZ)");
  EXPECT_TRUE(a.platform().message_boxes().back().text.startsWith("Importadas 1 categoria(s) (Comida) com 2 imagem(ns)"))
      << a.platform().message_boxes().back().text.toStdString();
  ASSERT_EQ(a.dlg().category_list()->RowCount(), rows + 1);
  bool listed = false;
  for (int row = 0; row < a.dlg().category_list()->RowCount(); ++row) {
    listed = listed || a.dlg().category_list()->RowAt(row).text == "Comida";
  }
  EXPECT_TRUE(listed);
  EXPECT_FALSE(a.dlg().exchanging_boards());
  // Out again, under the name the carer typed (".obz" added).
  a.platform().ScriptChooser(a.dir() + "para-a-escola");
  a.platform().Do([&] { a.dlg().OnSystemCommand(kCommandExportBoards); });
  for (int i = 0; i < 100 && a.platform().message_boxes().size() < 2; ++i) world.RunFor(10);
  ASSERT_EQ(a.platform().message_boxes().size(), 2u);
  EXPECT_TRUE(a.platform().message_boxes().back().text.startsWith("Exportadas 2 categoria(s) com 4 imagem(ns)"))
      << a.platform().message_boxes().back().text.toStdString();
  EXPECT_TRUE(QFile::exists(a.dir() + "para-a-escola.obz"));
}

}  // namespace
}  // namespace brindoma
