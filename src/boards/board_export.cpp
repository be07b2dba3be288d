/*
 * Packs the symbol library into one Open Board Format zip, built in memory and written once at the
 * end. Each category becomes a board of its loadable pictures, stored as PNG images at the classic
 * cell size. The root board gets one button per category, which links by id and path and shows the
 * category icon. The manifest maps every board and image id to its path in the zip.
 */
#include "boards/board_export.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <utility>
#include <vector>

#include "board/cell_layout.h"
#include "library/symbol_library.h"
#include "platform/zip_archive.h"

namespace brindoma {

namespace {

constexpr const char* kFormat = "open-board-0.1";

// The bundled pictures' licence, as data/ATTRIBUTION.md gives it.
QJsonObject Licence() {
  return {{"type", "CC BY-SA 4.0"},
          {"copyright_notice_url", "https://creativecommons.org/licenses/by-sa/4.0/"},
          {"author_name", "OpenMoji"},
          {"author_url", "https://openmoji.org"}};
}

QByteArray Png(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

QByteArray Json(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Indented); }

// Grid rows of the board's width, ids in order, the last row padded with nulls.
QJsonObject Grid(const QStringList& ids) {
  // With 4 columns, for instance, 6 ids would give two rows, the second ending in two nulls; rows
  // counts the rows built, and no ids gives zero rows.
  const int columns = CellLayout::kBoardColumns;
  QJsonArray order;
  for (int first = 0; first < ids.size(); first += columns) {
    QJsonArray row;
    for (int i = first; i < first + columns; ++i) row.append(i < ids.size() ? QJsonValue(ids[i]) : QJsonValue());
    order.append(row);
  }
  return {{"rows", order.size()}, {"columns", columns}, {"order", order}};
}

QJsonObject Board(const QString& id, const QString& name, const QJsonArray& buttons, const QJsonArray& images,
                  const QStringList& ids) {
  return {{"format", kFormat}, {"id", id}, {"locale", "pt-PT"}, {"name", name}, {"license", Licence()},
          {"buttons", buttons}, {"images", images}, {"grid", Grid(ids)}};
}

}  // namespace

QString ExportSummary::Text() const {
  return QStringLiteral("Exportadas %1 categoria(s) com %2 imagem(ns).").arg(categories).arg(pictures);
}

std::optional<ExportSummary> ExportBoards(platform::FileSystem& files, const QString& working_directory,
                                          const QString& out_path, QString* why) {
  // The library root is working_directory with the folder name appended directly, so
  // working_directory must end in a separator.
  SymbolLibrary library(files, working_directory, working_directory + QStringLiteral("Directorio Simbolos/"));
  bool root_found = true;
  const auto categories = library.ListCategories(&root_found);
  // A missing library folder and an empty one are reported the same way, through why.
  if (!root_found || categories.empty()) {
    *why = QStringLiteral("não há biblioteca de símbolos nesta pasta");
    return std::nullopt;
  }
  std::vector<std::pair<QString, QByteArray>> zip;
  QJsonObject board_paths, image_paths;
  QJsonArray root_buttons, root_images;
  QStringList root_ids;
  ExportSummary summary;
  const QSize side(CellLayout::kClassicCell, CellLayout::kClassicCell);
  for (size_t c = 0; c < categories.size(); ++c) {
    const auto& category = categories[c];
    // Boards are numbered from c1 in ListCategories order, so their ids and paths are unique
    // within the zip.
    const QString board_id = QStringLiteral("c%1").arg(c + 1), board_path = QStringLiteral("boards/%1.obf").arg(board_id);
    QString folder;
    bool readable = true;
    QJsonArray buttons, images;
    QStringList ids;
    for (const QString& path : library.ListCategoryFiles(category.name, &folder, &readable)) {
      const QImage picture = files.LoadPicture(path, side);
      // A picture that fails to load leaves no button and no image, and the next picture takes its
      // number, which keeps the ids consecutive.
      if (picture.isNull()) continue;
      const QString id = QStringLiteral("%1-%2").arg(board_id).arg(ids.size() + 1);
      const QString image_path = QStringLiteral("images/%1.png").arg(id);
      buttons.append(QJsonObject{{"id", id}, {"label", SpokenPictureName(path)}, {"image_id", id}});
      images.append(QJsonObject{{"id", id}, {"path", image_path}, {"content_type", "image/png"},
                                {"width", side.width()}, {"height", side.height()}, {"license", Licence()}});
      image_paths.insert(id, image_path);
      zip.push_back({image_path, Png(picture)});
      ids << id;
      ++summary.pictures;
    }
    // The board is written even when no picture loaded, and the root still links to it, so every
    // category counts in the summary.
    zip.push_back({board_path, Json(Board(board_id, category.shown, buttons, images, ids))});
    board_paths.insert(board_id, board_path);
    // On the root: the category's icon, linked to its board by path.
    const QString icon_id = QStringLiteral("icone-%1").arg(board_id), icon_path = QStringLiteral("images/%1.png").arg(icon_id);
    root_buttons.append(QJsonObject{{"id", board_id}, {"label", category.shown}, {"image_id", icon_id},
                                    {"load_board", QJsonObject{{"id", board_id}, {"path", board_path}}}});
    root_images.append(QJsonObject{{"id", icon_id}, {"path", icon_path}, {"content_type", "image/png"},
                                   {"license", Licence()}});
    image_paths.insert(icon_id, icon_path);
    // scaled with a QSize ignores the aspect ratio by default, so the icon is stretched to the
    // cell size.
    zip.push_back({icon_path, Png(category.icon.scaled(side))});
    root_ids << board_id;
    ++summary.categories;
  }
  // The root board comes last because its buttons are collected in the loop; its grid order lists
  // the category board ids.
  zip.push_back({"boards/root.obf", Json(Board("root", "Directorio Simbolos", root_buttons, root_images, root_ids))});
  board_paths.insert("root", "boards/root.obf");
  zip.push_back({"manifest.json", Json(QJsonObject{{"format", kFormat},
                                                   {"root", "boards/root.obf"},
                                                   {"paths", QJsonObject{{"boards", board_paths}, {"images", image_paths}}}})});
  // A failed write returns no summary and leaves why to WriteZip.
  if (!platform::WriteZip(out_path, zip, why)) return std::nullopt;
  return summary;
}

}  // namespace brindoma
