// Sound states on the silent output: the ".wav" to ".wma" rewrite, players shared by an
// object's sound states, global sound states with players of their own, and unplayable ones.
#include <gtest/gtest.h>

#include <memory>

#include "sound/media_sound_state.h"
#include "sound_fixture.h"

namespace zg::test {
namespace {

using SoundStates = SoundTest;

// The match includes the dot, so "wave.wav" keeps its "wave". It is also not tied to the end of
// the name: in "x.wav.wav" the first match changes and the last stays.
TEST(WavToWma, ReplacesTheFirstWavIgnoringCase) {
    struct Case {
        const char* given;
        const char* expected;
    };
    for (const Case c : {Case{"a.wav", "a.wma"},
                         {"Speech\\Hello.WAV", "Speech\\Hello.wma"},
                         {"x.wav.wav", "x.wma.wav"},
                         {"wave.wav", "wave.wma"},
                         {"tune.wma", "tune.wma"},
                         {"tune.mp3", "tune.mp3"},
                         {".Wav", ".wma"},
                         {"", ""}}) {
        EXPECT_EQ(WavToWma(c.given), c.expected) << c.given;
    }
}

// The whole text must equal "loop" in any letter case. One state serves all the rows, so "noloop"
// after "LOOP" also shows that looping is switched off again.
TEST(SetLoopState, OnlyTheWordLoopLoops) {
    MediaSoundState state("x");
    for (const auto& [text, loops] : std::vector<std::pair<std::string, bool>>{{"loop", true},
                                                                               {"LOOP", true},
                                                                               {"noloop", false},
                                                                               {"loops", false},
                                                                               {"", false},
                                                                               {"once", false}}) {
        state.SetLoopState(text);
        EXPECT_EQ(state.DoWeLoop(), loops) << text;
    }
}

TEST_F(SoundStates, AWavLinePlaysTheWmaOfTheSameNameWhateverItsCase) {
    // Only the .wma is written, and its case differs from the name asked for. Sound() keeps the
    // caller's spelling with the new extension, and the resolver finds the real file.
    Tone("Info/Sounds/Hello.wma", 1.0);
    auto player = std::make_shared<DShowObj>();
    MediaSoundState state("hello", player);
    // The flag is false for states that were handed a player and true for global ones, which make
    // their own.
    state.Initialize(GamePath("info/sounds/HELLO.WAV"), false);
    EXPECT_EQ(state.Sound(), GamePath("info/sounds/HELLO.wma"));
    ASSERT_TRUE(state.Playable());

    state.PlaySound();
    EXPECT_TRUE(state.Opened());
    EXPECT_EQ(player->FileName(), state.Sound());
    EXPECT_DOUBLE_EQ(player->GetDuration(), 1.0);
    EXPECT_TRUE(state.IsPlaying());
    clock.Advance(1000);
    EXPECT_FALSE(state.IsPlaying());
}

TEST_F(SoundStates, AMissingFileMakesTheStateUnplayableAndLeavesThePlayerAlone) {
    // The object's player is busy with another sound state's file.
    const std::string other = Tone("Info/Sounds/other.wma", 1.0);
    auto player = std::make_shared<DShowObj>();
    player->Initialize(other);
    player->Play();

    MediaSoundState withParent("gone", player);
    withParent.Initialize(GamePath("Info/Sounds/gone.wav"), false);
    EXPECT_FALSE(withParent.Playable());
    withParent.PlaySound();
    withParent.StopSound();
    // The shared player is busy, yet the answer is false: an unplayable state does not ask its
    // player, or it would seem to play another state's sound.
    EXPECT_FALSE(withParent.IsPlaying());
    EXPECT_FALSE(withParent.Opened());
    EXPECT_EQ(player->FileName(), other);
    EXPECT_TRUE(player->StillPlaying(0));
    clock.Advance(300);
    EXPECT_NEAR(player->GetPosition(), 0.3, 1e-9) << "the other sound was neither stopped nor restarted";

    // A global state whose file does not exist gets no player at all, and since nothing is ever
    // opened, no box appears.
    MediaSoundState global("gone");
    global.Initialize(GamePath("Info/Sounds/gone.wav"), true);
    EXPECT_FALSE(global.Playable());
    EXPECT_EQ(global.OwnPlayer(), nullptr);
    global.PlaySound();
    EXPECT_FALSE(global.IsPlaying());
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(SoundStates, AnObjectsSoundStatesShareItsPlayerSoStartingOneStopsTheOther) {
    auto player = std::make_shared<DShowObj>();
    MediaSoundState hello("hello", player), bye("bye", player);
    hello.Initialize(Tone("Info/Sounds/hello.wma", 1.0), false);
    bye.Initialize(Tone("Info/Sounds/bye.wma", 2.0), false);

    // The clock reads 0 here. Bye starts at 500 ms and lasts until 2500 ms, so the check at 1500
    // ms lies past hello's own end at 1000 ms.
    hello.PlaySound();
    clock.Advance(500);
    bye.PlaySound();
    EXPECT_EQ(player->FileName(), bye.Sound());
    clock.Advance(1000);
    EXPECT_TRUE(bye.IsPlaying()) << "hello's end would have come by now";
    EXPECT_TRUE(hello.IsPlaying()) << "both ask the one player";
    clock.Advance(1000);
    EXPECT_FALSE(bye.IsPlaying());
}

TEST_F(SoundStates, PlayingAgainRestartsWithoutReopening) {
    auto player = std::make_shared<DShowObj>();
    MediaSoundState state("hello", player);
    state.Initialize(Tone("Info/Sounds/hello.wma", 1.0), false);
    state.PlaySound();
    // Opening a file sets the volume to 0, so -700 serves as a mark that survives only if the file
    // stays open.
    int32_t volume = -700;
    state.SetVolume(volume);
    clock.Advance(600);

    state.PlaySound();
    EXPECT_DOUBLE_EQ(player->GetPosition(), 0.0);
    EXPECT_EQ(player->GetVolume(), -700) << "reopening would have reset the volume";
    // The full second counts from the second PlaySound; without the restart only 400 ms would be
    // left.
    clock.Advance(999);
    EXPECT_TRUE(state.IsPlaying());
    clock.Advance(1);
    EXPECT_FALSE(state.IsPlaying());
}

// The player exists from Initialize on, but its file is opened by the first PlaySound. Rate and
// volume are set after that, because a player without a stream ignores them and opening a file
// resets them.
TEST_F(SoundStates, AGlobalStateOpensItsOwnPlayerOnceAndControlsIt) {
    MediaSoundState music("music");
    music.Initialize(Tone("info/vintage.wma", 3.0), true);
    ASSERT_TRUE(music.Playable());
    ASSERT_NE(music.OwnPlayer(), nullptr);
    EXPECT_FALSE(music.Opened()) << "the file is opened when first played";
    music.SetLoopState("loop");
    EXPECT_TRUE(music.DoWeLoop());

    music.PlaySound();
    double rate = 1.0;
    int32_t volume = -1500;
    music.SetRate(rate);
    music.SetVolume(volume);
    EXPECT_EQ(music.OwnPlayer()->GetVolume(), -1500);
    // The music is paused at 1.0 s, and the ten seconds that follow neither move it nor end it.
    clock.Advance(1000);
    music.Pause();
    clock.Advance(10000);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_NEAR(music.OwnPlayer()->GetPosition(), 1.0, 1e-9);

    double position = 2.5;
    music.SetPosition(position);
    EXPECT_DOUBLE_EQ(music.OwnPlayer()->GetPosition(), 2.5);

    music.PlaySound();  // from the beginning, on the same opened file
    EXPECT_EQ(music.OwnPlayer()->GetVolume(), -1500);
    // A whole 3.0 s run follows, not the half second that was left at 2.5.
    clock.Advance(3000);
    EXPECT_FALSE(music.IsPlaying());

    music.StopSound();
    EXPECT_DOUBLE_EQ(music.OwnPlayer()->GetPosition(), 0.0);
}

// A state using its object's player leaves the position alone: it stays at the 0.2 s already
// played instead of jumping to 0.8.
TEST_F(SoundStates, SetPositionReachesOnlyAnOwnPlayer) {
    auto player = std::make_shared<DShowObj>();
    MediaSoundState state("hello", player);
    state.Initialize(Tone("Info/Sounds/hello.wma", 1.0), false);
    state.PlaySound();
    clock.Advance(200);
    double position = 0.8;
    state.SetPosition(position);
    EXPECT_NEAR(player->GetPosition(), 0.2, 1e-9);
}

// LoadSound puts the file into the player, shared or own, but does not start it. IsPlaying is
// still true after five seconds, as it only turns false at an end.
TEST_F(SoundStates, LoadSoundOpensAheadWithoutPlaying) {
    auto player = std::make_shared<DShowObj>();
    MediaSoundState state("hello", player);
    state.Initialize(Tone("Info/Sounds/hello.wma", 1.0), false);
    state.LoadSound();
    EXPECT_TRUE(state.Opened());
    EXPECT_EQ(player->FileName(), state.Sound());
    EXPECT_DOUBLE_EQ(player->GetDuration(), 1.0);
    clock.Advance(5000);
    EXPECT_TRUE(state.IsPlaying()) << "loaded, not started: nothing has completed";

    MediaSoundState global("jingle");
    global.Initialize(Tone("Info/Sounds/jingle.wma", 0.5), true);
    global.LoadSound();
    EXPECT_TRUE(global.Opened());
    EXPECT_DOUBLE_EQ(global.OwnPlayer()->GetDuration(), 0.5);

    // With no file there is nothing to load, so the state does not count as opened.
    MediaSoundState missing("missing");
    missing.Initialize(GamePath("Info/Sounds/missing.wma"), true);
    missing.LoadSound();
    EXPECT_FALSE(missing.Opened());
}

// Playable only tells that the file exists, so the failure shows at the first PlaySound. The
// player remembers the name it tried, so playing again brings no second box.
TEST_F(SoundStates, AnUndecodableFileShowsTheBoxAndTheStateEndsAtOnce) {
    MediaSoundState global("garbled");
    global.Initialize(Fixture("garbled.wma", "Info/Sounds/garbled.wma"), true);
    EXPECT_TRUE(global.Playable()) << "the file exists; only opening it fails";
    global.PlaySound();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].title, "Zindle's Genius");
    EXPECT_FALSE(global.IsPlaying()) << "a state waiting for this sound must not wait forever";
    global.PlaySound();
    EXPECT_EQ(dialogs.boxes.size(), 1u);
}

TEST_F(SoundStates, AStateWithoutParentFreesItsPlayerWithIt) {
    const std::string path = Tone("Info/Sounds/hello.wma", 1.0);
    // A weak pointer watches the decoded sound without keeping it alive; a shared one would make
    // the last check fail.
    std::weak_ptr<SoundHandle> decoded;
    {
        MediaSoundState global("hello");
        global.Initialize(path, true);
        global.PlaySound();
        // The handle from the cache lives only for this statement. That it has not expired on the
        // next line shows that something else, the state's player, holds the same sound.
        decoded = AudioSystem::Get()->Cache().Open(files.Resolve(path));
        EXPECT_FALSE(decoded.expired());
    }
    // The cache must not keep sounds alive by itself either, or this would still be false after
    // the state is gone.
    EXPECT_TRUE(decoded.expired()) << "the player and its sound went with the sound state";
}

}  // namespace
}  // namespace zg::test
