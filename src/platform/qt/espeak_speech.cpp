#include "platform/qt/espeak_speech.h"

#include <espeak-ng/speak_lib.h>

#include <QMetaObject>
#include <chrono>
#include <functional>

namespace brindoma::platform::qt {

namespace {

// espeak-ng keeps one global state: one synthesis at a time, process-wide.
std::mutex espeak_mutex;
int espeak_rate = 0;  // samples a second; 0 before the first use, -1 when it can't run
QString espeak_problem;
std::function<bool(const short*, int)>* espeak_consumer = nullptr;

int EspeakCallback(short* samples, int count, espeak_EVENT*) {
  if (!espeak_consumer || !samples || count <= 0) return 0;
  return (*espeak_consumer)(samples, count) ? 0 : 1;  // 1 stops the synthesis
}

// Under espeak_mutex.
int EspeakRate(QString* why) {
  if (espeak_rate == 0) {
    // 50 ms a chunk: the first sound comes out soon after the text goes in.
    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 50, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0) {
      espeak_rate = -1;
      espeak_problem = QStringLiteral("o espeak-ng não arranca (faltam os dados de voz: espeak-ng-data)");
    } else if (espeak_SetVoiceByName("pt") != EE_OK) {
      espeak_rate = -1;
      espeak_problem = QStringLiteral("o espeak-ng não tem a voz portuguesa");
    } else {
      espeak_rate = rate;
      espeak_SetSynthCallback(EspeakCallback);
    }
  }
  if (espeak_rate < 0 && why) *why = espeak_problem;
  return espeak_rate;
}

// Synthesizes `text`, handing each chunk of samples to `consume` as it is
// made; `consume` returns false to stop. False when espeak-ng can't run.
bool EspeakSay(const QString& text, const Voice& voice, std::function<bool(const short*, int)> consume, QString* why) {
  std::lock_guard lock(espeak_mutex);
  if (EspeakRate(why) < 0) return false;
  espeak_SetParameter(espeakRATE, std::clamp(voice.rate, Voice::kMinRate, Voice::kMaxRate), 0);
  espeak_SetParameter(espeakVOLUME, std::clamp(voice.volume, 0, 100), 0);
  const QByteArray utf8 = text.toUtf8();
  espeak_consumer = &consume;
  const espeak_ERROR result =
      espeak_Synth(utf8.constData(), utf8.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
  espeak_Synchronize();
  espeak_consumer = nullptr;
  if (result != EE_OK) {
    if (why) *why = QStringLiteral("o espeak-ng recusou o texto");
    return false;
  }
  return true;
}

}  // namespace

std::vector<int16_t> SynthesizePortuguese(const QString& text, const Voice& voice, int* rate, QString* why) {
  std::vector<int16_t> samples;
  const bool ok = EspeakSay(
      text, voice,
      [&](const short* chunk, int count) {
        samples.insert(samples.end(), chunk, chunk + count);
        return true;
      },
      why);
  if (!ok) return {};
  std::lock_guard lock(espeak_mutex);
  if (rate) *rate = espeak_rate;
  return samples;
}

EspeakSpeech::EspeakSpeech(std::unique_ptr<AudioSink> voice_sink, std::unique_ptr<AudioSink> sound_sink)
    : sink_(std::move(voice_sink)), tones_(std::move(sound_sink), [this](const QString& why) { Failed(why); }) {
  ring_timer_.setInterval(kRingPeriodMs);
  QObject::connect(&ring_timer_, &QTimer::timeout, &context_,
                   [this] { tones_.Play(TonePlayer::Tone::kRing, ring_volume_); });
  worker_ = std::thread([this] { Run(); });
}

EspeakSpeech::~EspeakSpeech() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
    ++generation_;
  }
  wake_.notify_all();
  worker_.join();
}

void EspeakSpeech::Post(Job job) {
  {
    std::lock_guard lock(mutex_);
    job.generation = generation_.load();
    jobs_.push_back(std::move(job));
  }
  wake_.notify_all();
}

