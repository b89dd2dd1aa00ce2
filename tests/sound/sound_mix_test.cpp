/*
 * Checks how a sound's path decides its kind and how the mix turns that kind into a volume factor.
 */
#include <gtest/gtest.h>

#include "sound/sound_mix.h"

namespace zg {
namespace {

TEST(SoundMixTest, EachKindOfSoundHasItsOwnVolumeAndMuteSilencesAll) {
    EXPECT_EQ(KindOfSound("/game\\info\\VINTAGE.wav"), SoundKind::Music);
    EXPECT_EQ(KindOfSound("\\Info\\GlobalReferences\\doctor\\speech\\goodjob.wav"), SoundKind::Speech);
    EXPECT_EQ(KindOfSound("/game/Info/GlobalReferences/doctor/Speech/hello.wma"), SoundKind::Speech);
    EXPECT_EQ(KindOfSound("\\Info\\GlobalReferences\\sounds\\click.wav"), SoundKind::Effect);
    // The name merely begins with "speech"; the paths above have it as a whole folder name.
    EXPECT_EQ(KindOfSound("\\Info\\speechless.wav"), SoundKind::Effect);

    SoundMix mix{.music = 0.25, .effects = 0.5, .speech = 2.0};
    EXPECT_DOUBLE_EQ(mix.Factor(SoundKind::Music), 0.25);
    EXPECT_DOUBLE_EQ(mix.Factor(SoundKind::Effect), 0.5);
    // The setting of 2.0 is held to 1.0.
    EXPECT_DOUBLE_EQ(mix.Factor(SoundKind::Speech), 1.0);
    mix.muted = true;
    EXPECT_DOUBLE_EQ(mix.Factor(SoundKind::Music), 0.0);
    EXPECT_DOUBLE_EQ(mix.Factor(SoundKind::Speech), 0.0);
}

}  // namespace
}  // namespace zg
