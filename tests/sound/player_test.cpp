// The media player on the silent output: a virtual clock decides when sounds end.
#include <gtest/gtest.h>

#include "sound/dshow_obj.h"
#include "sound_fixture.h"

namespace zg::test {
namespace {

using Player = SoundTest;

TEST_F(Player, PlaysForItsDurationOnTheClockAndThenReportsTheEnd) {
    const std::string one = Tone("Info/Sounds/one.wav", 1.0);
    DShowObj player;
    player.Initialize(one);
    ASSERT_TRUE(player.HasStream());
    EXPECT_DOUBLE_EQ(player.GetDuration(), 1.0);
    EXPECT_TRUE(player.StillPlaying(0)) << "opened but not started is not completed";

    player.Play();
    clock.Advance(999);
    EXPECT_TRUE(player.StillPlaying(0));
    EXPECT_NEAR(player.GetPosition(), 0.999, 1e-9);
    clock.Advance(1);
    EXPECT_FALSE(player.StillPlaying(0));
    // The extra five seconds show that the position stays held at the duration instead of growing
    // with the clock.
    clock.Advance(5000);
    EXPECT_FALSE(player.StillPlaying(0)) << "the end is reported until the sound is started again";
    EXPECT_DOUBLE_EQ(player.GetPosition(), 1.0);

    player.Play();  // from the beginning again
    EXPECT_TRUE(player.StillPlaying(0));
    EXPECT_DOUBLE_EQ(player.GetPosition(), 0.0);
    clock.Advance(1000);
    EXPECT_FALSE(player.StillPlaying(0));
}

// Pause keeps the position at 0.3 s while a minute goes by. Play is no resume: the end comes 1000
// ms after the second Play, not after the 700 ms that were left.
TEST_F(Player, PausedTimeDoesNotCountAndPlayRestartsFromTheBeginning) {
    DShowObj player;
    player.Initialize(Tone("Info/Sounds/one.wav", 1.0));
    player.Play();
    clock.Advance(300);
    player.Pause();
    clock.Advance(60000);
    // StillPlaying means "has not reached its end", so a paused sound answers true.
    EXPECT_TRUE(player.StillPlaying(0));
    EXPECT_NEAR(player.GetPosition(), 0.3, 1e-9);

    player.Play();
    clock.Advance(999);
    EXPECT_TRUE(player.StillPlaying(0)) << "Play starts over; the 0.3 s played before do not count";
    clock.Advance(1);
    EXPECT_FALSE(player.StillPlaying(0));
}

// Unlike Pause, StopSound puts the position back to 0. Since a stopped sound has no end to reach,
// StillPlaying stays true however long the clock runs, and code waiting for false would go on
// waiting.
TEST_F(Player, StopRewindsAndAStoppedSoundNeverCompletes) {
    DShowObj player;
    player.Initialize(Tone("Info/Sounds/one.wav", 1.0));
    player.Play();
    clock.Advance(400);
    player.StopSound();
    EXPECT_DOUBLE_EQ(player.GetPosition(), 0.0);
    clock.Advance(5000);
    EXPECT_DOUBLE_EQ(player.GetPosition(), 0.0);
    EXPECT_TRUE(player.StillPlaying(0));

    // Stopping a finished sound clears its end as well.
    player.Play();
    clock.Advance(1000);
    ASSERT_FALSE(player.StillPlaying(0));
    player.StopSound();
    EXPECT_TRUE(player.StillPlaying(0));
}

TEST_F(Player, RateScalesPlaybackTimeAlsoWhenChangedMidway) {
    DShowObj player;
    player.Initialize(Tone("Info/Sounds/one.wav", 1.0));
    // The setters take a reference and write the value they kept into it, so the tests pass
    // variables rather than literals.
    double rate = 2.0;
    player.SetRate(rate);
    player.Play();
    // At double rate the 1.0 s tone takes 500 ms of clock time.
    clock.Advance(499);
    EXPECT_TRUE(player.StillPlaying(0));
    clock.Advance(1);
    EXPECT_FALSE(player.StillPlaying(0));

    // Back at normal rate, so that the next 400 ms of clock time are also 0.4 s of sound.
    rate = 1.0;
    player.SetRate(rate);
    player.Play();
    clock.Advance(400);  // 0.4 s in
    // What was played before the change keeps its old rate: 0.4 s, then 1.2 s at 0.5 adds 0.6 s
    // and reaches 1.0 s. Applying the new rate to the whole 1.6 s would give only 0.8 s and no
    // end.
    rate = 0.5;
    player.SetRate(rate);
    clock.Advance(1199);  // the remaining 0.6 s take 1.2 s at half speed
    EXPECT_TRUE(player.StillPlaying(0));
    clock.Advance(1);
    EXPECT_FALSE(player.StillPlaying(0));
}

// Volume is kept within -10000 to 0, balance within -10000 to 10000, rate at 0.1 or more, and
// position between 0 and the duration. Each row checks both the caller's variable and the getter,
// which must agree.
TEST_F(Player, SettersClampAndWriteTheClampedValueBack) {
    DShowObj player;
    player.Initialize(Tone("Info/Sounds/one.wav", 1.0));

    struct VolumeCase {
        int32_t given, kept;
    };
    for (const VolumeCase c :
         {VolumeCase{500, 0}, {-20000, -10000}, {-600, -600}, {0, 0}, {-10000, -10000}}) {
        int32_t v = c.given;
        player.SetVolume(v);
        EXPECT_EQ(v, c.kept) << "volume " << c.given;
        EXPECT_EQ(player.GetVolume(), c.kept) << "volume " << c.given;
    }
    for (const VolumeCase c : {VolumeCase{12000, 10000}, {-12000, -10000}, {-2500, -2500}}) {
        int32_t b = c.given;
        player.SetBalance(b);
        EXPECT_EQ(b, c.kept) << "balance " << c.given;
        EXPECT_EQ(player.GetBalance(), c.kept) << "balance " << c.given;
    }
    struct RealCase {
        double given, kept;
    };
    // Zero and negative rates are raised to 0.1, so playback time still moves forward.
    for (const RealCase c : {RealCase{0.0, 0.1}, {-3.0, 0.1}, {1.5, 1.5}}) {
        double r = c.given;
        player.SetRate(r);
        EXPECT_DOUBLE_EQ(r, c.kept) << "rate " << c.given;
        EXPECT_DOUBLE_EQ(player.GetRate(), c.kept) << "rate " << c.given;
    }
    // The upper bound is this tone's duration, so 5.0 becomes 1.0. The sound was never started, so
    // the getter returns just what was set.
    for (const RealCase c : {RealCase{-1.0, 0.0}, {5.0, 1.0}, {0.25, 0.25}}) {
        double p = c.given;
        player.SetPosition(p);
        EXPECT_DOUBLE_EQ(p, c.kept) << "position " << c.given;
        EXPECT_DOUBLE_EQ(player.GetPosition(), c.kept) << "position " << c.given;
    }
}

// SeekSound moves by an offset in seconds from the current position: 0.2 + 0.3 gives 0.5, then
// -2.0 stops at 0 and 10.0 stops at the duration.
TEST_F(Player, SeekMovesWithinTheSoundAndASeekToTheEndCompletesAPlayingSound) {
    DShowObj player;
    player.Initialize(Tone("Info/Sounds/one.wav", 1.0));
    player.Play();
    clock.Advance(200);
    player.SeekSound(0.3);
    EXPECT_NEAR(player.GetPosition(), 0.5, 1e-9);
    player.SeekSound(-2.0);
    EXPECT_DOUBLE_EQ(player.GetPosition(), 0.0);
    player.SeekSound(10.0);
    EXPECT_DOUBLE_EQ(player.GetPosition(), 1.0);
    // The seek alone completes the sound; the clock has not moved since.
    EXPECT_FALSE(player.StillPlaying(0));

    // A finished sound moved back plays on from there.
    double back = 0.5;
    // No second Play is needed: from 0.5 s the remaining half second runs out after 500 ms.
    player.SetPosition(back);
    EXPECT_TRUE(player.StillPlaying(0));
    clock.Advance(500);
    EXPECT_FALSE(player.StillPlaying(0));
}

TEST_F(Player, TheSameFileIsNotOpenedAgainWhateverItsLetterCase) {
    const std::string path = Tone("Info/Sounds/one.wav", 1.0);
    DShowObj player;
    player.Initialize(path);
    int32_t volume = -500;
    player.SetVolume(volume);
    player.Play();
    clock.Advance(400);

    std::string shouted = path;
    // The cast to unsigned char is needed because std::toupper is undefined for negative values
    // other than EOF, which a plain char can hold.
    for (char& c : shouted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    player.Initialize(shouted);
    EXPECT_EQ(player.GetVolume(), -500) << "a reopened file would have its volume reset";
    EXPECT_NEAR(player.GetPosition(), 0.4, 1e-9) << "and would have stopped at 0";
    EXPECT_TRUE(player.StillPlaying(0));
}

TEST_F(Player, ASecondFileReplacesTheFirstWithFreshSettings) {
    DShowObj player;
    player.Initialize(Tone("Info/Sounds/one.wav", 1.0));
    // Every setting is moved off its default first; otherwise the checks after the second file
    // could not tell a reset from a value left alone.
    int32_t volume = -500, balance = 3000;
    double rate = 2.0;
    player.SetVolume(volume);
    player.SetBalance(balance);
    player.SetRate(rate);
    player.Play();
    // At rate 2.0 this leaves the first sound at 0.4 s, so the 0.0 checked below must come from
    // the new file.
    clock.Advance(200);

    const std::string two = Tone("Info/Sounds/two.wav", 2.0);
    player.Initialize(two);
    EXPECT_EQ(player.FileName(), two);
    EXPECT_DOUBLE_EQ(player.GetDuration(), 2.0);
    EXPECT_EQ(player.GetVolume(), 0);
    EXPECT_EQ(player.GetBalance(), 0);
    EXPECT_DOUBLE_EQ(player.GetRate(), 1.0);
    EXPECT_DOUBLE_EQ(player.GetPosition(), 0.0);
    clock.Advance(5000);
    EXPECT_TRUE(player.StillPlaying(0)) << "the new file waits for Play";
    player.Play();
    // The full 2.0 s are needed, which shows that the old rate of 2.0 is gone; with it the end
    // would come after 1000 ms.
    clock.Advance(1999);
    EXPECT_TRUE(player.StillPlaying(0));
    clock.Advance(1);
    EXPECT_FALSE(player.StillPlaying(0));
}

TEST_F(Player, AStereoSoundKeepsItsBalanceValue) {
    DShowObj player;
    player.Initialize(Tone("Info/Sounds/stereo.wav", 0.5, 2));
    int32_t balance = -4000;
    player.SetBalance(balance);
    EXPECT_EQ(player.GetBalance(), -4000);
}

TEST_F(Player, AnEmptySoundEndsAsSoonAsItIsPlayed) {
    DShowObj player;
    // Zero seconds give a valid WAV header with no samples. It still opens, and Play reaches the
    // end without any clock time.
    player.Initialize(Tone("Info/Sounds/empty.wav", 0.0));
    ASSERT_TRUE(player.HasStream());
    EXPECT_DOUBLE_EQ(player.GetDuration(), 0.0);
    player.Play();
    EXPECT_FALSE(player.StillPlaying(0));
}

// Without a stream every operation does nothing: getters 0, and the caller's values untouched.
void ExpectInert(DShowObj& player) {
    EXPECT_FALSE(player.HasStream());
    player.Play();
    player.Pause();
    player.StopSound();
    player.SeekSound(1.0);
    // This is the opposite of an opened sound that was not started: with no stream the answer is
    // false, so nobody waits for an end that cannot come.
    EXPECT_FALSE(player.StillPlaying(0));
    // All four values lie outside the ranges the setters clamp to. With a stream, -1.0 would come
    // back as 0.1 and 900 as 0, so any clamping done here would show.
    double rate = -1.0, position = 7.0;
    int32_t volume = 900, balance = 20000;
    player.SetRate(rate);
    player.SetPosition(position);
    player.SetVolume(volume);
    player.SetBalance(balance);
    EXPECT_EQ(rate, -1.0);
    EXPECT_EQ(position, 7.0);
    EXPECT_EQ(volume, 900);
    EXPECT_EQ(balance, 20000);
    EXPECT_EQ(player.GetRate(), 0.0);
    EXPECT_EQ(player.GetDuration(), 0.0);
    EXPECT_EQ(player.GetPosition(), 0.0);
    EXPECT_EQ(player.GetVolume(), 0);
    EXPECT_EQ(player.GetBalance(), 0);
}

TEST_F(Player, APlayerWithNothingOpenedDoesNothing) {
    DShowObj player;
    ExpectInert(player);
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(Player, AnUndecodableFileShowsTheBoxOnceAndLeavesASilentPlayer) {
    const std::string garbled = Fixture("garbled.wma", "Info/Sounds/garbled.wma");
    DShowObj player;
    player.Initialize(garbled);
    // ASSERT rather than EXPECT, because the lines below index the first box.
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].title, "Zindle's Genius");
    EXPECT_NE(dialogs.boxes[0].text.find("garbled.wma"), std::string::npos) << dialogs.boxes[0].text;
    // The two searches agree only if the first mention of the file name is followed by a colon and
    // a space, with the reason after it.
    EXPECT_EQ(dialogs.boxes[0].text.find("garbled.wma: "), dialogs.boxes[0].text.find("garbled.wma"))
        << "the box says why: " << dialogs.boxes[0].text;
    ExpectInert(player);

    player.Initialize(garbled);  // the same file: nothing happens, no second box
    EXPECT_EQ(dialogs.boxes.size(), 1u);

    player.Initialize(Tone("Info/Sounds/one.wav", 1.0));  // a good file works again
    EXPECT_TRUE(player.HasStream());
    EXPECT_DOUBLE_EQ(player.GetDuration(), 1.0);
}

TEST_F(Player, AMissingFileShowsTheBoxToo) {
    DShowObj player;
    player.Initialize(GamePath("Info/Sounds/nowhere.wma"));
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_NE(dialogs.boxes[0].text.find("nowhere.wma"), std::string::npos);
    ExpectInert(player);
}

// Only the stream goes: the name can still be read, while every other getter falls back to 0.
TEST_F(Player, RemoveDropsTheStreamButKeepsTheName) {
    const std::string one = Tone("Info/Sounds/one.wav", 1.0);
    DShowObj player;
    player.Initialize(one);
    player.Remove();
    EXPECT_EQ(player.FileName(), one);
    ExpectInert(player);
}

TEST_F(Player, WithoutAnAudioSystemNothingOpens) {
    // SetUp has already started the audio system, so it is taken down here. TearDown calls
    // Shutdown a second time, which therefore has to be harmless.
    AudioSystem::Shutdown();
    DShowObj player;
    player.Initialize(Tone("Info/Sounds/one.wav", 1.0));
    ExpectInert(player);
}

TEST_F(Player, PlayersOfOneFileRunIndependently) {
    const std::string one = Tone("Info/Sounds/one.wav", 1.0);
    DShowObj first, second;
    first.Initialize(one);
    second.Initialize(one);
    first.Play();
    // The first player gets 600 + 400 ms and ends, while the second has only the last 400 ms; a
    // shared position would make them agree.
    clock.Advance(600);
    second.Play();
    clock.Advance(400);
    EXPECT_FALSE(first.StillPlaying(0));
    EXPECT_TRUE(second.StillPlaying(0));
    EXPECT_NEAR(second.GetPosition(), 0.4, 1e-9);
}

// The guide's lines are known while they play, and the last one stays known for saying again;
// effects are neither.
TEST_F(Player, TheLineSpokenNowAndTheLastOneAreKnownEffectsAreNot) {
    auto* audio = AudioSystem::Get();
    // The speech folder marks a spoken line in either letter case; the file under "sounds" is an
    // effect.
    const std::string hello = Tone("Info/doctor/speech/hello.wav", 1.0);
    const std::string bye = Tone("Info/doctor/Speech/bye.wav", 0.5);
    const std::string bang = Tone("Info/sounds/bang.wav", 2.0);
    DShowObj first, second, effect;
    first.Initialize(hello);
    second.Initialize(bye);
    effect.Initialize(bang);
    // Opening a line does not count as speaking it; only Play does.
    EXPECT_EQ(audio->SpeakingNow(), "");
    EXPECT_EQ(audio->LastSpeech(), "");

    // From here on hello runs from 0 to 1000 ms, bye from 200 to 700 ms and bang from 0 to 2000
    // ms. The checks fall at 0, 200, 700 and 1000 ms.
    effect.Play();
    first.Play();
    EXPECT_EQ(audio->SpeakingNow(), hello);
    clock.Advance(200);
    second.Play();
    EXPECT_EQ(audio->SpeakingNow(), bye) << "the line started last is the one shown";
    clock.Advance(500);
    EXPECT_EQ(audio->SpeakingNow(), hello) << "the first still speaks after the second ended";
    clock.Advance(300);
    EXPECT_EQ(audio->SpeakingNow(), "") << "an effect still playing is no spoken line";
    // The last line is the one started last, although hello went on for longer.
    EXPECT_EQ(audio->LastSpeech(), bye);
}

}  // namespace
}  // namespace zg::test
