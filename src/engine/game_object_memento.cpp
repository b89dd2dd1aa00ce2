// GameObject: making and applying mementos, and reading a record's header from a saved file.
#include <memory>
#include <string>

#include "engine/game_object.h"
#include "engine/globals.h"
#include "engine/memento.h"
#include "engine/strings.h"
#include "platform/files.h"

namespace zg {

void GameObject::CreateMemento(GameObjectMemento& memento) {
    // A state played with RunState is transient: the object is saved as it will be once the
    // remembered states have played out.
    memento.m_strCurrentState = m_ptrStateStack.empty() ? CurrentState() : m_ptrStateStack.front();
    memento.m_nCurrentX = m_nXPos;
    memento.m_nCurrentY = m_nYPos;
    memento.m_bIsVisible = m_bVisible;
    memento.m_strObjectName = m_strObjectName;
    for (const auto& child : LiveChildren()) {
        auto childMemento = std::make_shared<GameObjectMemento>();
        child->CreateMemento(*childMemento);
        memento.m_ptrMementoChildren.Add(child->ObjectName(), std::move(childMemento));
    }
}

void GameObject::LoadMemento(const GameObjectMemento& memento) {
    // Entering the state may start sounds and scripts that reach back into this tree.
    std::shared_ptr<GameObject> keepAlive = weak_from_this().lock();
    GameObject::ProcessState(memento.m_strCurrentState);
    if (m_bReleased) return;
    m_strObjectName = memento.m_strObjectName;
    m_nXPos = memento.m_nCurrentX;
    m_nYPos = memento.m_nCurrentY;
    m_bVisible = memento.m_bIsVisible;

    for (const auto& childMemento : memento.m_ptrMementoChildren.Snapshot()) {
        if (!childMemento || m_bReleased) continue;
        bool matched = false;
        for (const auto& child : LiveChildren()) {
            if (!IEquals(child->ObjectName(), childMemento->m_strObjectName)) continue;
            matched = true;
            child->LoadMemento(*childMemento);
        }
        if (matched) continue;
        // A global object that "addglobalobj" had put on the screen comes back with it.
        std::shared_ptr<GameObject> global = FindGlobalObject(childMemento->m_strObjectName);
        if (!global || global->IsReleased()) continue;
        global->LoadMemento(*childMemento);
        m_children.Add(global->ObjectName(), global);
    }
}

std::string GameObject::GetObjHeader(TextReader& savedFile) {
    savedFile.NextLine();
    return savedFile.NextLine();
}

}  // namespace zg
