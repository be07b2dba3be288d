/*
 * Simulates speech on virtual time: Say logs an Utterance and schedules its end on the copy's
 * thread, and a later Say or StopSpeaking cuts it off by cancelling that event and marking the
 * last entry in said_. While dead, Say, StartRing and PlayArrival schedule OnSpeechFailed 1 ms
 * later instead, and the ring and arrival are only logged as Sounds.
 */
#include "platform/sim/sim_speech.h"

#include <algorithm>

namespace brindoma::platform::sim {

void SimSpeech::Say(const QString& text, const Voice& voice) {
  CutOff();
  if (dead_) {
    Fail();
    return;
  }
  // Slower voices take longer, as a real one would.
  const int64_t ms = std::max<int64_t>(1, int64_t{ms_per_character_} * text.size() * 175 / std::max(1, voice.rate));
  const int64_t now = world_.Now();
  said_.push_back({now, text, voice, now + ms});
  current_ = world_.Schedule(&thread_, now + ms, [this] {
    current_.reset();
    if (listener_) listener_->OnSpeechFinished();
  });
}

void SimSpeech::CutOff() {
  if (!current_) return;
  world_.Cancel(*current_);
  current_.reset();
  said_.back().cut_off = true;
  said_.back().end_ms = world_.Now();
}

void SimSpeech::StopSpeaking() { CutOff(); }

void SimSpeech::Fail() {
  world_.Schedule(&thread_, world_.Now() + 1, [this] {
    if (listener_) listener_->OnSpeechFailed(QStringLiteral("o sintetizador de fala não responde"));
  });
}

void SimSpeech::StartRing(int) {
  if (dead_) return Fail();
  if (ringing_) return;
  ringing_ = true;
  sounds_.push_back({world_.Now(), Sound::kRingStarted});
}

void SimSpeech::StopRing() {
  if (!ringing_) return;
  ringing_ = false;
  sounds_.push_back({world_.Now(), Sound::kRingStopped});
}

void SimSpeech::PlayArrival(int) {
  if (dead_) return Fail();
  sounds_.push_back({world_.Now(), Sound::kArrival});
}

std::vector<std::string> SimSpeech::Transcript() const {
  std::vector<std::string> lines;
  for (const Utterance& u : said_) {
    lines.push_back("at " + std::to_string(u.at_ms) + " ms: " + u.text.toStdString() + (u.cut_off ? " (cut off)" : ""));
  }
  return lines;
}

}  // namespace brindoma::platform::sim
