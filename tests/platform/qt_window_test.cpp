#include <QApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QAction>
#include <QMenu>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/brindoma.h"
#include "platform/qt/ppdev_switch_port.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/portuguese_translator.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_window.h"

namespace brindoma::platform::qt {
namespace {

void Spin(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct Painter : WindowDelegate {
  void OnPaint(QPainter& painter, const QRect&) override {
    ++paints;
    painter.fillRect(0, 0, 10, 10, Qt::red);
  }
  int paints = 0;
};

// The core's paint has effects (the menu highlight moves on each one), so it
// runs on a request or an exposure, never when Qt only shows the surface again.
TEST(QtWindowTest, CorePaintsRunOnRequestsAndExposuresOnly) {
  QtPlatform platform;
  Painter log;
  WindowOptions options;
  options.client_size = QSize(200, 100);
  auto window = platform.CreateWindow(&log, options);
  window->Show();
  Spin(100);
  EXPECT_EQ(log.paints, 1);  // shown
  auto* widget = static_cast<QtWindow*>(window.get())->widget();
  widget->update();  // a re-presentation
  Spin(50);
  widget->repaint();
  EXPECT_EQ(log.paints, 1);
  window->Invalidate(QRect(0, 0, 5, 5));
  window->Invalidate(QRect(50, 50, 5, 5));
  Spin(50);
  EXPECT_EQ(log.paints, 2);  // two requests, one paint
  window->DrawDirect([](QPainter& p) { p.fillRect(20, 20, 5, 5, Qt::blue); });
  Spin(50);
  EXPECT_EQ(log.paints, 2);
  EXPECT_EQ(window->Surface().pixelColor(21, 21), QColor(Qt::blue));
  widget->showMinimized();
  Spin(50);
  widget->showNormal();
  Spin(50);
  EXPECT_GE(log.paints, 3);  // restored: exposed
}

TEST(QtWindowTest, ModalRunDisablesTheOwnerAndEndsWithItsResult) {
  QtPlatform platform;
  Painter owner_log, dialog_log;
  auto owner = platform.CreateWindow(&owner_log, {});
  owner->Show();
  WindowOptions options;
  options.owner = owner.get();
  options.has_caption = false;
  auto dialog = platform.CreateWindow(&dialog_log, options);
  bool owner_enabled_inside = true;
  QTimer::singleShot(50, [&] {
    owner_enabled_inside = owner->IsEnabled();
    dialog->EndModal(2);
  });
  const auto handle = dialog->handle();
  EXPECT_TRUE(platform.WindowExists(handle));
  EXPECT_EQ(dialog->RunModal(), 2);
  EXPECT_FALSE(owner_enabled_inside);
  EXPECT_TRUE(owner->IsEnabled());
  EXPECT_FALSE(platform.WindowExists(handle));
}

// A window opened over two others disables the topmost; each gets back
// exactly the state it had, so the owner stays disabled under the first.
TEST(QtWindowTest, NestedModalRunsKeepEverythingBeneathDisabled) {
  QtPlatform platform;
  Painter owner_log, first_log, second_log;
  auto owner = platform.CreateWindow(&owner_log, {});
  owner->Show();
  WindowOptions options;
  options.owner = owner.get();
  options.has_caption = false;
  auto first = platform.CreateWindow(&first_log, options);
  auto second = platform.CreateWindow(&second_log, options);  // declares the same owner
  bool first_enabled_inside = true, owner_enabled_after_second = true, first_enabled_after_second = false;
  Window::Handle top_inside = 0, top_after_second = 0;
  QTimer::singleShot(30, [&] {
    QTimer::singleShot(30, [&] {
      first_enabled_inside = first->IsEnabled();
      top_inside = platform.TopModalWindow();
      second->EndModal(1);
    });
    second->RunModal();
    owner_enabled_after_second = owner->IsEnabled();
    first_enabled_after_second = first->IsEnabled();
    top_after_second = platform.TopModalWindow();
    first->EndModal(1);
  });
  const auto first_handle = first->handle();
  const auto second_handle = second->handle();
  first->RunModal();
  EXPECT_FALSE(first_enabled_inside);
  EXPECT_EQ(top_inside, second_handle);
  EXPECT_FALSE(owner_enabled_after_second);
  EXPECT_TRUE(first_enabled_after_second);
  EXPECT_EQ(top_after_second, first_handle);
  EXPECT_TRUE(owner->IsEnabled());
}

// A press that activates a window is its one action: told once, as the
// activation, never again as a button press.
TEST(QtWindowTest, APressThatActivatesTheWindowIsToldOnce) {
  QtPlatform platform;
  struct Log : Painter {
    void OnMouseActivate(MouseButton) override { ++activations; }
    void OnButtonDown(MouseButton, QPoint) override { ++presses; }
    int activations = 0, presses = 0;
  } log;
  Painter other_log;
  auto window = platform.CreateWindow(&log, {});
  auto other = platform.CreateWindow(&other_log, {});
  window->Show();
  other->Show();
  Spin(50);
  if (window->IsActive()) GTEST_SKIP() << "this display can't make a window inactive";
  QWidget* widget = static_cast<QtWindow*>(window.get())->widget();
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::RightButton, Qt::RightButton,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  EXPECT_EQ(log.activations, 1);
  EXPECT_EQ(log.presses, 0);
  Spin(50);
  if (!window->IsActive()) GTEST_SKIP() << "this display did not activate the window";
  QApplication::sendEvent(widget, &press);
  EXPECT_EQ(log.activations, 1);
  EXPECT_EQ(log.presses, 1);
}

// The carer's way to "Configurar" and the about box: Alt+Space, F10, the Menu
// key or a left double click opens the window's menu.
TEST(QtWindowTest, TheCarersMenuOpensFromTheKeyboardAndTheMouse) {
  QtPlatform platform;
  struct Log : Painter {
    void OnSystemCommand(int command) override { commands.push_back(command); }
    std::vector<int> commands;
  } log;
  auto window = platform.CreateWindow(&log, {});
  window->AppendSystemMenuSeparator();
  window->AppendSystemMenu("&About Brindoma...", 16);
  window->AppendSystemMenuSeparator();
  window->AppendSystemMenu("Configurar", 1013);
  window->Show();
  Spin(50);
  QWidget* widget = static_cast<QtWindow*>(window.get())->widget();
  QStringList seen;
  auto choose = [&](const QString& text) {
    QTimer::singleShot(100, [&, text] {
      QWidget* popup = QApplication::activePopupWidget();
      ASSERT_TRUE(popup);
      auto* menu = qobject_cast<QMenu*>(popup);
      ASSERT_TRUE(menu);
      for (QAction* action : menu->actions()) {
        if (!action->isSeparator()) seen << action->text();
        if (action->text() == text) menu->setActiveAction(action);
      }
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QApplication::sendEvent(menu, &enter);
    });
  };
  choose("Configurar");
  QKeyEvent alt_space(QEvent::KeyPress, Qt::Key_Space, Qt::AltModifier);
  QApplication::sendEvent(widget, &alt_space);
  choose("About Brindoma...");
  QMouseEvent double_click(QEvent::MouseButtonDblClick, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton,
                           Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &double_click);
  EXPECT_EQ(log.commands, (std::vector<int>{1013, 16}));
  EXPECT_EQ(seen, (QStringList{"About Brindoma...", "Configurar", "About Brindoma...", "Configurar"}));
}

// Many switch interfaces send Enter: it must never end the program, which
// carries its icon for the desktop's window list.
TEST(QtWindowTest, EnterNeverEndsTheProgram) {
  QTemporaryDir dir;
  QDir(dir.path()).mkpath("Directorio Simbolos");
  const QString previous = QDir::currentPath();
  QDir::setCurrent(dir.path());
  QtPlatform platform;
  QDir::setCurrent(previous);
  bool keys_sent = false, alive_after_keys = false, has_icon = false;
  // Once the window shows, however slowly: Enter twice; 300 ms later the
  // program must still be there. Then it is closed until it ends, in case an
  // alert stood over it.
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (!widget->isVisible() || widget->windowTitle() != "Tamsorel") continue;
      if (!keys_sent) {
        keys_sent = true;
        has_icon = !widget->windowIcon().isNull();
        for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
          QKeyEvent enter(QEvent::KeyPress, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
          QApplication::sendEvent(widget, &enter);
        }
        QTimer::singleShot(300, [&] {
          for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->windowTitle() == "Tamsorel") alive_after_keys = true;
          }
        });
      } else if (alive_after_keys) {
        widget->close();
      }
    }
  });
  watch.start(50);
  Brindoma(platform).Run();
  EXPECT_TRUE(alive_after_keys);
  EXPECT_TRUE(has_icon);
}

