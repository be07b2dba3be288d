// How a file save ended, and what the carer is told when it failed.
//
//   const WriteOutcome outcome = files.WriteFileAtomic(path, bytes, &read_stamp);
//   if (!outcome.ok()) tell(outcome.Describe(QStringLiteral("a lista não foi guardada")));
#pragma once

#include <QByteArray>
#include <QString>

namespace brindoma::platform {

// What a file was when it was read, to tell later whether someone else has
// written it since.
struct FileStamp {
  bool exists = false;
  qint64 size = 0;
  qint64 modified_ns = 0;
  QByteArray digest;  // SHA-256 of the content
  // The content could not be read for its digest (the system's code): the
  // file may be the same, but can't be shown to be.
  int unreadable_error = 0;

  bool operator==(const FileStamp& other) const {
    return exists == other.exists && size == other.size && modified_ns == other.modified_ns && digest == other.digest;
  }
};

struct WriteOutcome {
  enum class Problem {
    kNone,
    kDiskFull,        // no space, or no room for another file
    kNoPermission,    // the folder or the file may not be written
    kReadOnly,        // the disk is mounted read-only
    kChangedOnDisk,   // someone else wrote the file since it was read
    kFailed,          // any other failure of the system
  };
  Problem problem = Problem::kNone;
  int error_number = 0;  // the system's own code, for the trace

  bool ok() const { return problem == Problem::kNone; }
  // A sentence for the carer: what happened, then `consequence` ("a lista
  // não foi guardada").
  QString Describe(const QString& consequence) const;
};

}  // namespace brindoma::platform
