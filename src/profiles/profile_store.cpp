#include "profiles/profile_store.h"

#include <QtEndian>
#include <algorithm>

#include "platform/windows1252.h"

namespace brindoma {

namespace {

const QByteArray kNameSeparator("\xA7\x26\xA7", 3);     // "§&§"
const QByteArray kPictureSeparator("\x24\xA3\x24", 3);  // "$£$"

// Reads little-endian integers from the file, refusing to run past its end.
class Reader {
 public:
  explicit Reader(const QByteArray& bytes) : bytes_(bytes) {}
  qint64 left() const { return bytes_.size() - at_; }
  bool Take(int size, quint32* value) {
    if (left() < size) return false;
    const auto* p = reinterpret_cast<const uchar*>(bytes_.constData() + at_);
    *value = size == 1 ? p[0] : size == 2 ? qFromLittleEndian<quint16>(p) : qFromLittleEndian<quint32>(p);
    at_ += size;
    return true;
  }
  QByteArray Bytes(qint64 size) {
    QByteArray out = bytes_.mid(at_, size);
    at_ += size;
    return out;
  }

 private:
  const QByteArray& bytes_;
  qint64 at_ = 0;
};

void Append(QByteArray& out, quint32 value, int size) {
  for (int i = 0; i < size; ++i) out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The clamped substring rules: a negative start or count counts as 0, and
// nothing runs past the end.
QByteArray Mid(const QByteArray& s, qint64 start, qint64 count) {
  start = std::max<qint64>(start, 0);
  count = std::max<qint64>(count, 0);
  if (start >= s.size()) return {};
  return s.mid(start, std::min<qint64>(count, s.size() - start));
}

}  // namespace

std::optional<std::vector<QByteArray>> ProfileStore::Parse(const QByteArray& file) {
  Reader reader(file);
  quint32 count = 0;
  if (!reader.Take(2, &count)) return std::nullopt;
  if (count == 0xFFFF && !reader.Take(4, &count)) return std::nullopt;
  // Every record takes at least its one-byte prefix: a count beyond what
  // the file holds is refused before anything is reserved for it.
  if (count > reader.left()) return std::nullopt;
  std::vector<QByteArray> records;
  records.reserve(count);
  for (quint32 k = 0; k < count; ++k) {
    quint32 length = 0;
    if (!reader.Take(1, &length)) return std::nullopt;
    if (length == 0xFF) {
      if (!reader.Take(2, &length)) return std::nullopt;
      if (length == 0xFFFE) return std::nullopt;  // a form no store holds
      if (length == 0xFFFF && !reader.Take(4, &length)) return std::nullopt;
    }
    if (length > reader.left()) return std::nullopt;
    records.push_back(reader.Bytes(length));
  }
  return records;
}

QByteArray ProfileStore::Serialize(const std::vector<QByteArray>& records) {
  QByteArray out;
  const auto count = static_cast<quint32>(records.size());
  if (count < 0xFFFF) {
    Append(out, count, 2);
  } else {
    Append(out, 0xFFFF, 2);
    Append(out, count, 4);
  }
  for (const QByteArray& record : records) {
    const auto length = static_cast<quint32>(record.size());
    if (length < 0xFF) {
      Append(out, length, 1);
    } else if (length < 0xFFFE) {
      Append(out, 0xFF, 1);
      Append(out, length, 2);
    } else {
      Append(out, 0xFF, 1);
      Append(out, 0xFFFF, 2);
      Append(out, length, 4);
    }
    out.append(record);
  }
  return out;
}

std::vector<QByteArray> ProfileStore::LoadProfiles(Status* status, platform::FileStamp* stamp) const {
  const auto size = files_.RegularFileSize(Path());
  if (size && *size > kMaxStoreBytes) {
    if (stamp) *stamp = platform::FileStamp{};  // never written over: no need to know it
    if (status) *status = Status::kTooLarge;
    return {};
  }
  const auto file = files_.ReadFile(Path(), kMaxStoreBytes);
  // Of the bytes just read; a store that couldn't be read is never written.
  if (stamp) *stamp = files_.Stamp(Path(), file ? &*file : nullptr);
  if (!file) {
    if (status) *status = files_.Exists(Path()) ? Status::kUnreadable : Status::kMissing;
    return {};
  }
  // An empty file is an empty list (a carer's "> con_data.cfg", or a copy
  // that made the file and nothing else); refusing it would leave the carer
  // unable ever to save a list again.
  if (file->isEmpty()) {
    if (status) *status = Status::kLoaded;
    return {};
  }
  auto records = Parse(*file);
  if (records && records->size() > kMaxProfiles) {
    if (status) *status = Status::kTooLarge;
    return {};
  }
  if (status) *status = records ? Status::kLoaded : Status::kUnreadable;
  return records ? std::move(*records) : std::vector<QByteArray>{};
}

platform::WriteOutcome ProfileStore::SaveProfiles(const std::vector<QByteArray>& records,
                                                 const platform::FileStamp* read) {
  return files_.WriteFileAtomic(Path(), Serialize(records), read);
}

ConnectionProfile ProfileStore::SplitProfileRecord(const QByteArray& record) {
  const qint64 length = record.size();
  const qint64 i = record.indexOf(kNameSeparator);
  const qint64 j = record.indexOf(kPictureSeparator);
  const QByteArray name = record.left(std::max<qint64>(i, 0));
  const QByteArray address = Mid(record, i + 3, j - i - 3);
  const qint64 right = std::clamp<qint64>(length - j - 3, 0, length);
  const QByteArray picture = record.right(right);
  return {windows1252::Decode(name), windows1252::Decode(address), windows1252::Decode(picture)};
}

QByteArray ProfileStore::JoinProfileRecord(const QString& name, const QString& address, const QString& picture) {
  return windows1252::Encode(name) + kNameSeparator + windows1252::Encode(address) + kPictureSeparator +
         windows1252::Encode(picture);
}

bool IsDottedIPv4(const QString& address) {
  const QStringList parts = address.split(u'.');
  // Four numbers, each 0 to 255 without leading zeros.
  return parts.size() == 4 && std::all_of(parts.begin(), parts.end(), [](const QString& part) {
           return !part.isEmpty() && part.size() <= 3 &&
                  std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }) &&
                  part.toInt() <= 255 && (part.size() == 1 || part[0] != u'0');
         });
}

bool IsContactAddress(const QString& address) {
  // All numbers: an IPv4 address, or nothing (no host name is all digits).
  const bool numeric = std::all_of(address.begin(), address.end(), [](QChar c) { return c.isDigit() || c == u'.'; });
  if (numeric) return IsDottedIPv4(address);
  // A host name: labels of letters, digits and inner hyphens, 63 at most
  // each, 253 in all; a final dot is allowed.
  QString name = address;
  if (name.endsWith(u'.')) name.chop(1);
  if (name.isEmpty() || name.size() > 253) return false;
  for (const QString& label : name.split(u'.')) {
    if (label.isEmpty() || label.size() > 63 || label.startsWith(u'-') || label.endsWith(u'-')) return false;
    for (QChar c : label) {
      if (!(c.isDigit() || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'-')) return false;
    }
  }
  return true;
}

QString NotAnAddressMessage(const QString& address) {
  return QStringLiteral("\"%1\" não é um endereço válido.\nEscreva um endereço IPv4 (por exemplo 192.168.1.23) "
                        "ou o nome do computador (por exemplo casa-avo ou casa-avo.local).")
      .arg(address);
}

}  // namespace brindoma