TEST(QtWindowTest, WithoutAParallelPortTheSwitchIsNeverPressed) {
  PpdevSwitchPort port("LPT9");
  EXPECT_FALSE(port.is_open());
  uint32_t word = 0;
  EXPECT_FALSE(port.QueryErrors(word));
  EXPECT_EQ(word, 0u);
  EXPECT_EQ(PpdevSwitchPort::DevicePath("LPT1"), "/dev/parport0");
  EXPECT_EQ(PpdevSwitchPort::DevicePath("lpt2"), "/dev/parport1");
}

TEST(QtWindowTest, APressIsLatchedUntilOneQueryReadsIt) {
  SwitchLatch latch;
  latch.Sample(false);
  latch.Sample(true);   // pressed between two polls...
  latch.Sample(false);  // ...and let go before either
  EXPECT_EQ(latch.Take(), SwitchPort::kPressedFlag);
  EXPECT_EQ(latch.Take(), 0u);  // reported once
  latch.Sample(true);
  latch.Sample(true);  // held: still one press
  EXPECT_EQ(latch.Take(), SwitchPort::kPressedFlag);
  latch.Sample(true);
  EXPECT_EQ(latch.Take(), 0u);
}

TEST(QtWindowTest, TheProgramStartsMaximizedAsTamsorelAndEndsOnItsCloseCommand) {
  QTemporaryDir dir;
  QDir(dir.path()).mkpath("Directorio Simbolos/Comida");
  const QString previous = QDir::currentPath();
  QDir::setCurrent(dir.path());
  QtPlatform platform;
  QDir::setCurrent(previous);
  QString caption;
  QSize size;
  bool maximized = false;
  // Closed as soon as it shows, and again until it ends: another copy on
  // this machine would hold the port, and the window would then be under
  // an alert for five seconds, refusing to close.
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->isVisible() && widget->windowTitle() == "Tamsorel") {
        caption = widget->windowTitle();
        size = widget->frameGeometry().size();
        maximized = widget->isMaximized();
        widget->close();
      }
    }
  });
  closer.start(300);
  const int result = Brindoma(platform).Run();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(caption, "Tamsorel");
  EXPECT_TRUE(maximized);
  EXPECT_EQ(size, platform.AvailableScreenSize());
}

}  // namespace
}  // namespace brindoma::platform::qt

