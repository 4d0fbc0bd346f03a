#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace ballpoint {

class Component;
struct TimeState;

// One started routine: its frames, its owner and what it waits for.
struct RoutineEntry {
    enum class Wait { None, GameSeconds, RealSeconds, NextFrame, EndOfFrame, Condition };

    std::uint64_t id = 0;
    ObjectId owner;
    Routine::Handle root;
    std::coroutine_handle<> leaf;  // the innermost routine that is suspended
    class RoutineScheduler* scheduler = nullptr;

    Wait wait = Wait::None;
    double resumeAt = 0;          // game or real seconds
    std::int64_t waitFrame = 0;   // the frame in which the wait began
    std::uint64_t waitSerial = 0; // orders waits begun within one pass
    std::function<bool()> condition;

    bool running = false;
    bool finished = false;
    bool stopped = false;
};

// Resumes routines at their points of the frame: waits for seconds, the next frame and conditions
// after the every-frame hooks; waits for the end of the frame at the end. A routine never resumes
// in the same pass in which it began to wait.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const TimeState& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component& owner, Routine routine);
    // Cancels before the next resume; a routine that stops itself ends at its next wait.
    void Stop(const RoutineHandle& handle);
    void StopAllOwnedBy(const Component& owner);
    void StopAll();
    bool IsRunning(const RoutineHandle& handle) const;
    std::size_t RunningCount() const;

    void ResumeFrameWaits();
    void ResumeEndOfFrameWaits();

    // Called by the awaiters when a routine suspends.
    void BeginWait(RoutineEntry& entry, RoutineEntry::Wait wait, double seconds);

private:
    void Resume(RoutineEntry& entry);
    void Finish(RoutineEntry& entry);
    bool Ready(const RoutineEntry& entry, bool endOfFramePass) const;
    void ResumePass(bool endOfFramePass);
    void Compact();

    const TimeState& _time;
    std::vector<std::unique_ptr<RoutineEntry>> _entries;  // in start order
    std::unordered_map<std::uint64_t, RoutineEntry*> _byId;
    std::uint64_t _nextId = 1;
    std::uint64_t _waitSerial = 0;
    int _passDepth = 0;
    bool _needsCompaction = false;
};

}  // namespace ballpoint
