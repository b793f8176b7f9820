/*
 * Tests SoundEffect against a running mixer: how group volumes reach its chunk, which channel a
 * play takes and gives back, and which sound data is refused. An effect reports the channel of its
 * latest play, or -1 once that play has ended, and the cases compare this with the mixer's own
 * view of its channels. Since the mixer reuses channels, several cases make sure that an effect
 * whose sound is over cannot touch the sound that follows it. The closing case builds WAVE files
 * field by field to find the limits of what is accepted.
 */
#include "Core/Audio/SoundEffect.h"

#include "Core/Audio/Audio.h"
#include "Core/Audio/ChannelListener.h"
#include "Audio/MixerTest.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

using namespace audio_test;
using testing_support::logText;
using testing_support::writeFile;
using testing_support::writePackage;

namespace {

const char* const kLoadFailed = "*Error: Failed to load SoundEffect (";

// Long enough to be still sounding whenever a case looks at it.
const int kLongSoundMs = 3000;

// A volume of -1 makes Mix_VolumeChunk report the current volume without changing it.
int chunkVolume(const SoundEffect& effect)
{
    return Mix_VolumeChunk(effect.chunk(), -1);
}

// Stores one entry per notification, so a second call for the same channel would show as a longer
// vector.
struct ChannelRecorder : ChannelListener {
    void channelFinished(int channel) override { finished.push_back(channel); }
    std::vector<int> finished;
};

using SoundEffectTest = MixerTest;

TEST_F(SoundEffectTest, OpensWithTheRequestedFormatAndTheMixersDefaultChannels)
{
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    ASSERT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);
    EXPECT_EQ(frequency, kFrequency);
    EXPECT_EQ(format, AUDIO_S16LSB);
    EXPECT_EQ(channels, kChannels);
    // Asking for -1 channels changes nothing and returns the number allocated.
    EXPECT_EQ(Mix_AllocateChannels(-1), MIX_CHANNELS);
}

TEST_F(SoundEffectTest, AGroupWhoseVolumeWasNeverSetPlaysAtVolumeZero)
{
    writeFile("beep.wav", waveTone(50));
    SoundEffect beep("beep.wav", "Menu");
    ASSERT_NE(beep.chunk(), nullptr);
    // Loading leaves the chunk at full volume. The group's volume is applied by play, and it is 0
    // until it has been set.
    EXPECT_EQ(chunkVolume(beep), MIX_MAX_VOLUME);

    beep.play(0);
    EXPECT_EQ(chunkVolume(beep), 0);
    EXPECT_EQ(groupVolume("Menu"), 0);
}

TEST_F(SoundEffectTest, TheFxVolumeReachesLoadedEffectsAtOnceAndLaterOnesWhenTheyPlay)
{
    writePackage({{"sounds\\click.wav", waveTone(40)}, {"sounds\\drop.wav", waveTone(40)}});
    writeFile("other.wav", waveTone(40));
    // Held by pointer so that it can be destroyed halfway through, while its group is still in
    // use.
    auto click = std::make_unique<SoundEffect>("sounds\\click.wav", "FX");
    SoundEffect drop("Sounds/Drop.WAV", "FX");
    SoundEffect other("other.wav", "UI");
    // A second group with its own volume shows that setting FX to 64 does not spill over.
    setGroupVolume("UI", 100);
    other.play(0);
    ASSERT_NE(click->chunk(), nullptr);
    ASSERT_NE(drop.chunk(), nullptr);

    setGroupVolume("FX", 64);
    EXPECT_EQ(chunkVolume(*click), 64);
    EXPECT_EQ(chunkVolume(drop), 64);
    EXPECT_EQ(chunkVolume(other), 100);
    EXPECT_EQ(groupVolume("FX"), 64);

    SoundEffect later("sounds\\click.wav", "FX");
    // Setting a group's volume changes the effects loaded at that time; this one came later and
    // stays at full volume until its first play.
    EXPECT_EQ(chunkVolume(later), MIX_MAX_VOLUME);
    later.play(0);
    EXPECT_EQ(chunkVolume(later), 64);

    // A destroyed effect leaves its group; the sanitizer build sees any use.
    click.reset();
    setGroupVolume("FX", 10);
    EXPECT_EQ(chunkVolume(drop), 10);
    EXPECT_EQ(chunkVolume(later), 10);
}

