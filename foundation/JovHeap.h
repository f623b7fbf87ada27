#pragma once

namespace Pyra {

// The C library's heap, as a player that runs for months needs it. Decoded pictures, textures
// and video buffers are large blocks that threads of their own allocate and free one item
// after another: left to itself the library keeps them in its heaps (it raises the size above
// which a block is mapped on its own to that of each large block freed) and the resident size
// creeps up with the freed pages scattered between live blocks.
class JovHeap
{
public:
    // Blocks from this size on are mapped on their own and given back when freed.
    static constexpr int MappedBlockSize = 128 * 1024;
    // Heaps shared by all threads.
    static constexpr int Arenas = 2;

    // Fixes both for the whole process; call first thing in main(), before any thread exists.
    static void setUp();

    // The same in two steps, for a program whose start frees many mid-sized blocks (the graphics
    // driver's, while it starts): the heaps first thing in main(), the mapped block size once the
    // start is over. Mapped on their own, those blocks would each cost calls to the system.
    static void setUpHeaps();
    static void fixMappedBlockSize();

    // Hands the heaps' free pages back to the system on a pool thread, at most once per
    // TrimDelayMs (the calls within that time share one trim); needs a running application.
    static void trimSoon();
    static constexpr int TrimDelayMs = 500;
};

} // namespace Pyra
