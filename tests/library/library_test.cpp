#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "board/board_painter.h"
#include "board/cell_layout.h"
#include "resources/artwork.h"
#include "support/sim_program.h"

namespace brindoma {
namespace {

using platform::sim::SimWorld;
using testing::SimProgram;

QStringList Rows(BrindomaDlg& dlg) {
  QStringList rows;
  for (int i = 0; i < dlg.category_list()->RowCount(); ++i) rows << dlg.category_list()->RowAt(i).text;
  return rows;
}

void WritePicture(const QString& path, QColor colour) {
  QImage image(32, 32, QImage::Format_RGB32);  // scaled up to 64 x 64 when loaded
  image.fill(colour);
  ASSERT_TRUE(image.save(path, "BMP"));
}

class LibraryTest : public ::testing::Test {
 protected:
  QString Root() { return a.dir() + "Directorio Simbolos/"; }
  void Open(int row) { a.OpenCategory(row); }
  void Close() {
    a.platform().Do([&] { a.dlg().CloseCategory(); });
  }
  SimWorld world;
  SimProgram a{world, "10.0.0.1"};
};

TEST_F(LibraryTest, WithoutCategoriesOnlyTheWayBackIsListed) {
  a.Start();
  EXPECT_EQ(Rows(a.dlg()), QStringList{"Voltar ao Menu"});
  EXPECT_EQ(a.dlg().category_list()->RowAt(0).picture, resources::Bitmap(resources::kArrowUp));
  EXPECT_TRUE(a.platform().message_boxes().empty());
}

TEST_F(LibraryTest, CategoriesInNameOrderWithTheirIconsBesideThem) {
  QDir(Root()).mkpath("pessoas");
  QDir(Root()).mkpath("Animais");
  QDir(Root()).mkpath("comida");
  WritePicture(Root() + "Animais.BMP", Qt::red);          // the icon, beside it, in capitals
  WritePicture(Root() + "comida/comida.bmp", Qt::blue);    // inside: a picture, not the icon
  QFile(Root() + "notas.txt").open(QIODevice::WriteOnly);  // files at the root are not categories
  a.Start();
  EXPECT_EQ(Rows(a.dlg()), (QStringList{"Voltar ao Menu", "Animais", "comida", "pessoas"}));
  EXPECT_EQ(a.dlg().category_list()->RowAt(1).picture.pixelColor(10, 10), QColor(Qt::red));
  EXPECT_EQ(a.dlg().category_list()->RowAt(2).picture, resources::Bitmap(resources::kQuestionMark));
  Open(2);
  EXPECT_EQ(a.dlg().scanner().board_cell_count(), 4);
  EXPECT_EQ(a.dlg().category().folder(), Root() + "comida/");
}

TEST_F(LibraryTest, PicturesAreBmpPngAndJpegFilesInAnyCaseAndNothingElse) {
  QDir(Root()).mkpath("c/sub.d");
  WritePicture(Root() + "c/b.BMP", Qt::green);
  WritePicture(Root() + "c/a.bmp", Qt::red);
  WritePicture(Root() + "c/c.Bmp", Qt::blue);
  QFile(Root() + "c/d.gif").open(QIODevice::WriteOnly);
  QFile(Root() + "c/e.bmp.txt").open(QIODevice::WriteOnly);
  QFile(Root() + "c/bmp").open(QIODevice::WriteOnly);
  QFile(Root() + "c/.bmp.old").open(QIODevice::WriteOnly);
  QFile broken(Root() + "c/f.bmp");  // not a picture: left out, the carer told
  broken.open(QIODevice::WriteOnly);
  broken.write("not a bitmap");
  broken.close();
  a.Start();
  Open(1);
  BrindomaDlg& d = a.dlg();
  ASSERT_EQ(d.pictures().count(), 3);
  EXPECT_EQ(d.scanner().board_cell_count(), 6);
  EXPECT_EQ(d.scanner().mode(), ScanMode::kBoard);
  EXPECT_FALSE(d.category_list()->IsVisible());
  world.RunFor(10);  // decoded meanwhile, off the window's thread
  EXPECT_EQ(d.pictures().picture(0).pixelColor(0, 0), QColor(Qt::red));
  EXPECT_EQ(d.pictures().picture(1).pixelColor(0, 0), QColor(Qt::green));
  EXPECT_EQ(d.pictures().picture(2).pixelColor(0, 0), QColor(Qt::blue));
  EXPECT_EQ(d.pictures().picture(0).size(), QSize(64, 64));
  EXPECT_TRUE(a.main_window().caption().contains("1 imagem(ns) de \"c\""));
  // The board: fixed cells, then the pictures, and nothing after them.
  const QPoint c3 = CellLayout().BoardCellInBuffer(3), c6 = CellLayout().BoardCellInBuffer(6);
  EXPECT_EQ(d.category().board().pixelColor(c3 + QPoint(30, 30)), QColor(Qt::red));
  EXPECT_EQ(d.category().board().pixelColor(c6 + QPoint(30, 30)), board::kBoardColour);
  EXPECT_EQ(d.category().board().copy(QRect(CellLayout().BoardCellInBuffer(0), QSize(64, 64))),
            resources::Bitmap(resources::kArrowUp));
  EXPECT_TRUE(a.Traced("-------- ReadFiles() --------"));
  EXPECT_TRUE(a.Traced("Tamanho do hbmp_array=3"));
}

TEST_F(LibraryTest, ThirtyPicturesMakeThirtyThreeCellsWhateverFitsOnScreen) {
  a.AddCategory("grande", 30);
  a.Start();
  Open(1);
  EXPECT_EQ(a.dlg().scanner().board_cell_count(), 33);
  Close();
  EXPECT_EQ(a.dlg().pictures().count(), 0);
  EXPECT_EQ(a.dlg().scanner().board_cell_count(), 33);  // kept until the next open
  EXPECT_NE(a.dlg().scanner().mode(), ScanMode::kBoard);
  EXPECT_TRUE(a.dlg().category_list()->IsVisible());
}

TEST_F(LibraryTest, AMissingRootIsReportedAndTheWorkingDirectoryListedInstead) {
  QDir(Root()).removeRecursively();
  QDir(a.dir()).mkpath("outra");
  a.Start();
  // Told where the carer looks, with no box that would stop the scan.
  EXPECT_TRUE(a.platform().message_boxes().empty());
  EXPECT_EQ(a.main_window().caption(), "Tamsorel — Não foi possivel localizar o directório");
  EXPECT_EQ(Rows(a.dlg()), (QStringList{"Voltar ao Menu", "outra"}));
  EXPECT_EQ(a.dlg().category_list()->RowAt(1).picture, resources::Bitmap(resources::kQuestionMark));
}

TEST_F(LibraryTest, ACategoryAddedWhileRunningShowsAfterTheNextClose) {
  a.AddCategory("um", 2);
  a.Start();
  a.AddCategory("dois", 1);
  EXPECT_EQ(Rows(a.dlg()).size(), 2);
  Open(1);
  Close();
  EXPECT_EQ(Rows(a.dlg()), (QStringList{"Voltar ao Menu", "dois", "um"}));
}

TEST_F(LibraryTest, OutOfFileDescriptorsTheListStaysAndIsReadAgainShortly) {
  a.AddCategory("um", 2);
  a.Start();
  a.AddCategory("dois", 1);
  a.platform().Files().SetOutOfDescriptorsForTest(true);
  Open(1);
  Close();
  // Never emptied by a moment's shortage; the carer is told.
  EXPECT_EQ(Rows(a.dlg()), (QStringList{"Voltar ao Menu", "um"}));
  EXPECT_TRUE(a.main_window().caption().contains(QStringLiteral("a biblioteca não se leu agora")));
  a.platform().Files().SetOutOfDescriptorsForTest(false);
  world.RunFor(2000);
  EXPECT_EQ(Rows(a.dlg()), (QStringList{"Voltar ao Menu", "dois", "um"}));
}

TEST_F(LibraryTest, ACategoryThatCantBeReadOpensEmptyAndIsToldToTheCarerOnce) {
  a.AddCategory("um", 2);
  a.Start();
  QDir(Root() + "um").removeRecursively();
  Open(1);
  EXPECT_EQ(a.dlg().scanner().board_cell_count(), 3);
  EXPECT_TRUE(a.platform().message_boxes().empty());
  EXPECT_EQ(a.main_window().caption(), "Tamsorel — Não foi possivel abrir a categoria \"um\"");
  EXPECT_TRUE(a.Traced("categoria ilegivel: um"));
  a.platform().Do([&] { a.dlg().CloseCategory(); });
  Open(1);  // the row is still there until the list is read again
  const auto traces = a.traces();
  EXPECT_EQ(std::count(traces.begin(), traces.end(), "aviso: Não foi possivel abrir a categoria \"um\""), 1);
}

// Pipes, devices and sockets in the library are never opened: reading one
// would block the program for good. Only folders and regular files count.
TEST_F(LibraryTest, OnlyFoldersAndRegularFilesAreRead) {
  a.AddCategory("um", 2);
  ASSERT_EQ(mkfifo(QFile::encodeName(Root() + "um/p005.bmp").constData(), 0644), 0);
  ASSERT_EQ(mkfifo(QFile::encodeName(Root() + "dois.bmp").constData(), 0644), 0);
  ASSERT_EQ(mkfifo(QFile::encodeName(Root() + "tres").constData(), 0644), 0);
  const bool device = symlink("/dev/zero", QFile::encodeName(Root() + "um/p006.bmp").constData()) == 0;
  ASSERT_TRUE(device);
  a.Start();
  EXPECT_EQ(a.dlg().category_list()->RowCount(), 2);  // "Voltar ao Menu" and "um"
  Open(1);
  EXPECT_EQ(a.dlg().scanner().board_cell_count(), 3 + 2);
}

}  // namespace
}  // namespace brindoma

