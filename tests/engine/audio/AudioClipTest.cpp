// A clip's length from its WAV header, and WAV headers that claim more than their file holds.
#include <gtest/gtest.h>

#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioClip.h"
#include "engine/log/Log.h"
#include "engine/platform/Paths.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Wav.h"

using namespace engine;
using testing_support::PutU32;

namespace {

// Half a second at 8000 frames a second: 8000 bytes of samples.
std::string HalfSecond() {
    return testing_support::Wav16(std::vector<int16_t>(4000, 100), 8000);
}

TEST(AudioClip, HeadersThatClaimMoreThanTheFileHoldsAreRefused) {
    struct Case {
        const char* what;
        const char* name;
        std::string bytes;
        std::optional<float> length;  // nothing: refused
        const char* reason;           // a part of the reason given, for refusals
    };
    std::vector<Case> cases;
    cases.push_back({"a whole file", "pop.wav", HalfSecond(), 0.5f, ""});
    {
        std::string w = HalfSecond();
        PutU32(w, testing_support::WAV_DATA_SIZE_AT, 0xFFFFFFF0u);  // 4 GB of samples in 8 kB
        cases.push_back({"a data chunk of 4 GB", "big.wav", w, std::nullopt, "\"data\" chunk claims 4294967280"});
        cases.push_back({"the same under another name", "big.ogg", w, std::nullopt, "\"data\" chunk"});
    }
    {
        std::string w = HalfSecond();
        PutU32(w, testing_support::WAV_DATA_SIZE_AT, 8001);  // one byte more than is there
        cases.push_back({"a data chunk one byte long", "cut.wav", w, std::nullopt, "\"data\" chunk"});
    }
    {
        std::string w = HalfSecond();
        PutU32(w, testing_support::WAV_RIFF_SIZE_AT, 0xFFFFFFFFu);
        cases.push_back({"a RIFF of 4 GB", "riff.wav", w, std::nullopt, "RIFF header claims"});
    }
    {
        std::string w = HalfSecond();
        PutU32(w, testing_support::WAV_FMT_SIZE_AT, 0x7FFFFFFFu);
        cases.push_back({"a format chunk of 2 GB", "fmt.wav", w, std::nullopt, "\"fmt \" chunk claims"});
    }
    {
        // A chunk the game does not read, before the samples, still has to fit.
        std::string w = HalfSecond();
        const std::string list = std::string("LIST") + std::string("\xF0\xFF\xFF\xFF", 4) + "INFO";
        w.insert(36, list);
        PutU32(w, testing_support::WAV_RIFF_SIZE_AT, static_cast<uint32_t>(w.size() - 8));
        cases.push_back({"a LIST chunk of 4 GB", "list.wav", w, std::nullopt, "\"LIST\" chunk claims"});
    }
    {
        // Writers that stream leave the RIFF size 0; an odd chunk after the samples has its pad byte.
        std::string w = HalfSecond() + std::string("note\x03\0\0\0abc\0", 12);
        PutU32(w, testing_support::WAV_RIFF_SIZE_AT, 0);
        cases.push_back({"a RIFF size of 0 and an odd chunk", "stream.wav", w, 0.5f, ""});
    }
    cases.push_back({"no WAVE header", "bad.wav", "RIFF....nope", std::nullopt, "not a WAV"});
    cases.push_back({"samples before any format", "nofmt.wav", std::string("RIFF\x0c\0\0\0WAVEdata\0\0\0\0", 20),
                     std::nullopt, "\"fmt \""});
    cases.push_back({"another format", "song.ogg", "OggS and more", 0.0f, ""});

    testing_support::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        const auto length = AudioClip::ReadLength(folder.Write(c.name, c.bytes), &why);
        ASSERT_EQ(length.has_value(), c.length.has_value()) << why;
        if (length) EXPECT_NEAR(*length, *c.length, 1e-4);
        else EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

TEST(AudioClip, TheStoreSkipsAnOversizedWavWithOneErrorLine) {
    testing_support::TempFolder folder;
    Paths::SetAssetsDir(folder.Path());
    std::string w = HalfSecond();
    PutU32(w, testing_support::WAV_DATA_SIZE_AT, 0xFFFFFFF0u);
    const auto file = folder.Write("Sounds/huge.wav", w);
    folder.Write("Sounds/fine.wav", HalfSecond());
    LogCapture log;
    EXPECT_EQ(AssetStore::Get().LoadClip("Sounds/huge"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Has(LogLevel::Error, file.string() + ": not a sound file that can be read"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "claims 4294967280 bytes"));
    AudioClip* fine = AssetStore::Get().LoadClip("Sounds/fine");
    ASSERT_NE(fine, nullptr);
    EXPECT_NEAR(fine->Length(), 0.5f, 1e-4);
}

}  // namespace
