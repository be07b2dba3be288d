// The program's two sounds, the ring and the arrival note, played on a
// stream of their own, beside the voice: a ring never waits for a name,
// and a name never cuts off the ring. A worker thread makes and writes the
// samples; the window's thread only queues them.
#pragma once

#include <QString>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/qt/audio_sink.h"

namespace brindoma::platform::qt {

class TonePlayer {
 public:
  enum class Tone { kRing, kArrival };
  static constexpr int kRate = 22050;

  // `failed` is called on the worker thread with the reason.
  TonePlayer(std::unique_ptr<AudioSink> sink, std::function<void(const QString&)> failed);
  ~TonePlayer();

  void Play(Tone tone, int volume);

  // The samples of a tone at kRate, for a volume of 0 to 100.
  static std::vector<int16_t> Samples(Tone tone, int volume);

 private:
  void Run();

  std::unique_ptr<AudioSink> sink_;
  std::function<void(const QString&)> failed_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::pair<Tone, int>> queue_;
  bool quit_ = false;
  bool opened_ = false;
  std::thread worker_;
};

}  // namespace brindoma::platform::qt
