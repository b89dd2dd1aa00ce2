// The decorated buttons: which effect each makes, where it is placed, and what each draws.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "interface_fixture.h"
#include "platform/random.h"
#include "screens/button_types.h"

namespace zg {
namespace {

using test::InterfaceTest;
using Op = RecordingDevice::Op;

// The index of the first call of kind `op`, or -1.
int FirstOf(const std::vector<RecordingDevice::Call>& calls, Op op) {
    // Check with Count that the call exists before using the result: -1 is no index, and in an
    // order test it would pass as earlier than every call.
    for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].op == op) return static_cast<int>(i);
    }
    return -1;
}

// The centre the buttons place their effects at: the middle, 5 pixels to the left.
void ExpectCentred(const Effect& effect, const GameObject& button) {
    // A button without a size would hide a missing half-width or half-height. For one 48 wide at x
    // 376, the effect's x is 376 + 24 - 5 = 395.
    ASSERT_GT(button.width(), 0);
    ASSERT_GT(button.height(), 0);
    EXPECT_FLOAT_EQ(effect.EmitterX(), button.xpos() + button.width() / 2.0f - 5.0f);
    EXPECT_FLOAT_EQ(effect.EmitterY(), button.ypos() + button.height() / 2.0f);
}

TEST_F(InterfaceTest, AKeyButtonDrawsOnlyItsSwirl) {
    auto key = LoadAs<KeyButtonObject>("Interface\\keybuttonheader.txt");
    // The child must exist, or finding no strip below would not show that the button leaves it
    // undrawn.
    ASSERT_NE(ChildOf(key, "lever"), nullptr);
    EXPECT_TRUE(DrawOnce(*key).empty());
    key->TurnOn();
    const colWormhole* swirl = key->Swirl();
    ASSERT_NE(swirl, nullptr);
    EXPECT_EQ(swirl->ParticleCounts, 400);
    EXPECT_EQ(swirl->PointSize(), 50.0f);
    EXPECT_EQ(swirl->TextureSelector(), 1);
    ExpectCentred(*swirl, *key);
    const auto calls = DrawOnce(*key);
    EXPECT_EQ(Count(calls, Op::Strip), 0) << "neither its frames nor its child's";
    ASSERT_EQ(Count(calls, Op::Points), 1);
    EXPECT_EQ(calls[FirstOf(calls, Op::Points)].vertices.size(), 400u);
    key->TurnOff();
    // The button gives up its effect on TurnOff, so the pointer taken above must not be used any
    // more.
    EXPECT_EQ(key->Swirl(), nullptr);
    EXPECT_TRUE(DrawOnce(*key).empty());
}

TEST(UnlockableEffect, TenthsOfTheDrawRoundedPickTheEffect) {
    struct Case {
        double r;
        std::type_index type;
        int32_t count;
    };
    // The draw times 10, rounded with halves to even: 0.049 gives 0.49 and so 0, the wormhole;
    // 0.0500001 gives just over 0.5 and so 1, the plasma; 0.999 gives 10, still the plasma.
    const Case cases[] = {
        {0.0, typeid(colWormhole), 500},          {0.049, typeid(colWormhole), 500},
        {0.05, typeid(colWormhole), 500},  // 0.5 goes to the even 0
        {0.0500001, typeid(colGreenPlasma), 300}, {0.5, typeid(colGreenPlasma), 300},
        {0.999, typeid(colGreenPlasma), 300},
    };
    for (const Case& c : cases) {
        auto effect = MakeUnlockableEffect(c.r);
        EXPECT_EQ(std::type_index(typeid(*effect)), c.type) << c.r;
        EXPECT_EQ(effect->ParticleCounts, c.count) << c.r;
    }
}

TEST_F(InterfaceTest, AnUnlockableButtonDrawsOneFreshEffectUnderItself) {
    // A seed whose first draw gives the wormhole, and one that gives the plasma.
    uint64_t wormholeSeed = 0, plasmaSeed = 0;
    // Seeds start at 1 because 0 marks a kind not yet found. The search stops once both are known;
    // until then a later seed replaces an earlier one of its kind.
    for (uint64_t seed = 1; seed < 1000 && (wormholeSeed == 0 || plasmaSeed == 0); ++seed) {
        // The line below rounds as MakeUnlockableEffect does, so the first draw after a seed
        // foretells the button's choice.
        SeedRandom(seed);
        (std::lrint(10.0 * Rnd()) == 0 ? wormholeSeed : plasmaSeed) = seed;
    }
    ASSERT_NE(wormholeSeed, 0u);
    auto button = LoadAs<UnlockableButton>("Interface\\unlockableheader.txt");
    for (const auto& [seed, type] :
         {std::pair<uint64_t, std::type_index>{wormholeSeed, typeid(colWormhole)},
          std::pair<uint64_t, std::type_index>{plasmaSeed, typeid(colGreenPlasma)}}) {
        // Seeded right before TurnOn, so that its choice uses the first draw, the one the search
        // looked at.
        SeedRandom(seed);
        button->TurnOn();
        ASSERT_NE(button->Effect(), nullptr);
        EXPECT_EQ(std::type_index(typeid(*button->Effect())), type);
        ExpectCentred(*button->Effect(), *button);
    }
    // Turned on twice: still one effect, drawn before the button's own frame.
    const auto calls = DrawOnce(*button);
    // Two would mean that the second TurnOn kept the first effect as well.
    EXPECT_EQ(Count(calls, Op::Points), 1);
    ASSERT_EQ(Count(calls, Op::Strip), 1);
    EXPECT_LT(FirstOf(calls, Op::Points), FirstOf(calls, Op::Strip));
}

