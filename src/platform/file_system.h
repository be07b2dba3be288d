// Files as the core sees them: a working directory of its own (several
// program copies may share one process, so the process's directory is never
// changed), directory walks and picture loading.
//
// Names are matched without regard to letter case, as the symbol library was
// made on a system that ignores it: "Comida.BMP" answers to "comida.bmp".
// Walks list entries sorted by name ignoring case, so a board keeps its
// order from run to run.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/write_outcome.h"

namespace brindoma::platform {

struct DirEntry {
  QString name;
  bool is_directory = false;
  // The name on disk is not valid UTF-8 (a folder copied from an older
  // system, say): `name` is a readable form of it, by which it can be used.
  bool undecodable = false;
};

class FileSystem {
 public:
  // The most pixels a BMP may declare: four times a 1024 x 768 screen, more
  // than any symbol needs.
  static constexpr qint64 kMaxBitmapPixels = 4 * 1024 * 768;
  // The most pixels a PNG may declare (decoded whole): a 12-megapixel
  // camera's photo, 48 MB decoded.
  static constexpr qint64 kMaxDecodedPixels = 4096 * 3072;
  // JPEG decodes straight to a fraction of its size, so it may declare more:
  // a 50-megapixel camera's photo.
  static constexpr qint64 kMaxScaledPixels = 8192 * 6144;

  // What a picture file's first bytes and header say, before any decode.
  struct PictureHeader {
    QByteArray format;  // "bmp", "png" or "jpeg"
    QSize size;
    // The file as it is now: a picture decoded earlier is still this one
    // only while both are the same.
    qint64 file_bytes = 0;
    qint64 modified_ms = 0;
  };
  // The header of a BMP, PNG or JPEG file, told by its content whatever its
  // name; nothing for any other content, or for one that declares more
  // pixels than its format may have. Safe on any thread.
  static std::optional<PictureHeader> Probe(const QString& absolute_path);
  // Decodes a probed picture to fill `size`; null when it can't. Safe on
  // any thread.
  static QImage Decode(const QString& absolute_path, QSize size);
  // The absolute path of a name, found without regard to case.
  QString AbsolutePath(const QString& path) const;
  // The largest file ReadFile() reads whole.
  static constexpr qint64 kMaxReadBytes = 1024 * 1024;

  explicit FileSystem(QString working_directory);

  // Always ends with "/".
  QString WorkingDirectory() const { return working_directory_; }
  bool SetWorkingDirectory(const QString& path);

  // Folders and regular files of the working directory matching `pattern`
  // ("*.*" is every entry, "*.bmp" every name ending in .bmp in any case);
  // "." and "..", pipes, devices and sockets are never listed.
  // `passing_failure`, when given, tells a walk that could not start for a
  // passing reason (too many open files): worth trying again soon.
  std::vector<DirEntry> List(const QString& pattern, bool* passing_failure = nullptr) const;

  // Loads a picture and scales it to fill `size`; null when the file is
  // missing or not a picture. Relative paths start at the working directory.
  QImage LoadPicture(const QString& path, QSize size);
  int picture_loads() const { return picture_loads_; }

  // Why a file could not be read.
  enum class ReadProblem {
    kNone,
    kMissing,
    kTooLarge,    // larger than asked for: refused by its size, unread
    kUnreadable,  // not a regular file, no permission, a failing disk
    kBusy,        // a passing shortage (too many open files, no memory): try again later
  };
  // The file's bytes; nothing when it can't be read, is not a regular file,
  // or is larger than `max_bytes` (and then why, in `problem`).
  std::optional<QByteArray> ReadFile(const QString& path, qint64 max_bytes = kMaxReadBytes,
                                     ReadProblem* problem = nullptr) const;
  // The size of a regular file; nothing when there is none at `path`.
  std::optional<qint64> RegularFileSize(const QString& path) const;
  bool Exists(const QString& path) const;
  // What the file at `path` is now (exists is false when there is none).
  // With `content`, the bytes just read from it (or written to it), whose
  // digest is taken instead of reading the file again: should the file
  // change in between, its time no longer matches, which is safe. A file
  // larger than kMaxReadBytes is known by its size and time alone (this
  // program writes none so large, and hashing one would hold the window).
  FileStamp Stamp(const QString& path, const QByteArray* content = nullptr) const;
  // Writes a temporary file beside `path`, checks every write, the flush to
  // the disk and the close, then renames it over `path`, so the old content
  // stays whole until the new one is complete and on disk. On any failure
  // the temporary file is removed and the old file is left as it was. With
  // `expected`, the file is written only if it is still what was read; when
  // that can't be told for a passing reason (too many open files), nothing
  // is written and the failure says so (not kChangedOnDisk).
  // kOwnerOnly: only the user may read or write it, whatever it was before.
  enum class FileAccess { kAsBefore, kOwnerOnly };
  WriteOutcome WriteFileAtomic(const QString& path, const QByteArray& bytes, const FileStamp* expected = nullptr,
                               FileAccess access = FileAccess::kAsBefore);
  // Folders, for what is written whole into a folder of its own first and
  // then moved into place: false when it can't be done.
  bool MakeDirectory(const QString& path);
  // Renames a file or folder; never replaces anything at `to`.
  bool Rename(const QString& from, const QString& to);
  // Removes a folder and everything in it (links are removed, not followed).
  bool RemoveTree(const QString& path);
  // Keeps the file at `path` under `copy` too (a hard link, or a copy where
  // the disk has none); an existing `copy` is never replaced.
  WriteOutcome KeepCopy(const QString& path, const QString& copy);
  // Keeps the file at `path` under the first free name of `path`.bak,
  // .bak2, ... .bak99, before something replaces it.
  WriteOutcome KeepBackup(const QString& path);
  // Tests simulate a crash: the write stops after this many bytes.
  void SetWriteLimitForTest(std::optional<qint64> limit) { write_limit_ = limit; }
  // Tests simulate a disk that refuses writes: every write fails with this
  // system error (ENOSPC for a full disk) once the temporary file exists.
  void SetWriteErrorForTest(std::optional<int> error_number) { write_error_ = error_number; }
  // Tests simulate a process out of file descriptors: no file can be
  // opened for reading, no folder walked (EMFILE) until it is turned off.
  void SetOutOfDescriptorsForTest(bool out) { out_of_descriptors_ = out; }

  // The real path of `path`, matching each name without regard to case.
  QString Resolve(const QString& path) const;

 private:
  QString Absolute(const QString& path) const;
  // `path` with any readable form of an undecodable name in it replaced by
  // a path the system can open.
  QString Real(const QString& path) const;
  static QImage Read(const QString& path, QSize size);
  // The header of a picture file already open (at its start).
  static std::optional<PictureHeader> ProbeOpen(QFile& file, const QFileInfo& info);

  QString working_directory_;
  // Readable path of an undecodable entry -> a path to it through a handle
  // kept open for the program's life (/proc/self/fd/N).
  mutable std::map<QString, QString> undecodable_;
  int picture_loads_ = 0;
  std::optional<qint64> write_limit_;
  std::optional<int> write_error_;
  bool out_of_descriptors_ = false;
};

}  // namespace brindoma::platform
