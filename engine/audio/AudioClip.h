#pragma once
// A packaged sound (WAV, OGG, MP3, FLAC): its file and length. The audio device decodes it.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/object/Object.h"

namespace engine {

class AudioClip : public Object {
  public:
    AudioClip(std::string name, std::filesystem::path file, float lengthSeconds)
        : Object(std::move(name)), path(std::move(file)), length(lengthSeconds) {}
    const std::filesystem::path& File() const { return path; }
    float Length() const { return length; }

    // Reads a clip's length from its file (WAV headers are read here; other formats report 0 until a
    // device decodes them). Nothing when the file is not a sound we can read; `why` (if given) says why.
    // A WAV (by its "RIFF....WAVE" start, whatever the file's name) is refused when its RIFF size or any
    // chunk's size claims more bytes than the file holds: decoders allocate what a header claims.
    static std::optional<float> ReadLength(const std::filesystem::path& file, std::string* why = nullptr);

  private:
    std::filesystem::path path;
    float length;
};

}  // namespace engine
