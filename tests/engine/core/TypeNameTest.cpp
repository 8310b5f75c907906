/*
 * Checks the text made from types: plain classes read as in source, with dots for namespaces on
 * request, while templates and built-in types keep their raw typeid name.
 */
#include "engine/core/TypeName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Outer::Inner {
struct Thing {};
}  // namespace Outer::Inner

namespace {
struct Hidden {};
}  // namespace

struct Plain {};

template <class T>
struct Box {};

namespace {

TEST(TypeNameTest, ClassNamesReadAsWrittenAndTheRestStaysMangled) {
  EXPECT_EQ(Engine::TypeName::Of<Plain>(), "Plain");
  EXPECT_EQ(Engine::TypeName::Of<Outer::Inner::Thing>(), "Outer::Inner::Thing");
  EXPECT_EQ(Engine::TypeName::Dotted<Outer::Inner::Thing>(), "Outer.Inner.Thing");
  EXPECT_EQ(Engine::TypeName::Of<Hidden>(), "(anonymous namespace)::Hidden");
  // Compared with typeid because mangled text differs between compilers.
  EXPECT_EQ(Engine::TypeName::Of<Box<int>>(), typeid(Box<int>).name());
  EXPECT_EQ(Engine::TypeName::Of<int>(), typeid(int).name());
}

}  // namespace
