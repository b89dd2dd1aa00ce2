// The 36 concrete object types and the type factory that makes one from a header file.
#pragma once
#include <memory>
#include <string>

#include "engine/game_object.h"

namespace zg {

// The common base of the concrete types: a concrete type never releases its common part for
// good, so a global object survives every screen that lets it go.
class ConcreteGameObject : public GameObject {
  public:
    void Release(bool finalRelease) override;
};

class ScreenObject : public ConcreteGameObject {};
class ButtonObject : public ConcreteGameObject {};
class QuestionButton : public ConcreteGameObject {};
class CritterObject : public ConcreteGameObject {};
class PuzzleButtonObject : public ConcreteGameObject {};
class BackgroundObject : public ConcreteGameObject {};
class KeyButtonObject : public ConcreteGameObject {};
class UnlockableButton : public ConcreteGameObject {};
class shootingStar : public ConcreteGameObject {};
class PieMenuObject : public ConcreteGameObject {};
class SubgameObject : public ConcreteGameObject {};
class PatientObject : public ConcreteGameObject {};
class MenuObject : public ConcreteGameObject {};
class ToolObject : public ConcreteGameObject {};
class BodyViewObject : public ConcreteGameObject {};
class PointSystemObject : public ConcreteGameObject {};
class PuzzleObject : public ConcreteGameObject {};
class PlanetObject : public ConcreteGameObject {};
class QuestionObject : public ConcreteGameObject {};
class StarObject : public ConcreteGameObject {};
class WormholeObject : public ConcreteGameObject {};
class matter1 : public ConcreteGameObject {};
class ObstacleBasic : public ConcreteGameObject {};
class GravitasObject : public ConcreteGameObject {};
class TinkintasObject : public ConcreteGameObject {};
class GlobbyGlobaObject : public ConcreteGameObject {};
class ZiggyZaggyObject : public ConcreteGameObject {};
class StarryStoppyObject : public ConcreteGameObject {};
class SackyObject : public ConcreteGameObject {};
class StapeyObject : public ConcreteGameObject {};
class MiddlewayObject : public ConcreteGameObject {};
class TikitakiObject : public ConcreteGameObject {};
class SageyObject : public ConcreteGameObject {};
class SpecialForceObject : public ConcreteGameObject {};
class goal : public ConcreteGameObject {};
class ObstacleBounce : public ConcreteGameObject {};

// Makes the concrete object named by a type keyword (the whole header line 1, ignoring case);
// null for the play-area keywords and any other word.
std::shared_ptr<GameObject> CreateGameObject(const std::string& typeKeyword);

// Reads the header file at `headerPath` (a full game path), makes the concrete type its first
// line names and loads it with `parent` as its parent. Null when the file is missing or the
// type keyword makes no object.
std::shared_ptr<GameObject> LoadGameObjectFromFile(const std::string& headerPath,
                                                   SurfaceHandle drawingSurface, ParentLink parent);

}  // namespace zg