TEST_F(SoundEffectTest, FadeOutAndHaltOfAFinishedOrNeverPlayedEffectLeaveOtherSoundsAlone)
{
    writeFile("tick.wav", waveTone(20));
    writeFile("hum.wav", waveTone(kLongSoundMs));
    SoundEffect tick("tick.wav", "FX");
    SoundEffect hum("hum.wav", "FX");
    SoundEffect idle("tick.wav", "FX");
    setGroupVolume("FX", 80);

    tick.play(0);
    // Kept aside because tick.channel() turns to -1 when the sound ends, and the checks below
    // still need the number.
    const int tickChannel = tick.channel();
    ASSERT_NE(tickChannel, -1);
    // The mixer's audio thread reports the end through the callback.
    ASSERT_TRUE(waitUntil([&] { return tick.channel() == -1; }));
    EXPECT_EQ(Mix_Playing(tickChannel), 0);

    hum.play(-1);
    // The scenario depends on hum getting the very channel tick has just left; otherwise the calls
    // below would prove nothing.
    ASSERT_EQ(hum.channel(), tickChannel);
    // If tick still remembered its old channel it would stop hum here. idle has had no channel,
    // and passing -1 on to the mixer would affect every channel.
    for (SoundEffect* quiet : {&tick, &idle}) {
        quiet->fadeOut(500);
        quiet->halt();
    }
    EXPECT_EQ(Mix_Playing(tickChannel), 1);
    EXPECT_EQ(Mix_FadingChannel(tickChannel), MIX_NO_FADING);
    EXPECT_EQ(hum.channel(), tickChannel);

    hum.fadeOut(100);
    EXPECT_EQ(Mix_FadingChannel(tickChannel), MIX_FADING_OUT);
    // A completed fade ends the channel like any other stop, so the effect's channel goes back to
    // -1 without a call to halt.
    ASSERT_TRUE(waitUntil([&] { return hum.channel() == -1; }));
    EXPECT_EQ(Mix_Playing(tickChannel), 0);
}

TEST_F(SoundEffectTest, TheEndOfAChannelReachesItsListenerOnce)
{
    writeFile("hum.wav", waveTone(kLongSoundMs));
    Mix_Chunk* chunk = Mix_LoadWAV("hum.wav");
    ASSERT_NE(chunk, nullptr);
    const int channel = Mix_PlayChannel(-1, chunk, -1);
    ASSERT_NE(channel, -1);
    ChannelRecorder recorder;
    zel::setChannelListener(channel, &recorder);

    Mix_HaltChannel(channel);
    // The mixer reports the end before Mix_HaltChannel returns, so no waiting is needed.
    EXPECT_EQ(recorder.finished, std::vector<int>{channel});

    ASSERT_EQ(Mix_PlayChannel(channel, chunk, -1), channel);
    Mix_HaltChannel(channel);
    // The listener was not set again for the second sound, and the vector stays at one entry: a
    // registration lasts for one end only.
    EXPECT_EQ(recorder.finished, std::vector<int>{channel});
    Mix_FreeChunk(chunk);
}

TEST_F(SoundEffectTest, AnOverlappingPlayKeepsItsChannelWhenTheEarlierOneEnds)
{
    writeFile("hum.wav", waveTone(kLongSoundMs));
    auto hum = std::make_unique<SoundEffect>("hum.wav", "FX");
    hum->play(-1);
    const int first = hum->channel();
    // The first play loops on, so the second needs a channel of its own, and the effect then
    // reports the newer one.
    hum->play(-1);
    const int second = hum->channel();
    ASSERT_NE(first, -1);
    ASSERT_NE(second, -1);
    ASSERT_NE(first, second);

    Mix_HaltChannel(first);
    // The end of the earlier play must not clear the channel of the later one, or halt could no
    // longer reach it.
    EXPECT_EQ(hum->channel(), second);
    hum->halt();
    EXPECT_EQ(Mix_Playing(second), 0);
    EXPECT_EQ(hum->channel(), -1);

    // Destroying an effect whose earlier play still sounds silences it and
    // leaves no listener behind for the channel's next sound.
    hum->play(-1);
    hum->play(-1);
    hum.reset();
    EXPECT_EQ(Mix_Playing(-1), 0);
    writeFile("tick.wav", waveTone(20));
    Mix_Chunk* tick = Mix_LoadWAV("tick.wav");
    ASSERT_NE(tick, nullptr);
    // New sounds on both channels are started and halted so that a listener left by the destroyed
    // effect would be called now.
    for (int channel : {first, second})
        ASSERT_EQ(Mix_PlayChannel(channel, tick, -1), channel);
    Mix_HaltChannel(-1);
    Mix_FreeChunk(tick);
}