TEST_F(InterfaceTest, AQuestionButtonSparklesOnlyWhileHighlighted) {
    auto button = LoadAs<QuestionButton>("Interface\\questionbuttonheader.txt");
    button->TurnOn();
    const colButtonHighlight* ring = button->Highlight();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->ParticleCounts, 100);
    EXPECT_EQ(ring->TextureSelector(), 1);
    // The plain middle of the button, without the 5 pixels that ExpectCentred takes off.
    EXPECT_EQ(ring->EmitterX(), 376 + 24);
    EXPECT_EQ(ring->EmitterY(), 276 + 24);
    const std::pair<const char*, bool> states[] = {
        {"highlight", true}, {"default", false}, {"pressed", false}};
    for (const auto& [state, sparkles] : states) {
        SCOPED_TRACE(state);
        button->ProcessState(state);
        device.calls.clear();
        clock.Advance(35);
        button->RefreshDirectX(nullptr, 10, 20, 1);
        const auto& calls = device.calls;
        ASSERT_EQ(Count(calls, Op::Strip), 1);
        ASSERT_EQ(Count(calls, Op::Points), sparkles ? 1 : 0);
        if (!sparkles) continue;
        EXPECT_GT(FirstOf(calls, Op::Points), FirstOf(calls, Op::Strip)) << "drawn over the button";
        // At the corner on screen: the offsets plus the position, not the +24 point.
        EXPECT_EQ(ring->EmitterX(), 10 + 376);
        EXPECT_EQ(ring->EmitterY(), 20 + 276);
    }
    // The highlighted draw set the emitter to 386, 296. SetYpos puts back both coordinates, not
    // just y: x to 400, and y to 100 + 24 = 124.
    button->SetYpos(100);
    EXPECT_EQ(ring->EmitterX(), 376 + 24);
    EXPECT_EQ(ring->EmitterY(), 100 + 24);
}

TEST(PuzzleButtonDecoration, EighthsOfTheDrawRoundedPickTheDecoration) {
    struct Case {
        double r;
        std::type_index type;
        int32_t count;
    };
    // The draw times 8, rounded with halves to even, picks the case: 0.125 gives 1, the galaxy,
    // and 0.5 gives 4, the blue twirl. Draws above 0.8125 round to 7 or 8, and both give the
    // plasma.
    const Case cases[] = {
        {0.0, typeid(colWormhole), 400},       {0.0625, typeid(colWormhole), 400},   // 0.5 to the even 0
        {0.125, typeid(colGalaxy), 300},       {0.1875, typeid(colRedFlower), 150},  // 1.5 to 2
        {0.375, typeid(colRedTwirl), 25},      {0.5, typeid(colBlueTwirl), 20},
        {0.625, typeid(colAnimatedSign), 100}, {0.8125, typeid(colAtomic), 300},     // 6.5 to 6
        {0.875, typeid(colGreenPlasma), 300},  {0.99, typeid(colGreenPlasma), 300},  // 8 as 7
    };
    for (const Case& c : cases) {
        auto effect = MakePuzzleButtonDecoration(c.r);
        EXPECT_EQ(std::type_index(typeid(*effect)), c.type) << c.r;
        EXPECT_EQ(effect->ParticleCounts, c.count) << c.r;
    }
}

TEST_F(InterfaceTest, APuzzleButtonDecoratesItselfInItsDefaultAndHighlightStates) {
    auto button = LoadAs<PuzzleButtonObject>("Interface\\puzzlebuttonheader.txt");
    // The first draw after the seed names the decoration; the same seed is set again below so that
    // TurnOn makes the same draw.
    SeedRandom(11);
    const std::type_index expected = typeid(*MakePuzzleButtonDecoration(Rnd()));
    SeedRandom(11);
    button->TurnOn();
    const SelectedTextureEffect* decoration = button->Decoration();
    ASSERT_NE(decoration, nullptr);
    EXPECT_EQ(std::type_index(typeid(*decoration)), expected);
    EXPECT_EQ(decoration->TextureSelector(), 1);
    ExpectCentred(*decoration, *button);
    // The capitals check that the state name is matched ignoring case.
    const std::pair<const char*, bool> states[] = {
        {"default", true}, {"HIGHLIGHT", true}, {"pressed", false}};
    for (const auto& [state, decorated] : states) {
        SCOPED_TRACE(state);
        button->ProcessState(state);
        // The button draws its own frame whatever pass it is asked for.
        const auto calls = DrawOnce(*button, 3);
        ASSERT_EQ(Count(calls, Op::Strip), 1);
        ASSERT_EQ(Count(calls, Op::Points), decorated ? 1 : 0);
        if (decorated) {
            // The decoration lies under the button's frame, unlike the question button's sparkle,
            // which lies over it.
            EXPECT_LT(FirstOf(calls, Op::Points), FirstOf(calls, Op::Strip));
        }
    }
}

}  // namespace
}  // namespace zg
