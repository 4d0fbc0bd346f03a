// Feeds arbitrary bytes to the sound reader, as a WAV file and as an OGG file: a clip or one error
// line.
#include "engine/audio/AudioClip.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ballpoint::FuzzFolder folder("sound");
    // The first byte picks the extension, so that both readers see every input shape.
    if (size == 0) return 0;
    const char* name = data[0] % 2 == 0 ? "sound.wav" : "sound.ogg";
    const auto clip = ballpoint::AudioClip::Load(folder.Write(name, data + 1, size - 1));
    if (!clip) ballpoint::RequireOneLine(clip.ErrorMessage());
    return 0;
}
