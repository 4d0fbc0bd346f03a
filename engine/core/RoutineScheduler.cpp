/*
 * Owns the started routines and resumes them in two kinds of pass, one for frame waits and one for
 * the end of the frame. Start runs a routine up to its first wait; BeginWait stamps the entry, and
 * a later ResumePass checks that stamp through Ready and resumes the leaf. Finish destroys the
 * coroutine frames but leaves the entry in the vector, and Compact removes it only when no pass or
 * resume is under way, so indexes and references held further up the stack stay valid.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace ballpoint {

namespace {
// Absorbs rounding in accumulated frame times, so a 1 s wait at 0.1 s frames ends in frame 10.
constexpr double TIME_TOLERANCE = 1e-6;
}  // namespace

RoutineScheduler::RoutineScheduler(const TimeState& time) : _time(time) {}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = _nextId++;
    entry->owner = owner.Id();
    entry->root = handle;
    entry->leaf = handle;
    entry->scheduler = this;
    handle.promise().entry = entry.get();
    // Refers to the heap entry rather than the vector slot, so it survives growth of _entries when
    // the body starts more routines.
    RoutineEntry& started = *entry;
    _byId.emplace(started.id, entry.get());
    _entries.push_back(std::move(entry));
    ++owner._routineCount;
    const RoutineHandle result(started.id);
    // Runs the body up to its first wait, so the returned handle may already name an ended
    // routine.
    Resume(started);
    return result;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    auto found = _byId.find(handle.Id());
    if (found == _byId.end()) return;
    RoutineEntry& entry = *found->second;
    entry.stopped = true;
    // A running routine cannot have its frame destroyed from inside its own body; Resume finishes
    // it when control comes back.
    if (!entry.running) Finish(entry);
}

void RoutineScheduler::StopAllOwnedBy(const Component& owner) {
    if (owner._routineCount == 0) return;
    const ObjectId ownerId = owner.Id();
    for (auto& entry : _entries) {
        if (!entry || entry->owner != ownerId || entry->finished) continue;
        entry->stopped = true;
        if (!entry->running) Finish(*entry);
    }
}

void RoutineScheduler::StopAll() {
    for (auto& entry : _entries) {
        if (!entry || entry->finished) continue;
        entry->stopped = true;
        if (!entry->running) Finish(*entry);
    }
    // Does nothing when called from inside a pass; the outermost pass then compacts.
    Compact();
}

bool RoutineScheduler::IsRunning(const RoutineHandle& handle) const {
    auto found = _byId.find(handle.Id());
    return found != _byId.end() && !found->second->stopped && !found->second->finished;
}

// Still counts a routine that stopped itself but has not reached its next wait, although IsRunning
// is already false for it.
std::size_t RoutineScheduler::RunningCount() const { return _byId.size(); }

void RoutineScheduler::BeginWait(RoutineEntry& entry, RoutineEntry::Wait wait, double seconds) {
    entry.wait = wait;
    entry.waitFrame = _time.frameCount;
    // Incremented before use, so a wait begun during a pass gets a serial above that pass's start
    // value: with passStart 7 the next wait gets 8 and is skipped.
    entry.waitSerial = ++_waitSerial;
    if (wait == RoutineEntry::Wait::GameSeconds) entry.resumeAt = _time.gameTime + seconds;
    if (wait == RoutineEntry::Wait::RealSeconds) entry.resumeAt = _time.realTime + seconds;
}

void RoutineScheduler::ResumeFrameWaits() { ResumePass(false); }

void RoutineScheduler::ResumeEndOfFrameWaits() { ResumePass(true); }

bool RoutineScheduler::Ready(const RoutineEntry& entry, bool endOfFramePass) const {
    using Wait = RoutineEntry::Wait;
    // Has no later-frame test, so a wait begun earlier in a frame ends in that same frame's final
    // pass.
    if (endOfFramePass) return entry.wait == Wait::EndOfFrame;
    const bool laterFrame = _time.frameCount > entry.waitFrame;
    switch (entry.wait) {
        case Wait::NextFrame: return laterFrame;
        // A wait of 1 s begun at 5.0 has resumeAt 6.0 and is ready at 5.9999995. A wait of 0 s
        // still lasts until a later frame.
        case Wait::GameSeconds: return laterFrame && _time.gameTime + TIME_TOLERANCE >= entry.resumeAt;
        case Wait::RealSeconds: return laterFrame && _time.realTime + TIME_TOLERANCE >= entry.resumeAt;
        case Wait::Condition: return laterFrame && entry.condition && entry.condition();
        default: return false;
    }
}

void RoutineScheduler::ResumePass(bool endOfFramePass) {
    const std::uint64_t passStart = _waitSerial;
    ++_passDepth;
    // Routines started during the pass are appended and do not take part in it.
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A raw pointer to the entry stays valid if a resumed routine starts others and the vector
        // reallocates.
        RoutineEntry* entry = _entries[i].get();
        if (!entry || entry->finished || entry->stopped || entry->running) continue;
        if (entry->waitSerial > passStart) continue;
        if (!Ready(*entry, endOfFramePass)) continue;
        // Cleared before the resume, because the body records its next wait and condition during
        // that call.
        entry->wait = RoutineEntry::Wait::None;
        entry->condition = nullptr;
        Resume(*entry);
    }
    --_passDepth;
    Compact();
}

void RoutineScheduler::Resume(RoutineEntry& entry) {
    // Counts as a pass, so that nothing the routine does compacts the entry away under us.
    ++_passDepth;
    entry.running = true;
    // Resumes the innermost routine; parents awaiting it stay suspended until its final awaiter
    // hands control back.
    entry.leaf.resume();
    entry.running = false;
    // Runs while the pass depth is still raised, so destructors in the coroutine frame cannot
    // trigger a compaction that frees this entry.
    if (entry.finished || entry.stopped) Finish(entry);
    --_passDepth;
}

void RoutineScheduler::Finish(RoutineEntry& entry) {
    if (!entry.root) return;
    entry.finished = true;
    // The owner is looked up by id, and its count is left alone when the lookup finds nothing.
    if (auto* owner = static_cast<Component*>(ObjectTable::Resolve(entry.owner))) --owner->_routineCount;
    // Destroying the root frame also destroys any nested routine it was waiting on.
    entry.root.destroy();
    entry.root = {};
    entry.leaf = {};
    entry.condition = nullptr;
    _byId.erase(entry.id);
    _needsCompaction = true;
}

void RoutineScheduler::Compact() {
    if (_passDepth > 0 || !_needsCompaction) return;
    std::erase_if(_entries, [](const auto& entry) { return !entry || entry->finished; });
    _needsCompaction = false;
}

}  // namespace ballpoint
