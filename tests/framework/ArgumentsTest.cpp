// The argument array: strict reads by type, records by class, and the
// empty array.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "framework/Arguments.hpp"

using namespace Vantorel::ManagerFramework;

namespace ArgumentsTestTypes {
// Each test builds a small argument array on the stack and reads it back through Get, checking
// either the value or the exception, with no manager or bus involved. GameLevel derives from Level
// so that a read as the base can succeed, while Fog is unrelated, so reading a GameLevel as Fog
// must throw.
struct Level {
  virtual ~Level() = default;
  int number = 1;
};
struct GameLevel : Level {};
struct Fog {};
}  // namespace ArgumentsTestTypes

using namespace ArgumentsTestTypes;

TEST(Arguments, ScalarsReadOnlyAsTheirOwnType) {
  Arguments args{true, int32_t{7}, 0.5f, 2.5};  // a double literal is stored as a float
  ASSERT_EQ(args.Length(), 4);
  EXPECT_TRUE(args.Get<bool>(0));
  EXPECT_EQ(args.Get<int32_t>(1), 7);
  EXPECT_EQ(args.Get<float>(2), 0.5f);
  EXPECT_EQ(args.Get<float>(3), 2.5f);
  EXPECT_EQ(args[1].kind(), Argument::Kind::Int);
  // No conversions, as with unboxing.
  EXPECT_THROW(args.Get<float>(1), InvalidCastError);
  EXPECT_THROW(args.Get<int32_t>(2), InvalidCastError);
  EXPECT_THROW(args.Get<bool>(1), InvalidCastError);
  EXPECT_THROW(args.Get<Level*>(0), InvalidCastError);
  try {
    args.Get<bool>(2);
  } catch (const InvalidCastError& e) {
    EXPECT_STREQ(
        e.what(),
        "Event argument holds float, read as bool: read it as the type its publisher sends.");
  }
}

TEST(Arguments, RecordsReadAsTheirClassOrABase) {
  GameLevel level;
  const Fog fog{};
  // The array refers to the caller's objects instead of copying them, as the address comparisons
  // below show, so level and fog must outlive it.
  Arguments args{Argument(&level), Argument(fog), Argument(nullptr)};
  EXPECT_EQ(args.Get<GameLevel*>(0), &level);
  EXPECT_EQ(args.Get<Level*>(0), &level);
  EXPECT_EQ(&args.Get<Level&>(0), &level);
  EXPECT_EQ(args.Get<const Level*>(0), &level);
  EXPECT_THROW(args.Get<Fog*>(0), InvalidCastError);
  EXPECT_THROW(args.Get<int32_t>(0), InvalidCastError);
  // A const record reads only as const.
  EXPECT_EQ(args.Get<const Fog*>(1), &fog);
  EXPECT_THROW(args.Get<Fog*>(1), InvalidCastError);
  // A null reference reads as null for any record, and throws as a reference
  // or a scalar.
  EXPECT_EQ(args.Get<Level*>(2), nullptr);
  EXPECT_TRUE(args[2].IsNull());
  EXPECT_THROW(args.Get<Level&>(2), InvalidCastError);
  EXPECT_THROW(args.Get<bool>(2), InvalidCastError);

  auto shared = std::make_shared<GameLevel>();
  Arguments fromShared{Argument(shared)};
  EXPECT_EQ(fromShared.Get<Level*>(0), shared.get());
}

TEST(Arguments, AnEmptyArrayIsAnArrayAndIndexesAreChecked) {
  Arguments none;
  EXPECT_EQ(none.Length(), 0);
  EXPECT_TRUE(none.empty());
  EXPECT_THROW(none[0], std::out_of_range);
  Arguments one{true};
  // With one element, index 1 equals the length and is already out of range; the index check comes
  // before the type check, hence no InvalidCastError.
  EXPECT_THROW(one.Get<float>(1), std::out_of_range);
}

TEST(Arguments, GrowsPastItsInlineSpaceAndCopiesDeeply) {
  // Slots 0 to 2 start as 1, 2, 3 and the loop appends 4 to 9, so slot i must hold i + 1 after
  // growth.
  Arguments args(std::in_place, 1, 2, 3);
  for (int32_t i = 4; i <= 9; ++i) args.Add(Argument(i));
  ASSERT_EQ(args.size(), 9u);
  for (size_t i = 0; i < 9; ++i) EXPECT_EQ(args.Get<int32_t>(i), static_cast<int32_t>(i + 1));
  Arguments copy = args;
  // Changing slot 0 to a bool in the copy must leave the original's int 1 readable.
  copy[0] = Argument(false);
  EXPECT_EQ(args.Get<int32_t>(0), 1);
  Arguments moved = std::move(copy);
  EXPECT_FALSE(moved.Get<bool>(0));
  EXPECT_EQ(moved.size(), 9u);
  // One element, never grown, covers the other move case; the source must end up empty.
  Arguments small{0.25f};
  Arguments movedSmall = std::move(small);
  EXPECT_EQ(movedSmall.Get<float>(0), 0.25f);
  EXPECT_EQ(small.size(), 0u);
}
