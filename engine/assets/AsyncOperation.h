#pragma once
// Handles of asynchronous asset operations (loads, instantiations, downloads, cache clears). An
// operation runs on the main thread and completes in a later frame; its handle tells whether it is
// done, how it ended, its progress and its result, and raises its completion once. Handles are cheap
// copies of one shared operation, and a routine can wait on one (`co_await handle`).
//
// A handle that loaded something holds it: AssetSystem::Release(handle) gives it back, once.
#include "engine/base/Life.h"
#include "engine/events/Event.h"
#include "engine/reflect/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// None while the operation runs, then how it ended.
enum class AsyncStatus { None = 0, Succeeded = 1, Failed = 2 };

inline const char* AsyncStatusName(AsyncStatus status) {
    switch (status) {
        case AsyncStatus::None: return "None";
        case AsyncStatus::Succeeded: return "Succeeded";
        case AsyncStatus::Failed: return "Failed";
    }
    return "None";
}

// Result tag of loads of several keys at once (a label or a list of keys).
struct AssetGroup;

namespace detail {
struct AsyncOperationState {
    std::uint64_t id = 0;
    AsyncStatus status = AsyncStatus::None;
    bool done = false;
    bool released = false;
    float progress = 0.0f;
    std::uint64_t bytesDone = 0;
    std::uint64_t bytesTotal = 0;
    std::string error;
    std::vector<std::pair<Object*, LifeWatch>> results;
    Event<AsyncOperationState> completed;

    // Once: the listeners are dropped with the raise (the operation that owns the state outlives it).
    void RaiseCompleted() {
        completed.Raise();
        completed.Clear();
    }
    void DropListeners() { completed.Clear(); }
};
}  // namespace detail

class AsyncOperationHandleBase {
public:
    AsyncOperationHandleBase() = default;
    explicit AsyncOperationHandleBase(std::shared_ptr<detail::AsyncOperationState> shared) : state(std::move(shared)) {}

    // Refers to an operation that has not been released.
    bool IsValid() const { return state && !state->released; }
    // An empty handle counts as done, so nothing waits on it forever.
    bool IsDone() const { return !state || state->done; }
    AsyncStatus Status() const { return state ? state->status : AsyncStatus::Failed; }
    bool Succeeded() const { return Status() == AsyncStatus::Succeeded; }
    // 0..1; 1 once done.
    float Progress() const { return !state ? 1.0f : state->done ? 1.0f : state->progress; }
    // Downloads: bytes copied so far and in total (0 when unknown).
    std::uint64_t BytesDone() const { return state ? state->bytesDone : 0; }
    std::uint64_t BytesTotal() const { return state ? state->bytesTotal : 0; }
    const std::string& Error() const {
        static const std::string kEmptyHandle = "empty operation handle";
        return state ? state->error : kEmptyHandle;
    }
    // Every loaded object (one for single loads, each key's for group loads); empty once released.
    std::vector<Object*> Results() const {
        std::vector<Object*> out;
        if (!IsValid()) return out;
        for (const auto& [object, life] : state->results)
            if (life.Alive()) out.push_back(object);
        return out;
    }
    // The operation's completion, raised once when it ends (not when it is released before that).
    EventSink<>* CompletedEvent() const { return state ? &state->completed : nullptr; }

    std::uint64_t Id() const { return state ? state->id : 0; }
    friend bool operator==(const AsyncOperationHandleBase& a, const AsyncOperationHandleBase& b) { return a.state == b.state; }

protected:
    std::shared_ptr<detail::AsyncOperationState> state;

    friend class AssetSystem;
};

template <typename T>
class AsyncOperationHandle : public AsyncOperationHandleBase {
public:
    using Handler = std::function<void(const AsyncOperationHandle<T>&)>;

    AsyncOperationHandle() = default;
    explicit AsyncOperationHandle(std::shared_ptr<detail::AsyncOperationState> s) : AsyncOperationHandleBase(std::move(s)) {}

    // The loaded object; nullptr until it succeeded, after a failure and once released.
    T* Result() const
        requires std::is_base_of_v<Object, T>
    {
        if (!IsValid() || state->results.empty()) return nullptr;
        const auto& [object, life] = state->results.front();
        return life.Alive() ? dynamic_cast<T*>(object) : nullptr;
    }

    // Calls `handler` when the operation completes, or at once when it already has. The handler gets a
    // handle of its own; the token ends the subscription early.
    [[nodiscard]] Subscription OnCompleted(Handler handler) const {
        if (!state) return {};
        if (state->done) {
            if (!state->released) handler(*this);
            return {};
        }
        std::weak_ptr<detail::AsyncOperationState> weak = state;
        return state->completed.Subscribe([weak, handler = std::move(handler)] {
            if (auto s = weak.lock()) handler(AsyncOperationHandle<T>(s));
        });
    }
    // The same for as long as `owner` lives (a component's LifeWatch), without a token.
    void OnCompletedWhile(const LifeWatch& owner, Handler handler) const {
        if (!state) return;
        if (state->done) {
            if (!state->released && owner.Alive()) handler(*this);
            return;
        }
        std::weak_ptr<detail::AsyncOperationState> weak = state;
        state->completed.SubscribeWhile(owner, [weak, handler = std::move(handler)] {
            if (auto s = weak.lock()) handler(AsyncOperationHandle<T>(s));
        });
    }
};

}  // namespace engine
