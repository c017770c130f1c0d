/*
 * Shows the keys bound to one action on one device and rebinds it on request. Listen() puts the
 * wait into the GameShell; Update() then looks for a press from the right device, writes the
 * binding into the settings and ends the wait. The label is rebuilt from the settings each frame,
 * so a key taken by another row disappears here without any message between rows.
 */
#include "app/menu/KeyRemapRow.h"

#include "app/menu/ShellAccess.h"
#include "foundation/Required.h"
#include "platform/serial/Describe.h"
#include "platform/serial/FieldEntries.h"
#include "platform/ui/Text.h"

namespace hex {

const ComponentType& KeyRemapRow::type() {
    static const DescribedType d = Describe<KeyRemapRow>("KeyRemapRow")
                                       .fieldsOf(FieldTable{{checkedField<KeyRemapRow>(
                                           "action", &KeyRemapRow::action,
                                           [](const std::string& a) { return actionFromName(a).has_value(); },
                                           "expected a game key (left, right, jump, interact)")}})
                                       .field("device", &KeyRemapRow::device)
                                       .field("label", &KeyRemapRow::label)
                                       .field("waitingText", &KeyRemapRow::waitingText)
                                       .op("Listen", &KeyRemapRow::Listen)
                                       .done();
    return d.type;
}

// The action is checked here as well as in the field table, because key() dereferences the
// looked-up action without a test of its own.
void KeyRemapRow::Awake() {
    if (!actionFromName(action))
        throw std::logic_error(gameObject().path() + ": KeyRemapRow.action: no game key \"" + action + "\"");
    required(label, *this, "label");
    shellOf(*this);
    rawInputOf(*this);
}

// The row keeps no flag of its own: it waits while the shell's listening entry names its device
// and key, so ending the wait in the shell ends it here too.
bool KeyRemapRow::waiting() const {
    const auto& listening = shellOf(*this).listening();
    return listening && listening->device == device && listening->key == key();
}

void KeyRemapRow::Listen() {
    shellOf(*this).listenFor(device, key());
}

void KeyRemapRow::Update() {
    GameShell& shell = shellOf(*this);
    // A press from the other device is ignored and the row goes on waiting.
    if (waiting())
        if (const auto& pressed = rawInputOf(*this).pressedThisFrame();
            pressed && pressed->device == device) {
            shell.editSettings().keys.bind(device, key(), pressed->name);
            shell.stopListening();
        }
    std::string shown;
    for (const std::string& name : shell.settings().keys.names(device, key()))
        shown += (shown.empty() ? "" : " / ") + displayName(device, name);
    // waiting() is asked again here, after the wait may have ended above, so the new key shows in
    // the same frame. An action with no key shows a dash.
    required(label, *this, "label").text = waiting() ? waitingText : (shown.empty() ? "-" : shown);
}

} // namespace hex
