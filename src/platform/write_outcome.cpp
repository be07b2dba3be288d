/*
 * Turns a failed save into one Portuguese sentence for the carer, with the given consequence
 * always at its end; a save with no problem gives an empty string.
 */
#include "platform/write_outcome.h"

#include <cstring>

namespace brindoma::platform {

QString WriteOutcome::Describe(const QString& consequence) const {
  switch (problem) {
    case Problem::kNone:
      return {};
    case Problem::kDiskFull:
      return QStringLiteral("O disco está cheio: %1.").arg(consequence);
    case Problem::kNoPermission:
      return QStringLiteral("Não há permissão para escrever nesta pasta: %1.").arg(consequence);
    case Problem::kReadOnly:
      return QStringLiteral("O disco só permite leitura: %1.").arg(consequence);
    case Problem::kChangedOnDisk:
      return QStringLiteral("O ficheiro foi alterado por outro programa: %1.").arg(consequence);
    case Problem::kFailed:
      break;
  }
  // kFailed breaks out of the switch to reach this line. The system's own message for
  // error_number, decoded in the local encoding, goes in brackets before the consequence.
  return QStringLiteral("Erro ao escrever no disco (%1): %2.")
      .arg(QString::fromLocal8Bit(std::strerror(error_number)), consequence);
}

}  // namespace brindoma::platform
