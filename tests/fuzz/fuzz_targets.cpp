#include "fuzz/fuzz_targets.h"

#include "boards/board_import.h"
#include "boards/open_board.h"
#include "platform/zip_archive.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <memory>

#include "app/brindoma_dlg.h"
#include "net/picture_record.h"
#include "platform/sim/sim_lan.h"
#include "platform/sim/sim_page_server.h"
#include "platform/sim/sim_platform.h"
#include "platform/sim/sim_window.h"
#include "platform/sim/sim_world.h"
#include "profiles/profile_store.h"

namespace brindoma::fuzz {

namespace {

// A program copy on its own simulated machine, with no switch port; `dlg`
// points at its main window while it runs.
std::unique_ptr<platform::sim::SimPlatform> StartProgram(platform::sim::SimWorld& world, const char* address,
                                                         const QString& directory, BrindomaDlg** dlg) {
  auto platform = std::make_unique<platform::sim::SimPlatform>(world, address, directory);
  platform->switch_port().set_present(false);
  platform::sim::SimPlatform* machine = platform.get();
  machine->Start([machine, dlg] {
    BrindomaDlg program(*machine);
    *dlg = &program;
    program.DoModal();
    *dlg = nullptr;
  });
  return platform;
}

// One program that lives across inputs, as a real one lives across datagrams.
struct Running {
  Running() {
    QDir(dir.path()).mkpath("Directorio Simbolos/c");
    platform = StartProgram(world, "10.0.0.2", dir.path(), &dlg);
  }
  ~Running() { platform.reset(); }
  QTemporaryDir dir;
  platform::sim::SimWorld world;
  std::unique_ptr<platform::sim::SimPlatform> platform;
  BrindomaDlg* dlg = nullptr;
};

Running& Program() {
  static Running* running = new Running;  // kept for the whole process
  return *running;
}

// A program with the phones' page on, and a phone paired with it.
struct RunningWithPage {
  RunningWithPage() {
    QDir(dir.path()).mkpath("Directorio Simbolos/c");
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (const char* name : {"/Directorio Simbolos/c/a.bmp", "/Directorio Simbolos/c/b.bmp"}) picture.save(dir.path() + name, "BMP");
    QFile ini(dir.path() + "/brindoma.ini");
    ini.open(QIODevice::WriteOnly);
    ini.write("[phone]\nenabled=true\ncode=246810\n");
    ini.close();
    platform = StartProgram(world, "192.168.7.2", dir.path(), &dlg);
    world.RunPending();
    phone = std::make_unique<platform::sim::SimPhone>(world, *platform->page_server(), "192.168.7.3");
    // The carer shows the code once; the stranger's tries below find it closed.
    platform->Do([this] { dlg->phone().OpenPairing(); });
    phone->Pair("246810");
    platform->Do([this] { dlg->phone().ClosePairing(); });
  }
  QTemporaryDir dir;
  platform::sim::SimWorld world;
  std::unique_ptr<platform::sim::SimPlatform> platform;
  std::unique_ptr<platform::sim::SimPhone> phone;
  BrindomaDlg* dlg = nullptr;
};

}  // namespace

void Datagrams(const uint8_t* data, size_t size) {
  Running& run = Program();
  // Between inputs the program is calling 10.0.0.1 whenever it has no call,
  // so that the partner's answers reach the code they drive; bit 6 of the
  // first byte makes the datagram come from that partner, not a stranger.
  run.platform->Do([&run] {
    if (run.dlg && run.dlg->call().state() == CallState::kIdle) {
      run.dlg->call().EnterStateForTest(CallState::kRingingOut, "10.0.0.1");
    }
  });
  const QString source = size >= 1 && (data[0] & 0x40) ? "10.0.0.1" : "10.0.0.9";
  const quint16 port = size >= 2 && (data[0] & 0x80) ? static_cast<quint16>(data[1] << 8 | data[0]) : 31222;
  const size_t skip = std::min<size_t>(size, 2);
  const QByteArray bytes(reinterpret_cast<const char*>(data + skip), static_cast<qsizetype>(size - skip));
  run.world.lan().InjectDatagram(source, port, "10.0.0.2", 31222, bytes);
  // Long enough for any alert to close by itself; a dialog waiting for a
  // press is closed by a cancel, as its caller would.
  run.world.RunFor(6000);
  if (run.dlg && run.dlg->call().state() == CallState::kAskedToAccept) {
    run.world.lan().InjectDatagram(source, 31222, "10.0.0.2", 31222, QByteArray("\x06\0\0\0", 4));
    run.world.RunFor(10);
  }
  run.world.lan().ClearSent();
  run.platform->ClearTraces();
}

void Records(const uint8_t* data, size_t size) {
  RecordReader reader;
  size_t at = 0;
  while (at < size) {
    const size_t piece = 1 + data[at] % 97;
    const size_t take = std::min(piece, size - at);
    reader.Append(QByteArray(reinterpret_cast<const char*>(data + at), static_cast<qsizetype>(take)));
    while (auto pixels = reader.Next()) {
      if (pixels->size() != PictureRecord::kPixelBytes) __builtin_trap();
      // Back and forth, a picture keeps every colour bit; only bit 15,
      // which holds no colour, comes back clear.
      const QByteArray again = PictureRecord::PixelsFromImage(PictureRecord::ImageFromPixels(*pixels));
      for (int i = 0; i < PictureRecord::kPixelBytes; ++i) {
        const char expected = i % 2 ? static_cast<char>((*pixels)[i] & 0x7F) : (*pixels)[i];
        if (again[i] != expected) __builtin_trap();
      }
    }
    at += take;
  }
}

void Store(const uint8_t* data, size_t size) {
  const QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  // As the program reads it from disk, with its bounds.
  static QTemporaryDir* dir = new QTemporaryDir;
  static platform::FileSystem* files = new platform::FileSystem(dir->path());
  {
    QFile stored(dir->path() + "/con_data.cfg");
    stored.open(QIODevice::WriteOnly | QIODevice::Truncate);
    stored.write(file);
  }
  ProfileStore::Status status;
  const auto loaded = ProfileStore(*files, dir->path() + "/").LoadProfiles(&status);
  if (loaded.size() > ProfileStore::kMaxProfiles) __builtin_trap();
  auto records = ProfileStore::Parse(file);
  if (!records) return;
  for (const QByteArray& record : *records) {
    const ConnectionProfile profile = ProfileStore::SplitProfileRecord(record);
    (void)ProfileStore::JoinProfileRecord(profile.name, profile.address, profile.picture);
  }
  if (ProfileStore::Parse(ProfileStore::Serialize(*records)) != records) __builtin_trap();
}

void Pictures(const uint8_t* data, size_t size) {
  static QTemporaryDir* dir = new QTemporaryDir;
  static platform::FileSystem* files = new platform::FileSystem(dir->path());
  QFile file(dir->path() + "/p.bmp");
  file.open(QIODevice::WriteOnly | QIODevice::Truncate);
  file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  file.close();
  const QImage picture = files->LoadPicture("p.bmp", QSize(64, 64));
  if (!picture.isNull() && picture.size() != QSize(64, 64)) __builtin_trap();
}

void Phone(const uint8_t* data, size_t size) {
  static RunningWithPage* run = new RunningWithPage;
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  if (size > 0 && (data[0] & 1)) {
    const QList<QByteArray> parts = bytes.mid(1).split('\n');
    platform::sim::SimPhone stranger(run->world, *run->platform->page_server(), "192.168.7.4");
    stranger.cookie = parts.value(2);
    const auto answer = stranger.Request(parts.value(0), parts.value(1), parts.mid(3).join('\n'));
    // Only the page itself is anyone's: nothing else answers without a token.
    const QByteArray path = parts.value(1);
    if (answer && answer->status == 200 && path != "/" && path != "/pagina.js" && path != "/pagina.css" &&
        path != "/parear") {
      __builtin_trap();
    }
  } else {
    const int socket = run->phone->Open();
    for (const QByteArray& message : bytes.mid(1).split('\0')) run->phone->Send(socket, message);
    run->phone->Close(socket);
  }
  run->world.RunFor(100);
  // The questions a phone asked are answered (each after its first frame,
  // as a press before it counts for nothing), so the next input finds the
  // board.
  for (int i = 0; i < 4 && run->dlg; ++i) {
    run->world.RunFor(1600);
    if (static_cast<platform::Window*>(run->platform->TopWindow()) == run->dlg->window()) break;
    run->platform->RightClick(*run->platform->TopWindow(), QPoint(10, 10));
    run->world.RunFor(10);
  }
  if (run->dlg && run->dlg->receive_area().cursor() > 17) __builtin_trap();
  run->platform->ClearTraces();
}

void Boards(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QString why;
  const auto board = OpenBoard::Parse(bytes, &why);
  if (board && (board->buttons.size() > static_cast<size_t>(OpenBoard::kMaxButtons) ||
                board->images.size() > static_cast<size_t>(OpenBoard::kMaxImages))) {
    __builtin_trap();
  }
  if (!board && why.isEmpty()) __builtin_trap();
}

void Manifest(const uint8_t* data, size_t size) {
  QTemporaryDir dir;
  QDir().mkpath(dir.path() + "/Directorio Simbolos");
  const QByteArray board = R"({"id":"1","name":"Casa","buttons":[{"id":1,"label":"mesa"}]})";
  const QString zip = dir.path() + "/q.obz";
  QString why;
  if (!platform::WriteZip(zip,
                          {{"manifest.json", QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))},
                           {"boards/1.obf", board}},
                          &why)) {
    return;
  }
  platform::FileSystem files(dir.path());
  ImportLimits limits;
  limits.boards = 8;
  const auto imported = ImportBoards(files, files.WorkingDirectory(), zip, &why, limits);
  // Only the library and the zip itself are in the folder afterwards.
  const QStringList top = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  if (top != QStringList({"Directorio Simbolos", "q.obz"})) __builtin_trap();
  const int written = QDir(dir.path() + "/Directorio Simbolos").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size();
  if (imported ? written != 2 : written != 0) __builtin_trap();
}

}  // namespace brindoma::fuzz
