/*
 * Gathers the component types a menu scene may use into one registry, joining the shared interface
 * and media types with the menu behaviours; a new menu behaviour has to be added here before a
 * screens file can name it.
 */
#include "app/menu/MenuTypes.h"

#include "app/menu/HoldToConfirm.h"
#include "app/menu/KeyRemapRow.h"
#include "app/menu/MenuFocus.h"
#include "app/menu/PauseMenu.h"
#include "app/menu/RunBanner.h"
#include "app/menu/SettingSlider.h"
#include "app/menu/SettingToggle.h"
#include "app/menu/TouchLayoutEditor.h"
#include "platform/media/MediaTypes.h"
#include "platform/ui/UiTypes.h"

namespace hex {

const TypeRegistry& menuTypes() {
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const TypeRegistry registry = [] {
        TypeRegistry r;
        registerUiTypes(r);
        registerMediaTypes(r); // a menu may play a sound
        r.add(PauseMenu::type());
        r.add(HoldToConfirm::type());
        r.add(SettingSlider::type());
        r.add(SettingToggle::type());
        r.add(KeyRemapRow::type());
        r.add(TouchLayoutEditor::type());
        r.add(RunBanner::type());
        r.add(MenuFocus::type());
        return r;
    }();
    return registry;
}

} // namespace hex
