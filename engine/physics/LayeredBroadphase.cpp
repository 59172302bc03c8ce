/*
 * Keeps the bounds of Bullet proxies in one dynamic tree per layer, so that a search for new pairs
 * visits just the trees of layers the proxy may touch. A proxy that is created, outgrows its leaf,
 * or is unparked or reoffered is tested against those trees, and what it meets is offered to the
 * pair cache. calculateOverlappingPairs later drops the pairs whose leaves have parted or whose
 * side is parked. The bits of usedTrees let searches pass over empty trees. Pair searches and box
 * queries share searchStack, so a callback of one must not start another.
 */
#include "engine/physics/LayeredBroadphase.h"

#include <bit>
#include <new>

namespace engine {
namespace {

// How far a tree leaf reaches around its proxy's bounds once it has moved, as in Bullet's own
// broadphase.
constexpr btScalar kLeafMargin = 0.05f;
constexpr int kNoLayerTree = LayeredBroadphase::kTrees - 1;

// A layer bit of 8 gives tree 3. The cast lets bit 31, which is negative as an int, give tree 31,
// and countr_zero takes unsigned types only.
int TreeOf(int layerBit) {
    return layerBit ? std::countr_zero(static_cast<unsigned>(layerBit)) : kNoLayerTree;
}

// The trees a proxy of `layerBit` touching `touchesLayers` searches: its touched layers' and the one
// of proxies on no valid layer (which touch everything); every tree for a proxy on no valid layer.
unsigned long long SearchedTrees(int layerBit, int touchesLayers) {
    constexpr unsigned long long kNoLayer = 1ull << kNoLayerTree;
    if (!layerBit) return (kNoLayer << 1) - 1;
    // Going through unsigned keeps a mask with bit 31 set from sign-extending into the bits above
    // it.
    return static_cast<unsigned long long>(static_cast<unsigned>(touchesLayers)) | kNoLayer;
}

}  // namespace

struct LayeredBroadphase::Proxy final : btBroadphaseProxy {
    Proxy(const btVector3& aabbMin, const btVector3& aabbMax, void* userPtr, int group, int mask)
        : btBroadphaseProxy(aabbMin, aabbMax, userPtr, group, mask) {}
    btDbvtNode* leaf = nullptr;  // null while parked
    int tree = kNoLayerTree;
    int pairs = 0;  // in the cache
};

// Counts each proxy's pairs as the cache makes and drops them.
class LayeredBroadphase::PairCounter final : public btOverlappingPairCallback {
public:
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) override {
        ++static_cast<Proxy*>(proxy0)->pairs;
        ++static_cast<Proxy*>(proxy1)->pairs;
        return nullptr;
    }
    void* removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                btDispatcher*) override {
        --static_cast<Proxy*>(proxy0)->pairs;
        --static_cast<Proxy*>(proxy1)->pairs;
        return nullptr;
    }
    // Nothing to count here: Bullet's hashed cache drops a proxy's pairs one by one through
    // removeOverlappingPair, which has already lowered both counts.
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy*, btDispatcher*) override {}
};

LayeredBroadphase::LayeredBroadphase() : counter(std::make_unique<PairCounter>()) {
    // Declared public on the base class only.
    static_cast<btOverlappingPairCache&>(cache).setInternalGhostPairCallback(counter.get());
}

// Defaulted here, where PairCounter is a complete type, as deleting the counter needs.
LayeredBroadphase::~LayeredBroadphase() = default;

btDbvtNode* LayeredBroadphase::Insert(int tree, const btDbvtVolume& volume, Proxy& proxy) {
    usedTrees |= 1ull << tree;
    return trees[tree].insert(volume, &proxy);
}

// Clears the tree's bit with its last leaf, so a set bit means a tree with a root. The leaf is
// gone afterwards: the caller must replace or null the proxy's pointer to it.
void LayeredBroadphase::Remove(int tree, btDbvtNode* leaf) {
    trees[tree].remove(leaf);
    if (!trees[tree].m_root) usedTrees &= ~(1ull << tree);
}

btBroadphaseProxy* LayeredBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int,
                                                  void* userPtr, int collisionFilterGroup,
                                                  int collisionFilterMask, btDispatcher*) {
    void* memory = btAlignedAlloc(sizeof(Proxy), 16);
    auto* proxy = new (memory) Proxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
    // The cache orders and hashes the two sides of a pair by this id, so no two proxies may share
    // one.
    proxy->m_uniqueId = ++lastId;
    proxy->tree = TreeOf(collisionFilterGroup);
    proxy->leaf = Insert(proxy->tree, btDbvtVolume::FromMM(aabbMin, aabbMax), *proxy);
    // Needs the leaf stored first: Collide searches with its volume and knows the proxy itself by
    // it.
    Collide(*proxy);
    return proxy;
}

