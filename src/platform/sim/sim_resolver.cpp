/*
 * Carries a lookup from the caller's bound through the backend's kept queue and the system's
 * thread pool to an answer: LookUp arms the bound and either keeps a background lookup or hands it
 * over, Pump starts queued work while threads are free, and each finished hold frees a thread,
 * refills background slots from kept_ in order and pumps again.
 */
#include "platform/sim/sim_resolver.h"

#include <algorithm>

#include "platform/sim/sim_lan.h"

namespace brindoma::platform::sim {

SimResolver::~SimResolver() {
  for (const auto& [id, pending] : pending_) world_.Cancel(pending.bound);
  for (SimWorld::EventId hold : holds_) world_.Cancel(hold);
}

int SimResolver::LookUp(const QString& name, int timeout_ms, std::function<void(const QString&)> done,
                        LookupPriority priority) {
  lan_.NoteLookup(name);
  const int id = next_id_++;
  Pending& pending = pending_[id];
  pending.done = std::move(done);
  // A timeout of 0 or less still gets a 1 ms bound; when the bound fires first, done gets an empty
  // address.
  pending.bound = world_.Schedule(&thread_, world_.Now() + std::max(1, timeout_ms), [this, id] { Finish(id, {}); });
  const bool background = priority == LookupPriority::kBackground;
  if (background && background_handed_ >= kBackgroundSlots) kept_.emplace_back(id, name);
  else HandOver(id, name, background);
  return id;
}

void SimResolver::HandOver(int id, const QString& name, bool background) {
  if (background) ++background_handed_;
  system_queue_.push_back({id, name, background});
  Pump();
}

void SimResolver::Pump() {
  while (busy_ < kSystemSlots && !system_queue_.empty()) {
    // Copied before pop_front, which destroys the front entry.
    const Work work = system_queue_.front();
    system_queue_.pop_front();
    Begin(work);
  }
}

void SimResolver::Begin(const Work& work) {
  const int answer_ms = SimLan::IsAddress(work.name) ? 0 : lan_.NameAnswerMs(work.name);
  ++busy_;
  // The thread is held until the name server answers or the system's
  // retries end, whether or not anyone still waits.
  const int hold_ms = answer_ms >= 0 ? std::max(1, answer_ms) : kSilentHoldMs;
  // A literal address answers at once yet holds a thread for 1 ms; a name the LAN gives a negative
  // answer time holds kSilentHoldMs and never answers, leaving the caller to its bound.
  holds_.push_back(world_.Schedule(&thread_, world_.Now() + hold_ms, [this, work, answer_ms] {
    --busy_;
    if (answer_ms >= 0) Finish(work.id, lan_.Resolve(work.name));
    if (work.background) {
      --background_handed_;
      while (!kept_.empty() && background_handed_ < kBackgroundSlots) {
        const auto [id, name] = kept_.front();
        kept_.pop_front();
        HandOver(id, name, true);
      }
    }
    Pump();
  }));
}

void SimResolver::Cancel(int id) {
  auto it = pending_.find(id);
  if (it == pending_.end()) return;
  world_.Cancel(it->second.bound);
  // Still held back by the backend: it never reaches the system. Handed
  // over: it runs all the same, its answer unheard.
  kept_.erase(std::remove_if(kept_.begin(), kept_.end(), [id](const auto& k) { return k.first == id; }), kept_.end());
  pending_.erase(it);
}

void SimResolver::Finish(int id, const QString& address) {
  auto it = pending_.find(id);
  if (it == pending_.end()) return;
  // done is moved out first because Cancel erases the entry and cancels the bound.
  auto done = std::move(it->second.done);
  Cancel(id);
  done(address);
}

}  // namespace brindoma::platform::sim
