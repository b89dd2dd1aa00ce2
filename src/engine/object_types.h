// The type factory: which concrete object a header file's type keyword makes.
//
// The engine knows the keywords and makes a plain ConcreteGameObject for each; the libraries
// that build the concrete types (screens, puzzle) register their makers at start-up, so the
// engine never depends on them.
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

using ObjectMaker = std::shared_ptr<GameObject> (*)();

template <class T>
std::shared_ptr<GameObject> MakeObject() {
    return std::make_shared<T>();
}

// Makes the concrete object named by a type keyword (the whole header line 1, ignoring case);
// null for the play-area keywords and any other word.
std::shared_ptr<GameObject> CreateGameObject(const std::string& typeKeyword);

// Sets the maker of a known keyword (ignoring case); false for a keyword the factory does not
// know. Registration happens once at start-up, before any object is loaded.
bool RegisterObjectType(const std::string& typeKeyword, ObjectMaker maker);
// Puts every keyword back to the plain ConcreteGameObject (tests).
void ResetObjectTypes();

// Reads the header file at `headerPath` (a full game path), makes the concrete type its first
// line names and loads it with `parent` as its parent. Null when the file is missing, the
// type keyword makes no object, or the header is already being loaded (an object that would
// contain itself, through its own children file or one of theirs).
std::shared_ptr<GameObject> LoadGameObjectFromFile(const std::string& headerPath,
                                                   SurfaceHandle drawingSurface, ParentLink parent);
// True while the object of `headerPath` (a full game path) or one of its children is loading.
bool IsHeaderBeingLoaded(const std::string& headerPath);

}  // namespace zg
