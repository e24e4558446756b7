// AabbTree: a bounding-volume tree over axis-aligned boxes. Moved boxes refit their
// leaves and the nodes above them; it is built anew when boxes come or go, or when moves
// have loosened it to twice its built size (scenes here hold a few hundred colliders, so
// that is cheaper than keeping a dynamic tree balanced). A few boxes are kept as a plain
// list instead: a look at each costs no more than a walk, and a build is a copy. Physics
// uses it for trigger pairs and rays.
#pragma once
#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "engine/physics/Shapes.h"

namespace engine {

class AabbTree {
public:
    // Item i of the tree is boxes[i].
    void Build(std::span<const Aabb> boxes);
    // The same items, those listed in `moved` moved (each once): refits, or builds anew
    // when the fit got loose.
    void Update(std::span<const Aabb> boxes, std::span<const int> moved);
    bool Empty() const { return _items.empty(); }

    // visit(item) for every item whose box overlaps `box`.
    template <class Visit>
    void Query(const Aabb& box, Visit&& visit) const;

    // visit(item, maxDistance&) for every item whose box the ray meets no farther than
    // maxDistance; a visit may lower maxDistance to prune what lies beyond its hit.
    // Nearer boxes come first. Distances are in units of `direction`.
    template <class Visit>
    void CastRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, Visit&& visit) const;

private:
    struct Node {
        Aabb box;
        int right = -1;  // internal nodes: the left child is the next node
        int first = 0;   // leaves: items [first, first + count) of _items
        int count = 0;
    };
    static constexpr int kLeafSize = 2;
    static constexpr int kMaxDepth = 64;
    static constexpr int kBins = 12;
    static constexpr std::size_t kListBelow = 32;  // boxes

    int BuildRange(std::span<const Aabb> boxes, int begin, int end, int depth);
    // Both return where the second child's items begin; -1: no box stands out.
    int IsolateLargest(std::span<const Aabb> boxes, const Aabb& bounds, int begin, int end);
    int SplitByCost(std::span<const Aabb> boxes, int begin, int end);
    void CopyLeafBoxes(std::span<const Aabb> boxes);
    // The node's box from its leaf boxes or its children's boxes.
    void Refit(int index);
    // Sum of the node surfaces: how much space a query has to look through.
    float Cost() const;
    static bool RayMeets(const Aabb& box, const glm::vec3& origin, const glm::vec3& inverse, float maxDistance,
                         float& enter);

    bool _list = false;  // no nodes: item i is _leafBoxes[i]
    std::vector<Node> _nodes;
    std::vector<int> _items;
    std::vector<Aabb> _leafBoxes;  // the box of each entry of _items, side by side for leaves
    std::vector<glm::vec3> _centres;
    std::vector<int> _parents;  // of each node, -1 at the root
    std::vector<int> _leafOf;   // the leaf holding each item
    std::vector<int> _slotOf;   // where each item is in _items
    std::vector<int> _refits;   // scratch: the nodes above moved items
    std::vector<char> _marked;  // scratch: which nodes are in _refits
    float _builtCost = 0;
    // Cost() as refits change it, kept up node by node instead of summed over the tree.
    double _cost = 0;
};

template <class Visit>
void AabbTree::Query(const Aabb& box, Visit&& visit) const {
    if (_list) {
        for (std::size_t i = 0; i < _leafBoxes.size(); ++i)
            if (_leafBoxes[i].Overlaps(box)) visit(static_cast<int>(i));
        return;
    }
    if (_nodes.empty()) return;
    int stack[kMaxDepth + 2];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        int index = stack[--top];
        const Node& node = _nodes[index];
        if (!node.box.Overlaps(box)) continue;
        if (node.count > 0) {
            for (int i = node.first; i < node.first + node.count; ++i)
                if (_leafBoxes[i].Overlaps(box)) visit(_items[i]);
            continue;
        }
        stack[top++] = node.right;
        stack[top++] = index + 1;
    }
}

template <class Visit>
void AabbTree::CastRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, Visit&& visit) const {
    if (_items.empty()) return;
    // A huge finite inverse instead of infinity keeps 0 * inverse out of NaN.
    glm::vec3 inverse;
    for (int i = 0; i < 3; ++i)
        inverse[i] = direction[i] != 0 ? 1.0f / direction[i] : (std::signbit(direction[i]) ? -1e30f : 1e30f);
    float enter = 0;
    if (_list) {
        // In list order; a visit that lowers maxDistance still prunes the boxes after it.
        for (std::size_t i = 0; i < _leafBoxes.size(); ++i)
            if (RayMeets(_leafBoxes[i], origin, inverse, maxDistance, enter)) visit(static_cast<int>(i), maxDistance);
        return;
    }
    if (!RayMeets(_nodes[0].box, origin, inverse, maxDistance, enter)) return;
    struct Entry {
        int node;
        float enter;
    };
    Entry stack[kMaxDepth + 2];
    int top = 0;
    stack[top++] = {0, enter};
    while (top > 0) {
        Entry entry = stack[--top];
        if (entry.enter > maxDistance) continue;
        const Node& node = _nodes[entry.node];
        if (node.count > 0) {
            for (int i = node.first; i < node.first + node.count; ++i)
                if (float itemEnter; RayMeets(_leafBoxes[i], origin, inverse, maxDistance, itemEnter))
                    visit(_items[i], maxDistance);
            continue;
        }
        int left = entry.node + 1;
        int right = node.right;
        float enterLeft = 0;
        float enterRight = 0;
        bool hitLeft = RayMeets(_nodes[left].box, origin, inverse, maxDistance, enterLeft);
        bool hitRight = RayMeets(_nodes[right].box, origin, inverse, maxDistance, enterRight);
        if (hitLeft && hitRight) {
            // The nearer child goes on top, so it is visited first.
            if (enterLeft <= enterRight) {
                stack[top++] = {right, enterRight};
                stack[top++] = {left, enterLeft};
            } else {
                stack[top++] = {left, enterLeft};
                stack[top++] = {right, enterRight};
            }
        } else if (hitLeft) {
            stack[top++] = {left, enterLeft};
        } else if (hitRight) {
            stack[top++] = {right, enterRight};
        }
    }
}

inline bool AabbTree::RayMeets(const Aabb& box, const glm::vec3& origin, const glm::vec3& inverse, float maxDistance,
                               float& enter) {
    float t1 = (box.min.x - origin.x) * inverse.x;
    float t2 = (box.max.x - origin.x) * inverse.x;
    float tMin = std::min(t1, t2);
    float tMax = std::max(t1, t2);
    t1 = (box.min.y - origin.y) * inverse.y;
    t2 = (box.max.y - origin.y) * inverse.y;
    tMin = std::max(tMin, std::min(t1, t2));
    tMax = std::min(tMax, std::max(t1, t2));
    t1 = (box.min.z - origin.z) * inverse.z;
    t2 = (box.max.z - origin.z) * inverse.z;
    tMin = std::max(tMin, std::min(t1, t2));
    tMax = std::min(tMax, std::max(t1, t2));
    enter = std::max(tMin, 0.0f);
    return tMax >= enter && enter <= maxDistance;
}

}  // namespace engine
