#include "resources/strings.h"

namespace brindoma::resources {

QString String(int id) {
  switch (id) {
    case kStrAbout: return QStringLiteral("&About Brindoma...");
    case kStrSocketsFailed: return QStringLiteral("Windows sockets initialization failed.");
    case kStrErrorSending: return QStringLiteral("Error sending on socket");
    case kStrErrorReading: return QStringLiteral("Error reading socket");
    case kStrConnectFailed: return QStringLiteral("Failed to connect to server\nTry again?");
    case kStrCreateSocketFailed: return QStringLiteral("Failed to create a socket");
    default: return {};
  }
}

}  // namespace brindoma::resources
