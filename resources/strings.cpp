/*
 * Maps each string-resource id to its fixed Portuguese text with a plain switch, so nothing is
 * loaded.
 */
#include "resources/strings.h"

namespace brindoma::resources {

QString String(int id) {
  switch (id) {
    case kStrAbout: return QStringLiteral("&Acerca do Brindoma…");
    case kStrSocketsFailed: return QStringLiteral("Não foi possível iniciar a rede deste computador.");
    case kStrErrorSending: return QStringLiteral("Erro ao enviar pela rede");
    case kStrErrorReading: return QStringLiteral("Erro ao ler da rede");
    case kStrConnectFailed: return QStringLiteral("Não foi possível ligar ao outro computador.\nTentar de novo?");
    case kStrCreateSocketFailed: return QStringLiteral("Não foi possível abrir uma ligação de rede");
    // Any unlisted id gives an empty QString, which callers can test with isEmpty.
    default: return {};
  }
}

}  // namespace brindoma::resources
