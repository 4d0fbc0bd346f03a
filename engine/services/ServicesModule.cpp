/*
 * Turns calls on the services into delayed answers. Each public request wraps one backend call in
 * a lambda and passes it to Request, which fixes the due time and either posts the work to the
 * worker or stores a ready-made error. The entry then waits in _pending until AdvanceAfterFrame
 * has moved _clock far enough, and DeliverDueAnswers runs its handler. The worker's job touches
 * the backend and the answer slot, while _pending, _clock and the counters stay with the thread
 * that calls the module.
 */
#include "engine/services/ServicesModule.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/ServicesBackend.h"
#include "engine/services/ServicesWorker.h"

namespace ballpoint {

namespace {

// Keeps float frame times adding up to a delay from missing it by a rounding error.
constexpr double DUE_TOLERANCE = 1e-6;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

// The parameters are copied into the members first and moved into the backend last, which relies
// on _worker being declared after _definitions and _options. SetFailureMode and SetAnswerDelay
// later change the module's own copy of the options.
ServicesModule::ServicesModule(ServicesDefinitions definitions, ServicesOptions options)
    : _definitions(definitions),
      _options(options),
      _worker(std::make_unique<ServicesWorker>(
          std::make_unique<ServicesBackend>(std::move(definitions), std::move(options)))) {}

// Defined here because destroying the unique_ptr needs the complete ServicesWorker, which the
// header just declares.
ServicesModule::~ServicesModule() = default;

template <class T>
ServicesModule::RequestId ServicesModule::Request(ServicesRequestKind kind, std::string label,
                                                  std::function<ServicesAnswer<T>(ServicesBackend&)> work,
                                                  AnswerHandler<T> onAnswer) {
    // Counted before the failure mode is looked at, so requests that are made to fail count as
    // well.
    ++_requestCounts[static_cast<std::size_t>(kind)];
    Pending pending;
    pending.id = ++_lastId;

    // Written by the worker before its job counts as done, read here only after that.
    auto answer = std::make_shared<std::optional<ServicesAnswer<T>>>();
    // The failing and normal modes keep this delay; the other two replace it below.
    double delay = _options.answerDelay;
    switch (_options.failureMode) {
        case ServicesFailureMode::Unreachable:
            delay = _options.unreachableDelay;
            // The answer is filled in at once and the ticket stays 0, so the backend never sees
            // the request and delivery has no job to wait for.
            answer->emplace(ServicesError{ServicesErrorCode::Unreachable, "the platform services cannot be reached"});
            break;
        case ServicesFailureMode::Failing:
            answer->emplace(ServicesError{ServicesErrorCode::RequestFailed, "the platform services refused the request"});
            break;
        case ServicesFailureMode::Slow:
            delay = _options.slowDelay;
            [[fallthrough]];
        case ServicesFailureMode::None:
            // The job holds its own reference to the answer slot, so it can still write there
            // after the pending entry has been destroyed.
            pending.ticket = _worker->Post([answer, work = std::move(work)](ServicesBackend& backend) {
                answer->emplace(work(backend));
            });
            break;
    }
    // A negative delay counts as zero, but even then the answer waits for a pump. With _clock at
    // 10.0 and a delay of 0.2 the answer falls due at 10.2, and later changes of the delay do not
    // move it.
    pending.due = _clock + std::max(0.0, delay);
    // Hiding T behind a plain function lets answers of different types share one _pending list.
    pending.deliver = [answer, onAnswer = std::move(onAnswer), label = std::move(label),
                       id = pending.id](bool logging) {
        // The slot must be filled by now; DeliverDueAnswers sees to that by waiting for the ticket
        // first.
        const ServicesAnswer<T>& delivered = **answer;
        if (logging) {
            std::string line = "Platform services: " + label + " (request " + std::to_string(id) + "): ";
            if (delivered.IsError()) {
                line += std::string("error (") + ServicesErrorCodeName(delivered.GetError().code) + "): " +
                        delivered.GetError().message;
            } else {
                line += "done";
            }
            Log::Info(line);
        }
        // The handler may be empty, as most requests default it, and then the answer is just
        // logged or dropped.
        if (onAnswer) onAnswer(delivered);
    };
    _pending.push_back(std::move(pending));
    // The entry has been moved away, so the id is taken from the counter, which still holds it.
    return _lastId;
}

ServicesModule::RequestId ServicesModule::Initialize(std::string applicationId, AnswerHandler<ServicesDone> onAnswer) {
    // Built in its own statement because the lambda below moves the string out, and the order in
    // which call arguments are evaluated is not fixed.
    std::string label = "Initialize " + Quoted(applicationId);
    return Request<ServicesDone>(
        ServicesRequestKind::Initialize, std::move(label),
        [applicationId = std::move(applicationId)](ServicesBackend& backend) { return backend.Initialize(applicationId); },
        std::move(onAnswer));
}

ServicesModule::RequestId ServicesModule::GetLoggedInUser(AnswerHandler<ServicesUser> onAnswer) {
    return Request<ServicesUser>(
        ServicesRequestKind::GetLoggedInUser, "GetLoggedInUser",
        [](ServicesBackend& backend) { return backend.GetLoggedInUser(); }, std::move(onAnswer));
}

ServicesModule::RequestId ServicesModule::UnlockAchievement(std::string name, AnswerHandler<AchievementUpdate> onAnswer) {
    std::string label = "UnlockAchievement " + Quoted(name);
    return Request<AchievementUpdate>(
        ServicesRequestKind::UnlockAchievement, std::move(label),
        [name = std::move(name)](ServicesBackend& backend) { return backend.UnlockAchievement(name); },
        std::move(onAnswer));
}

ServicesModule::RequestId ServicesModule::AddAchievementCount(std::string name, std::uint64_t count,
                                                              AnswerHandler<AchievementUpdate> onAnswer) {
    std::string label = "AddAchievementCount " + Quoted(name) + " " + std::to_string(count);
    return Request<AchievementUpdate>(
        ServicesRequestKind::AddAchievementCount, std::move(label),
        [name = std::move(name), count](ServicesBackend& backend) { return backend.AddAchievementCount(name, count); },
        std::move(onAnswer));
}

ServicesModule::RequestId ServicesModule::GetAchievements(AnswerHandler<std::vector<AchievementState>> onAnswer) {
    return Request<std::vector<AchievementState>>(
        ServicesRequestKind::GetAchievements, "GetAchievements",
        [](ServicesBackend& backend) { return backend.GetAchievements(); }, std::move(onAnswer));
}

ServicesModule::RequestId ServicesModule::WriteLeaderboardEntry(std::string name, std::int64_t score,
                                                                std::string extraData, bool forceUpdate,
                                                                AnswerHandler<bool> onAnswer) {
    std::string label = "WriteLeaderboardEntry " + Quoted(name) + " " + std::to_string(score);
    return Request<bool>(
        ServicesRequestKind::WriteLeaderboardEntry, std::move(label),
        [name = std::move(name), score, extraData = std::move(extraData), forceUpdate](ServicesBackend& backend) {
            return backend.WriteLeaderboardEntry(name, score, extraData, forceUpdate);
        },
        std::move(onAnswer));
}

ServicesModule::RequestId ServicesModule::GetLeaderboardEntries(std::string name, int count, LeaderboardFilter filter,
                                                                LeaderboardStart start,
                                                                AnswerHandler<LeaderboardPage> onAnswer) {
    std::string label = "GetLeaderboardEntries " + Quoted(name) + " " + std::to_string(count);
    return Request<LeaderboardPage>(
        ServicesRequestKind::GetLeaderboardEntries, std::move(label),
        [name = std::move(name), count, filter, start](ServicesBackend& backend) {
            return backend.GetLeaderboardEntries(name, count, filter, start);
        },
        std::move(onAnswer));
}

void ServicesModule::AdvanceAfterFrame(Engine&, float, float unscaledDeltaTime) {
    // The clock moves before delivery, so the frame just finished counts towards the delay.
    _clock += static_cast<double>(unscaledDeltaTime);
    DeliverDueAnswers();
}

void ServicesModule::DeliverDueAnswers() {
    // Taken out first: handlers may make requests, which wait for a later pump.
    const auto firstDue = std::stable_partition(_pending.begin(), _pending.end(), [this](const Pending& pending) {
        // Answers still waiting go to the front in their old order and the due ones to the back.
        // The tolerance lets an answer due at 10.2 go out when summed frame times reach only
        // 10.1999999.
        return pending.due > _clock + DUE_TOLERANCE;
    });
    if (firstDue == _pending.end()) return;
    // Moving the due entries to a local list keeps the loop below valid when a handler's new
    // request makes _pending grow.
    std::vector<Pending> due(std::make_move_iterator(firstDue), std::make_move_iterator(_pending.end()));
    _pending.erase(firstDue, _pending.end());
    // The order follows due time before id: if request 1 is due at 8.0 and request 2 at 5.2, one
    // long frame that passes both delivers 2 first.
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.id < b.id;
    });
    for (Pending& pending : due) {
        // This blocks the calling thread until the job is done, so slow backend work holds up the
        // frame.
        if (pending.ticket != 0) _worker->WaitUntilDone(pending.ticket);
        pending.deliver(_logging);
    }
}

}  // namespace ballpoint
