// The level's feel: popups, debris and shake at a break, the HUD's pulses, the guidance arrows and
// the captor warning, played headless on real levels; and where a world point shows on a canvas.
#include "scenes/feel/feel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/render/scene_render.h"
#include "engine/runtime/runtime.h"
#include "engine/settings/settings.h"
#include "gameplay/animal_attack.h"
#include "gameplay/animal_attck_main.h"
#include "gameplay/game_controller.h"
#include "gameplay/object_break.h"
#include "scenes/follow_camera.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/scene_list.h"
#include "state/progress.h"
#include "state/services.h"
#include "tests/support/log_capture.h"
#include "tests/support/recorder.h"
#include "tests/support/scripted_ads.h"

namespace {

using scenes::feel::CanvasView;
using scenes::feel::Captions;
using scenes::feel::CueKind;
using scenes::feel::Feedback;
using scenes::feel::FeedbackCue;
using scenes::feel::Guidance;
using state::AnimalKind;
using state::Map;

// Loads real levels without a window and checks the feedback, guidance and captions by reading
// their state after a number of frames. A test goes through Play, or EatTheOneMan which calls it,
// before it uses the accessors, because they dereference singletons and objects that come with the
// level. It then places prey, props or captors by hand and runs frames so that the level reacts.
// Member order matters: game refers to prefs, and the world is handed game and the SDKs, so these
// are declared before runtime and outlive it. The CanvasView test at the end needs just a bare
// world.
struct Feel : ::testing::Test {
  const test::QuietLog quiet;  // first: quiet until the world is gone too
  std::unique_ptr<engine::prefs::PreferenceStore> prefs = engine::prefs::MakeMemoryStore();
  engine::GameServices game{*prefs};
  test::ScriptedSdks sdks;
  engine::Runtime runtime;
  engine::World& world = runtime.GetWorld();

  Feel() {
    state::BeginRun();
    world.GetServices().game = &game;
    sdks.ProvideTo(world);
    scenes::RegisterScenes(world, {});
  }

