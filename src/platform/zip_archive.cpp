/*
 * Reads zips from memory through libzip: a reader lists its entries once, when it is built, and
 * then reads single entries up to a bound. WriteZip builds a new zip beside the target and renames
 * it into place. A reader owns both its archive handle and the bytes behind it, so the two last
 * exactly as long as the reader does.
 */
#include "platform/zip_archive.h"

#include <QFile>
#include <sys/stat.h>
#include <zip.h>

namespace brindoma::platform {

namespace {

QString Describe(zip_error_t* error) { return QString::fromUtf8(zip_error_strerror(error)); }

}  // namespace

// ListEntries runs here, so entries() is already complete when FromBytes hands the reader out.
ZipReader::ZipReader(zip* archive, QByteArray bytes) : archive_(archive), bytes_(std::move(bytes)) { ListEntries(); }

ZipReader::~ZipReader() {
  if (archive_) zip_discard(archive_);
}

std::unique_ptr<ZipReader> ZipReader::Open(const QString& path, QString* why) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    *why = QStringLiteral("o ficheiro não se pode abrir");
    return nullptr;
  }
  // Read whole: an archive is bounded by the caller's size check first.
  return FromBytes(file.readAll(), why);
}

std::unique_ptr<ZipReader> ZipReader::FromBytes(const QByteArray& bytes, QString* why) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 tells libzip not to free this buffer, so the archive reads the caller's memory; the
  // reader keeps the bytes for that reason.
  zip_source_t* source = zip_source_buffer_create(bytes.constData(), bytes.size(), 0, &error);
  if (!source) {
    *why = Describe(&error);
    zip_error_fini(&error);
    return nullptr;
  }
  // ZIP_CHECKCONS asks libzip for its stricter consistency checks, so a damaged or truncated file
  // is refused here rather than on a later read.
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!archive) {
    // No archive was made, so nothing took ownership of the source, and it is freed here.
    zip_source_free(source);
    *why = QStringLiteral("não é um ficheiro zip inteiro (%1)").arg(Describe(&error));
    zip_error_fini(&error);
    return nullptr;
  }
  zip_error_fini(&error);
  return std::unique_ptr<ZipReader>(new ZipReader(archive, bytes));
}

void ZipReader::ListEntries() {
  const zip_int64_t count = zip_get_num_entries(archive_, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    // An entry whose stat fails or carries no name is left out, so entries() may hold fewer items
    // than count.
    if (zip_stat_index(archive_, i, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME)) continue;
    Entry entry;
    entry.name = QString::fromUtf8(stat.name);
    entry.size = (stat.valid & ZIP_STAT_SIZE) ? static_cast<qint64>(stat.size) : 0;
    entry.compressed = (stat.valid & ZIP_STAT_COMP_SIZE) ? static_cast<qint64>(stat.comp_size) : 0;
    entry.directory = entry.name.endsWith(u'/');
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive_, i, 0, &opsys, &attributes) == 0 && opsys == ZIP_OPSYS_UNIX) {
      // For entries made on Unix, the upper 16 bits of the external attributes hold the file mode,
      // and its type bits equal S_IFLNK only for a symbolic link. Entries from other systems keep
      // link false.
      entry.link = ((attributes >> 16) & S_IFMT) == S_IFLNK;
    }
    entries_.push_back(entry);
  }
}

std::optional<QByteArray> ZipReader::Read(const QString& name, qint64 max_bytes) const {
  const zip_int64_t index = zip_name_locate(archive_, name.toUtf8().constData(), 0);
  if (index < 0) return std::nullopt;
  zip_file_t* file = zip_fopen_index(archive_, index, 0);
  if (!file) return std::nullopt;
  // Read in pieces and stop past the bound, whatever the directory claims:
  // a zip may state a small size and unpack to far more.
  QByteArray bytes;
  char buffer[64 * 1024];
  bool ok = true;
  while (true) {
    const zip_int64_t got = zip_fread(file, buffer, sizeof buffer);
    if (got < 0) {
      ok = false;  // damaged data, or a CRC that doesn't match
      break;
    }
    if (got == 0) break;
    // Example: with max_bytes at 1 MiB, sixteen full 64 KiB pieces reach exactly 1,048,576 bytes
    // and are kept. One more byte refuses the whole entry.
    if (bytes.size() + got > max_bytes) {
      ok = false;
      break;
    }
    bytes.append(buffer, static_cast<qsizetype>(got));
  }
  zip_fclose(file);
  if (!ok) return std::nullopt;
  return bytes;
}

bool WriteZip(const QString& path, const std::vector<std::pair<QString, QByteArray>>& files, QString* why) {
  // The zip is written under the .part name and renamed only after zip_close succeeds, so a
  // failure while writing leaves any earlier file at path untouched.
  const QString temporary = path + QStringLiteral(".part");
  int error_code = 0;
  zip_t* archive = zip_open(temporary.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error_code);
  if (!archive) {
    *why = QStringLiteral("não foi possível criar %1").arg(path);
    return false;
  }
  for (const auto& [name, bytes] : files) {
    // libzip reads the buffer when the archive is closed: it must outlive
    // zip_close, which `files` does.
    zip_source_t* source = zip_source_buffer(archive, bytes.constData(), bytes.size(), 0);
    if (!source || zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
      // A source that zip_file_add refused is still the caller's to free; a source it took belongs
      // to the archive.
      if (source) zip_source_free(source);
      *why = QString::fromUtf8(zip_strerror(archive));
      zip_discard(archive);
      QFile::remove(temporary);
      return false;
    }
  }
  if (zip_close(archive) != 0) {
    *why = QString::fromUtf8(zip_strerror(archive));
    // zip_close failed, so the handle is still open; zip_discard frees it without trying another
    // write.
    zip_discard(archive);
    QFile::remove(temporary);
    return false;
  }
  if (QFile::exists(path) && !QFile::remove(path)) {
    *why = QStringLiteral("%1 não pode ser substituído").arg(path);
    QFile::remove(temporary);
    return false;
  }
  if (!QFile::rename(temporary, path)) {
    *why = QStringLiteral("não foi possível gravar %1").arg(path);
    QFile::remove(temporary);
    return false;
  }
  return true;
}

}  // namespace brindoma::platform
