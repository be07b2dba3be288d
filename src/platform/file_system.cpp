#include "platform/file_system.h"

#include <cstdio>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QCryptographicHash>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brindoma::platform {

namespace {

// A failure that goes by itself: too many open files, no memory for now.
bool PassingShortage(int error_number) {
  return error_number == EMFILE || error_number == ENFILE || error_number == ENOMEM || error_number == EAGAIN ||
         error_number == EINTR;
}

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

mode_t CurrentUmask() {
  // Read by setting it, so set it straight back.
  const mode_t mask = umask(022);
  umask(mask);
  return mask;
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

std::vector<DirEntry> FileSystem::List(const QString& pattern, bool* passing_failure) const {
  std::vector<DirEntry> entries;
  if (passing_failure) *passing_failure = false;
  // The system's own walk: Qt's leaves out names that aren't valid UTF-8,
  // and a carer's folder must never vanish from the board without a word.
  DIR* dir = out_of_descriptors_ ? nullptr : opendir(QFile::encodeName(working_directory_).constData());
  if (!dir) {
    if (passing_failure) *passing_failure = out_of_descriptors_ || PassingShortage(errno);
    return entries;
  }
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

std::optional<FileSystem::PictureHeader> FileSystem::Probe(const QString& absolute_path) {
  QFile file(absolute_path);
  const QFileInfo info(absolute_path);
  if (!info.isFile() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
  return ProbeOpen(file, info);
}

std::optional<FileSystem::PictureHeader> FileSystem::ProbeOpen(QFile& file, const QFileInfo& info) {
  const QByteArray magic = file.read(8);
  PictureHeader header;
  header.file_bytes = info.size();
  header.modified_ms = info.fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch();
  // Told by content, and read only by the reader of that format: a file
  // named ".png" that holds a compressed drawing or anything else some other
  // reader would take is no picture here.
  if (magic.startsWith("BM")) header.format = "bmp";
  else if (magic.startsWith("\x89PNG\r\n\x1a\n")) header.format = "png";
  else if (magic.startsWith("\xff\xd8\xff")) header.format = "jpeg";
  else return std::nullopt;
  file.seek(0);
  QImageReader reader(&file, header.format);
  reader.setDecideFormatFromContent(false);
  header.size = reader.size();
  if (!header.size.isValid() || header.size.isEmpty()) return std::nullopt;
  const qint64 pixels = qint64(header.size.width()) * header.size.height();
  const qint64 bound = header.format == "jpeg" ? kMaxScaledPixels
                       : header.format == "png" ? kMaxDecodedPixels
                                                : kMaxBitmapPixels;
  if (pixels > bound) return std::nullopt;
  return header;
}

QImage FileSystem::Decode(const QString& absolute_path, QSize size) { return Read(absolute_path, size); }

QString FileSystem::AbsolutePath(const QString& path) const {
  const QString absolute = Absolute(path);
  return QFileInfo::exists(absolute) ? absolute : Resolve(path);
}

QImage FileSystem::Read(const QString& path, QSize size) {
  // One open for the header and the pixels: a category's icons are read
  // at start-up, and each open costs as much as a small icon's decode.
  QFile file(path);
  const QFileInfo info(path);
  if (!info.isFile() || !file.open(QIODevice::ReadOnly)) return {};
  const auto header = ProbeOpen(file, info);
  if (!header || !file.seek(0)) return {};
  QImageReader reader(&file, header->format);
  reader.setDecideFormatFromContent(false);
  reader.setAutoTransform(false);
  if (header->format == "bmp") {
    reader.setScaledSize(size);
    return reader.read();
  }
  // A photo or drawing keeps its shape: fitted into the cell, centred on
  // white, where a symbol bitmap fills its cell as it always has.
  const QSize fitted = header->size.scaled(size, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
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

std::optional<QByteArray> FileSystem::ReadFile(const QString& path, qint64 max_bytes, ReadProblem* problem) const {
  ReadProblem ignored;
  ReadProblem& why = problem ? *problem : ignored;
  why = ReadProblem::kNone;
  const QByteArray name = QFile::encodeName(Resolve(path));
  // Opened first, then measured through the handle: what is measured is
  // what is read, and a pipe or a device is never read from.
  const int fd = out_of_descriptors_ ? -1 : ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    const int error_number = out_of_descriptors_ ? EMFILE : errno;
    why = error_number == ENOENT ? ReadProblem::kMissing
          : PassingShortage(error_number) ? ReadProblem::kBusy : ReadProblem::kUnreadable;
    return std::nullopt;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    why = ReadProblem::kUnreadable;
    return std::nullopt;
  }
  if (st.st_size > max_bytes) {
    ::close(fd);
    why = ReadProblem::kTooLarge;
    return std::nullopt;
  }
  // Read no more than allowed, even if the file grew since it was measured.
  QByteArray bytes(static_cast<qsizetype>(st.st_size) + 1, Qt::Uninitialized);
  qint64 got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, static_cast<size_t>(bytes.size() - got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error_number = errno;
      ::close(fd);
      why = PassingShortage(error_number) ? ReadProblem::kBusy : ReadProblem::kUnreadable;
      return std::nullopt;
    }
    if (n == 0) break;
    got += n;
    if (got > max_bytes) break;
  }
  ::close(fd);
  if (got > max_bytes) {
    why = ReadProblem::kTooLarge;
    return std::nullopt;
  }
  bytes.truncate(got);
  return bytes;
}

std::optional<qint64> FileSystem::RegularFileSize(const QString& path) const {
  const QFileInfo info(Resolve(path));
  if (!info.isFile()) return std::nullopt;
  return info.size();
}

bool FileSystem::Exists(const QString& path) const { return QFileInfo::exists(Resolve(path)); }

bool FileSystem::MakeDirectory(const QString& path) { return QDir().mkpath(Absolute(path)); }

bool FileSystem::Rename(const QString& from, const QString& to) {
  const QByteArray source = QFile::encodeName(Absolute(from)), target = QFile::encodeName(Absolute(to));
  // renameat2 with RENAME_NOREPLACE would be exact; a check first is enough
  // here, where only this program writes the library's new folders.
  struct stat st {};
  if (lstat(target.constData(), &st) == 0) return false;
  return ::rename(source.constData(), target.constData()) == 0;
}

bool FileSystem::RemoveTree(const QString& path) { return QDir(Absolute(path)).removeRecursively(); }

FileStamp FileSystem::Stamp(const QString& path, const QByteArray* content) const {
  FileStamp stamp;
  const QByteArray name = QFile::encodeName(Resolve(path));
  struct stat st {};
  if (stat(name.constData(), &st) != 0) return stamp;
  stamp.exists = true;
  stamp.size = st.st_size;
  stamp.modified_ns = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  // The content too: an editor may keep the size and, on a coarse clock,
  // the time.
  if (content) {
    stamp.digest = QCryptographicHash::hash(*content, QCryptographicHash::Sha256);
    return stamp;
  }
  if (!S_ISREG(st.st_mode) || st.st_size > kMaxReadBytes) return stamp;
  const int fd = out_of_descriptors_ ? -1 : ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    stamp.unreadable_error = out_of_descriptors_ ? EMFILE : errno;
    return stamp;
  }
  QFile file;
  file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
  QCryptographicHash hash(QCryptographicHash::Sha256);
  hash.addData(&file);
  stamp.digest = hash.result();
  return stamp;
}

namespace {

WriteOutcome Failure(int error_number) {
  using Problem = WriteOutcome::Problem;
  switch (error_number) {
    case ENOSPC:
    case EDQUOT:
      return {Problem::kDiskFull, error_number};
    case EACCES:
    case EPERM:
      return {Problem::kNoPermission, error_number};
    case EROFS:
      return {Problem::kReadOnly, error_number};
    default:
      return {Problem::kFailed, error_number};
  }
}

// Writes all of `bytes`, resuming after interruptions and short writes.
bool WriteAll(int fd, const char* data, qint64 size, int& error_number) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_number = n < 0 ? errno : ENOSPC;
      return false;
    }
    data += n;
    size -= n;
  }
  return true;
}

// Puts what was written on the disk and closes `fd`; false, with the
// system's reason, when the data was not all written or can't be kept. A
// full disk may only show here (network and some journalled file systems).
bool SyncAndClose(int fd, bool written, int& error_number) {
  if (written && fsync(fd) != 0) {
    error_number = errno;
    written = false;
  }
  if (::close(fd) != 0 && written) {
    error_number = errno;
    written = false;
  }
  return written;
}

}  // namespace

