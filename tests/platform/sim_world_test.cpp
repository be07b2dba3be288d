/*
 * Drives SimWorld's clock through windows of one SimPlatform. It checks timer deadlines and their
 * order, the restart of a timer, a nested modal run that keeps its owner's timers going and ends
 * on a posted message, messages to a destroyed window, and paint coalescing. Recorder turns each
 * callback into a marker so a whole sequence compares in one expectation. Its world must be set
 * before any timer fires, because OnTimer reads world->Now().
 */
#include "platform/sim/sim_world.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/sim/sim_lan.h"
#include "platform/sim/sim_platform.h"
#include "platform/sim/sim_window.h"

namespace brindoma::platform::sim {
namespace {

// Records timer ticks and messages as a string of markers.
class Recorder : public WindowDelegate {
 public:
  // The rect is left out, so coalesced paints show as a single marker.
  void OnPaint(QPainter&, const QRect&) override { log += "p"; }
  void OnTimer(int id) override { log += "t" + std::to_string(id) + "@" + std::to_string(world->Now()) + " "; }
  void OnMessage(int message) override { log += "m" + std::to_string(message) + " "; }
  std::string log;
  // Stays null in tests that never start a timer.
  SimWorld* world = nullptr;
};

class SimWorldTest : public ::testing::Test {
 protected:
  SimWorld world;
  std::unique_ptr<SimPlatform> platform = std::make_unique<SimPlatform>(world, "10.0.0.1", "/tmp");
};

TEST_F(SimWorldTest, TimersFireOnTheirDeadlinesInOrder) {
  Recorder recorder;
  recorder.world = &world;
  std::unique_ptr<Window> window;
  platform->Do([&] {
    window = platform->CreateWindow(&recorder, {});
    window->StartTimer(7, 300);
    window->StartTimer(1000, 1000);
    window->StartTimer(5, 300);  // same deadline as 7, made later: fires after it
  });
  // Stops one unit short of 1000, so only the 300-period timers have fired, at 300, 600 and 900.
  world.RunFor(999);
  EXPECT_EQ(recorder.log, "t7@300 t5@300 t7@600 t5@600 t7@900 t5@900 ");
  world.RunFor(1);
  EXPECT_EQ(recorder.log, "t7@300 t5@300 t7@600 t5@600 t7@900 t5@900 t1000@1000 ");
  // With 7 and 5 stopped, only timer 1000 goes on, next at 2000.
  platform->Do([&] { window->StopTimer(7); window->StopTimer(5); });
  world.RunFor(1000);
  EXPECT_TRUE(recorder.log.ends_with("t1000@1000 t1000@2000 "));
  platform->Do([&] { window.reset(); });
}

TEST_F(SimWorldTest, RestartingATimerMovesItsDeadline) {
  Recorder recorder;
  recorder.world = &world;
  std::unique_ptr<Window> window;
  platform->Do([&] {
    window = platform->CreateWindow(&recorder, {});
    window->StartTimer(1, 1000);
  });
  world.RunFor(700);
  // Restarted at 700 with period 1000, the deadline moves to 1700 and the old one at 1000 never
  // fires.
  platform->Do([&] { window->StartTimer(1, 1000); });
  world.RunFor(1000);
  EXPECT_EQ(recorder.log, "t1@1700 ");
  platform->Do([&] { window.reset(); });
}

// A dialog whose timer and messages are recorded, and which a posted
// message ends: the call protocol closes the accept dialog this way.
class Dialog : public Recorder {
 public:
  // Records the message first, then ends its own modal run with result 0 on 1026; self must be set
  // before that message arrives.
  void OnMessage(int message) override {
    Recorder::OnMessage(message);
    if (message == 1026) self->EndModal(0);
  }
  Window* self = nullptr;
};

TEST_F(SimWorldTest, NestedModalRunKeepsTheOwnersTimersAndEndsOnAPostedMessage) {
  Recorder owner_log;
  owner_log.world = &world;
  Dialog dialog_log;
  dialog_log.world = &world;
  std::unique_ptr<Window> owner, dialog;
  int result = -1;
  int64_t returned_at = -1;
  platform->Do([&] {
    owner = platform->CreateWindow(&owner_log, {});
    owner->Show();
    // Period 1000: ticks at 1000, 2000, 3000 and on.
    owner->StartTimer(1000, 1000);
  });
  world.RunFor(1500);
  platform->Do([&] {
    WindowOptions options;
    options.owner = owner.get();
    // With an owner, RunModal disables the owner while the dialog runs.
    dialog = platform->CreateWindow(&dialog_log, options);
    dialog_log.self = dialog.get();
    // Someone posts the closing message from outside, 2.5 s later.
    world.Schedule(&platform->thread(), world.Now() + 2500, [&] { dialog->PostMessage(1026); });
    // This Do lambda waits here until EndModal, while the world keeps running other work on the
    // platform.
    result = dialog->RunModal();
    returned_at = world.Now();
    EXPECT_TRUE(owner->IsEnabled());
  });
  // Still inside the modal run: the owner's timer keeps ticking.
  world.RunFor(2000);
  // At 3500 the modal run is still going: no result yet, the owner disabled, and its tick at 3000
  // has fired.
  EXPECT_EQ(result, -1);
  EXPECT_FALSE(owner->IsEnabled());
  EXPECT_NE(owner_log.log.find("t1000@3000"), std::string::npos);
  world.RunFor(1000);
  EXPECT_EQ(result, 0);
  // RunModal returned when the posted message arrived at 4000, not at the end of RunFor.
  EXPECT_EQ(returned_at, 4000);
  EXPECT_NE(dialog_log.log.find("m1026"), std::string::npos);
  // The dialog's window is gone, though the Window object is still held until reset.
  EXPECT_FALSE(platform->WindowExists(dialog->handle()));
  platform->Do([&] { dialog.reset(); owner.reset(); });
}

TEST_F(SimWorldTest, MessagesToAWindowThatIsGoneAreDropped) {
  Recorder log;
  std::unique_ptr<Window> window;
  platform->Do([&] {
    window = platform->CreateWindow(&log, {});
    window->PostMessage(5);
    // The window is destroyed before its queued message can be delivered, so no marker appears.
    window.reset();
  });
  world.RunFor(10);
  EXPECT_EQ(log.log, "");
}

TEST_F(SimWorldTest, PaintsCoalesceAndComeAfterOtherWorkDueNow) {
  Recorder log;
  log.world = &world;
  std::unique_ptr<Window> window;
  platform->Do([&] {
    window = platform->CreateWindow(&log, {});
    window->Show();
  });
  // Markers from creating and showing the window are dropped, so only the next Do's work is
  // compared.
  log.log.clear();
  platform->Do([&] {
    window->Invalidate(QRect(0, 0, 10, 10));
    window->PostMessage(9);
    window->Invalidate(QRect(20, 20, 10, 10));
  });
  // Two invalidations make one paint, and it comes after the posted message although the first
  // invalidation came before it.
  EXPECT_EQ(log.log, "m9 p");
  platform->Do([&] { window.reset(); });
}

}  // namespace
}  // namespace brindoma::platform::sim