  // The level with its tutorial seen and its task panel put away.
  void Play(AnimalKind kind, Map map, int level) {
    prefs->SetInt(state::keys::kTutorial, 1);
    // The choice of level goes into the preferences, so it has to be made before the scene is
    // loaded.
    scenes::SelectLevel(*prefs, kind, map, level);
    world.LoadSceneNow(scenes::kGamePlayScene);
    test::RunFrames(world, 2);
    // Slots gives a pointer to member for this animal and map; applied to the live controller it
    // yields that pair's list of task panels, indexed by level.
    auto& panels = Controller().*GameController::Slots(kind, map).panels;
    panels[static_cast<std::size_t>(level)]->SetActive(false);
  }
  // City level 1's one man eaten (energy spent first, so eating refills some): the counter's size
  // and colours before, and what its pulse and the feedback did over the bite's half second.
  struct Bite {
    float size = 0, largest = 0;
    engine::UiColor colour{0}, bar{0};
    bool glowed = false;
    int popups = 0, pieces = 0;
  };
  // Presses attack, then holds the animal's mouth on the man for 30 frames and keeps the highest
  // value seen of each effect. Peaks are needed because a pulse has come and gone by the time the
  // caller looks.
  Bite EatTheOneMan() {
    Play(AnimalKind::Dino, Map::City, 0);
    engine::TextLabel& men = *Controller().MaleDeadNumbertext;
    engine::FillImage& energy = *Controller().healthbar;
    // Size and colours are copied before the attack, as the reference for what changes later.
    Bite bite{men.fontSize, 0, men.color, energy.color};
    Controller().AttackButton_();
    test::RunFrames(world, 2);
    engine::Object* man = nullptr;
    for (engine::Object* prey : With<AnimalAttack>())
      if (prey->GetComponent<AnimalAttack>()->ID == 2) man = prey;
    EXPECT_NE(man, nullptr);
    // EXPECT_NE does not end the function, so the loop tests man itself and is skipped when none
    // was found.
    for (int frame = 0; man && frame < 30; ++frame) {
      // The mouth's offset is taken anew each frame, as it shifts when the animal turns or moves.
      // Subtracting it puts the mouth, not the animal's origin, on the man.
      const glm::vec3 mouth = Animal().Find("Mouth")->Position() - Animal().Position();
      // Once the counter is at 0 the man has been eaten, and his pointer is no longer followed.
      if (Controller().MaleDeadnumber > 0) Animal().SetPosition(man->Position() - mouth);
      test::RunFrames(world, 1);
      bite.largest = std::max(bite.largest, men.fontSize);
      bite.popups = std::max(bite.popups, Feed().PopupsShown());
      bite.pieces = std::max(bite.pieces, Feed().PiecesInFlight());
      bite.glowed = bite.glowed || energy.color != bite.bar;
    }
    EXPECT_EQ(Controller().MaleDeadnumber, 0);
    return bite;
  }
  GameController& Controller() { return *GameController::Instance; }
  engine::Object& Animal() { return *world.FindWithTag("Animal"); }
  Feedback& Feed() { return *Feedback::Instance; }
  Guidance& Guide() { return *Feed().GetObject().GetComponent<Guidance>(); }
  scenes::FollowCamera& Camera() { return *Feed().camera->GetComponent<scenes::FollowCamera>(); }
  // Collects the owners of active behaviours of type T, so switched-off objects are missed and an
  // owner of two such behaviours is listed twice. The pointers hold only while the level keeps
  // those objects; fetch them again after a load.
  template <class T>
  std::vector<engine::Object*> With() {
    std::vector<engine::Object*> found;
    for (engine::Behaviour* each : world.ActiveBehaviours())
      if (engine::ComponentAs<T>(each)) found.push_back(&each->GetObject());
    return found;
  }
  // Counts the pool's children by their own active flag, an independent check on PiecesInFlight. A
  // piece back in the pool stays a child but is switched off.
  int ShownDebris() {
    const engine::Object* debris = world.Find("Debris");
    int shown = 0;
    for (std::size_t i = 0; i < debris->ChildCount(); ++i) shown += debris->Child(i)->ActiveSelf() ? 1 : 0;
    return shown;
  }
};

TEST_F(Feel, ABusBreakPopsBurstsAndShakesThenSettlesWithinTwoSecondsFromItsPools) {
  Play(AnimalKind::Dino, Map::City, 5);
  engine::Object* bus = nullptr;
  for (engine::Object* prop : With<ObjectBreak>())
    if (prop->GetComponent<ObjectBreak>()->myID == 6) bus = prop;
  ASSERT_NE(bus, nullptr);
  // Taken before the break, so that anything created for it would show as a higher count.
  const std::size_t objects = world.ObjectCount();
  const int before = GameController::PropsScore;
  // Contact does the breaking: the animal is set on the bus, and the loop below allows up to ten
  // frames for the first pieces to fly.
  Animal().SetPosition(bus->Position());
  int frames = 0;
  while (Feed().PiecesInFlight() == 0 && frames++ < 10) test::RunFrames(world, 1);
  EXPECT_EQ(GameController::PropsScore, before + ObjectBreak::kPoints);
  EXPECT_EQ(Feed().PopupsShown(), 1);
  EXPECT_GE(Feed().PiecesInFlight(), 30);
  EXPECT_EQ(ShownDebris(), Feed().PiecesInFlight());
  EXPECT_GT(Camera().ShakeLeft(), 0);
  // At most, not equal: the level may lose objects in the meantime, but it must not gain any.
  EXPECT_LE(world.ObjectCount(), objects) << "nothing made for the break";
  test::RunSeconds(world, Feedback::kLongestPieceSeconds);
  EXPECT_EQ(Feed().PiecesInFlight(), 0);
  EXPECT_EQ(ShownDebris(), 0);
  EXPECT_EQ(Feed().PopupsShown(), 0);
}

TEST_F(Feel, TheShakeFollowsWhatBrokeAndReducedMotionHasNoneAndThePoolsHoldTheirCap) {
  Play(AnimalKind::Dino, Map::City, 5);
  engine::Object& holder = world.CreateObject("Cues");
  auto& cue = holder.AddComponent<FeedbackCue>();
  float shakes[2] = {};
  const CueKind kinds[2] = {CueKind::Bus, CueKind::House};
  for (int i = 0; i < 2; ++i) {
    // A second of rest lets the last shake run out, so each reading belongs to one cue alone.
    test::RunSeconds(world, 1);
    ASSERT_EQ(Camera().ShakeLeft(), 0);
    cue.kind = kinds[i];
    Feed().Play(cue, Animal().Position());
    shakes[i] = Camera().ShakeLeft();
  }
  EXPECT_GT(shakes[0], 0);
  EXPECT_GT(shakes[1], 1.5f * shakes[0]) << "a house shakes more than a bus";
  const std::size_t objects = world.ObjectCount();
  // Twelve house cues with no frame between them: nothing can settle and free its pieces, so the
  // pools are asked for more than they hold and the cap has to stand.
  for (int i = 0; i < 12; ++i) Feed().Play(cue, Animal().Position());
  EXPECT_LE(Feed().PiecesInFlight(), Feedback::kChunks + Feedback::kPuffs);
  EXPECT_EQ(world.ObjectCount(), objects);
  // The shake must be over first, or a remainder of it would hide whether the next cue added one.
  test::RunSeconds(world, 1);
  Camera().reducedMotion = true;
  Feed().Play(cue, Animal().Position());
  EXPECT_EQ(Camera().ShakeLeft(), 0);
}

TEST_F(Feel, ACounterSwellsAsItDropsAndGreysAtZeroAndTheEnergyBarGlowsAsItRefills) {
  const Bite bite = EatTheOneMan();
  engine::TextLabel& men = *Controller().MaleDeadNumbertext;
  EXPECT_GT(bite.largest, bite.size * 1.3f);
  EXPECT_TRUE(bite.glowed);
  EXPECT_EQ(bite.popups, 1) << "the bite's points";
  EXPECT_GE(bite.pieces, 10) << "the crunch";
  // The 30 frames outlast the pulse, so the size must be exactly restored, not left slightly
  // larger after each bite.
  EXPECT_FLOAT_EQ(men.fontSize, bite.size) << "back to its size";
  EXPECT_EQ(Controller().healthbar->color, bite.bar);
  EXPECT_NE(men.color, bite.colour) << "greyed at 0";
  EXPECT_LT(men.color.a, 1);
}

TEST_F(Feel, WithReducedMotionACounterNeitherSwellsNorFlashesButStillGreysAtZero) {
  // Set before the level is loaded, so the scene is built with the setting already on.
  runtime.Settings().Set(engine::kReducedMotion, 1);
  const Bite bite = EatTheOneMan();
  engine::TextLabel& men = *Controller().MaleDeadNumbertext;
  // largest is the peak over all 30 frames, so equality means that the counter did not grow in any
  // of them.
  EXPECT_FLOAT_EQ(bite.largest, bite.size);
  EXPECT_FALSE(bite.glowed);
  EXPECT_EQ(bite.popups, 1) << "the points still show";
  EXPECT_NE(men.color, bite.colour) << "greyed at 0";
}

TEST_F(Feel, AnArrowPointsToANeededTargetOffScreenAndHidesUnderThePausePanel) {
  Play(AnimalKind::Dino, Map::City, 0);
  engine::Object* man = nullptr;
  for (engine::Object* prey : With<AnimalAttack>())
    if (prey->GetComponent<AnimalAttack>()->ID == 2) man = prey;
  ASSERT_NE(man, nullptr);
  const std::size_t male = gameplay::Index(gameplay::Target::Male);
  engine::Object& marker = *Guide().markers[male];
  // Behind the camera, far off.
  test::RunFrames(world, 1);
  man->SetPosition(Animal().Position() - Animal().Forward() * 60.0f);
  // Gives the marker time to appear; the man is then put back in place, since he or the animal may
  // have moved meanwhile.
  test::RunSeconds(world, 0.3);
  man->SetPosition(Animal().Position() - Animal().Forward() * 60.0f);
  test::RunFrames(world, 1);
  ASSERT_TRUE(marker.ActiveInHierarchy());
  const CanvasView view = CanvasView::Of(Feed().camera.Get(), world);
  const glm::vec2 at = marker.GetComponent<engine::UiRect>()->anchoredPosition;
  // Canvas y grows downward, so more than three quarters of the height means the bottom part of
  // the screen.
  EXPECT_GT(at.y, view.canvas.y * 0.75f) << "at the bottom edge: it is behind";
  // Straight down can be reached as 180 or -180 degrees, hence the absolute value; the arrow may
  // lean 30 either way.
  EXPECT_NEAR(std::abs(marker.Find("Arrow")->GetComponent<engine::UiShape>()->rotationDegrees), 180, 30);
  for (std::size_t other = 0; other < gameplay::kTargetCount; ++other)
    if (other != male) {
      EXPECT_FALSE(Guide().markers[other]->ActiveSelf()) << "not asked for";
    }
  Controller().Pausebutt();
  test::RunFrames(world, 1);
  EXPECT_FALSE(marker.ActiveSelf()) << "hidden under the pause panel";
  Controller().Resumebutt();
  test::RunFrames(world, 1);
  EXPECT_TRUE(marker.ActiveSelf());
}

TEST_F(Feel, MarkersOfTargetsTheSameWaySitSideBySide) {
  Play(AnimalKind::Dino, Map::City, 5);  // men, buses and houses
  // Worked out at each call, so the targets stay behind the animal even as it moves or turns.
  const auto behind = [&] { return Animal().Position() - Animal().Forward() * 80.0f; };
  for (int frame = 0; frame < 20; ++frame) {
    for (engine::Object* prey : With<AnimalAttack>()) prey->SetPosition(behind());
    // Half a unit aside at 80 away is almost the same direction, so without spreading the markers
    // would land on top of each other.
    for (engine::Object* prop : With<ObjectBreak>()) prop->SetPosition(behind() + glm::vec3(0, 0, 0.5f));
    test::RunFrames(world, 1);
  }
  std::vector<glm::vec2> shown;
  for (const auto& marker : Guide().markers)
    if (marker->ActiveSelf()) shown.push_back(marker->GetComponent<engine::UiRect>()->anchoredPosition);
  // With fewer than two markers the pair loop below would compare nothing and pass.
  ASSERT_GE(shown.size(), 2u);
  for (std::size_t a = 0; a < shown.size(); ++a)
    for (std::size_t b = a + 1; b < shown.size(); ++b) EXPECT_GE(glm::distance(shown[a], shown[b]), 90.0f);
}

// Wherever the target lies off screen, its marker and arrow keep off the joystick, the attack
// control and the buttons by the edge, on a phone's screen as on a desktop's.
TEST_F(Feel, AMarkerNeverLiesOverTheControls) {
  Play(AnimalKind::Dino, Map::City, 0);
  std::vector<engine::Object*> men;
  for (engine::Object* prey : With<AnimalAttack>())
    if (prey->GetComponent<AnimalAttack>()->ID == 2) men.push_back(prey);
  ASSERT_FALSE(men.empty());
  engine::Object& marker = *Guide().markers[gameplay::Index(gameplay::Target::Male)];
  // Strict comparisons: rectangles that merely touch along an edge do not count as overlapping.
  const auto overlap = [](const engine::ScreenRect& a, const engine::ScreenRect& b) {
    return a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y && b.min.y < a.Max().y;
  };
  int shown = 0;
  // Two shapes of screen, about 2.16 and 1.78 wide to 1 high, since the controls and the edge fall
  // differently on each.
  for (const glm::ivec2 window : {glm::ivec2{2532, 1170}, glm::ivec2{1280, 720}}) {
    runtime.Ui().SetWindowSize(window.x, window.y);
    // Steps 0 to 35 go round the animal in tens of degrees at 12 units, and 36 to 71 go round
    // again at 45. Step 40, for instance, is 40 degrees at 45 units.
    for (int step = 0; step < 72; ++step) {
      const int degrees = step % 36 * 10;
      const float distance = step < 36 ? 12.0f : 45.0f;
      const float turn = glm::radians(static_cast<float>(degrees));
      // 0 degrees is straight ahead and 90 is to the animal's right.
      const glm::vec3 way = Animal().Forward() * std::cos(turn) + Animal().Right() * std::sin(turn);
      for (int frame = 0; frame < 20; ++frame) {
        // All the men move together, so whichever one the marker follows lies in the tested
        // direction; twenty frames let the marker settle there.
        for (engine::Object* man : men) man->SetPosition(Animal().Position() + way * distance);
        test::RunFrames(world, 1);
      }
      // A man in view has no marker to check, so that step is passed over and not counted.
      if (!marker.ActiveInHierarchy()) continue;
      ++shown;
      for (const char* control : {"HUD/Joystick", "HUD/Attack", "HUD/Pause", "HUD/Task"}) {
        const auto at = runtime.Ui().RectOf(world, *world.Find(control));
        ASSERT_TRUE(at.has_value()) << control;
        for (const engine::Object* piece : {&marker, marker.Find("Arrow")})
          EXPECT_FALSE(overlap(*runtime.Ui().RectOf(world, *piece), *at))
              << control << " under the marker at " << degrees << " degrees on " << window.x << "x"
              << window.y;
      }
    }
  }
  // Guards against an empty pass: of the 144 placements, enough must really have shown a marker.
  EXPECT_GT(shown, 20) << "the sweep put the target off screen";
}

TEST_F(Feel, ACaptorOffScreenIsMarkedAndOneClosingInLightsTheEdgeOnItsSide) {
  Play(AnimalKind::Dino, Map::City, 0);
  ASSERT_FALSE(With<AnimalAttck_Main>().empty());
  engine::Object& captor = *With<AnimalAttck_Main>().front();
  engine::Object& marker = *Guide().captorMarker;
  // Places the captor afresh from the animal's present position before the frame runs, so its own
  // walking never adds up.
  auto put = [&](float across) {
    captor.SetPosition(Animal().Position() + Animal().Right() * across);
    test::RunFrames(world, 1);
  };
  for (int frame = 0; frame < 20; ++frame) put(38);
  EXPECT_TRUE(marker.ActiveSelf()) << "off the right of the screen, within 40";
  EXPECT_FALSE(Guide().Warning()) << "too far to warn";
  // Forty frames from 38 down to 18.5, half a unit at a time, so the captor closes in steadily, at
  // 30 units a second, and does not jump.
  for (float across = 38; across > 18; across -= 0.5f) put(across);
  EXPECT_TRUE(Guide().Warning());
  EXPECT_EQ(Guide().WarningSide(), Guidance::Right);
  EXPECT_GT(Guide().edges[Guidance::Right].front()->color.a, 0.1f);
  // Exactly 0: the far edge must stay dark, not just dimmer than the near one.
  EXPECT_EQ(Guide().edges[Guidance::Left].front()->color.a, 0);
}

// The red edge beats slower than 3 times a second, and not at all with reduced motion.
TEST_F(Feel, TheWarningEdgeBeatsSlowlyAndWithReducedMotionGlowsSteady) {
  EXPECT_LT(Guidance::kBeatHertz, 3.0f);
  for (const bool reduced : {false, true}) {
    runtime.Settings().Set(engine::kReducedMotion, reduced ? 1 : 0);
    Play(AnimalKind::Dino, Map::City, 0);
    // Each pass loads the level again, so the captor has to be looked up after Play; one from the
    // pass before belongs to the old level.
    engine::Object& captor = *With<AnimalAttck_Main>().front();
    // Both start at the opposite end of the range, so the first sample replaces them.
    float low = 1, high = 0;
    for (int frame = 0; frame < 150; ++frame) {
      // Held at the same distance in every frame, so a change in the glow comes from the beat and
      // not from the captor moving nearer.
      captor.SetPosition(Animal().Position() + Animal().Right() * 10.0f);
      test::RunFrames(world, 1);
      const float alpha = Guide().edges[Guide().WarningSide()].front()->color.a;
      // The first 90 frames, 1.5 s, are left out because the edge is still fading in; the last 60
      // give one second of steady state.
      if (frame >= 90) low = std::min(low, alpha), high = std::max(high, alpha);
    }
    ASSERT_TRUE(Guide().Warning());
    if (reduced) {
      EXPECT_LT(high - low, 0.002f) << "steady";
    } else {
      EXPECT_GT(high - low, 0.02f) << "it beats";
    }
  }
}

// With captions on, the siren of a captor closing in and a smash behind the camera each get a line
// with their side; a smash in view gets none, and the lines go after their time.
TEST_F(Feel, CaptionsNameTheSirenAndASmashOutOfViewWithTheirSide) {
  runtime.Settings().Set(engine::kCaptions, 1);
  Play(AnimalKind::Dino, Map::City, 0);
  Captions& captions = *Captions::Instance;
  ASSERT_TRUE(captions.On());
  EXPECT_EQ(captions.Shown(), "");
  engine::Object& captor = *With<AnimalAttck_Main>().front();
  // Stops at the first warning, so the siren's line is still fresh when it is read.
  for (float across = 38; across > 18 && !Guide().Warning(); across -= 0.5f) {
    captor.SetPosition(Animal().Position() + Animal().Right() * across);
    test::RunFrames(world, 1);
  }
  ASSERT_TRUE(Guide().Warning());
  test::RunFrames(world, 1);
  EXPECT_NE(captions.Shown().find("Siren"), std::string::npos) << captions.Shown();
  EXPECT_NE(captions.Shown().find("to the right"), std::string::npos) << captions.Shown();
  captor.SetPosition(Animal().Position() + glm::vec3(300, 0, 300));  // gone: no more sirens

  const engine::Object& eye = *Feed().camera;
  engine::Object& behind = world.CreateObject("SmashBehind");
  // The object is switched off while its place and kind are set. The cue plays when the object is
  // switched on, and by then it must know both.
  behind.SetActive(false);
  // Measured from the camera and not from the animal, since what counts is being out of the
  // camera's view.
  behind.SetPosition(eye.Position() - eye.Forward() * 25.0f);
  behind.AddComponent<FeedbackCue>().kind = CueKind::Bus;
  behind.SetActive(true);
  test::RunFrames(world, 2);
  EXPECT_NE(captions.Shown().find("a bus smashed"), std::string::npos) << captions.Shown();
  EXPECT_NE(captions.Shown().find("behind you"), std::string::npos) << captions.Shown();

  // The extra 0.1 s carries the clock past the end of the line's time, clear of rounding in the
  // frame steps.
  test::RunSeconds(world, Captions::kShowSeconds + 0.1);
  EXPECT_EQ(captions.Shown(), "") << "gone after their time";
  engine::Object& inView = world.CreateObject("SmashInView");
  inView.SetActive(false);
  // The camera follows the animal, so a smash at its position is on screen.
  inView.SetPosition(Animal().Position());
  inView.AddComponent<FeedbackCue>().kind = CueKind::House;
  inView.SetActive(true);
  test::RunFrames(world, 2);
  EXPECT_EQ(captions.Shown(), "") << "a smash in view is seen";
}

TEST_F(Feel, WithCaptionsOffNothingIsCaptioned) {
  Play(AnimalKind::Dino, Map::City, 0);
  Captions& captions = *Captions::Instance;
  EXPECT_FALSE(captions.On());
  // The siren is handed over directly, from out of view, so the setting is what keeps the line
  // from showing.
  captions.Hear(scenes::feel::Heard::Siren, Animal().Position() - Animal().Forward() * 20.0f);
  test::RunFrames(world, 1);
  EXPECT_EQ(captions.Shown(), "");
}

TEST(CanvasView, ProjectsOntoTheCanvasAndPushesWhatIsOffItToTheEdge) {
  engine::World world;
  engine::Object& camera = world.CreateObject("Camera");
  // With 60 degrees, half the view's height at depth 10 is 10 * tan 30 = 5.8 units, and half its
  // width on a 16:9 canvas about 10.3. A point 100 to the right is therefore far outside.
  camera.AddComponent<engine::SceneCamera>().fovYDegrees = 60;
  const CanvasView view = CanvasView::Of(&camera, world);
  ASSERT_TRUE(view.valid);
  const CanvasView::Spot ahead = view.Project({0, 0, 10});
  // A point straight ahead falls on the middle of the 1920 by 1080 canvas.
  EXPECT_NEAR(ahead.point.x, 960, 0.01f);
  EXPECT_NEAR(ahead.point.y, 540, 0.01f);
  EXPECT_TRUE(view.Shows(ahead));
  const CanvasView::Spot right = view.Project({100, 0, 10});
  EXPECT_FALSE(view.Shows(right));
  const CanvasView::Edge edge = view.ToEdge(right, {10, 20, 30, 40});
  // The third margin is kept from the right edge, giving 1890; below, the fourth is kept from the
  // bottom, giving 1040.
  EXPECT_NEAR(edge.point.x, 1920 - 30, 0.01f);
  EXPECT_NEAR(edge.direction.x, 1, 1e-3f);
  // Dividing by a negative depth would flip the point to the upper half, so the edge must be
  // chosen with the sign of the depth in mind.
  const CanvasView::Spot behind = view.Project({0, -1, -10});
  EXPECT_LT(behind.depth, 0);
  EXPECT_NEAR(view.ToEdge(behind, {10, 20, 30, 40}).point.y, 1080 - 40, 0.01f) << "behind and below: bottom";
  // Without a camera the view is marked invalid rather than failing, so callers can test valid
  // before they project.
  EXPECT_FALSE(CanvasView::Of(nullptr, world).valid);
}

}  // namespace
