// What the carer should know and the user can't answer (a voice that is
// gone, a settings file read only in part, a call that could not be
// placed), said where the carer looks and nothing stops the scan: the
// window's caption, after its name, and the trace. A box would wait for a
// click that a switch user alone can't give.
//
// Each topic holds one notice at a time; a new reason replaces the old, and
// each reason is traced once however often it is told.
//
//   CarerNotices notices("Tamsorel", set_caption, trace);
//   notices.Tell(CarerNotices::Topic::kSpeech, "sem som: não há saída de som");
//   // caption: "Tamsorel — sem som: não há saída de som"
#pragma once

#include <QString>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace brindoma {

class CarerNotices {
 public:
  enum class Topic { kPreferences, kSpeech, kCall, kFiles, kSwitch, kRest, kPhone };
  using SetCaption = std::function<void(const QString&)>;
  using Trace = std::function<void(const std::string&)>;

  CarerNotices(QString name, SetCaption set_caption, Trace trace)
      : name_(std::move(name)), set_caption_(std::move(set_caption)), trace_(std::move(trace)) {}

  void Tell(Topic topic, const QString& text);
  void Clear(Topic topic);
  // The caption as it stands: the window's name, then each notice.
  QString Caption() const;

 private:
  QString name_;
  SetCaption set_caption_;
  Trace trace_;
  std::map<Topic, QString> notices_;
  std::set<QString> traced_;
};

}  // namespace brindoma