void EspeakSpeech::Say(const QString& text, const Voice& voice) {
  {
    std::lock_guard lock(mutex_);
    spoken_generation_ = ++generation_;
  }
  speaking_ = true;
  Post({text, voice, 0});
}

void EspeakSpeech::StopSpeaking() {
  {
    std::lock_guard lock(mutex_);
    ++generation_;
  }
  speaking_ = false;
  wake_.notify_all();
}

void EspeakSpeech::StartRing(int volume) {
  ring_volume_ = volume;
  if (ring_timer_.isActive()) return;
  tones_.Play(TonePlayer::Tone::kRing, volume);
  ring_timer_.start();
}

void EspeakSpeech::StopRing() { ring_timer_.stop(); }

void EspeakSpeech::PlayArrival(int volume) { tones_.Play(TonePlayer::Tone::kArrival, volume); }

bool EspeakSpeech::Prepare() {
  if (rate_ > 0) return true;
  // A sink that would not open is tried again after a while, not for
  // every name: the sound server may come back.
  if (rate_ < 0 && std::chrono::steady_clock::now() < retry_at_) return false;
  QString why;
  int rate = 0;
  {
    std::lock_guard lock(espeak_mutex);
    rate = EspeakRate(&why);
  }
  if (rate > 0 && !sink_->Open(rate, &why)) rate = -1;
  rate_ = rate > 0 ? rate : -1;
  if (rate_ > 0) return true;
  problem_ = why;
  retry_at_ = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  return false;
}

void EspeakSpeech::Run() {
  // Ready before the first name: the voice and the sound server's
  // connection take a moment the first time. A failure here is told with
  // the first name.
  Prepare();
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return quit_ || !jobs_.empty(); });
      if (quit_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    if (Stale(job.generation)) continue;
    if (!Prepare()) {
      Failed(problem_);
      continue;
    }
    Speak(job);
  }
}

void EspeakSpeech::Speak(const Job& job) {
  int64_t written = 0;
  std::chrono::steady_clock::time_point started;
  bool sink_failed = false;
  QString why;
  const bool ok = EspeakSay(
      job.text, job.voice,
      [&](const short* chunk, int count) {
        if (Stale(job.generation)) return false;
        if (!sink_->Write(chunk, count)) {
          sink_failed = true;
          return false;
        }
        if (written == 0) started = std::chrono::steady_clock::now();
        written += count;
        return true;
      },
      &why);
  if (!ok || sink_failed) {
    if (sink_failed) {
      why = QStringLiteral("a saída de som deixou de aceitar som");
      rate_ = 0;  // opened again next time
    }
    Failed(why);
    return;
  }
  WaitHeard(started, written, job.generation);
  if (Stale(job.generation)) {
    sink_->Flush();
    return;
  }
  Finished(job.generation);
}

void EspeakSpeech::WaitHeard(std::chrono::steady_clock::time_point started, int64_t samples, uint64_t generation) {
  if (!sink_->real_time() || rate_ <= 0 || samples == 0) return;
  // The sound began to play about when its first samples were written (a
  // sink blocks while its buffer is full, so writing takes part of the
  // sound's own time); a little more covers the sound server's latency.
  const auto until = started + std::chrono::milliseconds(samples * 1000 / rate_ + kOutputLatencyMs);
  std::unique_lock lock(mutex_);
  wake_.wait_until(lock, until, [&] { return quit_ || Stale(generation); });
}

void EspeakSpeech::Finished(uint64_t generation) {
  QMetaObject::invokeMethod(
      &context_,
      [this, generation] {
        if (generation != spoken_generation_) return;
        speaking_ = false;
        if (listener_) listener_->OnSpeechFinished();
      },
      Qt::QueuedConnection);
}

void EspeakSpeech::Failed(const QString& why) {
  QMetaObject::invokeMethod(
      &context_,
      [this, why] {
        speaking_ = false;
        if (listener_) listener_->OnSpeechFailed(why);
      },
      Qt::QueuedConnection);
}

}  // namespace brindoma::platform::qt
