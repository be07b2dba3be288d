// brindoma_replay WORKDIR MESSAGES [--fresh] [--miss P] [--seed S]
//
// Says every message of MESSAGES (one a line, pictures separated by "|",
// "#" lines left out) on the real main window over a copy of WORKDIR (its
// library and brindoma.ini), on virtual time, and prints the scan steps,
// seconds and presses of each, then a summary line.
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "replay/replay_user.h"

namespace {

using brindoma::replay::ReplayUser;

// Returns one message per usable line, each word trimmed and empty words dropped, so " a | | b "
// gives ["a", "b"] and a line of only "|" gives none. When the file can't be opened, *ok is false
// and the list is empty.
std::vector<ReplayUser::Message> ReadMessages(const QString& path, bool* ok) {
  std::vector<ReplayUser::Message> messages;
  QFile file(path);
  *ok = file.open(QIODevice::ReadOnly);
  if (!*ok) return messages;
  for (const QString& raw : QString::fromUtf8(file.readAll()).split(u'\n')) {
    const QString line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(u'#')) continue;
    ReplayUser::Message message;
    for (const QString& word : line.split(u'|')) {
      if (!word.trimmed().isEmpty()) message << word.trimmed();
    }
    if (!message.isEmpty()) messages.push_back(message);
  }
  return messages;
}

// Copies every entry under `from`, hidden ones included, to the same relative path under `to`, and
// stops at the first failure. mkpath also creates any missing parent folders.
bool CopyTree(const QString& from, const QString& to) {
  QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString target = to + "/" + QDir(from).relativeFilePath(path);
    if (it.fileInfo().isDir()) {
      if (!QDir().mkpath(target)) return false;
    } else {
      // QFile::copy refuses to overwrite an existing file, so any file already at the target is
      // removed first.
      QFile::remove(target);
      if (!QFile::copy(path, target)) return false;
    }
  }
  return true;
}

// Picks the value at index p * size, clamped to the last one. With 10 values, p = 0.5 gives index
// 5 and p = 0.9 gives index 9. An empty list gives 0.
double Percentile(std::vector<int> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<size_t>(p * values.size()))];
}

int Usage() {
  std::fprintf(stderr, "uso: brindoma_replay WORKDIR MESSAGES [--fresh] [--miss P] [--seed S]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // The platform plugin is chosen when QGuiApplication is constructed, so this must be set before
  // it.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc < 3) return Usage();
  ReplayUser::Options options;
  // Anything other than the three flags, or a flag whose value is missing, ends in the usage
  // message with exit code 2.
  for (int i = 3; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--fresh")) {
      options.fresh = true;
    } else if (!std::strcmp(argv[i], "--miss") && i + 1 < argc) {
      options.miss = std::stod(argv[++i]);
    } else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc) {
      options.seed = static_cast<uint32_t>(std::stoul(argv[++i]));
    } else {
      return Usage();
    }
  }
  bool read = false;
  const std::vector<ReplayUser::Message> all = ReadMessages(QString::fromLocal8Bit(argv[2]), &read);
  if (!read) {
    std::fprintf(stderr, "não se leu %s\n", argv[2]);
    return 1;
  }

  brindoma::platform::sim::SimWorld world;
  brindoma::testing::SimProgram program(world, "10.0.0.1");
  // The copy is made before Start so that the program reads this library and this brindoma.ini.
  if (!CopyTree(QString::fromLocal8Bit(argv[1]), program.dir())) {
    std::fprintf(stderr, "não se copiou %s\n", argv[1]);
    return 1;
  }
  program.platform().set_keep_traces(false);
  program.Start();
  // Built after Start, because its constructor reads the library through the running dialog.
  ReplayUser user(world, program, options);

  std::vector<ReplayUser::Message> sayable;
  // Numbers count messages from 1 in read order, so blank and "#" lines are not counted.
  std::vector<int> numbers;  // each sayable message's line in the set
  for (size_t k = 0; k < all.size(); ++k) {
    const QString missing = user.Missing(all[k]);
    if (missing.isEmpty()) {
      sayable.push_back(all[k]);
      numbers.push_back(static_cast<int>(k) + 1);
      continue;
    }
    std::printf("unsayable %zu: %s (no \"%s\")\n", k + 1, all[k].join(" | ").toUtf8().constData(),
                missing.toUtf8().constData());
  }
  std::vector<int> steps;
  double seconds = 0, presses = 0, suggested = 0, choices = 0;
  bool given_up = false;
  // Here k indexes `sayable`, and numbers[k] maps it back. A given-up message is printed but kept
  // out of the totals, and Say stops after it.
  user.Say(sayable, [&](int k, const ReplayUser::Said& said) {
    std::printf("%d steps %d seconds %.1f presses %d suggested %d%s: %s\n", numbers[k], said.steps, said.ms / 1000.0,
                said.presses, said.suggested, said.given_up ? " GIVEN UP" : "", sayable[k].join(" | ").toUtf8().constData());
    if (said.given_up) {
      given_up = true;
      return;
    }
    steps.push_back(said.steps);
    seconds += said.ms / 1000.0;
    presses += said.presses;
    suggested += said.suggested;
    // Each message needs one choice per picture, plus one for the line's end.
    choices += sayable[k].size() + 1;
  });
  double mean = 0;
  for (int s : steps) mean += s;
  // At least 1, so that the means print 0 instead of dividing by zero when no message was said.
  const double n = std::max<size_t>(1, steps.size());
  std::printf("messages %zu sayable %zu steps mean %.1f p50 %.0f p90 %.0f seconds mean %.1f presses mean %.1f\n",
              all.size(), sayable.size(), mean / n, Percentile(steps, 0.5), Percentile(steps, 0.9), seconds / n,
              presses / n);
  // On stderr, so that the summary stays the last line: how often the
  // wanted picture (or "Falar") was among the suggestions when chosen.
  std::fprintf(stderr, "chosen among the suggestions: %.0f of %.0f choices (%.0f%%)\n", suggested, choices,
               choices ? 100 * suggested / choices : 0);
  // Exit code 1 when a message was given up.
  return given_up ? 1 : 0;
}