namespace brindoma {
namespace {

// Thirty phone-camera photos saved as pictures: each would cost a 48 MB
// decode and a scale at every opening. They are refused from their header,
// and the symbol beside them still shows.
TEST(LibraryPhotosTest, PhotosFarLargerThanACellAreRefusedFromTheirHeader) {
  platform::sim::SimWorld world;
  testing::SimProgram a(world, "10.0.0.1");
  a.AddCategory("fotos", 1);
  const QString folder = a.dir() + "Directorio Simbolos/fotos/";
  QImage photo(4000, 3000, QImage::Format_RGB32);
  photo.fill(Qt::darkGreen);
  ASSERT_TRUE(photo.save(folder + "foto00.bmp", "BMP"));
  for (int i = 1; i < 30; ++i) {
    const QString name = folder + QString("foto%1.bmp").arg(i, 2, 10, QChar('0'));
    ASSERT_EQ(link(QFile::encodeName(folder + "foto00.bmp").constData(), QFile::encodeName(name).constData()), 0);
  }
  a.Start();
  a.OpenCategory(1);
  // Refused from their headers and left out: only the symbol has a cell.
  ASSERT_EQ(a.dlg().scanner().board_cell_count(), 3 + 1);
  world.RunFor(5);
  EXPECT_FALSE(a.dlg().pictures().picture(0).isNull());
}

}  // namespace
}  // namespace brindoma

