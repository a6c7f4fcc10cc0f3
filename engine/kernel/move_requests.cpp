/*
 * Keeps move requests in pooled records and chains those of one mover by position. Adding only
 * fills a record; the chain is rebuilt lazily, when a lookup finds that the number in use differs
 * from the number last linked.
 */
#include "engine/kernel/move_requests.h"

#include <algorithm>
#include <functional>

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
    // Zeroed along with the count: otherwise, refilling to the same number of requests would pass
    // for already linked and stale links would be followed.
    linked_ = 0;
}

std::int32_t TListAskMove::NextOfMover(std::int32_t index) {
    if (linked_ != Used()) {
        LinkByMover();
    }
    if (index < 0 || index >= linked_) {
        return -1;
    }
    return nextOfMover_[static_cast<std::size_t>(index)];
}

void TListAskMove::LinkByMover() {
    const std::int32_t used = Used();
    byMover_.clear();
    for (std::int32_t i = 0; i < used; ++i) {
        byMover_.emplace_back(Get(i).Mover, i);
    }
    // By mover, and by position within each mover's requests.
    std::sort(byMover_.begin(), byMover_.end(), [](const auto& a, const auto& b) {
        return std::less<const TGPStructure*>()(a.first, b.first) ||
               (a.first == b.first && a.second < b.second);
    });
    nextOfMover_.assign(static_cast<std::size_t>(used), -1);
    // With movers A, B, A at positions 0, 1, 2 and A sorting first, the order is 0, 2, 1: entry 0
    // becomes 2, the others stay -1.
    for (std::size_t k = 1; k < byMover_.size(); ++k) {
        if (byMover_[k].first == byMover_[k - 1].first) {
            nextOfMover_[static_cast<std::size_t>(byMover_[k - 1].second)] = byMover_[k].second;
        }
    }
    linked_ = used;
}

}  // namespace zorbrix