void LayeredBroadphase::destroyProxy(btBroadphaseProxy* handle, btDispatcher* dispatcher) {
    auto* proxy = static_cast<Proxy*>(handle);
    if (proxy->leaf) Remove(proxy->tree, proxy->leaf);
    // Dropping a proxy's pairs walks the whole cache, so a proxy without pairs skips it. This must
    // come before the proxy is freed, since the counter writes to it for each pair dropped.
    if (proxy->pairs > 0) cache.removeOverlappingPairsContainingProxy(proxy, dispatcher);
    proxy->~Proxy();
    btAlignedFree(proxy);
}

// For a parked proxy this just stores the bounds, which Unpark then uses.
void LayeredBroadphase::setAabb(btBroadphaseProxy* handle, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher*) {
    auto& proxy = static_cast<Proxy&>(*handle);
    btDbvtVolume bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);
    bool moved = true;
    if (proxy.leaf && Intersect(proxy.leaf->volume, bounds)) {
        // Moving: the leaf grows ahead of the motion, per axis in the direction it went.
        const btVector3 delta = aabbMin - proxy.m_aabbMin;
        // Half the previous size times the prediction, signed by the motion. With half extents (1,
        // 2, 1) and a delta of (-0.5, 0, 3), a prediction p gives (-p, 2p, p): an axis that stood
        // still still grows towards its positive side.
        btVector3 velocity = (proxy.m_aabbMax - proxy.m_aabbMin) / 2 * prediction;
        for (int axis = 0; axis < 3; ++axis)
            if (delta[axis] < 0) velocity[axis] = -velocity[axis];
        // False while the leaf still contains the new bounds. The leaf then stays as it is and can
        // meet no new one, so the search below is skipped.
        moved = trees[proxy.tree].update(proxy.leaf, bounds, velocity, kLeafMargin);
    } else if (proxy.leaf) {
        // Teleported: the leaf takes the new bounds as they are.
        trees[proxy.tree].update(proxy.leaf, bounds);
    }
    proxy.m_aabbMin = aabbMin;
    proxy.m_aabbMax = aabbMax;
    if (moved && proxy.leaf) Collide(proxy);
}

void LayeredBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

// Searches for no pairs itself; Reoffer does so under the new layers. A parked proxy just notes
// its new tree, which Unpark inserts it into.
void LayeredBroadphase::SetLayers(btBroadphaseProxy* handle, int layerBit, int touchesLayers) {
    auto& proxy = static_cast<Proxy&>(*handle);
    proxy.m_collisionFilterGroup = layerBit;
    proxy.m_collisionFilterMask = touchesLayers;
    const int tree = TreeOf(layerBit);
    if (tree == proxy.tree) return;
    if (proxy.leaf) {
        // Copied before Remove frees the leaf. The new leaf keeps the margin of the old one, so
        // the pairs it overlapped still overlap.
        const btDbvtVolume volume = proxy.leaf->volume;
        Remove(proxy.tree, proxy.leaf);
        proxy.leaf = Insert(tree, volume, proxy);
    }
    proxy.tree = tree;
}

void LayeredBroadphase::PrefetchProxy(const btBroadphaseProxy* handle) {
    if (!handle) return;
    const auto* proxy = static_cast<const Proxy*>(handle);
    __builtin_prefetch(proxy);
    __builtin_prefetch(&proxy->leaf);
}

// Unlike PrefetchProxy, this reads the proxy to find its leaf, so the handle must be null or a
// living proxy.
void LayeredBroadphase::PrefetchLeaf(const btBroadphaseProxy* handle) {
    if (!handle) return;
    if (const btDbvtNode* leaf = static_cast<const Proxy*>(handle)->leaf) __builtin_prefetch(&leaf->volume);
}

// The proxy's pairs stay in the cache until the next calculateOverlappingPairs, which takes a
// missing leaf as parted. If it is unparked before that, pairs that still overlap are kept.
void LayeredBroadphase::Park(btBroadphaseProxy* handle) {
    auto& proxy = static_cast<Proxy&>(*handle);
    if (!proxy.leaf) return;
    Remove(proxy.tree, proxy.leaf);
    proxy.leaf = nullptr;
}

void LayeredBroadphase::Unpark(btBroadphaseProxy* handle) {
    auto& proxy = static_cast<Proxy&>(*handle);
    if (proxy.leaf) return;
    proxy.leaf = Insert(proxy.tree, btDbvtVolume::FromMM(proxy.m_aabbMin, proxy.m_aabbMax), proxy);
    Collide(proxy);
}

