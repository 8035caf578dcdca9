#pragma once
// Storage for the many small containers of one document being read (a JSON
// chart holds a hundred thousand lists): pieces are cut from large blocks
// instead of asking the heap for each. A block frees itself once every piece
// cut from it was released and the arena moved on from it, so the values read
// live as long as anyone holds them, on any thread, and need no arena.
#include <atomic>
#include <cstddef>
#include <cstdint>

class ValueArena {
public:
    // A document's first block is sized from what it is expected to need
    // (a small kept document holds no full block); later blocks double up
    // to the full size.
    explicit ValueArena(std::size_t expectedBytes = kBlockBytes);
    ~ValueArena() { close(); }
    ValueArena(const ValueArena&) = delete;
    ValueArena& operator=(const ValueArena&) = delete;

    // Pieces are aligned for pointers and doubles (values, handles and
    // their control blocks).
    static constexpr std::size_t kPieceAlignment = 8;

    // Room for bytes. Large requests get a block of their own.
    void* allocate(std::size_t bytes) {
        const std::size_t need = kHeader + (bytes + kPieceAlignment - 1) / kPieceAlignment * kPieceAlignment;
        if (need <= static_cast<std::size_t>(end_ - next_)) {
            char* at = next_;
            next_ += need;
            ++given_;
            return cut(current_, at);
        }
        return allocateSlow(need);
    }
    // Gives a piece back (from any thread).
    static void release(void* piece) noexcept;

    // While one lives on a thread, the pieces given back there are counted
    // off their block together, when the outermost one ends: freeing a
    // document's many small containers takes one atomic step per block run
    // instead of one per piece. Containers hold one while they free their
    // entries.
    class ReleaseBatch {
    public:
        ReleaseBatch() noexcept { ++pending_.depth; }
        ~ReleaseBatch() {
            if (--pending_.depth == 0 && pending_.block) flushPending();
        }
        ReleaseBatch(const ReleaseBatch&) = delete;
        ReleaseBatch& operator=(const ReleaseBatch&) = delete;
    };
    // Takes back the bytes from newEnd to end when end is where the next
    // piece would be cut (the end of the last piece, now shorter).
    void trimLast(const void* end, const void* newEnd) noexcept;
    // Blocks not yet freed, in every arena (for tests).
    static std::size_t blocksAlive();

private:
    struct Block {
        // Pieces alive, plus a large reserve while the arena still cuts from
        // the block (so it cannot reach 0 before the arena moves on).
        std::atomic<std::uint64_t> live;
    };
    // Pieces given back on this thread within a ReleaseBatch, not yet
    // counted off their block (all from one block).
    struct PendingRelease {
        Block* block;
        std::uint64_t count;
        int depth;
    };
    static inline thread_local constinit PendingRelease pending_{nullptr, 0, 0};

    static constexpr std::size_t kBlockBytes = 64 * 1024;
    static constexpr std::size_t kSmallestBlockBytes = 512;
    static constexpr std::uint64_t kReserve = std::uint64_t{1} << 40;

    // Every piece starts with the address of its block (for release).
    static constexpr std::size_t kHeader = sizeof(void*);

    static Block* openBlock(std::size_t bytes, std::uint64_t live);
    // Counts pieces off a block, freeing it when none is left.
    static void dropPieces(Block* block, std::uint64_t count) noexcept;
    static void flushPending() noexcept;
    static void* cut(Block* block, char* at) {
        *reinterpret_cast<Block**>(at) = block;
        return at + kHeader;
    }
    // A new block (or one of its own for a large request), then the piece.
    void* allocateSlow(std::size_t need);
    void close() noexcept;

    Block* current_ = nullptr;
    char* next_ = nullptr;
    char* end_ = nullptr;
    std::uint64_t given_ = 0;
    std::size_t nextBlockBytes_ = kBlockBytes;
};
