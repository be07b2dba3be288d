// Draws every picture of the program onto one sheet, to look at them all at
// once after a change to the artwork; or, with --icon, writes the program's
// icon for the desktop.
//
//   artwork_sheet out.png
//   artwork_sheet --icon out.png
#include <QGuiApplication>
#include <QPainter>
#include <vector>

#include "resources/artwork.h"

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc == 3 && QString(argv[1]) == "--icon") {
    return brindoma::resources::Icon(brindoma::resources::kIconWindow)
                   .scaled(64, 64, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                   .save(QString::fromLocal8Bit(argv[2]))
               ? 0
               : 1;
  }
  if (argc != 2) return 2;
  QImage sheet(1300, 900, QImage::Format_RGB32);
  sheet.fill(QColor(90, 90, 90));
  QPainter painter(&sheet);
  int x = 10, y = 10, row_height = 0;
  std::vector<int> ids;
  for (int id = 128; id <= 163; ++id) ids.push_back(id);
  for (int id : {brindoma::resources::kTitleExit, brindoma::resources::kMoreCell}) ids.push_back(id);
  for (int id : ids) {
    QImage picture = brindoma::resources::Bitmap(id);
    if (picture.isNull()) picture = brindoma::resources::Icon(id);
    if (picture.isNull()) continue;
    if (x + picture.width() > sheet.width() - 10) {
      x = 10;
      y += row_height + 10;
      row_height = 0;
    }
    painter.drawImage(x, y, picture);
    x += picture.width() + 10;
    row_height = std::max(row_height, picture.height());
  }
  painter.end();
  return sheet.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