void LayeredBroadphase::Reoffer(btBroadphaseProxy* handle) {
    auto& proxy = static_cast<Proxy&>(*handle);
    if (proxy.leaf) Collide(proxy);
}

void LayeredBroadphase::Collide(Proxy& proxy) {
    struct Offer final : btDbvt::ICollide {
        Offer(Proxy& self, btHashedOverlappingPairCache& cache) : self(self), cache(cache) {}
        void Process(const btDbvtNode* leaf) override {
            // The proxy's own tree may be among those searched, so it would meet itself. Offering
            // a pair that the cache already holds adds no second one.
            if (leaf != self.leaf) cache.addOverlappingPair(&self, static_cast<Proxy*>(leaf->data));
        }
        Proxy& self;
        btHashedOverlappingPairCache& cache;
    };
    Offer offer(proxy, cache);
    const btDbvtVolume volume = proxy.leaf->volume;
    unsigned long long searched =
        SearchedTrees(proxy.m_collisionFilterGroup, proxy.m_collisionFilterMask) & usedTrees;
    // Each round takes the lowest set bit and clears it: 0b1010 visits tree 1, leaves 0b1000,
    // visits tree 3 and ends at 0.
    for (; searched; searched &= searched - 1) {
        const btDbvt& tree = trees[std::countr_zero(searched)];
        tree.collideTVNoStackAlloc(tree.m_root, volume, searchStack, offer);
    }
}

// Visits the used trees of all layers; sorting out layers is left to the callback. The box from
// aabbMin to aabbMax widens each node, so a swept shape can be tested as a ray.
void LayeredBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                                btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                                const btVector3& aabbMax) {
    struct Visit final : btDbvt::ICollide {
        explicit Visit(btBroadphaseRayCallback& callback) : callback(callback) {}
        void Process(const btDbvtNode* leaf) override { callback.process(static_cast<Proxy*>(leaf->data)); }
        btBroadphaseRayCallback& callback;
    };
    Visit visit(rayCallback);
    for (unsigned long long used = usedTrees; used; used &= used - 1) {
        const btDbvt& tree = trees[std::countr_zero(used)];
        tree.rayTestInternal(tree.m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse,
                             rayCallback.m_signs, rayCallback.m_lambda_max, aabbMin, aabbMax, rayStack,
                             visit);
    }
}

// Tests leaf volumes, which can be larger than the proxies' bounds, so the callback may get
// proxies whose own bounds miss the box.
void LayeredBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                                 btBroadphaseAabbCallback& callback) {
    struct Visit final : btDbvt::ICollide {
        explicit Visit(btBroadphaseAabbCallback& callback) : callback(callback) {}
        void Process(const btDbvtNode* leaf) override { callback.process(static_cast<Proxy*>(leaf->data)); }
        btBroadphaseAabbCallback& callback;
    };
    Visit visit(callback);
    const btDbvtVolume bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);
    for (unsigned long long used = usedTrees; used; used &= used - 1) {
        const btDbvt& tree = trees[std::countr_zero(used)];
        tree.collideTVNoStackAlloc(tree.m_root, bounds, searchStack, visit);
    }
}

void LayeredBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    // One pass reinserts a single leaf per tree, which spreads the upkeep of the trees over the
    // calls.
    for (unsigned long long used = usedTrees; used; used &= used - 1)
        trees[std::countr_zero(used)].optimizeIncremental(1);
    struct Stale final : btOverlapCallback {
        bool processOverlap(btBroadphasePair& pair) override {
            const auto* a = static_cast<const Proxy*>(pair.m_pProxy0);
            const auto* b = static_cast<const Proxy*>(pair.m_pProxy1);
            // True makes the cache remove the pair. Leaves are compared, not the tighter bounds,
            // because setAabb searches again only when a leaf changes: two proxies slightly apart
            // in overlapping leaves could touch again with no new offer, and their pair would be
            // lost.
            return !a->leaf || !b->leaf || !Intersect(a->leaf->volume, b->leaf->volume);
        }
    };
    Stale stale;
    cache.processAllOverlappingPairs(&stale, dispatcher);
}

void LayeredBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    // With no leaf in any tree the result is this empty box at the origin. `any` keeps the origin
    // out of the result otherwise.
    btDbvtVolume bounds = btDbvtVolume::FromCR(btVector3(0, 0, 0), 0);
    bool any = false;
    for (const btDbvt& tree : trees) {
        if (!tree.m_root) continue;
        if (any) {
            Merge(bounds, tree.m_root->volume, bounds);
        } else {
            bounds = tree.m_root->volume;
            any = true;
        }
    }
    aabbMin = bounds.Mins();
    aabbMax = bounds.Maxs();
}

}  // namespace engine
