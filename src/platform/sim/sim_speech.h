// Speech on virtual time, for tests: what was said, when, for how long, and
// whether it was cut off; and when the ring and the arrival sound played.
//
//   SimSpeech& speech = platform.speech();
//   speech.set_ms_per_character(80);       // "Animais": 560 ms
//   ... world.RunFor(3000);
//   speech.said()[0].text, .at_ms, .cut_off
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/sim/sim_thread.h"
#include "platform/sim/sim_world.h"
#include "platform/speech.h"

namespace brindoma::platform::sim {

class SimSpeech : public Speech {
 public:
  struct Utterance {
    int64_t at_ms;
    QString text;
    Voice voice;
    int64_t end_ms;  // when it ended, or was cut off
    bool cut_off = false;
  };
  struct Sound {
    int64_t at_ms;
    enum Kind { kRingStarted, kRingStopped, kArrival } kind;
  };

  SimSpeech(SimWorld& world, SimThread& thread) : world_(world), thread_(thread) {}

  void SetListener(SpeechListener* listener) override { listener_ = listener; }
  void Say(const QString& text, const Voice& voice) override;
  void StopSpeaking() override;
  bool speaking() const override { return current_.has_value(); }
  void StartRing(int volume) override;
  void StopRing() override;
  void PlayArrival(int volume) override;

  // Test controls. A dead service fails every request, telling the
  // listener a moment later each time.
  void set_ms_per_character(int ms) { ms_per_character_ = ms; }
  void set_dead(bool dead) { dead_ = dead; }
  const std::vector<Utterance>& said() const { return said_; }
  const std::vector<Sound>& sounds() const { return sounds_; }
  bool ringing() const { return ringing_; }
  // What was said, as "at 3000 ms: Animais" lines.
  std::vector<std::string> Transcript() const;

 private:
  void Fail();
  void CutOff();

  SimWorld& world_;
  SimThread& thread_;
  SpeechListener* listener_ = nullptr;
  std::vector<Utterance> said_;
  std::vector<Sound> sounds_;
  std::optional<SimWorld::EventId> current_;  // the end of what is being said
  int ms_per_character_ = 70;
  bool dead_ = false;
  bool ringing_ = false;
};

}  // namespace brindoma::platform::sim
