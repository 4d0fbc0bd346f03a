// How content names sound files: by path, loaded once per content folder and shared.

#include "engine/audio/AudioClip.h"
#include "engine/content/FileAssetRegistration.h"

namespace ballpoint {

namespace {

const AssetFileRegistration<AudioClip> CLIP_FILES("AudioClip", {".wav", ".ogg", ".flac"}, &AudioClip::Load);

}  // namespace

}  // namespace ballpoint
