#include "platform/qt/espeak_speech.h"

#include <espeak-ng/speak_lib.h>
#include <pcaudiolib/audio.h>

#include <QMetaObject>
#include <chrono>
#include <cmath>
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

// The ring: two short chords, as a telephone would; the arrival: one
// bright note that fades.
std::vector<int16_t> Tone(int rate, int volume, bool ring) {
  std::vector<int16_t> out;
  const double amplitude = 0.3 * 32767 * std::clamp(volume, 0, 100) / 100.0;
  auto add = [&](double seconds, double f1, double f2, bool fade) {
    const int n = static_cast<int>(seconds * rate);
    for (int i = 0; i < n; ++i) {
      const double t = static_cast<double>(i) / rate;
      const double edge = std::min({1.0, i / (0.01 * rate), (n - i) / (0.01 * rate)});
      const double envelope = fade ? std::exp(-6.0 * t) * edge : edge;
      const double v = f1 == 0 ? 0 : (std::sin(2 * M_PI * f1 * t) + std::sin(2 * M_PI * f2 * t)) / 2;
      out.push_back(static_cast<int16_t>(amplitude * envelope * v));
    }
  };
  if (ring) {
    add(0.4, 660, 880, false);
    add(0.2, 0, 0, false);
    add(0.4, 660, 880, false);
  } else {
    add(0.25, 1320, 1980, true);
  }
  return out;
}

class PcaudioSink : public AudioSink {
 public:
  ~PcaudioSink() override {
    if (!object_) return;
    audio_object_close(object_);
    audio_object_destroy(object_);
  }
  bool Open(int rate, QString* why) override {
    if (!object_) object_ = create_audio_device_object(nullptr, "Brindoma", "Brindoma");
    if (!object_) {
      *why = QStringLiteral("não há saída de som");
      return false;
    }
    const int error = audio_object_open(object_, AUDIO_OBJECT_FORMAT_S16LE, rate, 1);
    if (error != 0) {
      *why = QStringLiteral("a saída de som não abre: ") + QString::fromUtf8(audio_object_strerror(object_, error));
      return false;
    }
    return true;
  }
  bool Write(const int16_t* samples, int count) override {
    return audio_object_write(object_, samples, static_cast<size_t>(count) * sizeof(int16_t)) == 0;
  }
  void Flush() override { audio_object_flush(object_); }

 private:
  audio_object* object_ = nullptr;
};

}  // namespace

std::unique_ptr<AudioSink> MakeDeviceSink() { return std::make_unique<PcaudioSink>(); }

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

EspeakSpeech::EspeakSpeech(std::unique_ptr<AudioSink> sink) : sink_(std::move(sink)) {
  ring_timer_.setInterval(kRingPeriodMs);
  QObject::connect(&ring_timer_, &QTimer::timeout, &context_, [this] { Post({Job::kRing, {}, {}, ring_volume_, 0}); });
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
  Post({Job::kSay, text, voice, voice.volume, 0});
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
  Post({Job::kRing, {}, {}, volume, 0});
  ring_timer_.start();
}

void EspeakSpeech::StopRing() { ring_timer_.stop(); }

void EspeakSpeech::PlayArrival(int volume) { Post({Job::kArrival, {}, {}, volume, 0}); }

void EspeakSpeech::Run() {
  using Clock = std::chrono::steady_clock;
  Clock::time_point retry_at{};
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
    if (rate_ <= 0) {
      // A sink that would not open is tried again after a while, not for
      // every name: the sound server may come back.
      if (rate_ < 0 && Clock::now() < retry_at) {
        Failed(problem_);
        continue;
      }
      QString why;
      int rate = 0;
      {
        std::lock_guard lock(espeak_mutex);
        rate = EspeakRate(&why);
      }
      if (rate > 0 && !sink_->Open(rate, &why)) rate = -1;
      rate_ = rate > 0 ? rate : -1;
      if (rate_ < 0) {
        problem_ = why;
        retry_at = Clock::now() + std::chrono::seconds(10);
        Failed(why);
        continue;
      }
    }
    if (job.kind == Job::kSay) {
      Speak(job);
    } else {
      Play(Tone(rate_, job.volume, job.kind == Job::kRing), job.generation);
    }
  }
}

void EspeakSpeech::Speak(const Job& job) {
  int64_t written = 0;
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
  WaitHeard(written, job.generation);
  if (Stale(job.generation)) {
    sink_->Flush();
    return;
  }
  Finished(job.generation);
}

void EspeakSpeech::Play(const std::vector<int16_t>& samples, uint64_t generation) {
  if (!sink_->Write(samples.data(), static_cast<int>(samples.size()))) {
    rate_ = 0;
    Failed(QStringLiteral("a saída de som deixou de aceitar som"));
    return;
  }
  WaitHeard(static_cast<int64_t>(samples.size()), generation);
  if (Stale(generation)) sink_->Flush();
}

void EspeakSpeech::WaitHeard(int64_t samples, uint64_t generation) {
  if (!sink_->real_time() || rate_ <= 0) return;
  // Written is not yet heard: the sink holds a buffer's worth. Counting
  // from now overestimates by at most that buffer, which only makes the
  // next step wait a little longer than the voice.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(samples * 1000 / rate_);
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
