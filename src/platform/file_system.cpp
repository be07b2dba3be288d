#include "platform/file_system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSaveFile>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brindoma::platform {

namespace {

QString WithSlash(QString path) {
  if (!path.endsWith('/')) path += '/';
  return path;
}

// Wildcards as directory listings have them: '*' any run of characters, '?'
// any one, letters without regard to case. "*.*" traditionally matches every
// name, even those without a dot. Matched by hand: a category of hundreds of
// pictures is listed at every opening.
bool WildcardMatch(QStringView name, QStringView pattern) {
  if (pattern == u"*.*") return true;
  qsizetype n = 0, p = 0, star = -1, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == u'*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() &&
               (pattern[p] == u'?' || pattern[p].toCaseFolded() == name[n].toCaseFolded())) {
      ++p;
      ++n;
    } else if (star >= 0) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

}  // namespace

FileSystem::FileSystem(QString working_directory)
    : working_directory_(WithSlash(QDir::cleanPath(working_directory))) {}

QString FileSystem::Absolute(const QString& path) const {
  return Real(QDir::isAbsolutePath(path) ? path : working_directory_ + path);
}

QString FileSystem::Real(const QString& path) const {
  // The longest readable prefix naming an undecodable entry is replaced
  // (later keys sort after their prefixes), then again for an undecodable
  // entry inside it, which is known by its handle's path.
  QString real = path;
  for (int depth = 0; depth < 8 && !undecodable_.empty(); ++depth) {
    auto it = std::find_if(undecodable_.rbegin(), undecodable_.rend(), [&](const auto& alias) {
      return real == alias.first || real.startsWith(alias.first + '/');
    });
    if (it == undecodable_.rend()) break;
    real = it->second + real.mid(it->first.size());
  }
  return real;
}

QString FileSystem::Resolve(const QString& path) const {
  const QString absolute = QDir::cleanPath(Absolute(path));
  if (QFileInfo::exists(absolute)) return absolute;
  // Walk down from the root, matching each part without regard to case.
  const QStringList parts = absolute.split('/', Qt::SkipEmptyParts);
  QString current = "/";
  for (const QString& part : parts) {
    const QString exact = current + part;
    if (QFileInfo::exists(exact)) {
      current = exact + "/";
      continue;
    }
    const QStringList names = QDir(current).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    auto it = std::find_if(names.begin(), names.end(),
                           [&](const QString& n) { return n.compare(part, Qt::CaseInsensitive) == 0; });
    if (it == names.end()) return absolute;
    current += *it + "/";
  }
  current.chop(1);
  return current;
}

bool FileSystem::SetWorkingDirectory(const QString& path) {
  const QString resolved = Resolve(path);
  const QFileInfo info(resolved);
  if (!info.isDir() || !info.isExecutable()) return false;
  working_directory_ = WithSlash(resolved);
  return true;
}

std::vector<DirEntry> FileSystem::List(const QString& pattern) const {
  std::vector<DirEntry> entries;
  // The system's own walk: Qt's leaves out names that aren't valid UTF-8,
  // and a carer's folder must never vanish from the board without a word.
  DIR* dir = opendir(QFile::encodeName(working_directory_).constData());
  if (!dir) return entries;
  while (const dirent* entry = readdir(dir)) {
    const QByteArray raw(entry->d_name);
    if (raw == "." || raw == "..") continue;
    QString name = QString::fromUtf8(raw);
    const bool undecodable = name.toUtf8() != raw;
    if (undecodable) name = QString::fromLatin1(raw);  // most often a Windows name
    if (!WildcardMatch(name, pattern)) continue;
    // Only folders and regular files: reading a pipe, a device or a socket
    // would block the program or never end. Links are followed.
    unsigned char type = entry->d_type;
    if (type == DT_UNKNOWN || type == DT_LNK) {
      struct stat st {};
      if (fstatat(dirfd(dir), raw.constData(), &st, 0) != 0) continue;
      type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
    }
    if (type != DT_DIR && type != DT_REG) continue;
    if (undecodable) {
      const QString readable = QDir::cleanPath(working_directory_ + name);
      if (!undecodable_.count(readable)) {
        const int handle = openat(dirfd(dir), raw.constData(), O_PATH | O_CLOEXEC);
        if (handle < 0) continue;
        undecodable_[readable] = QStringLiteral("/proc/self/fd/%1").arg(handle);
      }
    }
    entries.push_back({name, type == DT_DIR, undecodable});
  }
  closedir(dir);
  std::sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) {
    const int c = a.name.compare(b.name, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a.name < b.name;
  });
  return entries;
}

