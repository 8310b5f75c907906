/*
 * Checks how a full-screen cover fades in and away, and when it reports back. The fixture builds
 * one cover on a canvas in a headless scene, and the tests advance time by hand in fixed frames,
 * reading the image's opacity and the object's active state between steps. Callbacks append to a
 * shared journal, so one comparison shows both whether they ran and in what order. A static
 * instance also points at the cover, and a second cover must not replace it.
 */
#include "game/controllers/CrossfadeBehaviour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/log/LogCapture.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace CpiTemplate::Game::Scripts::Behaviours {
namespace {

constexpr double Frame = 0.05;
const Engine::Color Cover(0.1f, 0.2f, 0.3f, 0.8f);

class CrossfadeTest : public ::testing::Test {
 protected:
  CrossfadeTest() {
    Engine::Scene& scene = platform.scene();
    Engine::Scene::ConstructionScope scope(scene);
    Engine::GameObject& canvas = scene.CreateGameObjectWith<Engine::RectTransform>("Canvas");
    canvas.AddComponent<Engine::Canvas>();
    fade = &Add(canvas.transform(), "Crossfade");
  }
  CrossfadeBehaviour& Add(Engine::Transform& parent, const std::string& name) {
    Engine::GameObject& object = platform.scene().CreateGameObjectWith<Engine::RectTransform>(name, &parent);
    // The image has its designed colour before the behaviour joins it; the tests expect the fade
    // in to end at this alpha, not at 1.
    object.AddComponent<Engine::Image>().SetColor(Cover);
    CrossfadeBehaviour& behaviour = object.AddComponent<CrossfadeBehaviour>();
    behaviour.CrossfadeIn = 0.5f;
    behaviour.CrossfadeOut = 1.0f;
    return behaviour;
  }
  // Adding 0.5 before the cast rounds to the nearest step, so a quotient a hair under 15 for 0.75
  // s still gives 15 steps. Pass multiples of Frame: 0.12 s would run only 2 steps, 0.10 s.
  void Run(double seconds) { platform.Step(static_cast<int>(seconds / Frame + 0.5), Frame); }
  bool Shown() const { return fade->gameObject().ActiveInHierarchy(); }
  float Alpha() { return fade->Image()->Color().a; }
  std::function<void()> Note(std::string text) {
    // The text is captured by value because the callback runs after Note has returned.
    return [this, text] { journal.push_back(text); };
  }

  // Declared before the platform, so it is constructed first and destroyed after it.
  Engine::LogCapture log;
  Engine::HeadlessPlatform platform;
  CrossfadeBehaviour* fade = nullptr;
  std::vector<std::string> journal;
};

TEST_F(CrossfadeTest, TheCoverStartsHiddenFadesInToItsColourAndAwayOnRealTime) {
  EXPECT_FALSE(Shown());
  EXPECT_EQ(CrossfadeBehaviour::Instance(), fade);
  platform.SetTimeScale(0.0f);  // a paused game still changes levels

  fade->BeginTransition(Note("covered"));
  EXPECT_TRUE(Shown());
  EXPECT_TRUE(log.Contains("Begin TRANSITION"));
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
  Run(0.25);
  EXPECT_NEAR(Alpha(), 0.4f, 1e-4f);  // linear, half way to the designed 0.8
  EXPECT_TRUE(journal.empty());
  Run(0.25);
  EXPECT_FLOAT_EQ(Alpha(), 0.8f);
  EXPECT_EQ(journal, (std::vector<std::string>{"covered"}));
  EXPECT_EQ(fade->Image()->Color().r, Cover.r);

  // Away from full cover: CrossfadeOut times the opacity, 0.8 s here; hidden before the callback.
  fade->EndTransition([this] { journal.push_back(Shown() ? "uncovered, shown" : "uncovered, hidden"); });
  EXPECT_TRUE(log.Contains("End TRANSITION"));
  Run(0.75);
  EXPECT_TRUE(Shown());
  Run(0.05);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(journal, (std::vector<std::string>{"covered", "uncovered, hidden"}));
}

TEST_F(CrossfadeTest, ANewFadeCompletesTheRunningOneFirst) {
  fade->BeginTransition(Note("covered"));
  Run(0.1);
  fade->EndTransition(Note("uncovered"));
  // The fade in jumped to its end (its callback ran) before the fade away started from full cover.
  EXPECT_EQ(journal, (std::vector<std::string>{"covered"}));
  Run(0.75);
  EXPECT_TRUE(Shown());
  // 0.85 s in all, just past the 0.8 s that fading from opacity 0.8 takes.
  Run(0.1);
  EXPECT_EQ(journal, (std::vector<std::string>{"covered", "uncovered"}));
}

TEST_F(CrossfadeTest, FadingAwayATransparentCoverTakesNoTime) {
  fade->BeginTransition(nullptr);
  fade->Image()->SetColor(Engine::Color(Cover.r, Cover.g, Cover.b, 0.0f));
  // The fade in is still running here. Left alive, it would be completed by EndTransition, putting
  // the opacity back to 0.8 and making the fade away last 0.8 s instead of none.
  Engine::Tweens::Kill(*fade->Image());
  fade->EndTransition(Note("uncovered"));
  Run(Frame);
  EXPECT_EQ(journal, (std::vector<std::string>{"uncovered"}));
  EXPECT_FALSE(Shown());
}

TEST_F(CrossfadeTest, ASecondCoverDestroysItself) {
  Engine::GameObject& canvas = platform.scene().CreateGameObjectWith<Engine::RectTransform>("Canvas2");
  canvas.AddComponent<Engine::Canvas>();
  CrossfadeBehaviour& second = Add(canvas.transform(), "Crossfade2");
  // After the step the plain reference may dangle, so only this Ref is tested.
  Engine::Ref<CrossfadeBehaviour> secondRef(&second);
  Run(Frame);
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(CrossfadeBehaviour::Instance(), fade);
}

}  // namespace
}  // namespace CpiTemplate::Game::Scripts::Behaviours
