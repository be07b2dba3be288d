// espeak-ng on the real backend: a Portuguese phrase becomes audible audio
// of a plausible length; the speech component hands its samples to the
// sink, cuts off what a newer Say replaces, plays the two sounds, and
// tells a sink that won't open as a failure instead of waiting on it.
#include <gtest/gtest.h>

#include <cmath>
#include <mutex>

#include "platform/qt/espeak_speech.h"
#include "support/spin.h"

namespace brindoma::platform::qt {
namespace {

double Rms(const std::vector<int16_t>& samples) {
  double sum = 0;
  for (int16_t s : samples) sum += double(s) * s;
  return samples.empty() ? 0 : std::sqrt(sum / samples.size());
}

class CollectingSink : public AudioSink {
 public:
  explicit CollectingSink(bool opens = true) : opens_(opens) {}
  bool Open(int, QString* why) override {
    if (!opens_) *why = QStringLiteral("sem saída de som (teste)");
    return opens_;
  }
  bool Write(const int16_t* samples, int count) override {
    std::lock_guard lock(mutex_);
    samples_.insert(samples_.end(), samples, samples + count);
    return true;
  }
  void Flush() override {}
  bool real_time() const override { return false; }
  std::vector<int16_t> samples() {
    std::lock_guard lock(mutex_);
    return samples_;
  }

 private:
  bool opens_;
  std::mutex mutex_;
  std::vector<int16_t> samples_;
};

struct Listener : SpeechListener {
  void OnSpeechFinished() override { ++finished; }
  void OnSpeechFailed(const QString& why) override { failures << why; }
  int finished = 0;
  QStringList failures;
};

TEST(QtSpeechTest, APortuguesePhraseIsAudibleAndOfAPlausibleLength) {
  int rate = 0;
  QString why;
  const std::vector<int16_t> samples = SynthesizePortuguese(QStringLiteral("Olá, quero beber água."), Voice{}, &rate, &why);
  if (samples.empty()) GTEST_SKIP() << "espeak-ng can't speak here: " << why.toStdString();
  const double seconds = double(samples.size()) / rate;
  EXPECT_GT(seconds, 0.8);
  EXPECT_LT(seconds, 4.0);
  EXPECT_GT(Rms(samples), 500.0);
  // A faster voice says it in less time.
  const std::vector<int16_t> fast = SynthesizePortuguese(QStringLiteral("Olá, quero beber água."), Voice{350, 100}, &rate, &why);
  EXPECT_LT(fast.size(), samples.size() * 3 / 4);
}

TEST(QtSpeechTest, SpeechReachesTheSinkAndANewerSayCutsOffTheOlder) {
  auto voice = std::make_unique<CollectingSink>(), sounds = std::make_unique<CollectingSink>();
  CollectingSink* collected = voice.get();
  CollectingSink* sounded = sounds.get();
  EspeakSpeech speech(std::move(voice), std::move(sounds));
  Listener listener;
  speech.SetListener(&listener);
  speech.Say(QStringLiteral("Animais"), Voice{});
  EXPECT_TRUE(speech.speaking());
  ASSERT_TRUE(testing::SpinUntil([&] { return listener.finished > 0 || !listener.failures.isEmpty(); }, 10000));
  if (!listener.failures.isEmpty()) GTEST_SKIP() << "espeak-ng can't speak here: " << listener.failures[0].toStdString();
  EXPECT_FALSE(speech.speaking());
  const size_t one = collected->samples().size();
  EXPECT_GT(Rms(collected->samples()), 500.0);
  // Two at once: only the newer one is heard to its end.
  // Long enough that even a slow worker is cut off well before its end.
  const QString long_sentence = QStringLiteral("uma frase muito comprida que ninguém vai ouvir até ao fim. ").repeated(4);
  speech.Say(long_sentence, Voice{});
  speech.Say(QStringLiteral("Sim"), Voice{});
  ASSERT_TRUE(testing::SpinUntil([&] { return listener.finished == 2; }, 10000));
  testing::SpinUntil([] { return false; }, 200);
  EXPECT_EQ(listener.finished, 2);
  // How much of the long sentence is made before the newer one cuts it off
  // depends on the worker's timing (a loaded or sanitized build is slower),
  // so the check is against both said whole, which the same voice always
  // makes the same length: anything less is the cut.
  int rate = 0;
  QString why;
  const size_t whole = SynthesizePortuguese(long_sentence, Voice{}, &rate, &why).size() +
                       SynthesizePortuguese(QStringLiteral("Sim"), Voice{}, &rate, &why).size();
  EXPECT_LT(collected->samples().size() - one, whole);
  // The ring and the arrival note play on their own stream: a name said
  // meanwhile cuts off neither.
  speech.PlayArrival(100);
  speech.StartRing(100);
  speech.Say(QStringLiteral("Não"), Voice{});
  speech.StopRing();
  const size_t expected = TonePlayer::Samples(TonePlayer::Tone::kArrival, 100).size() +
                          TonePlayer::Samples(TonePlayer::Tone::kRing, 100).size();
  ASSERT_TRUE(testing::SpinUntil([&] { return sounded->samples().size() == expected; }, 5000));
  EXPECT_GT(Rms(sounded->samples()), 1000.0);
  EXPECT_TRUE(testing::SpinUntil([&] { return listener.finished == 3; }, 5000));
}

TEST(QtSpeechTest, ASinkThatWontOpenIsToldAndNothingWaits) {
  EspeakSpeech speech(std::make_unique<CollectingSink>(false), std::make_unique<CollectingSink>(false));
  Listener listener;
  speech.SetListener(&listener);
  speech.Say(QStringLiteral("Ligar"), Voice{});
  ASSERT_TRUE(testing::SpinUntil([&] { return !listener.failures.isEmpty(); }, 5000));
  EXPECT_FALSE(speech.speaking());
  EXPECT_EQ(listener.finished, 0);
  speech.StartRing(100);
  ASSERT_TRUE(testing::SpinUntil([&] { return listener.failures.size() >= 2; }, 5000));
  speech.StopRing();
}

}  // namespace
}  // namespace brindoma::platform::qt
