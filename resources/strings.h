// The program's fixed texts by string-resource id.
#pragma once

#include <QString>

namespace brindoma::resources {

enum StringId {
  kStrAbout = 101,
  kStrSocketsFailed = 103,
  kStrErrorSending = 104,
  kStrErrorReading = 105,
  kStrConnectFailed = 106,
  kStrCreateSocketFailed = 107,
};

QString String(int id);

}  // namespace brindoma::resources
