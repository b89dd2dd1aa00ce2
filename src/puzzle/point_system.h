// The point system ("pointsystem"): named point counters that scripts raise and lower with
// messages. Nothing in the game shows or reads them, and nothing saves them; they live as
// long as the object.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/keyed_collection.h"
#include "engine/object_types.h"

namespace zg {

struct PointItem {
    std::string m_strPointClassName;
    int16_t m_nPoints = 0;
};

class PointSystemObject : public ConcreteGameObject {
  public:
    // The counters, keyed by class name (ignoring case), in the order they were made.
    const KeyedCollection<PointItem>& PointItems() const { return m_ptrPointItems; }
    // The counter of that class, or null.
    const PointItem* FindPointItem(const std::string& className) const;

    // Word 0 of the "_"-separated message (ignoring case):
    //   "addclass_<class>": a counter at 0; a class that has one keeps it.
    //   "addpoints_<class>_<amount>_...": adds each amount to its class's counter, making the
    //       counter when there is none. round(u / 2) pairs are read, halves to even, u being
    //       the number of words after word 0: a lone trailing class name is left alone when u
    //       is 1, 5, 9 ..., and read as a pair without an amount when u is 3, 7 ...
    //   "removepoints_...": the same, subtracting.
    // A pair without an amount or with one that is not a number, and "addclass" without a
    // name, change nothing and are reported in the event log (in verify mode they also clear
    // isValid). Counters stop at the ends of the 16-bit range. In verify mode nothing changes.
    // Anything else goes to the common handling.
    void HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                       bool& isValid) override;

  private:
    void AddClass(const std::vector<std::string>& words, const std::string& message, bool verifyMode,
                  bool& isValid);
    void ChangePoints(const std::vector<std::string>& words, int sign, const std::string& message,
                      bool verifyMode, bool& isValid);
    void Warn(const std::string& finding, const std::string& message, bool verifyMode, bool& isValid) const;

    KeyedCollection<PointItem> m_ptrPointItems;
};

}  // namespace zg
