// Host-name lookups that never hold up the window's thread: Qt looks the
// name up on its own threads, and an answer that takes longer than the
// caller's bound is given up (reported as none); the lookup ends on its own
// and its late answer is dropped.
//
// Qt resolves on a pool of 20 threads, and a lookup given up still holds its
// thread while a silent name server is retried (half a minute and more).
// Background lookups may hold at most kBackgroundThreads of them, given-up
// ones counted; the rest wait here, so a call's lookup always finds a
// thread at once.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <deque>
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

  static constexpr int kBackgroundThreads = 12;

  int Start(const QString& name, int timeout_ms, Done done, bool background = false);
  void Cancel(int id);
  // Background lookups holding one of Qt's threads, given-up ones included.
  int background_running() const { return background_running_; }

 private:
  struct Pending {
    Done done;
    std::unique_ptr<QTimer> bound;
  };
  // Hands the answer over once, whichever of the lookup and the bound ends first.
  void Finish(int id, const QString& address);
  // Hands `name` to Qt's resolver.
  void Submit(int id, const QString& name, bool background);
  void SubmitWaiting();

  QObject context_;  // answers for lookups of a gone object never arrive
  std::map<int, Pending> pending_;
  std::deque<std::pair<int, QString>> waiting_;  // background lookups not yet handed to Qt
  int background_running_ = 0;
  int next_id_ = 1;
};

}  // namespace brindoma::platform::qt
