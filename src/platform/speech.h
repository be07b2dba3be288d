// Speech and the partner's sounds, as the core asks for them. Nothing here
// blocks: saying something starts it and returns, and its end (or the
// reason nothing can be said) comes back later to the listener, on the
// window's thread.
#pragma once

#include <QString>

namespace brindoma::platform {

class SpeechListener {
 public:
  virtual ~SpeechListener() = default;
  // What was being said has ended (not when it was cut off).
  virtual void OnSpeechFinished() = 0;
  // Nothing can be said or played: why, in words for the carer.
  virtual void OnSpeechFailed(const QString& why) = 0;
};

struct Voice {
  static constexpr int kMinRate = 80, kMaxRate = 450;  // words per minute
  int rate = 175;
  int volume = 100;  // 0 to 100
};

class Speech {
 public:
  virtual ~Speech() = default;
  virtual void SetListener(SpeechListener* listener) = 0;
  // Says `text` in European Portuguese, cutting off whatever was being said.
  virtual void Say(const QString& text, const Voice& voice) = 0;
  virtual void StopSpeaking() = 0;
  virtual bool speaking() const = 0;
  // A ring that repeats until stopped, and the short sound of a picture
  // arriving.
  virtual void StartRing(int volume) = 0;
  virtual void StopRing() = 0;
  virtual void PlayArrival(int volume) = 0;
};

}  // namespace brindoma::platform
