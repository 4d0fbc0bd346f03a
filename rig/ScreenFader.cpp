#include "rig/ScreenFader.h"

#include "engine/content/Registration.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace ballpoint {

namespace {
const ComponentRegistration<ScreenFader> REGISTRATION("ScreenFader");
}  // namespace

void ScreenFader::Describe(Describer<ScreenFader>& describer) {
    describer.Field("FadeColor", &ScreenFader::FadeColor)
        .Field("FadeInSpeed", &ScreenFader::FadeInSpeed)
        .Field("FadeOutSpeed", &ScreenFader::FadeOutSpeed)
        .Method("DoFadeIn", &ScreenFader::DoFadeIn)
        .Method("DoFadeOut", &ScreenFader::DoFadeOut);
}

void ScreenFader::OnEveryFrame() {
    const float speed = _target > _level ? FadeInSpeed : FadeOutSpeed;
    _level = Mathf::MoveTowards(_level, _target, speed * Time::DeltaTime());
}

}  // namespace ballpoint
