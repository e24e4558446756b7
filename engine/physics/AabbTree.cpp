/*
 * Builds a binary tree in a flat node array, where leaves refer to ranges of a reordered item list
 * and their boxes lie in that same order. Update writes moved boxes into their slots, refits the
 * affected nodes from the bottom up and tracks the total surface to decide on a rebuild. Small
 * sets skip the nodes altogether and keep the boxes in item order.
 */
#include "engine/physics/AabbTree.h"

#include <array>
#include <functional>
#include <numeric>

namespace engine {
namespace {

// Half the surface is enough because the values are only compared or put in proportion: a 2 by 3
// by 4 box gives 6 + 12 + 8 = 26.
float HalfSurface(const Aabb& box) {
    glm::vec3 d = box.max - box.min;
    return d.x * d.y + d.y * d.z + d.z * d.x;
}

int WidestAxis(const glm::vec3& spread) {
    if (spread.x >= spread.y && spread.x >= spread.z) return 0;
    return spread.y >= spread.z ? 1 : 2;
}

}  // namespace

void AabbTree::Build(std::span<const Aabb> boxes) {
    _nodes.clear();
    _items.resize(boxes.size());
    std::iota(_items.begin(), _items.end(), 0);
    _list = boxes.size() < kListBelow;
    if (_list) {
        _leafBoxes.assign(boxes.begin(), boxes.end());
        return;
    }
    _centres.resize(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) _centres[i] = boxes[i].Center();
    if (!boxes.empty()) {
        // Each leaf holds at least one item, so n items need at most 2n - 1 nodes.
        _nodes.reserve(2 * boxes.size());
        BuildRange(boxes, 0, static_cast<int>(boxes.size()), 0);
    }
    // Must follow BuildRange, which reorders _items.
    CopyLeafBoxes(boxes);
    _builtCost = Cost();
    _cost = _builtCost;
    _parents.assign(_nodes.size(), -1);
    _leafOf.resize(boxes.size());
    _slotOf.resize(boxes.size());
    _marked.assign(_nodes.size(), 0);
    // Records the way back up, from item to slot and leaf and from node to parent, so that Update
    // can start at a moved item.
    for (std::size_t n = 0; n < _nodes.size(); ++n) {
        const Node& node = _nodes[n];
        if (node.count == 0) {
            _parents[n + 1] = static_cast<int>(n);
            _parents[static_cast<std::size_t>(node.right)] = static_cast<int>(n);
            continue;
        }
        for (int i = node.first; i < node.first + node.count; ++i) {
            _leafOf[static_cast<std::size_t>(_items[i])] = static_cast<int>(n);
            _slotOf[static_cast<std::size_t>(_items[i])] = i;
        }
    }
}

void AabbTree::Update(std::span<const Aabb> boxes, std::span<const int> moved) {
    // Only the count is compared; a box that changed but is not listed in `moved` keeps its old
    // bounds in the tree.
    if (boxes.size() != _items.size()) {
        Build(boxes);
        return;
    }
    if (_list) {
        for (int item : moved) _leafBoxes[static_cast<std::size_t>(item)] = boxes[static_cast<std::size_t>(item)];
        return;
    }
    for (int item : moved) {
        _leafBoxes[static_cast<std::size_t>(_slotOf[item])] = boxes[static_cast<std::size_t>(item)];
        // A marked node already has all its ancestors marked, so the climb can stop there, and
        // nodes shared by several moved items are refitted once.
        for (int n = _leafOf[item]; n >= 0 && !_marked[n]; n = _parents[n]) {
            _marked[n] = 1;
            _refits.push_back(n);
        }
    }
    // Children come after their parent: refitting from the back takes each node's
    // children before the node itself.
    std::sort(_refits.begin(), _refits.end(), std::greater<>());
    for (int n : _refits) {
        const float before = HalfSurface(_nodes[n].box);
        Refit(n);
        _cost += double(HalfSurface(_nodes[n].box)) - before;
        _marked[n] = 0;
    }
    _refits.clear();
    // An infinite box can turn the running sum into infinity or NaN, which later differences
    // cannot repair, so it is summed afresh.
    if (!std::isfinite(_cost)) _cost = Cost();
    if (_cost > 2.0 * _builtCost) Build(boxes);
}

void AabbTree::Refit(int index) {
    Node& node = _nodes[index];
    if (node.count > 0) {
        node.box = _leafBoxes[node.first];
        for (int i = node.first + 1; i < node.first + node.count; ++i) node.box = node.box.Union(_leafBoxes[i]);
    } else {
        node.box = _nodes[index + 1].box.Union(_nodes[node.right].box);
    }
}

void AabbTree::CopyLeafBoxes(std::span<const Aabb> boxes) {
    _leafBoxes.resize(_items.size());
    for (std::size_t i = 0; i < _items.size(); ++i) _leafBoxes[i] = boxes[_items[i]];
}

float AabbTree::Cost() const {
    float cost = 0;
    for (const Node& node : _nodes) cost += HalfSurface(node.box);
    return cost;
}

// A box that fills most of its node (the ground under a board) gets a leaf of its own
// beside the rest, so queries elsewhere do not wade through it. Otherwise the split is
// the cheapest of a few evenly spaced planes across the spread of the box centres,
// cost being each side's surface times its count.
int AabbTree::BuildRange(std::span<const Aabb> boxes, int begin, int end, int depth) {
    // The node is addressed by index throughout, since a reference would dangle if the recursion
    // made the vector grow.
    int index = static_cast<int>(_nodes.size());
    _nodes.emplace_back();
    Aabb bounds = boxes[_items[begin]];
    for (int i = begin + 1; i < end; ++i) bounds = bounds.Union(boxes[_items[i]]);
    _nodes[index].box = bounds;
    // The root has depth 0, so no node lies deeper than 63, which bounds the fixed stacks of the
    // queries. A leaf made by this limit may hold more than kLeafSize items.
    if (end - begin <= kLeafSize || depth >= kMaxDepth - 1) {
        _nodes[index].first = begin;
        _nodes[index].count = end - begin;
        return index;
    }
    int middle = IsolateLargest(boxes, bounds, begin, end);
    if (middle < 0) middle = SplitByCost(boxes, begin, end);
    // The left subtree is built first so that its root lands at index + 1. The right child's index
    // is known only afterwards: if node 0's left subtree takes nodes 1 to 5, the right child is 6.
    BuildRange(boxes, begin, middle, depth + 1);
    int right = BuildRange(boxes, middle, end, depth + 1);
    _nodes[index].right = right;
    return index;
}

int AabbTree::IsolateLargest(std::span<const Aabb> boxes, const Aabb& bounds, int begin, int end) {
    int largest = begin;
    float largestSurface = -1;
    for (int i = begin; i < end; ++i)
        if (float surface = HalfSurface(boxes[_items[i]]); surface > largestSurface) {
            largestSurface = surface;
            largest = i;
        }
    // Identical boxes each fill their node and are split off one per level: 100 of them reach the
    // depth limit with 37 left in the last leaf.
    if (largestSurface < 0.5f * HalfSurface(bounds)) return -1;
    // Moves the largest item to the front and keeps the others in order: a, b, C, d becomes C, a,
    // b, d.
    std::rotate(_items.begin() + begin, _items.begin() + largest, _items.begin() + largest + 1);
    return begin + 1;
}

int AabbTree::SplitByCost(std::span<const Aabb> boxes, int begin, int end) {
    glm::vec3 low = _centres[_items[begin]];
    glm::vec3 high = low;
    for (int i = begin + 1; i < end; ++i) {
        low = glm::min(low, _centres[_items[i]]);
        high = glm::max(high, _centres[_items[i]]);
    }
    int axis = WidestAxis(high - low);
    float spread = high[axis] - low[axis];
    if (!(spread > 0)) return begin + (end - begin) / 2;  // every centre in one place: halve the list

    float scale = float(kBins) / spread;
    // The highest centre would fall in bin 12, hence the clamp to 11. With a spread of 6 the scale
    // is 2, so a centre 1.7 above the lowest goes to bin 3.
    auto binOf = [&](int item) { return std::min(kBins - 1, int((_centres[item][axis] - low[axis]) * scale)); };
    struct Bin {
        Aabb box;
        int count = 0;
        void Add(const Aabb& b, int n) {
            // The first box replaces the default one, which would otherwise stretch the union.
            box = count == 0 ? b : box.Union(b);
            count += n;
        }
    };
    std::array<Bin, kBins> bins{};
    for (int i = begin; i < end; ++i) bins[binOf(_items[i])].Add(boxes[_items[i]], 1);

    // The cost of cutting after bin b: the left side swept forwards, the right backwards.
    std::array<float, kBins> leftCost{};
    Bin left;
    for (int b = 0; b < kBins - 1; ++b) {
        if (bins[b].count > 0) left.Add(bins[b].box, bins[b].count);
        leftCost[b] = left.count == 0 ? 0 : HalfSurface(left.box) * float(left.count);
    }
    int bestCut = -1;
    float bestCost = 0;
    Bin right;
    for (int b = kBins - 1; b > 0; --b) {
        if (bins[b].count > 0) right.Add(bins[b].box, bins[b].count);
        // A cut with nothing on one side would not shrink the range, so it is no candidate.
        if (right.count == 0 || right.count == end - begin) continue;
        float cost = leftCost[b - 1] + HalfSurface(right.box) * float(right.count);
        // The sweep runs downwards, so on equal costs the lower cut wins.
        if (bestCut < 0 || cost <= bestCost) {
            bestCost = cost;
            bestCut = b - 1;
        }
    }
    if (bestCut < 0) return begin + (end - begin) / 2;
    // Uses the same binOf as the counting above, so both sides get the items the sweep counted and
    // neither is empty.
    auto split =
        std::partition(_items.begin() + begin, _items.begin() + end, [&](int item) { return binOf(item) <= bestCut; });
    return static_cast<int>(split - _items.begin());
}

}  // namespace engine
