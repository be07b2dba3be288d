/*
 * Imports an Open Board Format file, either a lone .obf or a zipped .obz, into the symbol library.
 * Run reads the source; for a zip, CheckZip vets entry names, sizes and the manifest. Run then
 * walks the boards breadth first from the root, following link buttons, and turns each board that
 * has words into a category, noting what it leaves out. Write builds every category in a dot-named
 * staging folder inside the library and then moves each folder and its icon in, undoing earlier
 * moves if one fails.
 */
#include "boards/board_import.h"

#include <QBuffer>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRandomGenerator>
#include <deque>
#include <map>
#include <memory>
#include <set>

#include "board/cell_words.h"
#include "boards/open_board.h"
#include "library/symbol_library.h"
#include "platform/zip_archive.h"

namespace brindoma {

namespace {

const QString kLibrary = QStringLiteral("Directorio Simbolos/");

// A name as a file or folder may carry it: no separators or control
// characters, no leading dot, not empty, not too long.
QString SafeName(const QString& name) {
  QString safe;
  for (const QChar c : name) {
    // Control characters, DEL and both slashes are dropped rather than replaced, so "a/b" becomes
    // "ab".
    if (c.unicode() < 0x20 || c == u'/' || c == u'\\' || c.unicode() == 0x7f) continue;
    safe += c;
  }
  // Cut to 80 characters after trimming; a name left empty, such as one made only of dots, spaces
  // or separators, gets the fallback name.
  safe = safe.trimmed().left(80);
  while (safe.startsWith(u'.')) safe.remove(0, 1);
  return safe.isEmpty() ? QStringLiteral("sem nome") : safe;
}

// A path inside the zip that stays inside it.
bool InsideName(const QString& name) {
  // Rejects absolute paths, backslashes, colons and any part equal to "..", so "a/../b" fails as a
  // whole; empty parts and "." pass.
  if (name.isEmpty() || name.startsWith(u'/') || name.contains(u'\\') || name.contains(u':')) return false;
  for (const QString& part : name.split(u'/')) {
    if (part == u"..") return false;
  }
  return true;
}

struct Picture {
  QString word;       // shown on a card
  QString spoken;     // the file's name, which is what the program says
  QByteArray bytes;   // the image file's, or empty: a card is drawn
  QByteArray format;  // "bmp", "png" or "jpeg"
};
struct Category {
  QString name;
  std::vector<Picture> pictures;
};

// The image's format when its header is one the library takes, within the
// library's own bounds.
QByteArray CheckedFormat(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // The format comes from the bytes and not from a file name, and the pixel count is checked
  // against the file system's limit for that format.
  const QByteArray format = reader.format().toLower();
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty()) return {};
  // Width times height is computed in 64 bits so that large dimensions cannot overflow int.
  const qint64 pixels = qint64(size.width()) * size.height();
  if (format == "bmp" && pixels <= platform::FileSystem::kMaxBitmapPixels) return format;
  if (format == "png" && pixels <= platform::FileSystem::kMaxDecodedPixels) return format;
  // Both JPEG spellings come back as "jpeg", which Write turns into a .jpg extension.
  if ((format == "jpeg" || format == "jpg") && pixels <= platform::FileSystem::kMaxScaledPixels) return "jpeg";
  return {};
}

QByteArray Bmp(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
  return bytes;
}

// A card with the word, as the library's pictures are lettered.
QImage Card(const QString& word) {
  QImage card(64, 64, QImage::Format_RGB32);
  card.fill(Qt::white);
  QPainter painter(&card);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setPen(Qt::black);
  const CellWords words = LetterCellWords(word, 62);
  DrawCellWords(painter, QRectF(0, 0, 64, 64), words);
  painter.setPen(QColor(90, 90, 90));
  painter.drawRect(0, 0, 63, 63);
  return card;
}

// Holds one import's state: the open zip or the lone board's bytes, the manifest's id-to-path map,
// the gathered categories and the summary.
class Importer {
 public:
  Importer(platform::FileSystem& files, QString directory, const ImportLimits& limits)
      : files_(files), directory_(std::move(directory)), limits_(limits) {}

