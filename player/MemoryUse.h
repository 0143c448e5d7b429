#pragma once

// Frames of a large recording (14.7 MB each at 2560x1440 in RGB32) are allocated and freed many
// times a second on several threads. The C library by default raises its threshold for mapping
// a block on its own after the first such block is freed, and from then on serves frames from
// heaps that keep the memory after they are freed: the player's memory climbs while it plays.
// With a fixed threshold every block of `threshold` bytes or more is mapped and returned to the
// system when freed.
void ReturnLargeBlocksToSystem(int threshold = 1024 * 1024);
