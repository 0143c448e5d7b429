#include "MemoryUse.h"

#include <gtest/gtest.h>

#if defined(__GLIBC__)
#include <malloc.h>

#include <cstdlib>
#include <cstring>

// A frame-sized block freed after a larger one still goes back to the system: it is mapped on
// its own, not carved from a heap that keeps it.
TEST(MemoryUse, AFrameFreedAfterALargerOneIsMappedOnItsOwn) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP()
        << "AddressSanitizer's allocator replaces the C library's, whose figures this reads";
#endif
    ReturnLargeBlocksToSystem();
    // Without the fixed threshold, freeing this one raises the threshold above the next block.
    void* larger = std::malloc(8 << 20);
    ASSERT_NE(larger, nullptr);
    std::memset(larger, 1, 8 << 20);
    std::free(larger);

    const std::size_t mappedBefore = mallinfo2().hblkhd;
    void* frame = std::malloc(3 << 20);
    ASSERT_NE(frame, nullptr);
    std::memset(frame, 1, 3 << 20);
    EXPECT_GE(mallinfo2().hblkhd, mappedBefore + (3 << 20));
    std::free(frame);
    EXPECT_EQ(mallinfo2().hblkhd, mappedBefore) << "freed, it is no longer held";
}
#endif