TEST_F(SoundEffectTest, APlayFindingEveryChannelBusyIsDropped)
{
    writeFile("hum.wav", waveTone(kLongSoundMs));
    std::vector<std::unique_ptr<SoundEffect>> effects;
    // The <= is deliberate: it makes one effect more than there are channels, and that last one
    // finds none free.
    for (int i = 0; i <= MIX_CHANNELS; ++i)
        effects.push_back(std::make_unique<SoundEffect>("hum.wav", "FX"));
    for (int i = 0; i < MIX_CHANNELS; ++i) {
        effects[i]->play(-1);
        // The mixer hands out the lowest free channel, so effect i lands on channel i.
        EXPECT_EQ(effects[i]->channel(), i);
    }
    effects.back()->play(0);
    EXPECT_EQ(effects.back()->channel(), -1);
    EXPECT_EQ(Mix_Playing(-1), MIX_CHANNELS);

    // Mix_HaltChannel(-1) stops every channel, so halt on an effect without a channel must not
    // pass its -1 on; the unchanged count shows that it does not.
    effects.back()->halt();
    EXPECT_EQ(Mix_Playing(-1), MIX_CHANNELS);
}

TEST_F(SoundEffectTest, SoundDataThatCannotBeDecodedIsLoggedAndStaysSilent)
{
    const std::string wave = waveTone(200);
    std::string unknownFormat = wave;
    // Offset 20 lies behind the 12-byte RIFF header and the 8-byte fmt chunk header. Stored low
    // byte first, the tag becomes 0x1234.
    unknownFormat[20] = 0x34; // the format tag of the fmt chunk
    unknownFormat[21] = 0x12;
    struct Case {
        std::string name;
        std::string bytes;
        bool packed;
    };
    // The first cut keeps the 44 header bytes and 300 bytes of audio, fewer than the header
    // declares; the second, at 30 bytes, ends inside the fmt chunk.
    const std::vector<Case> cases = {
        {"cut.wav", wave.substr(0, 44 + 300), false},
        {"sounds\\cut.wav", wave.substr(0, 30), true},
        {"unknown.wav", unknownFormat, false},
        {"text.wav", "not a sound at all", false},
        {"empty.wav", "", false},
    };
    testing_support::PackageFiles packed;
    for (const Case& c : cases) {
        if (c.packed)
            packed.emplace_back(c.name, c.bytes);
        else
            writeFile(c.name, c.bytes);
    }
    writePackage(packed);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundEffect effect(c.name, "FX");
        EXPECT_EQ(effect.chunk(), nullptr);
        effect.play(0);
        EXPECT_EQ(effect.channel(), -1);
        const std::string log = logText();
        // The parenthesis at the end of kLoadFailed keeps the line for sounds\cut.wav from
        // counting as one for cut.wav.
        EXPECT_EQ(countOf(log, kLoadFailed + c.name + ") - "), 1);
        EXPECT_NE(restOfLine(log, kLoadFailed + c.name + ") - "), "");
    }
    EXPECT_EQ(Mix_Playing(-1), 0);

    SoundEffect missing("absent.wav", "FX");
    EXPECT_EQ(missing.chunk(), nullptr);
    EXPECT_EQ(countOf(logText(), "*Error: absent.wav - file not found\n"), 1);
    // A missing sound gets the "file not found" line alone, with no load failure after it.
    EXPECT_EQ(countOf(logText(), "absent.wav"), 1);
}

// A plain TEST, since the MixerTest fixture would open the mixer, or skip the case, before its
// body ran.
TEST(SilentAudioTest, WithTheMixerClosedEveryEffectLogsItsFailureOnceAndStaysSilent)
{
    const std::string driver = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
    // A driver name SDL does not know makes openAudio fail on any machine.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(openAudio(kFrequency, AUDIO_S16LSB, kChannels, 2048));
    EXPECT_EQ(countOf(logText(), "*Error: Failed to initialize SDL_Mixer\n"), 1);

    writeFile("click.wav", waveTone(40));
    writePackage({{"sounds\\bell.wav", waveTone(40)}});
    {
        SoundEffect click("click.wav", "FX");
        SoundEffect bell("sounds\\bell.wav", "FX");
        setGroupVolume("FX", 100);
        for (SoundEffect* effect : {&click, &bell}) {
            EXPECT_EQ(effect->chunk(), nullptr);
            effect->play(0);
            effect->play(-1);
            EXPECT_EQ(effect->channel(), -1);
            effect->fadeOut(100);
            effect->halt();
        }
        EXPECT_EQ(Mix_Playing(-1), 0);
    }
    const std::string log = logText();
    for (const std::string name : {"click.wav", "sounds\\bell.wav"}) {
        // Each effect was played twice, yet one line is expected: the failure belongs to loading,
        // and play adds nothing to the log.
        EXPECT_EQ(countOf(log, kLoadFailed + name + ") - "), 1) << name;
        EXPECT_NE(restOfLine(log, kLoadFailed + name + ") - "), "") << name;
    }
    SDL_Quit();
    setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
}

} // namespace

