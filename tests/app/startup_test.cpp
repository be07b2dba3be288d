/*
 * Checks start-up and shut-down in a simulated world, with each test building its own SimWorld and
 * a SimProgram at one address. The window is shown and named before any paint. The first paint
 * lays out the regions, frames the first menu item and starts the three timers. Right-clicking
 * "Sair" or sending the close command ends the program, but Escape does not. A port held by
 * another endpoint brings up an alert and start-up then goes on. Without sockets the program shows
 * one message box and returns 1.
 */
#include <gtest/gtest.h>

#include "app/brindoma.h"
#include "board/board_painter.h"
#include "support/sim_program.h"

namespace brindoma {
namespace {

using platform::sim::SimWorld;
using testing::SimProgram;

// Counts pixels exactly equal to `colour` over every row and column; an empty image gives 0.
int CountColour(const QImage& image, QColor colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == colour;
  return n;
}

TEST(StartupTest, NothingScansBeforeTheFirstPaintWhichLaysOutAndStartsTheScan) {
  SimWorld world;
  SimProgram a(world, "10.0.0.1");
  // Stops before the queued first paint runs, so everything checked up to RunPending is the state
  // before any paint.
  a.StartBeforeFirstPaint();
  BrindomaDlg& d = a.dlg();
  // Shown, maximized and named, but not yet painted: no timer, no frame.
  auto& w = a.main_window();
  EXPECT_TRUE(w.visible());
  EXPECT_EQ(w.caption(), "Tamsorel");
  EXPECT_EQ(w.ClientSize(), QSize(1024, 768));
  EXPECT_EQ(w.paint_count(), 0);
  for (int id : {TIMER_SCAN_STEP, TIMER_BLINK, TIMER_SWITCH_POLL}) EXPECT_FALSE(w.IsTimerRunning(id));
  EXPECT_EQ(CountColour(w.Surface(), QColor(255, 0, 0)), 0);
  EXPECT_EQ(d.scanner().menu_index(), 0);
  // The compose buffer already exists: 1024 - 307 = 717 wide and 384 + 9 = 393 tall, which is 14
  // rows more than the 379-row send region set up by the paint.
  EXPECT_EQ(d.compose_area().picture().size(), QSize(1024 - 307, 768 / 2 + 9));
  // The carer's entries of the system menu; the preferences beside the list.
  ASSERT_EQ(w.system_menu().size(), 8u);
  EXPECT_EQ(w.system_menu()[1].first, "&Acerca do Brindoma…");
  EXPECT_EQ(w.system_menu()[3], std::make_pair(QString("Configurar"), 1013));
  EXPECT_EQ(w.system_menu()[4], std::make_pair(QStringLiteral("Preferências"), kCommandPreferences));
  EXPECT_EQ(w.system_menu()[5], std::make_pair(QStringLiteral("Telemóvel"), kCommandPhone));

  // Delivers the pending paint; this one paint is what frames the menu and starts every timer
  // checked below.
  world.RunPending();
  EXPECT_EQ(w.paint_count(), 1);
  EXPECT_EQ(d.scanner().menu_index(), 1);  // "Sair" framed by the first paint
  for (int id : {TIMER_SCAN_STEP, TIMER_BLINK, TIMER_SWITCH_POLL}) EXPECT_TRUE(w.IsTimerRunning(id));
  const ScreenLayout& screen = d.screen();
  // Both areas start at x 303 and are 717 x 379; the receive area begins at 384 + 2 = 386.
  EXPECT_EQ(screen.send_region(), QRect(303, 2, 1024 - 307, 768 / 2 - 5));
  EXPECT_EQ(screen.receive_region(), QRect(303, 768 / 2 + 2, 1024 - 307, 768 / 2 - 5));
  EXPECT_EQ(screen.menu_cells_region(), QRect(2, 2, 296, 85));
  EXPECT_EQ(screen.menu_region(), QRect(2, 2, 296, 100));
  // The list starts at y 105, under the menu region that ends at 2 + 100, and is 768 - 25 = 743
  // tall.
  EXPECT_EQ(a.dlg().category_list()->Geometry(), QRect(0, 105, 300, 768 - 25));
}

TEST(StartupTest, SairEndsTheProgramAndSendsNothingWithoutACall) {
  SimWorld world;
  SimProgram a(world, "10.0.0.1");
  a.Start();
  EXPECT_EQ(a.dlg().scanner().menu_index(), 1);  // the first paint framed "Sair"
  // The press chooses the framed "Sair"; with no call open nothing goes on the LAN and no
  // disconnect is traced.
  a.RightClick();
  EXPECT_TRUE(a.finished());
  EXPECT_TRUE(a.Traced("DestroyWindow() "));
  EXPECT_TRUE(world.lan().sent().empty());
  EXPECT_FALSE(a.Traced("SocketDisconnect()"));
}

TEST(StartupTest, TheCloseCommandEndsTheProgramButEscapeDoesNot) {
  SimWorld world;
  SimProgram a(world, "10.0.0.1");
  a.Start();
  // Both handlers run inside the platform's Do, as a real key or close message would be delivered.
  a.platform().Do([&] { a.main_window().delegate()->OnEscape(); });
  EXPECT_FALSE(a.finished());
  a.platform().Do([&] { a.main_window().delegate()->OnCloseRequest(); });
  EXPECT_TRUE(a.finished());
}

TEST(StartupTest, ASecondCopyOnTheSameHostCannotBindAndSaysSo) {
  SimWorld world;
  SimProgram a(world, "10.0.0.1");
  a.Start();
  // Another program holds port 31222 on b's host.
  SimProgram b(world, "10.0.0.2");
  // Binding 31222 first makes b's own bind of that port fail when b starts.
  auto holder = b.platform().CreateDatagramEndpoint(nullptr);
  ASSERT_TRUE(holder->Bind(31222));
  b.Start();
  // Start-up stops in alert 3 for five seconds, then goes on without the socket.
  ASSERT_TRUE(b.top());
  // The alert stays up for 5000 ms; the extra 10 ms lets the paint that follows run before the
  // scan is checked.
  world.RunFor(5000);
  world.RunFor(10);
  EXPECT_EQ(b.dlg().scanner().menu_index(), 1);  // painted and scanning
  // Reset only after the checks, so the port stays held for all of b's start-up.
  holder.reset();
}

TEST(StartupTest, WithoutANetworkTheProgramSaysSoAndEnds) {
  SimWorld world;
  platform::sim::SimPlatform p(world, "10.0.0.1", "/tmp");
  p.set_sockets_ok(false);
  int result = -1;
  // Start runs the closure on the simulated platform; with sockets refused, Run returns 1 after a
  // single message box.
  p.Start([&] { result = Brindoma(p).Run(); });
  EXPECT_EQ(result, 1);
  ASSERT_EQ(p.message_boxes().size(), 1u);
  EXPECT_EQ(p.message_boxes()[0].text, "Não foi possível iniciar a rede deste computador.");
}

}  // namespace
}  // namespace brindoma