  std::optional<ImportSummary> Run(const QString& file, QString* why);

 private:
  bool ReadSource(const QString& file, QString* why);
  bool CheckZip(QString* why);
  std::optional<OpenBoard> Board(const QString& path, QString* why);
  QByteArray ImageBytes(const OpenBoard& board, const QString& image_id, const QString& word);
  bool Write(QString* why);

  platform::FileSystem& files_;
  QString directory_;
  ImportLimits limits_;
  std::unique_ptr<platform::ZipReader> zip_;
  QByteArray single_;  // a lone .obf
  // The empty key holds the root board's path.
  std::map<QString, QString> board_paths_;  // manifest: id -> path
  std::vector<Category> categories_;
  ImportSummary summary_;
  // Buttons counted across every board read so far, checked against limits_.buttons.
  int buttons_ = 0;
};

bool Importer::ReadSource(const QString& file, QString* why) {
  // The size is checked before reading, and the read itself is capped by the same limit.
  const auto size = files_.RegularFileSize(file);
  if (!size) {
    *why = QStringLiteral("o ficheiro não existe ou não é um ficheiro");
    return false;
  }
  if (*size > limits_.file_bytes) {
    *why = QStringLiteral("o ficheiro é grande demais (mais de %1 MB)").arg(limits_.file_bytes / (1024 * 1024));
    return false;
  }
  platform::FileSystem::ReadProblem problem{};
  const auto bytes = files_.ReadFile(file, limits_.file_bytes, &problem);
  if (!bytes) {
    *why = QStringLiteral("o ficheiro não se pode ler");
    return false;
  }
  // A zip starts with "PK"; any other file is kept whole and parsed later as one board.
  if (bytes->startsWith("PK")) {
    zip_ = platform::ZipReader::FromBytes(*bytes, why);
    return zip_ && CheckZip(why);
  }
  single_ = *bytes;
  return true;
}

bool Importer::CheckZip(QString* why) {
  const auto& entries = zip_->entries();
  if (static_cast<int>(entries.size()) > limits_.entries) {
    *why = QStringLiteral("o ficheiro tem entradas a mais (%1)").arg(entries.size());
    return false;
  }
  qint64 total = 0;
  for (const auto& entry : entries) {
    // A single entry marked as a link or named outside the zip fails the whole import.
    if (!InsideName(entry.name) || entry.link) {
      *why = QStringLiteral("o ficheiro tem uma entrada que sai da pasta: %1").arg(entry.name.left(80));
      return false;
    }
    total += entry.size;
    // The ratio test covers only entries over 1 MB and counts a compressed size of 0 as 1. With a
    // ratio of 100, a 5 MB entry stored in 20 KB, which expands about 256 times, is refused.
    if (entry.size > 1024 * 1024 && entry.size > qint64(limits_.ratio) * std::max<qint64>(entry.compressed, 1)) {
      *why = QStringLiteral("o ficheiro parece uma bomba zip: %1 comprime-se %2 vezes")
                 .arg(entry.name.left(80))
                 .arg(entry.size / std::max<qint64>(entry.compressed, 1));
      return false;
    }
  }
  // The total is the sum of the declared uncompressed sizes of all entries.
  if (total > limits_.unpacked_bytes) {
    *why = QStringLiteral("o ficheiro descomprimido passaria de %1 MB").arg(limits_.unpacked_bytes / (1024 * 1024));
    return false;
  }
  const auto manifest = zip_->Read(QStringLiteral("manifest.json"), OpenBoard::kMaxJsonBytes);
  // Nesting depth is measured on the raw bytes before QJsonDocument parses them.
  if (!manifest || OpenBoard::NestingDepth(*manifest) > OpenBoard::kMaxDepth) {
    *why = QStringLiteral("o ficheiro não tem um manifest.json legível");
    return false;
  }
  const QJsonObject root = QJsonDocument::fromJson(*manifest).object();
  const QJsonObject boards = root.value(QStringLiteral("paths")).toObject().value(QStringLiteral("boards")).toObject();
  for (auto it = boards.begin(); it != boards.end(); ++it) board_paths_[it.key()] = it.value().toString();
  // The root path is stored under the empty id, after the manifest's boards, and Run starts its
  // walk there.
  board_paths_[QString()] = root.value(QStringLiteral("root")).toString();
  if (board_paths_[QString()].isEmpty()) {
    *why = QStringLiteral("o manifest.json não diz qual é o quadro principal");
    return false;
  }
  return true;
}

std::optional<OpenBoard> Importer::Board(const QString& path, QString* why) {
  // A lone board has no other boards, so every path gives the same bytes.
  if (!zip_) return OpenBoard::Parse(single_, why);
  if (!InsideName(path)) {
    *why = QStringLiteral("caminho fora do ficheiro");
    return std::nullopt;
  }
  const auto bytes = zip_->Read(path, OpenBoard::kMaxJsonBytes);
  if (!bytes) {
    *why = QStringLiteral("%1 falta, está danificado ou é grande demais").arg(path.left(80));
    return std::nullopt;
  }
  return OpenBoard::Parse(*bytes, why);
}

QByteArray Importer::ImageBytes(const OpenBoard& board, const QString& image_id, const QString& word) {
  // An empty id, or an id the board does not list, gives no bytes, and the button becomes a drawn
  // card.
  const OpenBoard::Image* image = image_id.isEmpty() ? nullptr : board.FindImage(image_id);
  if (!image) return {};
  QByteArray bytes;
  // A data URI is decoded from the text after its first comma; a base64 error leaves the bytes
  // empty, so the button becomes a card.
  if (image->data.startsWith(QStringLiteral("data:")) && image->data.contains(QStringLiteral(";base64,"))) {
    const auto decoded = QByteArray::fromBase64Encoding(image->data.section(u',', 1).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (decoded) bytes = *decoded;
  } else if (!image->path.isEmpty() && zip_ && InsideName(image->path)) {
    bytes = zip_->Read(image->path, limits_.image_bytes).value_or(QByteArray());
  } else if (image->url_only) {
    summary_.left_out << QStringLiteral("a imagem de \"%1\" só tem endereço na Internet: não é descarregada").arg(word);
  }
  // Bytes that are not an acceptable BMP, PNG or JPEG are dropped with a note, and a card is drawn
  // instead.
  if (!bytes.isEmpty() && CheckedFormat(bytes).isEmpty()) {
    summary_.left_out << QStringLiteral("a imagem de \"%1\" não é BMP, PNG ou JPEG aceitável").arg(word);
    bytes.clear();
  }
  return bytes;
}

std::optional<ImportSummary> Importer::Run(const QString& file, QString* why) {
  if (!ReadSource(file, why)) return std::nullopt;
  struct Pending {
    QString path;
    QString name;  // the category's, from the button that led to it
    int depth;
  };
  // The walk starts at the manifest's root for a zip, or at an empty path for a lone board, which
  // Board ignores; depth 0 marks the root.
  std::deque<Pending> queue{{zip_ ? board_paths_[QString()] : QString(), QString(), 0}};
  // seen holds every path ever queued, so a board linked from several buttons, or from a cycle, is
  // read once.
  std::set<QString> seen{queue.front().path};
  std::map<QString, QString> names_by_path;
  while (!queue.empty()) {
    const Pending pending = queue.front();
    queue.pop_front();
    // seen counts queued boards as well as read ones, so the limit can end the import while boards
    // still wait.
    if (static_cast<int>(seen.size()) > limits_.boards) {
      *why = QStringLiteral("o ficheiro tem quadros a mais (mais de %1)").arg(limits_.boards);
      return std::nullopt;
    }
    QString board_why;
    const auto board = Board(pending.path, &board_why);
    // Only a failing root ends the import; a linked board that fails is noted and skipped.
    if (!board) {
      if (pending.depth == 0) {
        *why = board_why;
        return std::nullopt;
      }
      summary_.left_out << QStringLiteral("o quadro \"%1\": %2").arg(pending.name, board_why);
      continue;
    }
    buttons_ += static_cast<int>(board->buttons.size());
    if (buttons_ > limits_.buttons) {
      *why = QStringLiteral("o ficheiro tem botões a mais (mais de %1)").arg(limits_.buttons);
      return std::nullopt;
    }
    Category category;
    // The root takes its own name, or Quadro when it has none; other boards take the name of the
    // button that led to them.
    category.name = pending.depth == 0 ? (board->name.isEmpty() ? QStringLiteral("Quadro") : board->name)
                                       : pending.name;
    for (const OpenBoard::Button& button : board->buttons) {
      const QString word = button.label.isEmpty() ? button.vocalization : button.label;
      // Buttons with an action or a sound are noted and left out, even when they also link a board
      // or carry a picture.
      if (!button.action.isEmpty() || button.sound) {
        summary_.left_out << QStringLiteral("\"%1\": %2").arg(word.isEmpty() ? button.id : word,
                                                             button.sound ? QStringLiteral("é um som")
                                                                          : QStringLiteral("é uma acção (%1)").arg(button.action));
        continue;
      }
      if (!button.load_board_id.isEmpty() || !button.load_board_path.isEmpty()) {
        QString path = button.load_board_path;
        // A link by path takes precedence; a link by id is looked up in the manifest.
        if (path.isEmpty() && board_paths_.count(button.load_board_id)) path = board_paths_[button.load_board_id];
        if (!zip_ || path.isEmpty()) {
          summary_.left_out << QStringLiteral("\"%1\": leva a um quadro que não vem no ficheiro").arg(word);
          continue;
        }
        // A path already seen is skipped with no note.
        if (!seen.insert(path).second) continue;
        // Boards below the root's own links are named after their parent.
        const QString child = word.isEmpty() ? QStringLiteral("Quadro") : word;
        // For example, a root button Comida leading to a board with a button Fruta gives the
        // categories Comida and Comida › Fruta.
        queue.push_back({path, pending.depth == 0 ? child : category.name + QStringLiteral(" › ") + child,
                         pending.depth + 1});
        continue;
      }
      // Buttons with neither a label nor a vocalization are dropped with no note.
      if (word.isEmpty()) continue;
      const QByteArray bytes = ImageBytes(*board, button.image_id, word);
      // The program says a picture's file name: a vocalization that differs
      // from the label names the file, and the label stays on its card.
      const QString spoken = button.vocalization.isEmpty() ? word : button.vocalization;
      category.pictures.push_back({word, spoken, bytes, bytes.isEmpty() ? QByteArray() : CheckedFormat(bytes)});
    }
    // A board with no pictures, such as one made only of links, adds no category.
    if (!category.pictures.empty()) categories_.push_back(std::move(category));
  }
  if (categories_.empty()) {
    *why = QStringLiteral("o ficheiro não tem nenhuma palavra para importar");
    return std::nullopt;
  }
  if (!Write(why)) return std::nullopt;
  return summary_;
}

bool Importer::Write(QString* why) {
  const QString library = directory_ + kLibrary;
  // The staging folder sits inside the library, so the final moves are renames within one tree;
  // its name ends in the eight hex digits of a random 32-bit value.
  const QString staging = library + QStringLiteral(".importacao-%1").arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0'));
  if (!files_.MakeDirectory(staging)) {
    *why = QStringLiteral("não foi possível escrever na biblioteca");
    return false;
  }
  auto fail = [&](const QString& what) {
    files_.RemoveTree(staging);
    *why = what;
    return false;
  };
  // Names are compared in lower case, so a new folder cannot differ from an existing one by case
  // alone.
  std::set<QString> taken;  // names in the library, without regard to case
  for (const auto& entry : platform::FileSystem(library).List(QStringLiteral("*.*"))) taken.insert(entry.name.toLower());
  std::vector<QString> folders;
  for (const Category& category : categories_) {
    QString folder = SafeName(category.name);
    // If Comida already exists, the next tries are Comida (2), Comida (3) and so on, until neither
    // the folder nor its .bmp is taken.
    for (int n = 2; taken.count(folder.toLower()) || taken.count((folder + QStringLiteral(".bmp")).toLower()); ++n) {
      folder = SafeName(category.name) + QStringLiteral(" (%1)").arg(n);
    }
    taken.insert(folder.toLower());
    taken.insert((folder + QStringLiteral(".bmp")).toLower());
    folders.push_back(folder);
    if (!files_.MakeDirectory(staging + u'/' + folder)) return fail(QStringLiteral("não foi possível criar %1").arg(folder));
    // Numbers have two digits, or three past 99 pictures, so the files sort in board order by
    // name, and two pictures with the same spoken name stay apart.
    const int digits = category.pictures.size() > 99 ? 3 : 2;
    std::set<QString> names;
    QImage icon;
    for (size_t i = 0; i < category.pictures.size(); ++i) {
      const Picture& picture = category.pictures[i];
      QString name = QStringLiteral("%1 %2").arg(int(i + 1), digits, 10, QChar(u'0')).arg(SafeName(picture.spoken));
      // A card is written as BMP; other images keep their checked format, with jpeg written as
      // .jpg.
      const QByteArray extension = picture.bytes.isEmpty() ? "bmp" : picture.format == "jpeg" ? "jpg" : picture.format;
      name += u'.' + QString::fromLatin1(extension);
      QByteArray bytes = picture.bytes;
      if (bytes.isEmpty()) {
        bytes = Bmp(Card(picture.word));
        ++summary_.cards;
      }
      // The first picture, whether image or card, becomes the category's icon, stretched to 64 x
      // 64.
      if (icon.isNull()) icon = QImage::fromData(bytes).scaled(64, 64, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      if (!files_.WriteFileAtomic(staging + u'/' + folder + u'/' + name, bytes).ok()) {
        return fail(QStringLiteral("não foi possível escrever %1 (o disco está cheio?)").arg(name));
      }
      ++summary_.pictures;
    }
    // Categories are never empty, so the icon is still null only when no picture decoded; it then
    // becomes a card with the category's name.
    if (icon.isNull()) icon = Card(category.name);
    if (!files_.WriteFileAtomic(staging + u'/' + folder + QStringLiteral(".bmp"), Bmp(icon)).ok()) {
      return fail(QStringLiteral("não foi possível escrever o ícone de %1").arg(folder));
    }
  }
  // Everything is written: into the library, each category with its icon.
  // Should a move fail, those already moved go back.
  std::vector<std::pair<QString, QString>> moved;
  for (const QString& folder : folders) {
    // Each category is moved in two renames: its folder, then its .bmp icon beside it.
    for (const QString& name : {folder, folder + QStringLiteral(".bmp")}) {
      if (!files_.Rename(staging + u'/' + name, library + name)) {
        // Earlier moves are undone in reverse order, back into staging, and fail then removes the
        // staging tree.
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) files_.Rename(it->second, it->first);
        return fail(QStringLiteral("não foi possível pôr %1 na biblioteca").arg(folder));
      }
      moved.push_back({staging + u'/' + name, library + name});
    }
  }
  files_.RemoveTree(staging);
  // The summary lists the folder names actually written, which may carry a (n) suffix.
  summary_.categories = QStringList(folders.begin(), folders.end());
  return true;
}

}  // namespace

QString ImportSummary::Text() const {
  QString text = QStringLiteral("Importadas %1 categoria(s) (%2) com %3 imagem(ns), %4 desenhada(s) com a palavra.")
                     .arg(categories.size())
                     .arg(categories.join(QStringLiteral(", ")))
                     .arg(pictures)
                     .arg(cards);
  // Each left-out note goes on its own line, after a heading.
  if (!left_out.isEmpty()) text += QStringLiteral("\nDeixado de fora:\n- ") + left_out.join(QStringLiteral("\n- "));
  return text;
}

std::optional<ImportSummary> ImportBoards(platform::FileSystem& files, const QString& working_directory,
                                          const QString& file, QString* why, const ImportLimits& limits) {
  // A fresh Importer per call, so no state carries from one import to the next.
  return Importer(files, working_directory, limits).Run(file, why);
}

}  // namespace brindoma
