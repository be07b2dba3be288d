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
  if (!scan_ && saying_ == Utterance::kFramedName) saying_ = Utterance::kNone;
  if (!scan_) step_waiting_ = false;
  if (!chosen_ && saying_ == Utterance::kChosenName) saying_ = Utterance::kNone;
  if (!ring_ && ringing_) StopRing();
  // The voice gets ready now, so the first name is not late.
  if (scan_ || chosen_ || values.speak_cell) speech();
}

platform::Speech& Announcer::speech() {
  if (!speech_) {
    speech_ = &platform_.GetSpeech();
    speech_->SetListener(this);
  }
  return *speech_;
}

void Announcer::Say(const QString& text, Utterance what) {
  if (text.isEmpty()) return;
  hooks_.trace("fala: " + text.toStdString());
  saying_ = what;
  pending_framed_.clear();
  said_at_ms_ = platform_.NowMs();
  speech().Say(text, voice_);
}

bool Announcer::StillSaying() const {
  const int64_t longest = saying_ == Utterance::kMessage ? kLongestMessageHoldMs : kLongestHoldMs;
  return speech_ && speech_->speaking() && platform_.NowMs() - said_at_ms_ < longest;
}

void Announcer::Framed(const QString& name) {
  if (!scan_) return;
  // The chosen picture's name, or the line, is heard whole: the new frame's
  // name follows it.
  if ((saying_ == Utterance::kChosenName || saying_ == Utterance::kMessage) && StillSaying()) {
    pending_framed_ = name;
    return;
  }
  Say(name, Utterance::kFramedName);
}

void Announcer::Framed(const FramedItem& item) {
  if (item.SameAs(last_framed_)) return;
  last_framed_ = item;
  if (item.index >= 0) Framed(item.name);
}

void Announcer::Chosen(const QString& name) {
  if (chosen_) Say(name, Utterance::kChosenName);
}

void Announcer::SayMessage(const QString& line) { Say(line, Utterance::kMessage); }

bool Announcer::CutOffMessage() {
  if (!saying_message()) return false;
  hooks_.trace("falar: interrompida");
  speech().StopSpeaking();
  saying_ = Utterance::kNone;
  pending_framed_.clear();
  step_waiting_ = false;
  return true;
}

bool Announcer::HoldsStep() const {
  // However long a name (or a voice that never says it has finished), the
  // scan waits for it a bounded time only.
  return ((scan_ && saying_ == Utterance::kFramedName) || (chosen_ && saying_ == Utterance::kChosenName) ||
          saying_ == Utterance::kMessage || !pending_framed_.isEmpty()) &&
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
  const bool line = saying_ == Utterance::kMessage;
  saying_ = Utterance::kNone;
  if (!pending_framed_.isEmpty()) {
    // The frame's name waited for the chosen one; the step waits for it.
    const QString framed = std::exchange(pending_framed_, QString());
    Say(framed, Utterance::kFramedName);
    return;
  }
  if (line && hooks_.line_heard) {
    step_waiting_ = false;
    hooks_.line_heard();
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
  saying_ = Utterance::kNone;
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