namespace {

// Appends the lowest count bytes of value, least significant first: 0x1234 with count 2 gives
// 0x34, 0x12. Higher bytes are dropped.
void appendLittleEndian(std::string& bytes, unsigned long value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xff);
}

// Each refused shape below changes a single field of these defaults, so a refusal points to that
// field.
struct WaveShape {
    unsigned format = 1;
    unsigned channels = 1;
    unsigned long rate = 22050;
    unsigned bits = 16;
    std::size_t dataBytes = 64;
    unsigned long declaredDataBytes = 0; // 0: the real size
    std::string chunkBeforeData;
};

// A RIFF WAVE file of silence with the given header fields.
std::string waveFile(const WaveShape& shape)
{
    std::string format;
    appendLittleEndian(format, shape.format, 2);
    appendLittleEndian(format, shape.channels, 2);
    appendLittleEndian(format, shape.rate, 4);
    // Byte rate, then block size. The defaults give 22050 * 1 * 16 / 8 = 44100 and 1 * 16 / 8 = 2;
    // the division comes last, so 12 bits in one channel round down to 1.
    appendLittleEndian(format, shape.rate * shape.channels * shape.bits / 8, 4);
    appendLittleEndian(format, shape.channels * shape.bits / 8, 2);
    appendLittleEndian(format, shape.bits, 2);
    std::string body = "WAVEfmt ";
    appendLittleEndian(body, format.size(), 4);
    body += format + shape.chunkBeforeData + "data";
    // The declared size may differ from the bytes that follow, which lets a tiny file claim
    // gigabytes.
    appendLittleEndian(body, shape.declaredDataBytes ? shape.declaredDataBytes : shape.dataBytes, 4);
    // 8-bit WAVE samples are unsigned, so their silence is 0x80 rather than 0.
    body += std::string(shape.dataBytes, shape.bits == 8 ? '\x80' : '\0');
    std::string file = "RIFF";
    // The RIFF size covers everything after itself, including the "WAVE" tag at the start of body.
    appendLittleEndian(file, body.size(), 4);
    return file + body;
}

} // namespace

TEST_F(SoundEffectTest, AWaveIsCheckedBeforeTheMixerSeesIt)
{
    WaveShape oneHertz;
    oneHertz.rate = 1;
    WaveShape thirtyThreeMegahertz;
    thirtyThreeMegahertz.rate = 33000000;
    WaveShape fourGigabytes;
    fourGigabytes.declaredDataBytes = 0xfffffff0ul;
    WaveShape compressed;
    compressed.format = 2;
    WaveShape sixChannels;
    sixChannels.channels = 6;
    WaveShape twelveBits;
    twelveBits.bits = 12;
    WaveShape hugeListChunk;
    // Just a chunk header, claiming 0xfffffff0 bytes. A reader that adds this to its position in
    // 32 bits would wrap around instead of passing the end.
    hugeListChunk.chunkBeforeData = std::string("LIST\xf0\xff\xff\xff", 8);
    struct Case {
        const char* name;
        std::string bytes;
        bool accepted;
    } cases[] = {
        {"one-hertz.wav", waveFile(oneHertz), false},
        {"thirty-three-megahertz.wav", waveFile(thirtyThreeMegahertz), false},
        {"four-gigabytes.wav", waveFile(fourGigabytes), false},
        {"compressed.wav", waveFile(compressed), false},
        {"six-channels.wav", waveFile(sixChannels), false},
        {"twelve-bits.wav", waveFile(twelveBits), false},
        {"huge-list.wav", waveFile(hugeListChunk), false},
        {"lowest-rate.wav", waveFile([] { WaveShape s; s.rate = 4000; s.bits = 8; return s; }()), true},
        {"highest-rate.wav", waveFile([] { WaveShape s; s.rate = 192000; s.channels = 2; return s; }()),
         true},
        {"list-chunk.wav",
         waveFile([] { WaveShape s; s.chunkBeforeData = std::string("LIST\4\0\0\0abcd", 12); return s; }()),
         true},
    };
    // Checks the builder itself: 12 bytes of RIFF header, 24 of fmt chunk, 8 of data header and 64
    // of samples make 108.
    ASSERT_EQ(waveFile(oneHertz).size(), 108u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(c.name, c.bytes);
        SoundEffect effect(c.name, "FX");
        EXPECT_EQ(effect.chunk() != nullptr, c.accepted);
        // The first play is where a smashed conversion used to crash.
        effect.play(0);
        EXPECT_EQ(countOf(logText(), kLoadFailed + std::string(c.name) + ") - "), c.accepted ? 0 : 1);
        effect.halt();
    }
}
