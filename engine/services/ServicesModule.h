#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/services/AchievementState.h"
#include "engine/services/AchievementUpdate.h"
#include "engine/services/LeaderboardFilter.h"
#include "engine/services/LeaderboardPage.h"
#include "engine/services/LeaderboardStart.h"
#include "engine/services/ServicesAnswer.h"
#include "engine/services/ServicesDefinitions.h"
#include "engine/services/ServicesOptions.h"
#include "engine/services/ServicesRequestKind.h"
#include "engine/services/ServicesUser.h"

namespace ballpoint {

class ServicesBackend;
class ServicesWorker;

// The platform services client, with the built-in backend behind it. Requests return at once;
// the work is done on the services worker thread, and every answer, data or error, is handed to
// its handler on the main thread by the message pump (AdvanceAfterFrame, phase 5 of the frame),
// never inside the request call.
//
// An answer is delivered by the first pump at least the answer delay (unscaled seconds) after its
// request; several due in the same pump go in the order they fell due, then the order asked. The
// delay is taken when the request is made, so a later request may be answered first. A due
// answer whose work is still running is waited for: delivery depends only on the engine's clock,
// and a simulated run stays deterministic. Requests made by handlers are answered by a later pump.
//
// Handlers are kept until delivery; one that refers to a component must hold a Ref to it. Answers
// still pending when the module is destroyed are dropped, but their work is finished first.
class ServicesModule final : public EngineModule {
public:
    template <class T>
    using AnswerHandler = std::function<void(const ServicesAnswer<T>&)>;
    using RequestId = std::uint64_t;

    ServicesModule(ServicesDefinitions definitions, ServicesOptions options = {});
    ~ServicesModule() override;
    ServicesModule(const ServicesModule&) = delete;
    ServicesModule& operator=(const ServicesModule&) = delete;

    const ServicesDefinitions& Definitions() const { return _definitions; }
    // The platform identifier the project configures for mobile builds.
    const std::string& MobileApplicationId() const { return _definitions.MobileApplicationId(); }

    // The client's own log lines, one for every answer delivered.
    void SetLogging(bool logging) { _logging = logging; }
    bool IsLogging() const { return _logging; }

    // Every request but this one fails until an initialisation with the configured identifier
    // has been carried out.
    RequestId Initialize(std::string applicationId, AnswerHandler<ServicesDone> onAnswer = {});
    RequestId GetLoggedInUser(AnswerHandler<ServicesUser> onAnswer = {});
    RequestId UnlockAchievement(std::string name, AnswerHandler<AchievementUpdate> onAnswer = {});
    RequestId AddAchievementCount(std::string name, std::uint64_t count, AnswerHandler<AchievementUpdate> onAnswer = {});
    RequestId GetAchievements(AnswerHandler<std::vector<AchievementState>> onAnswer);
    // The answer says whether the kept entry changed; without forceUpdate only a better score does.
    RequestId WriteLeaderboardEntry(std::string name, std::int64_t score, std::string extraData, bool forceUpdate,
                                    AnswerHandler<bool> onAnswer = {});
    RequestId GetLeaderboardEntries(std::string name, int count, LeaderboardFilter filter, LeaderboardStart start,
                                    AnswerHandler<LeaderboardPage> onAnswer);

    // Both apply to requests made from now on.
    void SetFailureMode(ServicesFailureMode mode) { _options.failureMode = mode; }
    ServicesFailureMode FailureMode() const { return _options.failureMode; }
    void SetAnswerDelay(double seconds) { _options.answerDelay = seconds; }
    double AnswerDelay() const { return _options.answerDelay; }

    // Requests made so far, of one kind.
    int RequestCount(ServicesRequestKind kind) const { return _requestCounts[static_cast<std::size_t>(kind)]; }
    std::size_t PendingAnswerCount() const { return _pending.size(); }

    void AdvanceAfterFrame(Engine& engine, float deltaTime, float unscaledDeltaTime) override;

private:
    struct Pending {
        RequestId id = 0;
        std::uint64_t ticket = 0;  // the worker's job, 0 when there is none to wait for
        double due = 0;
        std::function<void(bool logging)> deliver;
    };

    template <class T>
    RequestId Request(ServicesRequestKind kind, std::string label,
                      std::function<ServicesAnswer<T>(ServicesBackend&)> work, AnswerHandler<T> onAnswer);
    void DeliverDueAnswers();

    ServicesDefinitions _definitions;
    ServicesOptions _options;
    std::unique_ptr<ServicesWorker> _worker;
    std::vector<Pending> _pending;
    std::array<int, SERVICES_REQUEST_KIND_COUNT> _requestCounts{};
    RequestId _lastId = 0;
    double _clock = 0;  // unscaled seconds, advanced by the pump
    bool _logging = false;
};

}  // namespace ballpoint
