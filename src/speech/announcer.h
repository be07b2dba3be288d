// What the program says and plays, as the carer chose in [speech]: the
// framed item's name (auditory scanning), the chosen picture's name, a ring
// while a call waits to be accepted, a sound for each picture that arrives.
// With every choice off, nothing is asked of the speech service at all.
//
// "Falar" says the user's line aloud whatever the carer chose for names,
// and a press cuts it off.
//
// A new name cuts off the one before it, except that a chosen picture's
// name, or the line said by "Falar", is never cut off by the name of the
// item framed after the choice: that one waits for it. While a name is still being said the scan holds
// its next step (HoldsStep), and is told when the name has been heard
// whole, so every name is heard to its end.
//
// Every utterance goes to the trace as "fala: <text>". A speech service
// that fails is told once (the carer sees it in the caption); the program
// goes on silently.
#pragma once

#include <QString>
#include <functional>
#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "speech/framed_item.h"

namespace brindoma {

struct PreferenceValues;

class Announcer : public platform::SpeechListener {
 public:
  struct Hooks {
    std::function<void(const std::string&)> trace;
    std::function<void(const QString&)> tell_carer;  // once, the first failure
    std::function<void()> name_heard;                // a held step may go on
    // The line was said whole: the item framed meanwhile could not be
    // chosen (a press only stops the line), so it gets its step now.
    std::function<void()> line_heard;
  };

  static constexpr int64_t kLongestHoldMs = 5000;
  // A whole line of pictures takes longer; the scan still waits a bounded time.
  static constexpr int64_t kLongestMessageHoldMs = 60000;

  Announcer(platform::Platform& platform, Hooks hooks) : platform_(platform), hooks_(std::move(hooks)) {}
  ~Announcer() override;

  void Configure(const PreferenceValues& values);

  bool says_framed_names() const { return scan_; }
  // The frame reached an item called `name`.
  void Framed(const QString& name);
  // The main window's frame is on `item`: its name is said when the frame
  // has moved to it since the last time.
  void Framed(const FramedItem& item);
  // A picture called `name` was added to the message.
  void Chosen(const QString& name);
  // The user's line, said for the person in the room (always, the scan
  // waiting for it).
  void SayMessage(const QString& line);
  // Stops the line being said; false when none was.
  bool CutOffMessage();
  bool saying_message() const { return saying_ == Utterance::kMessage && StillSaying(); }
  // A framed item's name is still being said: the next step waits.
  bool HoldsStep() const;
  // The scan skipped a step for the name; it is told when the name ends.
  void WaitForName() { step_waiting_ = true; }
  // The window that waited for a name is no longer the one on top: when the
  // name ends, no step is owed to anyone.
  void DropWaitingStep() { step_waiting_ = false; }

  void StartRing();
  void StopRing();
  void PictureArrived();

  void OnSpeechFinished() override;
  void OnSpeechFailed(const QString& why) override;

 private:
  platform::Speech& speech();
  // What is being said, as far as the scan is concerned.
  enum class Utterance { kNone, kFramedName, kChosenName, kMessage };
  void Say(const QString& text, Utterance what);
  // Something is still being said, within the longest hold.
  bool StillSaying() const;

  platform::Platform& platform_;
  Hooks hooks_;
  platform::Speech* speech_ = nullptr;  // asked for at the first use
  bool scan_ = false, chosen_ = false, ring_ = false, arrival_ = false;
  platform::Voice voice_;
  Utterance saying_ = Utterance::kNone;
  QString pending_framed_;  // said when the chosen name ends
  bool step_waiting_ = false;
  bool ringing_ = false;
  bool failure_told_ = false;
  int64_t said_at_ms_ = 0;
  FramedItem last_framed_;  // the main window's item whose name was said last
  QString last_failure_;
};

}  // namespace brindoma
