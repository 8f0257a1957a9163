#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "docsview/pdf/kivo_pdf_cache_memory.h"

namespace {

constexpr uint32_t kSlot = 640 * 840 * 4;

PdfVirtualPage Page(uint32_t number, int32_t width = 640, int32_t height = 840) {
    PdfVirtualPage page;
    page.source_page = 1;
    page.virtual_page = number;
    page.rect = {0, 0, width, height};
    return page;
}

TEST(DocsCacheMemory, SlotsLieSideBySideAndHoldOnePageEach) {
    KIVO::KivoPdfCacheMemory cache(4 * kSlot, false, "");
    ASSERT_EQ(cache.RefreshCache(kSlot, 1.0f), 4u);
    unsigned char* first = cache.GetVirtualPageCacheAddress(Page(1));
    ASSERT_NE(first, nullptr);
    for (uint32_t i = 1; i < 4; ++i)
        EXPECT_EQ(cache.GetVirtualPageCacheAddress(Page(i + 1)), first + i * kSlot) << i;
    EXPECT_EQ(cache.GetVirtualPageCacheAddress(Page(5)), nullptr);
    // A page already held keeps its slot.
    EXPECT_EQ(cache.GetVirtualPageCacheAddress(Page(3)), first + 2 * kSlot);

    VirtualPageImage image;
    ASSERT_TRUE(cache.GetVirtualPageCache(2, image));
    EXPECT_EQ(image.width, 640);
    EXPECT_EQ(image.height, 840);
    EXPECT_EQ(image.pixels, first + kSlot);
    VirtualPageImage untouched{1, 2, nullptr};
    EXPECT_FALSE(cache.GetVirtualPageCache(9, untouched));
    EXPECT_EQ(untouched.width, 1);
    EXPECT_FALSE(cache.GetVirtualPageCache(0, untouched));
}

TEST(DocsCacheMemory, OnlyAnotherRateDividesAgain) {
    KIVO::KivoPdfCacheMemory cache(4 * kSlot, false, "");
    ASSERT_EQ(cache.RefreshCache(kSlot, 1.0f), 4u);
    cache.GetVirtualPageCacheAddress(Page(7));
    VirtualPageImage image;

    EXPECT_EQ(cache.RefreshCache(2 * kSlot, 1.0f), 4u);
    EXPECT_TRUE(cache.GetVirtualPageCache(7, image));
    EXPECT_EQ(cache.GetSlotSize(), kSlot);

    EXPECT_EQ(cache.RefreshCache(2 * kSlot, 1.5f), 2u);
    EXPECT_FALSE(cache.GetVirtualPageCache(7, image));

    // NaN equals nothing: it always divides anew.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(cache.RefreshCache(kSlot, nan), 4u);
    cache.GetVirtualPageCacheAddress(Page(7));
    EXPECT_EQ(cache.RefreshCache(kSlot, nan), 4u);
    EXPECT_FALSE(cache.GetVirtualPageCache(7, image));
}

TEST(DocsCacheMemory, SlotSizesThatDoNotFitGiveNoSlots) {
    KIVO::KivoPdfCacheMemory cache(kSlot - 1, false, "");
    EXPECT_EQ(cache.RefreshCache(kSlot, 1.0f), 0u);
    EXPECT_EQ(cache.GetVirtualPageCacheAddress(Page(1)), nullptr);
    EXPECT_EQ(cache.RefreshCache(0, 2.0f), 0u);
    EXPECT_EQ(cache.GetVirtualPageCacheAddress(Page(1)), nullptr);
    EXPECT_EQ(cache.SetVirtualPageCache(Page(1), nullptr, 0), nullptr);
}

TEST(DocsCacheMemory, EmptyingFreesEveryPageAndTheNextTakesSlotZero) {
    KIVO::KivoPdfCacheMemory cache(4 * kSlot, false, "");
    ASSERT_EQ(cache.RefreshCache(kSlot, 1.0f), 4u);
    unsigned char* first = cache.GetVirtualPageCacheAddress(Page(1));
    cache.GetVirtualPageCacheAddress(Page(2));
    cache.GetVirtualPageCacheAddress(Page(3));

    cache.SetVirtualPageCacheNum(3);
    VirtualPageImage image;
    for (uint32_t page : {1u, 2u, 3u})
        EXPECT_FALSE(cache.GetVirtualPageCache(page, image)) << page;
    EXPECT_EQ(cache.GetCachePageCount(), 4u);
    EXPECT_EQ(cache.GetVirtualPageCacheAddress(Page(3)), first);

    cache.ClearCache();
    EXPECT_EQ(cache.GetCachePageCount(), 0u);
    EXPECT_EQ(cache.RefreshCache(kSlot, 1.0f), 4u);  // no slots: divides even at the same rate
}

TEST(DocsCacheMemory, StoredPixelsAndAssignmentCopyHeldPagesOnly) {
    const uint32_t slot = 16;
    KIVO::KivoPdfCacheMemory from(3 * slot, false, "");
    ASSERT_EQ(from.RefreshCache(slot, 2.0f), 3u);
    const std::vector<unsigned char> pixels(64, 0xab);
    unsigned char* stored = from.SetVirtualPageCache(Page(4, 2, 2), pixels.data(), 64);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(std::vector<unsigned char>(stored, stored + slot),
              std::vector<unsigned char>(slot, 0xab));
    EXPECT_EQ(stored[slot], 0) << "a slot receives at most its own size";
    // The page already held is not written again.
    const std::vector<unsigned char> other(16, 0x11);
    EXPECT_EQ(from.SetVirtualPageCache(Page(4, 2, 2), other.data(), 16), stored);
    EXPECT_EQ(stored[0], 0xab);

    const std::vector<unsigned char> second(16, 0xcd);
    ASSERT_EQ(from.SetVirtualPageCache(Page(6, 2, 2), second.data(), 16), stored + slot);

    KIVO::KivoPdfCacheMemory to(2 * slot, false, "");
    to = from;
    EXPECT_EQ(to.GetCachePageCount(), 2u);
    VirtualPageImage held;
    ASSERT_TRUE(to.GetVirtualPageCache(6, held));
    EXPECT_EQ(held.pixels[slot - 1], 0xcd);
    VirtualPageImage image;
    ASSERT_TRUE(to.GetVirtualPageCache(4, image));
    EXPECT_EQ(image.pixels[0], 0xab);
    EXPECT_EQ(image.pixels[slot - 1], 0xab);
    EXPECT_EQ(image.width, 2);
}

TEST(DocsCacheMemory, ASharedBufferIsOneRegionForEveryHolderOfItsName) {
    const std::string name = "cache-test-" + std::to_string(::getpid());
    KIVO::KivoPdfCacheMemory writer(64, true, name);
    KIVO::KivoPdfCacheMemory reader(64, true, name);
    ASSERT_EQ(writer.RefreshCache(64, 1.0f), 1u);
    ASSERT_EQ(reader.RefreshCache(64, 1.0f), 1u);
    const std::vector<unsigned char> pixels(64, 0x42);
    ASSERT_NE(writer.SetVirtualPageCache(Page(1, 4, 4), pixels.data(), 64), nullptr);
    unsigned char* seen = reader.GetVirtualPageCacheAddress(Page(1, 4, 4));
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen[63], 0x42);
    ::shm_unlink(("/kivodocs-" + name).c_str());
    KIVO::KivoPdfCacheMemory unnamed(64, true, "");
    EXPECT_EQ(unnamed.RefreshCache(64, 1.0f), 0u);
}

}  // namespace
