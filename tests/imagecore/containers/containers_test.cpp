#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "imagecore/containers/byte_array.h"
#include "imagecore/containers/hash_set.h"
#include "imagecore/containers/item_list.h"
#include "imagecore/containers/quick_sort.h"
#include "platform/io/memory_stream.h"

namespace qm {
namespace {

TEST(ItemList, GrowsByDoublingAndCopiesWhole) {
    TIEDoubleList list;
    for (const double value : {1.5, 2.5, 3.5}) list.AddItem(value);
    EXPECT_EQ(list.GetCapacity(), 4);
    list.Delete(-1);
    list.Delete(3);
    list.Delete(1);
    list.Extra[2] = 7;

    TIEDoubleList copy;
    copy.Assign(&list);
    copy.Assign(nullptr);
    list.Clear();
    EXPECT_EQ(std::vector(copy.begin(), copy.end()), (std::vector{1.5, 3.5}));
    EXPECT_TRUE(copy.IsModified());
    EXPECT_EQ(copy.Extra[2], 7);
    EXPECT_FALSE(list.IsModified());
    EXPECT_EQ(list.Extra[2], 0);
    EXPECT_EQ(list.GetCapacity(), 0);
}

TEST(ByteArray, KeepsOneBlockOfSlack) {
    TIEByteArray array(16);
    array.AppendByte(9);
    for (const auto& [size, capacity] : {std::pair{10U, 16U}, {17U, 33U}, {1U, 17U}}) {
        array.SetSize(size);
        EXPECT_EQ(array.GetCapacity(), capacity);
    }
    TMemoryStream stream(Bytes{1, 2});
    EXPECT_EQ(array.AppendFromStream(stream, 255), 2U);
    EXPECT_EQ(array.AppendFromStream(stream, 255), 0U);
    EXPECT_EQ(ToBytes(array.Data()), (Bytes{9, 1, 2}));
}

TEST(HashSet, TellsKeysOfOneBucketApart) {
    THash1 set(2);
    EXPECT_TRUE(set.Add(1));
    EXPECT_TRUE(set.Add(5));
    EXPECT_TRUE(set.Add(9));
    EXPECT_FALSE(set.Add(5));
    EXPECT_EQ(set.GetItemCount(), 3);
}

TEST(QuickSort, SortsAndSurvivesAComparisonThatLies) {
    std::minstd_rand random;
    for (const int count : {0, 1, 2, 3, 10, 500}) {
        std::vector<int> items(count);
        std::ranges::generate(items, [&] { return random() % 40; });
        std::vector<int> expected = items;
        std::ranges::sort(expected);
        const auto exchange = [&](int i, int j) { std::swap(items.at(i), items.at(j)); };

        IEQuickSort(
            count, [&](int i, int j) { return items.at(i) - items.at(j); }, exchange);
        EXPECT_EQ(items, expected);
        IEQuickSort(
            count, [&](int i, int j) { return -1 - items.at(i) - items.at(j); }, exchange);
    }
}

}  // namespace
}  // namespace qm
