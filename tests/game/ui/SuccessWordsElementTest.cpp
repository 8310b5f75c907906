/*
 * Plays a praise word on the headless platform and checks its scale, visibility and callbacks over
 * time. The fixture puts a text label under the element's object and hands it to the element.
 * Tests then call ShootRandomWord and advance 0.01 s frames to chosen points of the two-second
 * animation.
 */
#include "game/ui/SuccessWordsElement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/ui/RectTransform.h"

namespace Game::Scripts::Views::Elements {
namespace {

class SuccessWordsElementTest : public ::testing::Test {
 protected:
  static constexpr double Frame = 0.01;

  SuccessWordsElementTest() {
    Engine::Scene::ConstructionScope scope(platform.scene());
    Engine::GameObject& go = platform.scene().CreateGameObjectWith<Engine::RectTransform>("SuccessWords");
    Engine::GameObject& word =
        platform.scene().CreateGameObjectWith<Engine::RectTransform>("Word", &go.transform());
    label = &word.AddComponent<Engine::Text>();
    element = &go.AddComponent<SuccessWordsElement>();
    element->SetSuccessWord(label);
  }
  // Adding 0.5 before truncation rounds to the nearest frame, so a quotient just under a whole
  // number does not lose one: 0.05 s gives 5 frames.
  void Run(double seconds) { platform.Step(static_cast<int>(seconds / Frame + 0.5), Frame); }
  float Scale() const { return label->transform().LocalScale().x; }
  bool Shown() const { return label->gameObject().ActiveSelf(); }

  Engine::HeadlessPlatform platform;
  // Both pointers refer to components on objects in the platform's scene and are set in the
  // constructor.
  Engine::Text* label = nullptr;
  SuccessWordsElement* element = nullptr;
  std::vector<std::string> calls;
};

// Pops up over 0.5 s (overshooting), holds 1 s, shrinks over 0.5 s, then reports and hides.
TEST_F(SuccessWordsElementTest, AWordPopsHoldsAndShrinksAwayThenReports) {
  platform.Step();
  EXPECT_FALSE(Shown());

  element->ShootRandomWord([this] { calls.push_back("start"); }, [this] { calls.push_back("complete"); });
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Scale(), 0.0f);
  const auto& words = element->SuccessWords();
  EXPECT_NE(std::find(words.begin(), words.end(), label->text()), words.end());
  Run(0.05);
  EXPECT_EQ(calls, std::vector<std::string>{"start"});
  Run(0.3);
  // At 0.35 s the word is still popping up, past its full size.
  EXPECT_GT(Scale(), 1.0f) << "OutBack overshoots";
  Run(1.1);  // 1.45 s: popped, holding
  EXPECT_EQ(Scale(), 1.0f);
  Run(0.5);  // 1.95 s: shrinking
  EXPECT_GT(Scale(), 0.0f);
  EXPECT_EQ(calls.size(), 1u);
  // Reaches 2.05 s, just past the 0.5 + 1 + 0.5 s that the whole animation takes.
  Run(0.1);
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "complete"}));
  EXPECT_FALSE(Shown());
}

TEST_F(SuccessWordsElementTest, ANewWordCutsThePreviousOneShortAndWordsAreDrawnFromTheFive) {
  element->ShootRandomWord(nullptr, [this] { calls.push_back("first"); });
  Run(1.0);
  // Called while the first word is holding. The first would have reported 1.0 s from here, well
  // inside the 2.1 s run below, so its absence shows that its callback was dropped.
  element->ShootRandomWord(nullptr, [this] { calls.push_back("second"); });
  EXPECT_EQ(Scale(), 0.0f);
  Run(2.1);
  EXPECT_EQ(calls, std::vector<std::string>{"second"});

  // A fixed seed makes the draws repeatable. Comparing whole sets demands that all five words turn
  // up in 60 draws and that no other does.
  Engine::Random::InitState(3);
  std::set<std::string> seen;
  for (int i = 0; i < 60; ++i) {
    // Null callbacks are accepted, and the label's text is already set when the call returns.
    element->ShootRandomWord(nullptr, nullptr);
    seen.insert(label->text());
  }
  EXPECT_EQ(seen, (std::set<std::string>{"Great", "Excellent", "Perfect", "Amazing", "VeryGood"}));
}

}  // namespace
}  // namespace Game::Scripts::Views::Elements
