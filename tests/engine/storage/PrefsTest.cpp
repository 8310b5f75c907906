/*
 * Checks that the static Prefs calls reach the bound KeyValueStore, and that without one reads
 * return the caller's default while writes are dropped with a single error.
 */
#include "engine/storage/Prefs.h"

#include <gtest/gtest.h>

#include "engine/log/LogCapture.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/MemoryStorageBackend.h"

namespace Engine {
namespace {

class PrefsTest : public testing::Test {
 protected:
  // The binding outlives a test, whereas the stores are locals of the test bodies, so it is
  // cleared here to keep a dangling pointer from reaching the next test.
  void TearDown() override { Prefs::Bind(nullptr); }
};

TEST_F(PrefsTest, ForwardsToTheBoundStore) {
  auto owned = std::make_unique<MemoryStorageBackend>();
  MemoryStorageBackend* backend = owned.get();
  KeyValueStore store(std::move(owned));
  Prefs::Bind(&store);
  EXPECT_EQ(Prefs::Bound(), &store);
  Prefs::SetInt("i", 3);
  Prefs::SetFloat("f", 0.5f);
  Prefs::SetString("s", "text");
  EXPECT_TRUE(Prefs::HasKey("i"));
  EXPECT_EQ(Prefs::GetInt("i"), 3);
  EXPECT_EQ(Prefs::GetFloat("f"), 0.5f);
  EXPECT_EQ(Prefs::GetString("s"), "text");
  EXPECT_EQ(Prefs::GetInt("s", -1), -1);
  Prefs::DeleteKey("i");
  EXPECT_FALSE(store.HasKey("i"));
  EXPECT_TRUE(Prefs::Save());
  EXPECT_EQ(backend->WriteCount(), 1);
  Prefs::DeleteAll();
  EXPECT_EQ(store.Count(), 0u);
}

TEST_F(PrefsTest, UnboundReadsGiveDefaultsAndWritesLogOnceUntilBoundAgain) {
  LogCapture log;
  EXPECT_FALSE(Prefs::HasKey("k"));
  EXPECT_EQ(Prefs::GetInt("k", 4), 4);
  EXPECT_EQ(Prefs::GetFloat("k", 1.5f), 1.5f);
  EXPECT_EQ(Prefs::GetString("k", "d"), "d");
  EXPECT_EQ(log.Lines().size(), 0u);

  Prefs::SetInt("k", 1);
  Prefs::SetString("k", "x");
  Prefs::DeleteAll();
  EXPECT_FALSE(Prefs::Save());
  ASSERT_EQ(log.Count(LogType::Error), 1u);
  // The one error names the first dropped call, SetInt; the three later ones stay silent.
  EXPECT_TRUE(log.Contains("SetInt(\"k\")"));

  KeyValueStore store(nullptr);
  Prefs::Bind(&store);
  // Binding and unbinding again rearms the error, so the next dropped write brings the count to 2.
  Prefs::Bind(nullptr);
  Prefs::SetFloat("k", 1.0f);
  EXPECT_EQ(log.Count(LogType::Error), 2u);
  EXPECT_EQ(store.Count(), 0u);
}

}  // namespace
}  // namespace Engine
