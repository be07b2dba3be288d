#include "platform/qt/audio_sink.h"

#include <pcaudiolib/audio.h>

namespace brindoma::platform::qt {

namespace {

class PcaudioSink : public AudioSink {
 public:
  ~PcaudioSink() override { Drop(); }
  bool Open(int rate, QString* why) override {
    // Every open starts from a new connection: after the sound server has
    // gone, the old one only answers that it already exists, and the voice
    // would never come back when the server does.
    Drop();
    object_ = create_audio_device_object(nullptr, "Brindoma", "Brindoma");
    if (!object_) {
      *why = QStringLiteral("não há saída de som");
      return false;
    }
    const int error = audio_object_open(object_, AUDIO_OBJECT_FORMAT_S16LE, rate, 1);
    if (error != 0) {
      *why = QStringLiteral("a saída de som não abre: ") + QString::fromUtf8(audio_object_strerror(object_, error));
      Drop();
      return false;
    }
    return true;
  }
  bool Write(const int16_t* samples, int count) override {
    if (!object_) return false;
    return audio_object_write(object_, samples, static_cast<size_t>(count) * sizeof(int16_t)) == 0;
  }
  void Flush() override {
    if (object_) audio_object_flush(object_);
  }

 private:
  void Drop() {
    if (!object_) return;
    audio_object_close(object_);
    audio_object_destroy(object_);
    object_ = nullptr;
  }

  audio_object* object_ = nullptr;
};

}  // namespace

std::unique_ptr<AudioSink> MakeDeviceSink() { return std::make_unique<PcaudioSink>(); }

}  // namespace brindoma::platform::qt
