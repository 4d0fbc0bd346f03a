#pragma once

#include <memory>

#include "engine/services/ServicesModule.h"
#include "tests/engine/services/TestDefinitions.h"
#include "tests/support/TestWorld.h"

namespace ballpoint {

// A test world with the services module added last, answering without delay unless told.
class ServicesWorld {
public:
    explicit ServicesWorld(ServicesOptions options = NoDelay(), ServicesDefinitions definitions = TestDefinitions())
        : _services(&_world.GetEngine().AddModule(std::make_unique<ServicesModule>(std::move(definitions), options))) {}

    static ServicesOptions NoDelay() {
        ServicesOptions options;
        options.answerDelay = 0;
        options.localUserName = "Ada";
        return options;
    }

    TestWorld& World() { return _world; }
    ServicesModule& Services() { return *_services; }

    // Initialises with the configured identifier and waits for the answer.
    void InitializeNow() {
        bool answered = false;
        _services->Initialize(TEST_APPLICATION_ID, [&answered](const ServicesAnswer<ServicesDone>&) { answered = true; });
        for (int frame = 0; frame < 1000 && !answered; ++frame) _world.Step();
    }

private:
    TestWorld _world;
    ServicesModule* _services;
};

}  // namespace ballpoint
