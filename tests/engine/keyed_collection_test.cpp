/*
 * Checks a collection that keeps its entries in the order they were added, counts them from 1, and
 * finds them by position or by a key whose letter case does not matter.
 */
#include "engine/keyed_collection.h"

#include <gtest/gtest.h>

#include <string>

namespace zg {
namespace {

TEST(KeyedCollection, KeepsInsertionOrderWithOneBasedIndexes) {
    KeyedCollection<int> c;
    EXPECT_TRUE(c.Add("b", 2));
    EXPECT_TRUE(c.Add("a", 1));
    c.Append(3);
    ASSERT_EQ(c.Count(), 3u);
    EXPECT_EQ(c.Item(1), 2);
    EXPECT_EQ(c.Item(3), 3);
    // "a" went in second, so its position is 2 although it sorts before "b".
    EXPECT_EQ(c.IndexOf("A"), 2u);
    std::string walked;
    for (int v : c) walked += std::to_string(v);
    EXPECT_EQ(walked, "213");
}

TEST(KeyedCollection, KeysIgnoreCaseAndRefuseDuplicates) {
    KeyedCollection<std::string> c;
    EXPECT_TRUE(c.Add("Doctor", "first"));
    EXPECT_FALSE(c.Add("DOCTOR", "second"));
    ASSERT_NE(c.Find("doctor"), nullptr);
    EXPECT_EQ(*c.Find("doctor"), "first");
    EXPECT_EQ(c.Count(), 1u);
    // Entries without a key are never found by key, not even by the empty one.
    c.Append("loose");
    EXPECT_EQ(c.Find(""), nullptr);
}

TEST(KeyedCollection, RemovesByKeyAndIndex) {
    KeyedCollection<int> c;
    c.Add("x", 1);
    c.Add("y", 2);
    c.Add("z", 3);
    EXPECT_TRUE(c.Remove("Y"));
    EXPECT_FALSE(c.Remove("y"));
    // Removing "y" closes the gap, so "z" moves from position 3 to 2.
    EXPECT_EQ(c.Item(2), 3);
    EXPECT_TRUE(c.RemoveAt(1));
    // Only "z" is left by now, so position 2 is past the end and is refused.
    EXPECT_FALSE(c.RemoveAt(2));
    EXPECT_EQ(c.KeyAt(1), "z");
}

TEST(KeyedCollection, SnapshotIsUnaffectedByLaterChanges) {
    KeyedCollection<int> c;
    c.Add("a", 1);
    c.Add("b", 2);
    const auto snapshot = c.Snapshot();
    c.Clear();
    EXPECT_EQ(snapshot, (std::vector<int>{1, 2}));
    EXPECT_TRUE(c.Empty());
}

}  // namespace
}  // namespace zg
