#pragma once

#include <memory>

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace engine {

// Bullet's broadphase with one bounding-volume tree per layer: a collider that moves looks for new
// pairs only in the trees of the layers it may touch, so a dense crowd whose members never pair with
// each other is never searched by its own members. Pairs, their order inside a pair (by unique id)
// and the bounds grown ahead of motion are as in Bullet's btDbvtBroadphase; the pair cache filter
// decides the rest.
//
// A proxy's collision filter group is its layer as a bit (0: no valid layer, one tree of its own,
// touched by every layer) and its mask the layers it may touch (a proxy on no valid layer touches
// every tree); the layer matrix must be symmetric. A parked proxy keeps its place in the pair cache's
// ids but is in no tree: queries and searches pass it by. Main thread only.
class LayeredBroadphase final : public btBroadphaseInterface {
public:
    // Trees: one per layer 0–31, then the one of proxies on no valid layer.
    static constexpr int kTrees = 33;

    LayeredBroadphase();
    ~LayeredBroadphase() override;
    LayeredBroadphase(const LayeredBroadphase&) = delete;
    LayeredBroadphase& operator=(const LayeredBroadphase&) = delete;

    // How far ahead of a moving proxy its tree bounds reach, in halves of its size (as Bullet's).
    void SetVelocityPrediction(float halves) { prediction = halves; }
    // The unique id the next proxy takes is `id` + 1 (pairs order their proxies by these ids).
    void SetLastId(int id) { lastId = id; }
    // A proxy's layer bit and the layers it may touch changed: it moves to its layer's tree. Its
    // pairs are not searched again (the caller offers them).
    void SetLayers(btBroadphaseProxy* proxy, int layerBit, int touchesLayers);
    // Takes a proxy out of its tree (its pairs leave the cache with the next pair calculation), and
    // brings it back where its bounds are now, with its pairs searched at once.
    void Park(btBroadphaseProxy* proxy);
    void Unpark(btBroadphaseProxy* proxy);
    // Offers the cache again every pair of a proxy in a tree with the leaves its own leaf meets, in
    // the trees of the layers it may touch (after a rule of its pairs changed). Parked: nothing.
    void Reoffer(btBroadphaseProxy* proxy);
    // Ask for the memory a bounds update of `proxy` reads ahead of its use: the proxy, then (once the
    // proxy has arrived) its tree leaf. Null: nothing.
    static void PrefetchProxy(const btBroadphaseProxy* proxy);
    static void PrefetchLeaf(const btBroadphaseProxy* proxy);

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                   void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0),
                 const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override;
    // Drops the pairs whose tree bounds no longer overlap (or that have a parked side) and lets each
    // tree improve its shape a little.
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override { return &cache; }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return &cache; }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void resetPool(btDispatcher*) override {}
    void printStats() override {}

private:
    struct Proxy;
    class PairCounter;
    // Offers the cache every pair of `proxy` with a leaf of the trees it may touch that its tree
    // bounds overlap.
    void Collide(Proxy& proxy);
    // A leaf in or out of a tree, keeping `usedTrees`.
    btDbvtNode* Insert(int tree, const btDbvtVolume& volume, Proxy& proxy);
    void Remove(int tree, btDbvtNode* leaf);

    btDbvt trees[kTrees];
    unsigned long long usedTrees = 0;  // the trees that hold a leaf, one bit each
    btHashedOverlappingPairCache cache;
    std::unique_ptr<PairCounter> counter;  // told of every pair the cache makes and drops
    float prediction = 0.0f;
    int lastId = 0;
    btAlignedObjectArray<const btDbvtNode*> rayStack;  // scratch of rayTest
    btNodeStack searchStack;                           // scratch of Collide
};

}  // namespace engine
