/*
 * Cuts pieces from heap blocks and frees a block when its atomic count reaches 0. Pieces cut from
 * the open block are tallied in the plain given_, and close() trades the block's reserve for that
 * tally, so cutting needs no atomic step. A release finds the block through the header before the
 * piece.
 */
#include "core/ValueArena.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace {

constexpr std::size_t kAlign = ValueArena::kPieceAlignment;

constexpr std::size_t rounded(std::size_t bytes) { return (bytes + kAlign - 1) / kAlign * kAlign; }

std::atomic<std::size_t> blocks{0};

void freeBlock(void* block) {
    ::operator delete(block);
    blocks.fetch_sub(1, std::memory_order_relaxed);
}

}  // namespace

ValueArena::ValueArena(std::size_t expectedBytes)
    : nextBlockBytes_(std::clamp(rounded(expectedBytes), kSmallestBlockBytes, kBlockBytes)) {}

ValueArena::Block* ValueArena::openBlock(std::size_t bytes, std::uint64_t live) {
    void* memory = ::operator new(rounded(sizeof(Block)) + bytes);
    blocks.fetch_add(1, std::memory_order_relaxed);
    return new (memory) Block{live};
}

void* ValueArena::allocateSlow(std::size_t need) {
    // Above 16384 bytes (a quarter of 65536) the open block stays current, so its remaining room
    // can still be used.
    if (need > kBlockBytes / 4) {
        // Large: a block of its own, freed with its one piece.
        Block* own = openBlock(need, 1);
        return cut(own, reinterpret_cast<char*>(own) + rounded(sizeof(Block)));
    }
    close();
    const std::size_t bytes = std::max(nextBlockBytes_, need);
    nextBlockBytes_ = std::min(kBlockBytes, nextBlockBytes_ * 2);
    current_ = openBlock(bytes, kReserve);
    next_ = reinterpret_cast<char*>(current_) + rounded(sizeof(Block));
    end_ = next_ + bytes;
    given_ = 1;
    char* at = next_;
    next_ += need;
    return cut(current_, at);
}

// With 3 pieces cut and 1 already back, live is kReserve - 1, and taking off kReserve - 3 leaves
// 2. fetch_sub returns the old count, so equality means that no piece is left.
void ValueArena::close() noexcept {
    if (!current_) return;
    // Drops the reserve: from now on the block lives as long as its pieces.
    if (current_->live.fetch_sub(kReserve - given_, std::memory_order_acq_rel) == kReserve - given_) {
        current_->~Block();
        freeBlock(current_);
    }
    current_ = nullptr;
    next_ = end_ = nullptr;
    given_ = 0;
}

void ValueArena::release(void* piece) noexcept {
    Block* block = *reinterpret_cast<Block**>(static_cast<char*>(piece) - kHeader);
    PendingRelease& pending = pending_;
    if (pending.depth == 0) {
        dropPieces(block, 1);
        return;
    }
    // The thread remembers one block at a time, so a piece of another block first settles the
    // earlier count.
    if (pending.block != block) {
        flushPending();
        pending.block = block;
    }
    ++pending.count;
}

void ValueArena::dropPieces(Block* block, std::uint64_t count) noexcept {
    if (block->live.fetch_sub(count, std::memory_order_acq_rel) == count) {
        block->~Block();
        freeBlock(block);
    }
}

void ValueArena::flushPending() noexcept {
    PendingRelease& pending = pending_;
    if (!pending.block) return;
    dropPieces(pending.block, pending.count);
    pending.block = nullptr;
    pending.count = 0;
}

void ValueArena::trimLast(const void* end, const void* newEnd) noexcept {
    auto* at = static_cast<const char*>(newEnd);
    // If end is not next_, something was cut after it and the bytes cannot be taken back.
    if (end != next_ || at > next_ || (reinterpret_cast<std::uintptr_t>(at) % kAlign) != 0) return;
    next_ = const_cast<char*>(at);
}

std::size_t ValueArena::blocksAlive() { return blocks.load(std::memory_order_relaxed); }
