/*
 * Connects coroutine suspension to the scheduler. Each wait expression becomes a wait record on
 * the routine's entry, and nested routines are chained by moving the entry's leaf to the frame
 * that has to resume next. Control passes into a child and back to its parent by returning
 * coroutine handles, so both happen within one scheduler resume.
 */
#include "engine/core/Routine.h"

#include "engine/core/Engine.h"
#include "engine/core/RoutineScheduler.h"

namespace ballpoint {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    promise_type& promise = finished.promise();
    if (promise.continuation) {
        // The parent becomes the leaf before it runs again, so its next wait suspends the frame
        // the scheduler will resume.
        promise.entry->leaf = promise.continuation;
        return promise.continuation;
    }
    // Only marks the end: the coroutine is still inside the scheduler's resume call, and
    // RoutineScheduler::Resume destroys the frame once that call returns.
    promise.entry->finished = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(std::coroutine_handle<> parent) noexcept {
    promise_type& promise = child.promise();
    // Must be set before the child's body runs, because its first wait dereferences the entry.
    promise.entry = entry;
    promise.continuation = parent;
    entry->leaf = child;
    return child;
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitSeconds wait) {
    entry->scheduler->BeginWait(*entry, RoutineEntry::Wait::GameSeconds, wait.seconds);
    return WaitAwaiter{entry};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitRealSeconds wait) {
    entry->scheduler->BeginWait(*entry, RoutineEntry::Wait::RealSeconds, wait.seconds);
    return WaitAwaiter{entry};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
    entry->scheduler->BeginWait(*entry, RoutineEntry::Wait::NextFrame, 0);
    return WaitAwaiter{entry};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(EndOfFrame) {
    entry->scheduler->BeginWait(*entry, RoutineEntry::Wait::EndOfFrame, 0);
    return WaitAwaiter{entry};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitUntil wait) {
    entry->condition = std::move(wait.condition);
    entry->scheduler->BeginWait(*entry, RoutineEntry::Wait::Condition, 0);
    return WaitAwaiter{entry};
}

bool RoutineHandle::IsRunning() const {
    Engine* engine = Engine::CurrentOrNull();
    return engine && engine->Routines().IsRunning(*this);
}

}  // namespace ballpoint
