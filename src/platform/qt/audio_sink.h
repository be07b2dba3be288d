// Where the program's sound goes: 16-bit mono samples at a rate chosen when
// it is opened. The device sink plays them through pcaudiolib (PulseAudio,
// PipeWire's PulseAudio server, or ALSA); tests collect them instead.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>

namespace brindoma::platform::qt {

class AudioSink {
 public:
  virtual ~AudioSink() = default;
  virtual bool Open(int rate, QString* why) = 0;
  virtual bool Write(const int16_t* samples, int count) = 0;
  virtual void Flush() = 0;  // drop what is queued and not yet heard
  // A sink that plays in real time: what was written ends when its
  // duration has passed, not when Write returns.
  virtual bool real_time() const { return true; }
};

std::unique_ptr<AudioSink> MakeDeviceSink();

}  // namespace brindoma::platform::qt
