// Names in the order a Portuguese reader expects: accents and letter case
// don't decide ("água" among the a's, "mãe" before "menino"), and numbers
// count as numbers ("2 Casa" before "10 Carro"), so that a carer can order
// a board by numbering its files. Names equal in that order keep a fixed
// order by their characters.
//
//   std::sort(names.begin(), names.end(), PortugueseOrder());
#pragma once

#include <QCollator>
#include <QString>

namespace brindoma {

class PortugueseOrder {
 public:
  PortugueseOrder() : collator_(QLocale(QLocale::Portuguese, QLocale::Portugal)) {
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
    collator_.setNumericMode(true);
  }
  bool operator()(const QString& a, const QString& b) const {
    const int order = collator_.compare(a, b);
    return order != 0 ? order < 0 : a < b;
  }

 private:
  QCollator collator_;
};

}  // namespace brindoma
