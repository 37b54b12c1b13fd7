// The frame: timers, then updates by rank and creation order, then motion,
// then draws back to front; removal and restarts at the end of the frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/real.h"
#include "test_game.h"

namespace zl {
namespace {

std::vector<std::string> journal;

struct Probe : Object {
  std::string name;
  int rank = 100;
  Probe(std::string n, int r, double d) : name(std::move(n)), rank(r) { depth = d; }
  std::string_view kind() const override { return "Probe"; }
  int update_rank() const override { return rank; }
  void update(Game&) override {
    journal.push_back("update " + name + " y=" + std::to_string(int(y)));
  }
  void late_update(Game&) override { journal.push_back("late " + name); }
  void draw(const Game&) const override {
    journal.push_back("draw " + name + " y=" + std::to_string(int(y)));
  }
  void timer(Game&, int i) override {
    journal.push_back("timer " + name + " " + std::to_string(i));
  }
};

struct EngineTest : ::testing::Test {
  test::TestGame t;
  Engine& e = t.g->engine;
  void SetUp() override {
    // A bare scene: only the probes.
    e.set_scene_start([] {});
    e.start_scene();
    journal.clear();
  }
};

TEST_F(EngineTest, FrameRunsTimersUpdatesMotionThenDrawsBackToFront) {
  auto* a = e.create<Probe>(0, 0, "a", 20, -2);  // a rope-like object, created first
  auto* b = e.create<Probe>(0, 0, "b", 10, 0);   // the jumper-like one updates first
  auto* c = e.create<Probe>(0, 0, "c", 20, 5);
  a->vspeed = 1;
  b->gravity = 2;
  c->set_timer(0, 1);
  journal.clear();
  e.step();
  const std::vector<std::string> want = {
      "timer c 0", "update b y=0", "update a y=0", "update c y=0", "late c",
      "late b",    "late a",       "draw c y=0",   "draw b y=2",   "draw a y=1"};
  EXPECT_EQ(journal, want);
  EXPECT_DOUBLE_EQ(b->vspeed, 2);  // gravity is added before the move
}

TEST_F(EngineTest, TimerSetToNFiresNFramesLaterAndCanRearm) {
  struct Rearm : Probe {
    Rearm() : Probe("r", 0, 0) {}
    int fired = 0;
    void timer(Game&, int) override {
      ++fired;
      set_timer(0, 2);
    }
  };
  auto* r = e.create<Rearm>(0, 0);
  r->set_timer(0, 3);
  e.step();
  e.step();
  EXPECT_EQ(r->fired, 0);
  e.step();
  EXPECT_EQ(r->fired, 1);
  e.step();
  e.step();
  EXPECT_EQ(r->fired, 2);
  EXPECT_EQ(r->timer_left(0), 2);
}

// Whatever object or index a timer belongs to, one armed by another timer's
// handler for N frames fires N frames later, never in the frame that armed it.
TEST_F(EngineTest, TimerArmedFromAHandlerFiresNFramesLater) {
  struct Arming : Probe {
    Probe* other = nullptr;
    explicit Arming(std::string n) : Probe(std::move(n), 0, 0) {}
    void timer(Game& g, int i) override {
      Probe::timer(g, i);
      if (i == 0) {
        set_timer(3, 1);         // a later index of the same object
        other->set_timer(0, 1);  // an object later in creation order
        other->set_timer(1, 2);
      }
    }
  };
  auto* a = e.create<Arming>(0, 0, "a");
  auto* b = e.create<Probe>(0, 0, "b", 0, 0);
  a->other = b;
  a->set_timer(0, 1);
  journal.clear();
  e.step();
  EXPECT_EQ(journal, (std::vector<std::string>{"timer a 0", "update a y=0", "update b y=0",
                                               "late a", "late b", "draw a y=0", "draw b y=0"}));
  EXPECT_EQ(a->timer_left(3), 1);
  EXPECT_EQ(b->timer_left(0), 1);
  journal.clear();
  e.step();
  EXPECT_EQ(std::vector<std::string>(journal.begin(), journal.begin() + 2),
            (std::vector<std::string>{"timer a 3", "timer b 0"}));
  journal.clear();
  e.step();
  EXPECT_EQ(journal.front(), "timer b 1");
}

TEST_F(EngineTest, RemovalWaitsForTheEndOfTheFrameAndSkipsLaterPasses) {
  struct Killer : Probe {
    Probe* victim = nullptr;
    Killer() : Probe("k", 0, 0) {}
    void update(Game& g) override {
      victim->destroy();
      Probe::update(g);
    }
  };
  auto* v = e.create<Probe>(0, 0, "v", 50, 0);
  auto* k = e.create<Killer>(0, 0);
  k->victim = v;
  journal.clear();
  e.step();
  EXPECT_EQ(journal, (std::vector<std::string>{"update k y=0", "late k", "draw k y=0"}));
  EXPECT_EQ(e.count<Probe>(), 1);
  EXPECT_EQ(e.live().size(), 1u);
}

TEST_F(EngineTest, ObjectsCreatedDuringAPassJoinFromTheNextPass) {
  struct Spawner : Probe {
    Spawner() : Probe("s", 0, 0) {}
    void update(Game& g) override {
      Probe::update(g);
      if (journal.size() < 2) g.engine.create<Probe>(0, 0, "n", 0, 0);
    }
  };
  e.create<Spawner>(0, 0);
  journal.clear();
  e.step();
  EXPECT_EQ(journal, (std::vector<std::string>{"update s y=0", "late s", "late n", "draw s y=0",
                                               "draw n y=0"}));
}

// Late updates run in draw order; an object removed before its turn neither
// updates late nor draws, one removed after its turn still draws.
TEST_F(EngineTest, LateUpdatesRunInDrawOrderAndDecideWhoDraws) {
  struct Remover : Probe {
    std::vector<Probe*> victims;
    Remover() : Probe("m", 0, 1) {}
    void late_update(Game& g) override {
      Probe::late_update(g);
      for (Probe* v : victims) v->destroy();
      g.engine.create<Probe>(0, 0, "late-born", 0, 9);
    }
  };
  auto* behind = e.create<Probe>(0, 0, "behind", 0, 5);
  auto* m = e.create<Remover>(0, 0);
  auto* front = e.create<Probe>(0, 0, "front", 0, -5);
  m->victims = {behind, front};
  journal.clear();
  e.step();
  EXPECT_EQ(journal,
            (std::vector<std::string>{"update behind y=0", "update m y=0", "update front y=0",
                                      "late behind", "late m", "draw behind y=0", "draw m y=0"}));
}

// The draw order is kept from frame to frame: it must follow depths that
// change, objects that come and go, and keep creation order among equals.
TEST_F(EngineTest, DrawOrderFollowsChangedDepthsAndNewcomersFrameAfterFrame) {
  auto* a = e.create<Probe>(0, 0, "a", 0, 1);
  auto* b = e.create<Probe>(0, 0, "b", 0, 1);
  auto* c = e.create<Probe>(0, 0, "c", 0, 3);
  const auto draws = [&] {
    journal.clear();
    e.step();
    std::vector<std::string> out;
    for (const std::string& line : journal)
      if (line.starts_with("draw ")) out.push_back(line.substr(5, 1));
    return out;
  };
  using Names = std::vector<std::string>;
  EXPECT_EQ(draws(), (Names{"c", "a", "b"}));
  a->depth = 5;  // to the back
  c->depth = 1;  // level with b, made after it
  EXPECT_EQ(draws(), (Names{"a", "b", "c"}));
  b->destroy();
  e.create<Probe>(0, 0, "d", 0, 9);
  e.create<Probe>(0, 0, "e", 0, 1);
  EXPECT_EQ(draws(), (Names{"d", "a", "c", "e"}));
  a->depth = 1;  // level with c and e again, made before both
  EXPECT_EQ(draws(), (Names{"d", "a", "c", "e"}));
}

TEST_F(EngineTest, AFrameWithoutDrawingMovesTheSameState) {
  auto* p = e.create<Probe>(0, 0, "p", 0, 0);
  p->vspeed = 3;
  journal.clear();
  e.step(false);
  EXPECT_EQ(journal, (std::vector<std::string>{"update p y=0", "late p"}));
  EXPECT_DOUBLE_EQ(p->y, 3);
}

TEST_F(EngineTest, SceneRestartHappensAfterTheFrame) {
  int starts = 0;
  e.set_scene_start([&] {
    ++starts;
    e.create<Probe>(0, 0, "fresh", 0, 0);
  });
  e.create<Probe>(0, 0, "old", 0, 0);
  e.request_scene_restart();
  journal.clear();
  e.step();
  EXPECT_EQ(journal, (std::vector<std::string>{"update old y=0", "late old", "draw old y=0"}));
  EXPECT_EQ(starts, 1);
  ASSERT_EQ(e.live().size(), 1u);
  EXPECT_EQ(static_cast<Probe*>(e.live()[0])->name, "fresh");
}

TEST(RealTest, ComparisonsTreatTinyDifferencesAsEqual) {
  EXPECT_TRUE(req(1.0, 1.0 + 0.000009));
  EXPECT_FALSE(req(1.0, 1.00002));
  EXPECT_FALSE(rlt(1.0, 1.000001));
  EXPECT_TRUE(rlt(1.0, 1.0001));
  EXPECT_TRUE(rge(1.0, 1.000001));
  EXPECT_NEAR(lengthdir_y(2, 90), -2, 1e-12);  // up is negative y
  EXPECT_NEAR(point_direction(0, 0, -1, -1), 135, 1e-9);
}

}  // namespace
}  // namespace zl
