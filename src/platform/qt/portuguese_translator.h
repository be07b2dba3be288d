// Qt's own texts (the file chooser, the standard buttons) in European
// Portuguese. Debian ships Qt's European Portuguese only in an older
// catalogue, and its current one in the Brazilian form: the older is asked
// first, then the Brazilian with its words made European ("arquivo" is
// "ficheiro", "salvar" is "guardar"...), then the program's own texts for
// what neither has.
//
//   auto* translator = new PortugueseTranslator(app);
//   if (translator->Load()) QCoreApplication::installTranslator(translator);
#pragma once

#include <QTranslator>

namespace brindoma::platform {

class PortugueseTranslator : public QTranslator {
 public:
  using QTranslator::QTranslator;
  // Reads the catalogues Debian has; the program's own texts stand
  // without them.
  bool Load();
  QString translate(const char* context, const char* source, const char* disambiguation = nullptr,
                    int n = -1) const override;
  bool isEmpty() const override { return false; }

  // A Brazilian text in European words.
  static QString European(QString text);

 private:
  QTranslator european_;
  QTranslator brazilian_;
};

}  // namespace brindoma::platform
