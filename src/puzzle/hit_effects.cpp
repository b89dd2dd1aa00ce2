/*
 * Turns a piece's effect name into running effects by looking it up in a constant table and
 * building what the row's kind asks for. MakeHitEffects finds the row and the piece's centre, then
 * Burst, MakeThrusts or MakeAnimal sets up the effect objects, and Started places and begins each
 * one before it goes into the returned list. The animal effect also takes a debris factory from a
 * slot shared by the whole program, so a replacement factory has to be set before the effects are
 * made.
 */
#include "puzzle/hit_effects.h"

#include <utility>

#include "effects/effects.h"
#include "engine/game_object.h"
#include "engine/globals.h"
#include "engine/strings.h"

namespace zg {

namespace {

// Selects both the effect class and where it starts. The switch in MakeHitEffects has no default,
// so a kind without a case there would yield an empty list.
enum class Kind { Fireworks, FireworksAtCorners, Fountain, FireFX, PureSmile, Thrusts, Animal };

// One row of settings. The particle count goes to each effect object made, not to the hit as a
// whole: "stareffect2" makes four bursts of 100. Thrusts do not read texVal, and Animal reads
// neither texVal nor size.
struct HitEffectEntry {
    const char* name;
    Kind kind;
    int32_t particles;
    int16_t texVal;
    float size;
};

// The search stops at the first match, so a second row with the same name would never be reached.
constexpr HitEffectEntry kHitEffects[] = {
    {"obstaclebasiceffect1", Kind::Fireworks, 100, 1, 10},
    {"obstaclebasiceffect2", Kind::Thrusts, 10, 0, 30},
    {"obstaclebasiceffect3", Kind::Fountain, 20, 5, 10},
    {"obstaclebasiceffect4", Kind::Animal, 1, 0, 0},
    {"gravitaseffect4", Kind::Animal, 1, 0, 0},
    {"planeteffect1", Kind::Fireworks, 100, 5, 10},
    {"planeteffect2", Kind::Fireworks, 50, 2, 50},
    {"planeteffect3", Kind::Fireworks, 100, 8, 20},
    {"stareffect1", Kind::Fireworks, 100, 4, 20},
    {"stareffect2", Kind::FireworksAtCorners, 100, 4, 10},
    {"stareffect3", Kind::Fireworks, 25, 8, 50},
    {"wormholeeffect1", Kind::Fireworks, 100, 8, 20},
    {"wormholeeffect2", Kind::FireFX, 100, 8, 20},
    {"wormholeeffect3", Kind::Fireworks, 100, 11, 20},
    {"gravitaseffect1", Kind::Fireworks, 25, 11, 50},
    {"gravitaseffect2", Kind::Fireworks, 75, 9, 20},
    {"gravitaseffect3", Kind::Fireworks, 25, 1, 50},
    {"sackyeffect3", Kind::PureSmile, 100, 1, 10},
    {"rewardquestion", Kind::Fireworks, 100, 4, 10},
};

// The debris object: a plain game object loaded as the "animal" button.
class GameObjectDebris final : public AnimalDebris {
  public:
    explicit GameObjectDebris(std::shared_ptr<GameObject> object) : m_object(std::move(object)) {}
    // Its animation timer must not outlive the effect.
    ~GameObjectDebris() override { m_object->TurnOff(); }
    int16_t X() const override { return m_object->xpos(); }
    int16_t Y() const override { return m_object->ypos(); }
    void MoveTo(int16_t x, int16_t y) override {
        m_object->SetXpos(x);
        m_object->SetYpos(y);
    }
    void Draw() override { m_object->RefreshDirectX(nullptr, 0, 0, 1); }

