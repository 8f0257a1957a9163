// Its own program: it fills the process-wide slot table.
#include <gtest/gtest.h>

#include <cerrno>

#include "base/thread/kivo_thread.h"

TEST(ThreadSlotsTest, TableHoldsAtMost1024DistinctSlots) {
    int value = 1;
    int failed_at = -1;
    for (int slot = 0; slot <= kKivoSlotCapacity; ++slot) {
        errno = 0;
        const int result = kivothread_setspecific(slot, &value);
        if (result != 0) {
            EXPECT_EQ(result, ENOMEM);
            EXPECT_EQ(errno, ENOMEM);
            failed_at = slot;
            break;
        }
    }
    // Nothing else in this program took a slot: the 1025th distinct one fails.
    ASSERT_EQ(failed_at, kKivoSlotCapacity);
    EXPECT_EQ(kivothread_setspecific(failed_at + 1, &value), ENOMEM);
    // Slots that exist keep working, and the failed one reads as unset.
    EXPECT_EQ(kivothread_setspecific(0, nullptr), 0);
    EXPECT_EQ(kivothread_getspecific(0), nullptr);
    EXPECT_EQ(kivothread_getspecific(1), &value);
    EXPECT_EQ(kivothread_getspecific(failed_at), nullptr);
}
