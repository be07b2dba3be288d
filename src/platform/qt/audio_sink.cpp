#include "platform/qt/audio_sink.h"

#include <pcaudiolib/audio.h>

namespace brindoma::platform::qt {

namespace {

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

}  // namespace brindoma::platform::qt
