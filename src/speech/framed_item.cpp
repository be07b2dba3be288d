/*
 * Turns a picture's file name into the name said aloud: the last path part, without extension,
 * order number or leading separators, with underscores read as spaces.
 */
#include "speech/framed_item.h"

#include "library/symbol_library.h"

namespace brindoma {

QString SpokenPictureName(const QString& file_name) {
  QString name = file_name.section(u'/', -1);
  const qsizetype dot = name.lastIndexOf(u'.');
  if (dot > 0) name.truncate(dot);
  name = SymbolLibrary::WithoutOrderNumber(name);
  qsizetype i = 0;
  while (i < name.size() && (name[i] == u'_' || name[i] == u'-' || name[i] == u' ')) ++i;
  // Underscores in a file name stand for spaces.
  const QString spoken = name.mid(i).replace(u'_', u' ').trimmed();
  // When nothing is left, the whole file name is said instead.
  return spoken.isEmpty() ? file_name : spoken;
}

}  // namespace brindoma
