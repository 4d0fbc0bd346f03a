#include "rig/ScreenFader.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace ballpoint {

void ScreenFader::OnEveryFrame() {
    const float speed = _target > _level ? FadeInSpeed : FadeOutSpeed;
    _level = Mathf::MoveTowards(_level, _target, speed * Time::DeltaTime());
}

}  // namespace ballpoint
