// The nav-mesh tests' board: a floor 10 x 10 whose top lies at y = 0, and a ledge of area 3
// beside it at y = 2.
#pragma once
#include <memory>

#include "engine/navigation/NavMeshData.h"

namespace testing_support {

inline std::shared_ptr<engine::NavMeshData> NavMeshBoard() {
    auto data = std::make_shared<engine::NavMeshData>();
    data->name = "Board";
    data->sourceBounds = {{0, 0, 0}, {5, 1, 5}};
    data->walkableAreas.push_back({{0, -0.5f, 0}, {10, 1, 10}, 0});
    data->walkableAreas.push_back({{8, 1.5f, 0}, {4, 1, 2}, 3});
    return data;
}

}  // namespace testing_support
