// Text as the profile store keeps it: one byte a character, in the
// Windows-1252 code page, so a store written on Windows reads back byte for
// byte. Bytes the code page leaves undefined map to the control characters
// of the same number, and back.
#pragma once

#include <QByteArray>
#include <QString>

namespace brindoma::windows1252 {

QString Decode(const QByteArray& bytes);
// Characters outside the code page become "?".
QByteArray Encode(const QString& text);
// The characters of `text` that Windows-1252 can't hold (Encode would write
// "?" for each); empty when it holds them all.
QString Unencodable(const QString& text);

}  // namespace brindoma::windows1252
