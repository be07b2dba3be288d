/*
 * Keeps one notice per topic and sets the caption to the name followed by every notice.
 */
#include "notices/carer_notices.h"

namespace brindoma {

void CarerNotices::Tell(Topic topic, const QString& text) {
  if (text.isEmpty()) {
    Clear(topic);
    return;
  }
  // A text is traced only the first time it is told; the caption changes only when a topic's text
  // does.
  if (traced_.insert(text).second && trace_) trace_(("aviso: " + text).toStdString());
  QString& notice = notices_[topic];
  if (notice == text) return;
  notice = text;
  if (set_caption_) set_caption_(Caption());
}

void CarerNotices::Clear(Topic topic) {
  if (notices_.erase(topic) && set_caption_) set_caption_(Caption());
}

QString CarerNotices::Caption() const {
  QString caption = name_;
  for (const auto& [topic, text] : notices_) caption += QStringLiteral(" — ") + text;
  return caption;
}

}  // namespace brindoma
