/*
 * Plays short tones on a worker thread. Play queues (tone, volume) pairs under mutex_ and wakes
 * the worker. Run takes one pair, opens the sink when needed, builds the samples with Samples and
 * writes them, then waits out their length if the sink plays in real time. The destructor sets
 * quit_ and joins the worker; queued tones not yet played are dropped.
 */
#include "platform/qt/tone_player.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace brindoma::platform::qt {

TonePlayer::TonePlayer(std::unique_ptr<AudioSink> sink, std::function<void(const QString&)> failed)
    : sink_(std::move(sink)), failed_(std::move(failed)), worker_([this] { Run(); }) {}

TonePlayer::~TonePlayer() {
  {
    std::lock_guard lock(mutex_);
    // quit_ is set under the mutex so a waiting worker cannot miss it. The worker returns even
    // with tones still queued.
    quit_ = true;
  }
  wake_.notify_all();
  // join waits for a write in progress to finish.
  worker_.join();
}

void TonePlayer::Play(Tone tone, int volume) {
  {
    std::lock_guard lock(mutex_);
    // A ring queued behind another one adds nothing.
    if (queue_.size() >= 4) return;
    queue_.emplace_back(tone, volume);
  }
  wake_.notify_all();
}

std::vector<int16_t> TonePlayer::Samples(Tone tone, int volume) {
  // The ring: two short chords, as a telephone's; the arrival: one bright
  // note that fades.
  std::vector<int16_t> out;
  // The peak is 30% of full scale, with volume clamped to 0–100; volume 50 gives 0.3 × 32767 × 0.5
  // ≈ 4915.
  const double amplitude = 0.3 * 32767 * std::clamp(volume, 0, 100) / 100.0;
  auto add = [&](double seconds, double f1, double f2, bool fade) {
    const int n = static_cast<int>(seconds * kRate);
    for (int i = 0; i < n; ++i) {
      const double t = static_cast<double>(i) / kRate;
      // A linear ramp over the first and last 0.01 s takes each segment from and back to silence
      // without a jump.
      const double edge = std::min({1.0, i / (0.01 * kRate), (n - i) / (0.01 * kRate)});
      // The fade is exp(-6t): at the end of the 0.25 s note it is e^-1.5, about 0.22.
      const double envelope = fade ? std::exp(-6.0 * t) * edge : edge;
      // Averaging the two sines keeps v within −1..1, so a sample never exceeds the amplitude; an
      // f1 of 0 gives silence.
      const double v = f1 == 0 ? 0 : (std::sin(2 * M_PI * f1 * t) + std::sin(2 * M_PI * f2 * t)) / 2;
      out.push_back(static_cast<int16_t>(amplitude * envelope * v));
    }
  };
  if (tone == Tone::kRing) {
    // The ring is a 0.4 s chord, a 0.2 s gap, then the chord again: 1.0 s in all.
    add(0.4, 660, 880, false);
    add(0.2, 0, 0, false);
    add(0.4, 660, 880, false);
  } else {
    add(0.25, 1320, 1980, true);
  }
  return out;
}

void TonePlayer::Run() {
  using Clock = std::chrono::steady_clock;
  // retry_at starts at the clock's epoch, so the first open is tried at once.
  Clock::time_point retry_at{};
  for (;;) {
    std::pair<Tone, int> next;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return quit_ || !queue_.empty(); });
      if (quit_) return;
      next = queue_.front();
      queue_.pop_front();
    }
    if (!opened_) {
      // A sound output that won't open is tried again after a while.
      if (Clock::now() < retry_at) continue;
      QString why;
      opened_ = sink_->Open(kRate, &why);
      if (!opened_) {
        retry_at = Clock::now() + std::chrono::seconds(10);
        // failed_ runs on the worker thread.
        failed_(why);
        continue;
      }
    }
    const std::vector<int16_t> samples = Samples(next.first, next.second);
    if (!sink_->Write(samples.data(), static_cast<int>(samples.size()))) {
      // The next tone opens the sink again at once, because retry_at is set only when an open
      // fails.
      opened_ = false;
      failed_(QStringLiteral("a saída de som deixou de aceitar som"));
      continue;
    }
    if (!sink_->real_time()) continue;
    // The next sound starts when this one has been heard.
    std::unique_lock lock(mutex_);
    // The wait ends early only on quit_. A Play wakes the worker, but the predicate stays false,
    // so the wait goes on; the 1.0 s ring waits 1000 ms.
    wake_.wait_for(lock, std::chrono::milliseconds(samples.size() * 1000 / kRate), [&] { return quit_; });
  }
}

}  // namespace brindoma::platform::qt
