// An object's sound file: own sound states on the object's one player, shared global ones.
#include <memory>

#include "engine_fixture.h"
#include "sound/audio_system.h"
#include "sound/media_sound_state.h"

namespace zg::test {
namespace {

class SoundFileTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        AudioSystem::Init({.silent = true});
        chime = std::make_shared<MediaSoundState>("chime");
        chime->Initialize(Globals().AppPath + "\\Info\\Speaker\\hello.wav", true);
        Globals().GlobalSoundStates.Add("chime", chime);
    }
    void TearDown() override {
        chime.reset();
        ResetGlobals();
        AudioSystem::Shutdown();
        EngineTest::TearDown();
    }
    std::shared_ptr<MediaSoundState> chime;
};

TEST_F(SoundFileTest, ReadsOwnAndGlobalSoundStates) {
    auto speaker = Load("\\Info\\Speaker\\speakerheader.txt");
    ASSERT_TRUE(speaker);
    auto& sounds = speaker->SoundStates();
    ASSERT_EQ(sounds.Count(), 4);  // hello, greet, chime, bell; the missing global and the duplicate go
    auto hello = std::dynamic_pointer_cast<MediaSoundState>(*sounds.Find("hello"));
    auto greet = std::dynamic_pointer_cast<MediaSoundState>(*sounds.Find("GREET"));
    ASSERT_TRUE(hello && greet);
    // ".wav" is played as the ".wma" of the same name; both share the object's one player.
    EXPECT_TRUE(IContains(hello->Sound(), "hello.wma"));
    EXPECT_TRUE(hello->Playable());
    EXPECT_EQ(hello->ParentPlayer(), speaker->MediaPlayer());
    EXPECT_EQ(greet->ParentPlayer(), speaker->MediaPlayer());
    EXPECT_FALSE(hello->DoWeLoop());
    EXPECT_TRUE(greet->DoWeLoop());
    EXPECT_TRUE(greet->Opened());  // the "load" option opens it at once
    EXPECT_FALSE(hello->Opened());
    // Global entries are the registry's own objects, under their own name or under line 1.
    EXPECT_EQ(*sounds.Find("chime"), chime);
    EXPECT_EQ(*sounds.Find("bell"), chime);
    ASSERT_EQ(dataErrors.size(), 2u);
    EXPECT_NE(dataErrors[0].find("none"), std::string::npos);
    EXPECT_NE(dataErrors[1].find("duplicate"), std::string::npos);
}

TEST_F(SoundFileTest, AStateSoundPlaysOnTheClockAndStops) {
    auto speaker = Load("\\Info\\Speaker\\speakerheader.txt");
    ASSERT_TRUE(speaker);
    speaker->TurnOn();
    speaker->ProcessState("talk");
    auto hello = *speaker->SoundStates().Find("hello");
    EXPECT_TRUE(hello->IsPlaying());
    Tick(200);
    EXPECT_TRUE(hello->IsPlaying());
    Tick(200);  // the sound lasts 0.32 s
    EXPECT_FALSE(hello->IsPlaying());
    speaker->ProcessState("talk");
    EXPECT_TRUE(hello->IsPlaying());  // again from the beginning
    speaker->TurnOff();
    speaker->Release(true);
}

}  // namespace
}  // namespace zg::test