  private:
    // Shared ownership keeps the object alive until the destructor has turned it off.
    std::shared_ptr<GameObject> m_object;
};

// Builds the default debris object. The one name serves as both picture layer and sound, so "cow"
// adds the layer "cow" and runs "runsound cow".
std::shared_ptr<AnimalDebris> LoadDebris(const std::string& debrisName, int16_t x, int16_t y) {
    auto object = std::make_shared<GameObject>();
    int16_t width = 300;
    int16_t height = 300;
    object->LoadObject(
        "button", "animal",
        Globals().AppPath + "\\info\\globalreferences\\buttons\\spacedebris\\spacedebrisdata.txt", 1, nullptr,
        width, height, "Nothing", "unused", object->DrawingSurface());
    // The layer is handed over through a piece record, and this is done before the object is
    // turned on.
    PuzzlePieceMemento record;
    record.AddLayer(debrisName);
    object->SetPuzzlePieceInfo(record);
    object->TurnOn();
    object->SetXpos(x);
    object->SetYpos(y);
    bool isValid = true;
    // The validity flag is not read afterwards, so the debris is returned whatever the command
    // reports.
    object->Interpret("runsound " + debrisName, false, isValid);
    return std::make_shared<GameObjectDebris>(std::move(object));
}

// A static inside the function is set up on first use, so the slot already holds LoadDebris even
// if another file's start-up code asks for it early.
AnimalDebrisFactory& DebrisFactorySlot() {
    static AnimalDebrisFactory factory = LoadDebris;
    return factory;
}

// The last step for every effect: position first, then Begin. All settings must be in place before
// this call. Ownership passes through and comes back as the base type the list holds.
template <class T>
std::unique_ptr<Effect> Started(std::unique_ptr<T> effect, float x, float y) {
    effect->ReLocate(x, y);
    effect->Begin();
    return effect;
}

// Serves the effect classes that take all three numeric settings of a row. The result is not yet
// placed or begun; that is left to Started.
template <class T>
std::unique_ptr<T> Burst(const HitEffectEntry& entry) {
    auto effect = std::make_unique<T>();
    effect->ParticleCounts = entry.particles;
    effect->texVal = entry.texVal;
    effect->SetSize(entry.size);
    return effect;
}

// Sends four thrusts out from the same point, one along each diagonal. Each has the row's full
// count, so "obstaclebasiceffect2" with 10 makes 40 in total.
void MakeThrusts(const HitEffectEntry& entry, float cx, float cy, std::vector<std::unique_ptr<Effect>>& out) {
    static constexpr int16_t kVelocities[4][2] = {{-4, -4}, {4, 4}, {-4, 4}, {4, -4}};
    for (const auto& velocity : kVelocities) {
        auto thrust = std::make_unique<colCometThrust>();
        thrust->ParticleCounts = entry.particles;
        thrust->m_nStartVelX = velocity[0];
        thrust->m_nStartVelY = velocity[1];
        thrust->SetSize(entry.size);
        out.push_back(Started(std::move(thrust), cx, cy));
    }
}

void MakeAnimal(const HitEffectEntry& entry, float cx, float cy, std::vector<std::unique_ptr<Effect>>& out) {
    auto animal = std::make_unique<colAnimal>();
    animal->ParticleCounts = entry.particles;
    animal->m_nStartVelX = -4;
    animal->m_nStartVelY = -4;
    animal->m_strDebrisName = "cow";
    // Must be assigned before Started, which begins the effect at once.
    animal->m_debrisFactory = HitEffectDebrisFactory();
    out.push_back(Started(std::move(animal), cx, cy));
}

}  // namespace

void SetHitEffectDebrisFactory(AnimalDebrisFactory factory) {
    // Replacing an empty factory here means the slot never holds one, so its readers get something
    // they can call.
    DebrisFactorySlot() = factory ? std::move(factory) : AnimalDebrisFactory(LoadDebris);
}

// Refers to the slot itself, so a reference kept by the caller sees a later replacement.
const AnimalDebrisFactory& HitEffectDebrisFactory() {
    return DebrisFactorySlot();
}

std::vector<std::unique_ptr<Effect>> MakeHitEffects(const std::string& name, int16_t x, int16_t y,
                                                    int16_t width, int16_t height) {
    std::vector<std::unique_ptr<Effect>> made;
    const HitEffectEntry* entry = nullptr;
    for (const HitEffectEntry& candidate : kHitEffects) {
        if (IEquals(name, candidate.name)) {
            entry = &candidate;
            break;
        }
    }
    if (!entry) return made;  // "off", "false", "" and unknown names
    // Halved as a float, so an odd size keeps its half pixel: x = 100 with width 49 gives 124.5.
    const float cx = static_cast<float>(x) + static_cast<float>(width) / 2.0f;
    const float cy = static_cast<float>(y) + static_cast<float>(height) / 2.0f;
    switch (entry->kind) {
        case Kind::Fireworks:
            made.push_back(Started(Burst<colFireworks>(*entry), cx, cy));
            break;
        case Kind::FireworksAtCorners: {
            // The sum is made in int before the conversion, so a piece near the end of the 16-bit
            // range does not wrap round.
            const float right = static_cast<float>(x + width);
            const float bottom = static_cast<float>(y + height);
            const float corners[4][2] = {{static_cast<float>(x), static_cast<float>(y)},
                                         {right, static_cast<float>(y)},
                                         {static_cast<float>(x), bottom},
                                         {right, bottom}};
            // A piece at (100, 200) of 48 x 48 gets bursts at (100, 200), (148, 200), (100, 248)
            // and (148, 248).
            for (const auto& corner : corners)
                made.push_back(Started(Burst<colFireworks>(*entry), corner[0], corner[1]));
            break;
        }
        case Kind::Fountain:
            made.push_back(Started(Burst<colFountain>(*entry), cx, cy));
            break;
        case Kind::FireFX:
            made.push_back(Started(Burst<colFireFX>(*entry), cx, cy));
            break;
        case Kind::PureSmile:
            made.push_back(Started(Burst<colPureSmile>(*entry), cx, cy));
            break;
        case Kind::Thrusts:
            MakeThrusts(*entry, cx, cy, made);
            break;
        case Kind::Animal:
            MakeAnimal(*entry, cx, cy, made);
            break;
    }
    return made;
}

}  // namespace zg
