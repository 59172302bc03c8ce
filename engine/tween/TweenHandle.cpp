/*
 * Forwards the timeline builders of a sequence handle to the SequenceTween behind it and returns
 * the same handle, so calls can be chained. The weak reference is locked for the length of one
 * call, which keeps the sequence alive while it is being changed. Once the sequence is gone, a
 * builder does nothing and the chain goes on.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/tween/SequenceTween.h"

namespace engine {
namespace {

// Every SequenceHandle is made by Tweens::Sequence over a SequenceTween.
std::shared_ptr<SequenceTween> AsSequence(const std::shared_ptr<Tween>& tween) {
    // The cast has no run-time check, so a handle over another kind of tween would be undefined
    // behaviour. Null stays null, which the callers test.
    return std::static_pointer_cast<SequenceTween>(tween);
}

}  // namespace

SequenceHandle& SequenceHandle::Append(const TweenHandle& tween) {
    if (auto s = AsSequence(Lock())) s->Append(tween.Lock());
    return *this;
}

SequenceHandle& SequenceHandle::Join(const TweenHandle& tween) {
    if (auto s = AsSequence(Lock())) s->Join(tween.Lock());
    return *this;
}

SequenceHandle& SequenceHandle::Insert(float time, const TweenHandle& tween) {
    if (auto s = AsSequence(Lock())) s->Insert(time, tween.Lock());
    return *this;
}

SequenceHandle& SequenceHandle::Prepend(const TweenHandle& tween) {
    if (auto s = AsSequence(Lock())) s->Prepend(tween.Lock());
    return *this;
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
    if (auto s = AsSequence(Lock())) s->AppendInterval(seconds);
    return *this;
}

SequenceHandle& SequenceHandle::PrependInterval(float seconds) {
    if (auto s = AsSequence(Lock())) s->PrependInterval(seconds);
    return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(TweenCallback fn) {
    if (auto s = AsSequence(Lock())) s->AppendCallback(std::move(fn));
    return *this;
}

SequenceHandle& SequenceHandle::InsertCallback(float time, TweenCallback fn) {
    if (auto s = AsSequence(Lock())) s->InsertCallback(time, std::move(fn));
    return *this;
}

}  // namespace engine
