// One simulated computer's name resolver, modelled on the real backend's:
// the system resolves names in order on a pool of kSystemSlots threads; a
// lookup handed to it can't be taken back, and holds its thread until the
// name server answers or, for a server that never answers, until the
// system's own retries run out (kSilentHoldMs), long after the caller gave
// up at its bound. The backend hands it kBackground lookups only while
// fewer than kBackgroundSlots of them are there, keeping the rest itself,
// so a kCall lookup always finds a thread free at once.
//
//   SimResolver resolver(world, thread, lan);
//   int id = resolver.LookUp("casa-avo", 5000, done, LookupPriority::kCall);
#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <map>

#include "platform/platform.h"
#include "platform/sim/sim_world.h"

namespace brindoma::platform::sim {

class SimLan;

class SimResolver {
 public:
  static constexpr int kSystemSlots = 20;
  static constexpr int kBackgroundSlots = 12;
  static constexpr int kSilentHoldMs = 30000;

  SimResolver(SimWorld& world, SimThread& thread, SimLan& lan) : world_(world), thread_(thread), lan_(lan) {}
  ~SimResolver();
  SimResolver(const SimResolver&) = delete;
  SimResolver& operator=(const SimResolver&) = delete;

  int LookUp(const QString& name, int timeout_ms, std::function<void(const QString&)> done, LookupPriority priority);
  void Cancel(int id);
  // Lookups holding a system thread now, given-up ones included.
  int busy() const { return busy_; }

 private:
  struct Pending {
    std::function<void(const QString&)> done;
    SimWorld::EventId bound = 0;  // the caller's bound
  };
  struct Work {
    int id;
    QString name;
    bool background;
  };
  void HandOver(int id, const QString& name, bool background);
  void Pump();
  void Begin(const Work& work);
  void Finish(int id, const QString& address);

  SimWorld& world_;
  SimThread& thread_;
  SimLan& lan_;
  std::map<int, Pending> pending_;
  std::deque<std::pair<int, QString>> kept_;  // background lookups the backend holds back
  std::deque<Work> system_queue_;             // handed to the system, not yet on a thread
  int busy_ = 0;
  int background_handed_ = 0;                 // queued or running in the system
  int next_id_ = 1;
  std::vector<SimWorld::EventId> holds_;
};

}  // namespace brindoma::platform::sim
