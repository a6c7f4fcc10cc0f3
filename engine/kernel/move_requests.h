#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/kernel/gp_types.h"
#include "engine/kernel/record_pool.h"

namespace zorbrix {

// One move request: Mover touched Obstacle while it moved. The boxes are the ones the poster
// passed; the kernel takes current boxes from the objects when it resolves the request.
struct TAskMove {
    TGPStructure* Mover = nullptr;
    TGPStructure* Obstacle = nullptr;
    bool Active = false;
    TGPRect ObstacleBox;
    TGPRect MoverBox;
};

class TListAskMove : public TRecordPool<TAskMove> {
public:
    TAskMove& Add(TGPStructure* mover, TGPStructure* obstacle, const TGPRect& obstacleBox,
                  const TGPRect& moverBox);
    // Resets every record, used or free, and leaves none in use.
    void Clear();
    // The position of the next request in use after Index with the same mover, or -1; what was
    // added since the last call is taken in. Walking a mover's requests this way skips the
    // others, which a crowd of movers makes the great majority.
    std::int32_t NextOfMover(std::int32_t index);

private:
    void LinkByMover();

    std::vector<std::pair<const TGPStructure*, std::int32_t>> byMover_;
    std::vector<std::int32_t> nextOfMover_;
    std::int32_t linked_ = 0;
};

}  // namespace zorbrix