WriteOutcome FileSystem::WriteFileAtomic(const QString& path, const QByteArray& bytes, const FileStamp* expected,
                                         FileAccess access) {
  const QString target = Resolve(path);
  if (expected) {
    const FileStamp now = Stamp(target);
    if (now.unreadable_error) return Failure(now.unreadable_error);
    if (now != *expected) return {WriteOutcome::Problem::kChangedOnDisk, 0};
  }
  const QByteArray target_name = QFile::encodeName(target);
  QByteArray temporary = target_name + ".XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return Failure(errno);
  // The new file keeps the old one's permissions (a list only its user may
  // read stays so).
  struct stat old {};
  if (access == FileAccess::kOwnerOnly) fchmod(fd, 0600);
  else if (stat(target_name.constData(), &old) == 0) fchmod(fd, old.st_mode & 07777);
  else fchmod(fd, 0644 & ~CurrentUmask());
  int error_number = 0;
  bool written = true;
  if (write_error_) {
    error_number = *write_error_;
    written = false;
  } else if (write_limit_ && *write_limit_ < bytes.size()) {
    WriteAll(fd, bytes.constData(), *write_limit_, error_number);  // the crash
    error_number = EIO;
    written = false;
  } else {
    written = WriteAll(fd, bytes.constData(), bytes.size(), error_number);
  }
  written = SyncAndClose(fd, written, error_number);
  if (!written || ::rename(temporary.constData(), target_name.constData()) != 0) {
    if (written) error_number = errno;
    ::unlink(temporary.constData());
    return Failure(error_number);
  }
  // The rename itself reaches the disk with the folder.
  const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
  const int dir_fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) {
    fsync(dir_fd);
    ::close(dir_fd);
  }
  return {};
}

