#pragma once

#include <cstddef>
#include <optional>

class ContainerController;

// Whether the pieces of a toy can stand on its ring without two of them meeting, whatever slots the
// scatter gives them: each ring piece's bounds (its meshes and those of its details, at its ring
// scale), turned as the scatter turns a piece in its slot, against every other piece in every other
// slot. Only the ring's geometry counts (radius, spacing, heights, scales): nothing is moved.
class RingSpacing {
  public:
    struct Overlap {
        std::size_t first;   // ring piece index, standing in slot 1
        std::size_t second;  // ring piece index, standing in `slot`
        int slot;
    };

    // The first two pieces, in index order, that meet in some pair of slots; none when they all fit.
    // The board's ring lists must hold at least `pieces` entries, each ring piece set.
    static std::optional<Overlap> firstOverlap(const ContainerController& board, std::size_t pieces);
};
