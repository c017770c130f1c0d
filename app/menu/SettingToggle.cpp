/*
 * Ties a label to one on-or-off member of the shell's settings, found by name through
 * Settings::findSwitch at each use, so no copy of the value is kept here and a change made
 * elsewhere shows on the next Update.
 */
#include "app/menu/SettingToggle.h"

#include "app/menu/ShellAccess.h"
#include "platform/serial/Describe.h"
#include "platform/serial/FieldEntries.h"
#include "platform/ui/Text.h"

namespace hex {

const ComponentType& SettingToggle::type() {
    static const DescribedType d =
        Describe<SettingToggle>("SettingToggle")
            .fieldsOf(FieldTable{{checkedField<SettingToggle>(
                "setting", &SettingToggle::setting,
                [](const std::string& s) { return Settings::findSwitch(s) != nullptr; },
                "expected an on-or-off setting (fullscreen, batteryCap)")}})
            .field("label", &SettingToggle::label)
            .field("onText", &SettingToggle::onText)
            .field("offText", &SettingToggle::offText)
            .op("Toggle", &SettingToggle::Toggle)
            .done();
    return d.type;
}

void SettingToggle::Awake() {
    // Toggle() and show() dereference the lookup's result unchecked, so an unknown name has to
    // stop here.
    if (!Settings::findSwitch(setting))
        throw std::logic_error(gameObject().path() + ": SettingToggle.setting: no on-or-off setting \"" +
                               setting + "\"");
    // Called only for its throw: without a GameShell the error comes now, not at the first show().
    shellOf(*this);
}

void SettingToggle::Toggle() {
    bool& value = shellOf(*this).editSettings().*Settings::findSwitch(setting)->member;
    value = !value;
    show();
}

void SettingToggle::show() {
    if (Text* text = label.get())
        text->text = shellOf(*this).settings().*Settings::findSwitch(setting)->member ? onText : offText;
}

} // namespace hex
