// GameObjectMemento: the part of an object tree that outlives a screen dropped from the screen
// cache or a saved game: each object's state, position and visibility, and the same for its
// children, recursively. GameObject::CreateMemento fills one, GameObject::LoadMemento applies
// one (game_object.h).
//
// The record in a saved file, one value per line:
//
//     begin
//     <object name>
//     <state name>
//     <x, decimal>
//     <y, decimal>
//     True | False
//     <one complete record per child, each starting with its own "begin">
//     end
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/keyed_collection.h"

namespace zg {

class TextReader;

// How far LoadFromFile got.
enum class MementoReadStatus {
    // The whole record, down to its "end" line.
    Complete,
    // The record's own six lines were sound, but a child record or the closing "end" was not:
    // the memento holds what was read before the damage. Reading must stop there.
    Partial,
    // The record's own lines were cut short or not what the format expects: nothing usable.
    Unusable,
};

struct MementoReadResult {
    MementoReadStatus status = MementoReadStatus::Complete;
    // Where the damage was found (1-based line of the file) and what it was; 0 and empty when
    // the record is complete.
    int line = 0;
    std::string problem;
};

class GameObjectMemento {
  public:
    std::string m_strObjectName;
    // The state to restore.
    std::string m_strCurrentState;
    // Position relative to the parent.
    int16_t m_nCurrentX = 0;
    int16_t m_nCurrentY = 0;
    bool m_bIsVisible = true;
    // One per child, keyed by the child's name, in the children's order.
    KeyedCollection<std::shared_ptr<GameObjectMemento>> m_ptrMementoChildren;

    // Appends the record, its children's records in collection order, then "end".
    void SaveToFile(std::vector<std::string>& savedFile) const;

    // Reads a record whose "begin" line the caller has already consumed: name, state, x, y and
    // visibility ("True" or "False" in any letter case), then child records until a line that
    // is "end" (ignoring case). Damage (the file ending early, a number or visibility line that
    // is neither, a line where a child's "begin" or the "end" belongs) stops the reading; the
    // result says how much of the record is usable and where the damage is. Two child records
    // of the same name keep the first.
    MementoReadResult LoadFromFile(TextReader& savedFile);
};

}  // namespace zg
