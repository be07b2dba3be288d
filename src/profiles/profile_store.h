// The list of people to call, in "con_data.cfg" in the directory the
// program started in.
//
// The file: a record count (2 bytes, little-endian; 0xFFFF then 4 bytes
// from 65535 on), then each record with a length prefix (1 byte up to 254;
// 0xFF and 2 bytes up to 65533; 0xFF 0xFFFF and 4 bytes beyond). A record
// is name "§&§" address "$£$" picture, in Windows-1252; the picture is a
// file path or "Null Image". Bytes after the last counted record are ignored.
//
// Records stay bytes here, as they are in the file, so that saving writes
// exactly what was read for every record nobody changed.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "platform/file_system.h"

namespace brindoma {

struct ConnectionProfile {
  QString name;
  QString address;
  QString picture;
};

// An address a contact may have: an IPv4 address in dotted form
// ("192.168.1.23") or a host name ("casa-avo", "casa-avo.local").
bool IsContactAddress(const QString& address);
// Whether `address` is an IPv4 address in dotted form, which needs no lookup.
bool IsDottedIPv4(const QString& address);
// What the carer is told when `address` is not one.
QString NotAnAddressMessage(const QString& address);

class ProfileStore {
 public:
  // kTooLarge: more than kMaxStoreBytes or kMaxProfiles; like an unreadable
  // store it is reported and never written over.
  enum class Status { kLoaded, kMissing, kUnreadable, kTooLarge };
  // Far beyond any carer's list of people to call, and small enough to read
  // and show at once.
  static constexpr qint64 kMaxStoreBytes = 1024 * 1024;
  static constexpr size_t kMaxProfiles = 1000;

  static inline const QString kNullImage = QStringLiteral("Null Image");

  ProfileStore(platform::FileSystem& files, QString start_directory)
      : files_(files), start_directory_(std::move(start_directory)) {}

  // The path is made afresh at every use, so a walk of the symbol library or
  // the picture chooser can never move the store.
  QString Path() const { return start_directory_ + "con_data.cfg"; }

  // A missing store loads as an empty list; a store that can't be read
  // (cut short, or counting more than it holds) loads as nothing, and says so.
  // `stamp` gets what the file was when read, for a later save to check.
  std::vector<QByteArray> LoadProfiles(Status* status = nullptr, platform::FileStamp* stamp = nullptr) const;
  // Writes a new file beside the store and renames it over the store, so the
  // old list stays whole until the new one is. With `read`, nothing is
  // written if the store is no longer what was read then.
  platform::WriteOutcome SaveProfiles(const std::vector<QByteArray>& records,
                                      const platform::FileStamp* read = nullptr);

  static std::optional<std::vector<QByteArray>> Parse(const QByteArray& file);
  static QByteArray Serialize(const std::vector<QByteArray>& records);
  static ConnectionProfile SplitProfileRecord(const QByteArray& record);
  static QByteArray JoinProfileRecord(const QString& name, const QString& address, const QString& picture);

 private:
  platform::FileSystem& files_;
  QString start_directory_;
};

}  // namespace brindoma
