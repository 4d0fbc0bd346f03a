/*
 * Makes its own manager the current one while it lives, and hands it both frame times on each
 * call.
 */
#include "engine/tween/TweenModule.h"

namespace ballpoint {

TweenModule::TweenModule() : _previous(TweenManager::Current()) { TweenManager::SetCurrent(&_manager); }

TweenModule::~TweenModule() { TweenManager::SetCurrent(_previous); }

void TweenModule::AdvanceAfterFrame(Engine&, float deltaTime, float unscaledDeltaTime) {
    _manager.Advance(deltaTime, unscaledDeltaTime);
}

}  // namespace ballpoint
