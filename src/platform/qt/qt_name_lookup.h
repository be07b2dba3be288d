// Host-name lookups that never hold up the window's thread: Qt looks the
// name up on its own threads, and an answer that takes longer than the
// caller's bound is given up (reported as none); the lookup ends on its own
// and its late answer is dropped.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>

namespace brindoma::platform::qt {

class QtNameLookups {
 public:
  using Done = std::function<void(const QString&)>;

  QtNameLookups() = default;
  ~QtNameLookups();
  QtNameLookups(const QtNameLookups&) = delete;
  QtNameLookups& operator=(const QtNameLookups&) = delete;

  int Start(const QString& name, int timeout_ms, Done done);
  void Cancel(int id);

 private:
  struct Pending {
    Done done;
    std::unique_ptr<QTimer> bound;
  };
  // Hands the answer over once, whichever of the lookup and the bound ends first.
  void Finish(int id, const QString& address);

  QObject context_;  // answers for lookups of a gone object never arrive
  std::map<int, Pending> pending_;
  int next_id_ = 1;
};

}  // namespace brindoma::platform::qt
