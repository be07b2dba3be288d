// Files a scenario lays out before the program starts: a picture of one
// colour, and any file's bytes.
#pragma once

#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>
#include <gtest/gtest.h>

namespace brindoma::testing {

inline void WritePicture(const QString& path, QColor colour) {
  QImage image(64, 64, QImage::Format_RGB32);
  image.fill(colour);
  ASSERT_TRUE(image.save(path, "BMP")) << path.toStdString();
}

inline void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(bytes);
}

}  // namespace brindoma::testing