QImage FileSystem::Read(const QString& path, QSize size) {
  if (!QFileInfo(path).isFile()) return {};
  QImageReader reader(path);
  reader.setAutoTransform(false);
  // A format that can decode straight to the cell's size (JPEG) does so
  // at any size; one that must decode every pixel first is refused beyond
  // a size no symbol needs (a phone camera's photo), so that opening a
  // category never stalls the scan.
  if (!reader.supportsOption(QImageIOHandler::ScaledSize)) {
    const QSize full = reader.size();
    if (!full.isValid() || qint64(full.width()) * full.height() > kMaxDecodedPixels) return {};
  }
  const QByteArray format = reader.format();
  if (format == "bmp" || !reader.size().isValid()) {
    reader.setScaledSize(size);
    return reader.read();
  }
  // A photo or drawing keeps its shape: fitted into the cell, centred on
  // white, where a symbol bitmap fills its cell as it always has.
  const QSize fitted = reader.size().scaled(size, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
  reader.setScaledSize(fitted);
  const QImage picture = reader.read();
  if (picture.isNull()) return picture;
  // Drawn over white also when it fills the cell: what is transparent in a
  // drawing shows as the paper, not as black.
  QImage cell(size, QImage::Format_RGB32);
  cell.fill(Qt::white);
  QPainter painter(&cell);
  painter.drawImage(QPoint((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2), picture);
  painter.end();
  return cell;
}

QImage FileSystem::LoadPicture(const QString& path, QSize size) {
  ++picture_loads_;
  // A file that claims an absurd size is refused before anything is
  // allocated for it: no symbol picture comes near 64 MB decoded.
  static const bool limited = (QImageReader::setAllocationLimit(64), true);
  (void)limited;
  // Names from a walk are exact; only a name that isn't is looked for
  // without regard to case.
  QImage image = Read(Absolute(path), size);
  if (image.isNull() && !QFileInfo::exists(Absolute(path))) image = Read(Resolve(path), size);
  if (image.isNull()) return {};
  if (image.size() != size) image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return image.convertToFormat(QImage::Format_RGB32);
}

std::optional<QByteArray> FileSystem::ReadFile(const QString& path, qint64 max_bytes) const {
  const QString resolved = Resolve(path);
  const QFileInfo info(resolved);
  if (!info.isFile() || info.size() > max_bytes) return std::nullopt;
  QFile file(resolved);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  // Read no more than allowed, even if the file grew since it was measured.
  QByteArray bytes = file.read(max_bytes + 1);
  if (bytes.size() > max_bytes) return std::nullopt;
  return bytes;
}

std::optional<qint64> FileSystem::RegularFileSize(const QString& path) const {
  const QFileInfo info(Resolve(path));
  if (!info.isFile()) return std::nullopt;
  return info.size();
}

bool FileSystem::Exists(const QString& path) const { return QFileInfo::exists(Resolve(path)); }

bool FileSystem::WriteFileAtomic(const QString& path, const QByteArray& bytes) {
  QSaveFile file(Resolve(path));
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (write_limit_ && *write_limit_ < bytes.size()) {
    file.write(bytes.left(*write_limit_));
    file.cancelWriting();  // the crash: nothing is renamed over the store
    file.commit();
    return false;
  }
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    file.commit();
    return false;
  }
  return file.commit();
}

}  // namespace brindoma::platform
