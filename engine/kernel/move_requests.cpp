#include "engine/kernel/move_requests.h"

namespace zorbrix {

TAskMove& TListAskMove::Add(TGPStructure* mover, TGPStructure* obstacle, const TGPRect& obstacleBox,
                            const TGPRect& moverBox) {
    TAskMove& request = Acquire();
    request.Mover = mover;
    request.Obstacle = obstacle;
    request.ObstacleBox = obstacleBox;
    request.MoverBox = moverBox;
    request.Active = true;
    return request;
}

void TListAskMove::Clear() {
    for (auto& record : Records()) {
        record->Mover = nullptr;
        record->Obstacle = nullptr;
        record->Active = false;
    }
    SetUsed(0);
}

}  // namespace zorbrix
