// Speech with espeak-ng, played through an audio sink (pcaudiolib:
// PulseAudio or ALSA), and the program's two sounds on a stream of their
// own (TonePlayer). The voice runs on a worker
// thread of its own: the window's thread only hands it work, and hears
// back through queued calls. A new Say cuts off what is being said.
//
// espeak-ng is used directly, not through a speech service: it makes the
// samples itself, so a test can check them, and nothing outside the
// program has to be running for the user to hear the scan.
#pragma once

#include <QObject>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/qt/audio_sink.h"
#include "platform/qt/tone_player.h"
#include "platform/speech.h"

namespace brindoma::platform::qt {

class EspeakSpeech : public Speech {
 public:
  // The voice and the sounds each have their own sink.
  explicit EspeakSpeech(std::unique_ptr<AudioSink> voice_sink = MakeDeviceSink(),
                        std::unique_ptr<AudioSink> sound_sink = MakeDeviceSink());
  ~EspeakSpeech() override;

  void SetListener(SpeechListener* listener) override { listener_ = listener; }
  void Say(const QString& text, const Voice& voice) override;
  void StopSpeaking() override;
  bool speaking() const override { return speaking_; }
  void StartRing(int volume) override;
  void StopRing() override;
  void PlayArrival(int volume) override;

  static constexpr int kRingPeriodMs = 2500;
  static constexpr int kOutputLatencyMs = 60;

 private:
  struct Job {
    QString text;
    Voice voice;
    uint64_t generation = 0;
  };
  void Post(Job job);
  void Run();
  bool Prepare();  // espeak-ng and the sink ready (worker)
  void Speak(const Job& job);
  // Waits until what was written has been heard, or something newer came.
  void WaitHeard(std::chrono::steady_clock::time_point started, int64_t samples, uint64_t generation);
  bool Stale(uint64_t generation) const { return generation != generation_.load(); }
  void Finished(uint64_t generation);
  void Failed(const QString& why);

  std::unique_ptr<AudioSink> sink_;
  SpeechListener* listener_ = nullptr;
  QObject context_;  // queued calls back to the window's thread
  QTimer ring_timer_;
  int ring_volume_ = 100;
  bool speaking_ = false;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool quit_ = false;
  std::atomic<uint64_t> generation_{0};
  uint64_t spoken_generation_ = 0;  // the Say whose end is awaited (window's thread)
  int rate_ = 0;  // the sink's sample rate; 0 until opened, -1 when it would not open (worker)
  QString problem_;  // why it would not (worker)
  std::chrono::steady_clock::time_point retry_at_;  // (worker)
  std::thread worker_;
  TonePlayer tones_;  // after the fields its failures reach
};

// The samples of `text` as espeak-ng says it in European Portuguese, with
// their rate; empty when espeak-ng can't run (`why` says why).
std::vector<int16_t> SynthesizePortuguese(const QString& text, const Voice& voice, int* rate, QString* why);

}  // namespace brindoma::platform::qt