namespace brindoma::platform::qt {
namespace {

// The carer's dialogs read whole and in Portuguese.
TEST(QtWindowTest, LabelsAreNeverNarrowerThanTheirText) {
  QtPlatform platform;
  Painter log;
  auto window = platform.CreateWindow(&log, {});
  for (const QString& text : {QStringLiteral("Lista de Ligações:"), QStringLiteral("Nome da Ligação:"),
                             QStringLiteral("Endereço da Ligação:")}) {
    auto label = platform.CreateStaticText(*window, StaticText::Style::kLabel);
    label->SetGeometry(QRect(7, 8, 40, 8));  // far too small for the text
    label->SetText(text);
    QWidget* widget = static_cast<QtStaticText*>(label.get())->widget();
    const QFontMetrics metrics(widget->font());
    EXPECT_GE(widget->width(), metrics.horizontalAdvance(text)) << text.toStdString();
    EXPECT_GE(widget->height(), metrics.height()) << text.toStdString();
  }
}

TEST(QtWindowTest, QtsOwnDialogsSpeakEuropeanPortuguese) {
  QtPlatform platform;
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes").remove('&'), "Sim");
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&No").remove('&'), QStringLiteral("Não"));
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancelar");
  // The chooser's words a Brazilian catalogue would give otherwise.
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Files of type:"), "Ficheiros do tipo:");
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:").remove('&'), "Nome do ficheiro:");
  const std::pair<const char*, const char*> kBrazilian[] = {
      {"Nome do arquivo", "Nome do ficheiro"},
      {"Arquivos do tipo:", "Ficheiros do tipo:"},
      {"Salvar como", "Guardar como"},
      {"Diretório pai", "Pasta pai"},
      {"arquivamento", "arquivamento"},  // only whole words change
  };
  for (const auto& [brazilian, european] : kBrazilian) {
    EXPECT_EQ(PortugueseTranslator::European(QString::fromUtf8(brazilian)), QString::fromUtf8(european));
  }
}

TEST(QtWindowTest, ThePictureChooserIgnoresLetterCase) {
  EXPECT_EQ(CaseInsensitiveWildcard("*.bmp"), "*.[bB][mM][pP]");
  QTemporaryDir dir;
  for (const char* name : {"a.bmp", "b.Bmp", "c.BMP", "d.png", "bmp"}) {
    QFile file(dir.path() + "/" + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  QDir listing(dir.path(), CaseInsensitiveWildcard("*.bmp"), QDir::Name, QDir::Files | QDir::CaseSensitive);
  EXPECT_EQ(listing.entryList(), (QStringList{"a.bmp", "b.Bmp", "c.BMP"}));
}

}  // namespace
}  // namespace brindoma::platform::qt

namespace brindoma::platform::qt {
namespace {

// Letting go of a button or a key is told by name, also over a disabled
// window; a key's auto-repeat is not a release.
TEST(QtWindowTest, ReleasesAreToldByName) {
  QtPlatform platform;
  std::vector<QString> released;
  platform.SetReleaseListener([&](const QString& input) { released.push_back(input); });
  Painter log;
  auto window = platform.CreateWindow(&log, {});
  window->Show();
  QWidget* widget = static_cast<QtWindow*>(window.get())->widget();
  QMouseEvent up(QEvent::MouseButtonRelease, QPointF(10, 10), QPointF(10, 10), Qt::RightButton, Qt::NoButton,
                 Qt::NoModifier);
  QApplication::sendEvent(widget, &up);
  QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QString(" "), true);
  QApplication::sendEvent(widget, &repeat);
  window->SetEnabled(false);
  QKeyEvent key_up(QEvent::KeyRelease, Qt::Key_F7, Qt::NoModifier);
  QApplication::sendEvent(widget, &key_up);
  ASSERT_FALSE(released.empty());
  EXPECT_EQ(released.front(), "mouse:right");
  EXPECT_EQ(released.back(), "key:f7");
  EXPECT_EQ(std::count(released.begin(), released.end(), QString("key:space")), 0);
}

}  // namespace
}  // namespace brindoma::platform::qt

namespace brindoma::platform::qt {
namespace {

// Learning a switch: while capturing, Return is a key like any other (not
// the default button) and a press on the window is told as it is.
TEST(QtWindowTest, CapturingTakesEveryKeyAndPressAsItIs) {
  QtPlatform platform;
  struct Log : Painter {
    void OnKey(const QString& key) override { keys << key; }
    void OnButtonDown(MouseButton button, QPoint) override { buttons.push_back(button); }
    QStringList keys;
    std::vector<MouseButton> buttons;
  } log;
  auto window = platform.CreateWindow(&log, {});
  int clicks = 0;
  auto ok = platform.CreatePushButton(*window, [&] { ++clicks; });
  ok->SetDefault(true);
  window->Show();
  QWidget* widget = static_cast<QtWindow*>(window.get())->widget();
  window->CaptureInput(true);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(widget, &enter);
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(widget, &escape);
  QMouseEvent left(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(widget, &left);
  window->CaptureInput(false);
  EXPECT_EQ(log.keys, (QStringList{"Return", "Esc"}));
  EXPECT_EQ(clicks, 0);
  ASSERT_EQ(log.buttons.size(), 1u);
  EXPECT_EQ(log.buttons[0], MouseButton::kLeft);
  QApplication::sendEvent(widget, &enter);  // no longer capturing: the default button
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace brindoma::platform::qt
