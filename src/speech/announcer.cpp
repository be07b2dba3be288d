#include "speech/announcer.h"

#include "preferences/preferences.h"

#include <utility>

namespace brindoma {

Announcer::~Announcer() {
  if (!speech_) return;
  if (ringing_) speech_->StopRing();
  speech_->StopSpeaking();
  speech_->SetListener(nullptr);
}

void Announcer::Configure(const PreferenceValues& values) {
  scan_ = values.speak_scan;
  chosen_ = values.speak_chosen;
  ring_ = values.ring;
  arrival_ = values.arrival;
  voice_.rate = values.speech_rate;
  voice_.volume = values.speech_volume;
  if (!scan_) saying_framed_name_ = step_waiting_ = false;
  if (!chosen_) saying_chosen_ = false;
  if (!ring_ && ringing_) StopRing();
  // The voice gets ready now, so the first name is not late.
  if (scan_ || chosen_) speech();
}

platform::Speech& Announcer::speech() {
  if (!speech_) {
    speech_ = &platform_.GetSpeech();
    speech_->SetListener(this);
  }
  return *speech_;
}

void Announcer::Say(const QString& text, bool framed_name) {
  if (text.isEmpty()) return;
  hooks_.trace("fala: " + text.toStdString());
  saying_framed_name_ = framed_name;
  saying_chosen_ = !framed_name;
  pending_framed_.clear();
  said_at_ms_ = platform_.NowMs();
  speech().Say(text, voice_);
}

bool Announcer::StillSaying() const {
  return speech_ && speech_->speaking() && platform_.NowMs() - said_at_ms_ < kLongestHoldMs;
}

void Announcer::Framed(const QString& name) {
  if (!scan_) return;
  // The chosen picture's name is heard whole: the new frame's name follows it.
  if (saying_chosen_ && StillSaying()) {
    pending_framed_ = name;
    return;
  }
  Say(name, true);
}

void Announcer::Framed(const FramedItem& item) {
  if (item.SameAs(last_framed_)) return;
  last_framed_ = item;
  if (item.index >= 0) Framed(item.name);
}

void Announcer::Chosen(const QString& name) {
  if (chosen_) Say(name, false);
}

bool Announcer::HoldsStep() const {
  // However long a name (or a voice that never says it has finished), the
  // scan waits for it a bounded time only.
  return ((scan_ && saying_framed_name_) || (chosen_ && saying_chosen_) || !pending_framed_.isEmpty()) &&
         StillSaying();
}

void Announcer::StartRing() {
  if (!ring_ || ringing_) return;
  ringing_ = true;
  speech().StartRing(voice_.volume);
}

void Announcer::StopRing() {
  if (!ringing_) return;
  ringing_ = false;
  speech().StopRing();
}

void Announcer::PictureArrived() {
  if (arrival_) speech().PlayArrival(voice_.volume);
}

void Announcer::OnSpeechFinished() {
  saying_framed_name_ = saying_chosen_ = false;
  if (!pending_framed_.isEmpty()) {
    // The frame's name waited for the chosen one; the step waits for it.
    const QString framed = std::exchange(pending_framed_, QString());
    Say(framed, true);
    return;
  }
  if (!step_waiting_) return;
  step_waiting_ = false;
  if (hooks_.name_heard) hooks_.name_heard();
}

void Announcer::OnSpeechFailed(const QString& why) {
  // Each new reason once: a voice that stays silent would fill the trace.
  if (why != last_failure_) hooks_.trace("fala: sem som: " + why.toStdString());
  last_failure_ = why;
  saying_framed_name_ = saying_chosen_ = false;
  pending_framed_.clear();
  // The scan never waits for a voice that can't speak.
  if (step_waiting_) {
    step_waiting_ = false;
    if (hooks_.name_heard) hooks_.name_heard();
  }
  if (failure_told_) return;
  failure_told_ = true;
  if (hooks_.tell_carer) hooks_.tell_carer(why);
}

}  // namespace brindoma