WriteOutcome FileSystem::KeepCopy(const QString& path, const QString& copy) {
  const QByteArray from = QFile::encodeName(Resolve(path));
  const QByteArray to = QFile::encodeName(Absolute(copy));
  if (::link(from.constData(), to.constData()) == 0) return {};
  if (errno == EEXIST) return Failure(EEXIST);
  // No hard links here (a FAT stick): the bytes are copied.
  QFile source(QFile::decodeName(from));
  if (!source.open(QIODevice::ReadOnly)) return Failure(EACCES);
  const int fd = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return Failure(errno);
  int error_number = 0;
  bool ok = true;
  while (ok && !source.atEnd()) {
    const QByteArray chunk = source.read(64 * 1024);
    if (chunk.isEmpty() && source.error() != QFileDevice::NoError) {
      error_number = EIO;
      ok = false;
    } else {
      ok = WriteAll(fd, chunk.constData(), chunk.size(), error_number);
    }
  }
  if (!SyncAndClose(fd, ok, error_number)) {
    ::unlink(to.constData());
    return Failure(error_number);
  }
  return {};
}

WriteOutcome FileSystem::KeepBackup(const QString& path) {
  WriteOutcome kept{WriteOutcome::Problem::kFailed, EEXIST};
  for (int n = 1; n < 100 && !kept.ok() && kept.error_number == EEXIST; ++n) {
    kept = KeepCopy(path, path + ".bak" + (n == 1 ? QString() : QString::number(n)));
  }
  return kept;
}

}  // namespace brindoma::platform