namespace brindoma {
namespace {

// A folder copied from an older system keeps a name that isn't UTF-8. It is
// listed under a readable form, traced, and opens with its pictures.
TEST(LibraryNamesTest, ANameThatIsNotUtf8IsListedReadablyAndOpens) {
  platform::sim::SimWorld world;
  testing::SimProgram a(world, "10.0.0.1");
  a.AddCategory("ok", 1);
  const QByteArray root = QFile::encodeName(a.dir() + "Directorio Simbolos/");
  const QByteArray folder = root + "caf\xe9";
  ASSERT_EQ(mkdir(folder.constData(), 0755), 0);
  QImage picture(64, 64, QImage::Format_RGB32);
  picture.fill(QColor(10, 20, 200));
  const QString scratch = a.dir() + "scratch.bmp";
  ASSERT_TRUE(picture.save(scratch, "BMP"));
  ASSERT_EQ(rename(QFile::encodeName(scratch).constData(), (folder + "/\xe1gua.bmp").constData()), 0);
  ASSERT_TRUE(picture.save(scratch, "BMP"));
  ASSERT_EQ(rename(QFile::encodeName(scratch).constData(), (folder + ".bmp").constData()), 0);
  a.Start();
  auto* list = a.dlg().category_list();
  ASSERT_EQ(list->RowCount(), 3);
  EXPECT_EQ(list->RowAt(1).text, QStringLiteral("café"));
  EXPECT_EQ(list->RowAt(1).picture.pixel(30, 30), picture.pixel(30, 30));  // its icon
  EXPECT_TRUE(a.Traced("nome de categoria ilegivel, mostrado como: café"));
  a.OpenCategory(1);
  ASSERT_EQ(a.dlg().scanner().board_cell_count(), 3 + 1);
  world.RunFor(5);
  EXPECT_EQ(a.dlg().pictures().picture(0).pixel(30, 30), picture.pixel(30, 30));
}

}  // namespace
}  // namespace brindoma
