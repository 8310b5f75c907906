#include "game/feedback/ComboTextController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/log/LogCapture.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/levels/LevelBehaviour.h"
#include "game/punch/PunchBehaviour.h"
#include "game/ui/ComboTextElement.h"

namespace CpiTemplate::Game::Scripts::Behaviours::UI {
namespace {

using Models::ComboTextData;
using Models::ComboTextDictionary;

const Engine::Color Green(0.0f, 1.0f, 0.0f, 1.0f);
const Engine::Color Blue(0.0f, 0.0f, 1.0f, 1.0f);
const Engine::Color Red(1.0f, 0.0f, 0.0f, 1.0f);

ComboTextDictionary Keys3510() {
  ComboTextDictionary texts;
  texts.Add(3, ComboTextData{"Good", Green});
  texts.Add(5, ComboTextData{"Great", Blue});
  texts.Add(10, ComboTextData{"Godlike", Red});
  return texts;
}

// A combo label with its controller (ending after 2 s without a hit), frames of 1/100 s.
class ComboTextControllerTest : public ::testing::Test {
 protected:
  static constexpr double Frame = 0.01;

  void Build(ComboTextDictionary texts) {
    Engine::Scene::ConstructionScope scope(platform.scene());
    Engine::GameObject& go = platform.scene().CreateGameObjectWith<Engine::RectTransform>("ComboText");
    label = &go.AddComponent<Engine::Text>();
    element = &go.AddComponent<::Game::Scripts::Views::Elements::ComboTextElement>();
    element->SetLabel(label);
    controller = &go.AddComponent<ComboTextController>();
    controller->SetComboEndDuration(2.0f);
    controller->SetComboTextElement(element);
    controller->SetComboTextDictionary(std::move(texts));
  }
  void Run(double seconds) { platform.Step(static_cast<int>(seconds / Frame + 0.5), Frame); }
  // A hit of the punch, as the fist reports it.
  void Hit() { Player::PunchBehaviour::EnemyHit.Raise(nullptr, Engine::Vector3::Zero(), 1.0f); }

  Engine::LogCapture log;
  Engine::HeadlessPlatform platform;
  Engine::Text* label = nullptr;
  ::Game::Scripts::Views::Elements::ComboTextElement* element = nullptr;
  ComboTextController* controller = nullptr;
};

TEST_F(ComboTextControllerTest, TheComboShowsFromTheSmallestKeyAndTakesTheLargestForCountsWithoutOne) {
  Build(Keys3510());
  struct Expect {
    int hit;
    std::string text;
    Engine::Color color;
  };
  const std::vector<Expect> expected{
      {1, "", Engine::Color::White()},          {2, "", Engine::Color::White()},
      {3, "<size=60>x3</size>\r\nGood", Green}, {4, "<size=60>x4</size>\r\nGodlike", Red},
      {5, "<size=60>x5</size>\r\nGreat", Blue}, {11, "<size=60>x11</size>\r\nGodlike", Red},
  };
  int hits = 0;
  for (const Expect& e : expected) {
    while (hits < e.hit) {
      Hit();
      ++hits;
    }
    SCOPED_TRACE(e.hit);
    EXPECT_EQ(controller->CurrentComboCount(), e.hit);
    EXPECT_EQ(label->text(), e.text);
    EXPECT_EQ(label->Color(), e.color);
    Run(0.1);
  }
  EXPECT_EQ(label->ParsedText(), "x11\r\nGodlike");
  // Each hit beats the label to 1.35 times its size and back in 0.4 s.
  Hit();
  Run(0.2);
  EXPECT_NEAR(element->transform().LocalScale().x, 1.35f, 0.01f);
  Run(0.25);
  EXPECT_NEAR(element->transform().LocalScale().x, 1.0f, 0.001f);
}

TEST_F(ComboTextControllerTest, TheComboEndsTwoRealSecondsAfterTheLastHit) {
  Build(Keys3510());
  platform.SetTimeScale(0.0f);  // the end is counted in real time
  for (int i = 0; i < 3; ++i) Hit();
  Run(1.9);
  Hit();  // just before the end: a full two seconds more
  Run(1.9);
  EXPECT_EQ(controller->CurrentComboCount(), 4);
  Run(0.2);
  EXPECT_EQ(controller->CurrentComboCount(), 0);
  platform.SetTimeScale(1.0f);
  Run(0.35);
  EXPECT_EQ(element->transform().LocalScale().x, 0.0f) << "the label hides";

  Hit();
  EXPECT_EQ(controller->CurrentComboCount(), 1) << "a new combo starts from one";
}

// Below the smallest key the combo still ends two seconds after its last hit: hits far apart never
// reach "x3", and a level's start drops whatever the last level left.
TEST_F(ComboTextControllerTest, OnlyConsecutiveHitsOfOneLevelCount) {
  struct Case {
    const char* name;
    double gap;         // seconds between hits
    bool levelStarts;   // a level starts before the last hit
    int expectedCount;  // after the third hit
  };
  for (const Case& c : {Case{"Close", 1.9, false, 3}, Case{"FarApart", 2.1, false, 1},
                        Case{"ThirtySecondsApart", 30.0, false, 1}, Case{"ANewLevel", 0.5, true, 1}}) {
    SCOPED_TRACE(c.name);
    Build(Keys3510());
    Hit();
    Run(c.gap);
    Hit();
    Run(c.gap);
    if (c.levelStarts) Levels::LevelBehaviour::Started.Raise();
    Hit();
    EXPECT_EQ(controller->CurrentComboCount(), c.expectedCount);
    EXPECT_EQ(label->text(), c.expectedCount >= 3 ? "<size=60>x3</size>\r\nGood" : "");
    Engine::Destroy(controller->gameObject());
    Run(2.5);
  }
}

TEST_F(ComboTextControllerTest, AnEmptyDictionaryCountsHitsAndShowsNothing) {
  Build(ComboTextDictionary());
  for (int i = 0; i < 5; ++i) Hit();
  Run(0.5);
  EXPECT_EQ(controller->CurrentComboCount(), 5);
  EXPECT_EQ(label->text(), "");
  EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
}

TEST_F(ComboTextControllerTest, HitsCountOnlyWhileTheControllerIsActive) {
  Build(Keys3510());
  Hit();
  controller->gameObject().SetActive(false);
  Hit();
  Hit();
  controller->gameObject().SetActive(true);
  Hit();
  EXPECT_EQ(controller->CurrentComboCount(), 2);
}

}  // namespace
}  // namespace CpiTemplate::Game::Scripts::Behaviours::UI
