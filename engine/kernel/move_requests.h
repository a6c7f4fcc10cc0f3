#pragma once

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
};

}  // namespace zorbrix
