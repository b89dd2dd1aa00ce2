/*
 * Ties each type keyword to a maker for one class and passes the pairs to RegisterObjectType in
 * table order. Keywords may share a class, as "doctor" and "patient" do, so the class alone does
 * not tell which keyword an object was made for.
 */
#include "screens/register_types.h"

#include "engine/object_types.h"
#include "screens/button_types.h"
#include "screens/interface_types.h"
#include "screens/setting_controls.h"

namespace zg {

void RegisterInterfaceTypes() {
    struct Entry {
        const char* keyword;
        ObjectMaker make;
    };
    // A further interface type needs one row here and its class's header above. The keywords are
    // string literals, so their pointers stay valid after this function returns.
    static constexpr Entry kTypes[] = {
        {"hall", MakeObject<ScreenObject>},
        {"overlay", MakeObject<ScreenObject>},
        {"menu", MakeObject<MenuObject>},
        {"button", MakeObject<ButtonObject>},
        {"dialog", MakeObject<ButtonObject>},
        {"key", MakeObject<ButtonObject>},
        {"background", MakeObject<BackgroundObject>},
        {"keybutton", MakeObject<KeyButtonObject>},
        {"unlockablebutton", MakeObject<UnlockableButton>},
        {"questionbutton", MakeObject<QuestionButton>},
        {"shootingStar", MakeObject<shootingStar>},
        {"critterobject", MakeObject<CritterObject>},
        {"doctor", MakeObject<PatientObject>},
        {"patient", MakeObject<PatientObject>},
        {"subgame", MakeObject<SubgameObject>},
        {"tool", MakeObject<ToolObject>},
        {"bodyview", MakeObject<BodyViewObject>},
        {"questionobject", MakeObject<QuestionObject>},
        {"puzzlebutton", MakeObject<PuzzleButtonObject>},
        {"setting", MakeObject<SettingControl>},
        {"settingsdoor", MakeObject<SettingsDoor>},
    };
    for (const Entry& type : kTypes) RegisterObjectType(type.keyword, type.make);
}

}  // namespace zg
