/*
 * Puts the names of the keys now bound into on-screen labels by plain text substitution. update()
 * collects the Text components that hold a written prompt, keeps the original wording of each, and
 * builds the shown text from that original at every call, so a later rebinding starts from the
 * scene's key names and not from an earlier translation.
 */
#include "app/KeyPrompts.h"

#include <unordered_set>

#include "platform/core/Scene.h"
#include "platform/ui/Text.h"

namespace hex {
namespace {

constexpr std::pair<Key, const char*> kWritten[] = {
    {Key::A, "A"}, {Key::D, "D"}, {Key::W, "W"}, {Key::Space, "Space"}};

bool hasPrompt(const std::string& text) {
    for (const auto& [key, name] : kWritten)
        if (text.find(std::string("(") + name + ")") != std::string::npos) return true;
    return false;
}

} // namespace

std::string withBoundKeys(const std::string& text, const KeyBindings& keys, BindingDevice device) {
    std::string out;
    // One pass from left to right, and what is put in is not scanned again: with A and D swapped,
    // "(A) (D)" becomes "(D) (A)" rather than the same key twice.
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& [key, name] : kWritten) {
            const std::string written = std::string("(") + name + ")";
            if (text.compare(i, written.size(), written) == 0) {
                out += "(" + keys.prompt(device, key) + ")";
                i += written.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) out += text[i++];
    }
    return out;
}

void KeyPrompts::update(Scene& game, const KeyBindings& keys, BindingDevice device) {
    if (game.reloadCount() != seenReloads_) {
        seenReloads_ = game.reloadCount();
        labels_.clear();
        seenObjects_ = 0;
    }
    if (game.objects().size() != seenObjects_) {
        // A label must not be listed twice: the second entry would take the already translated
        // text as the written one.
        std::unordered_set<const Text*> known;
        for (const Label& l : labels_)
            if (const Text* t = l.text.get()) known.insert(t);
        for (GameObject* o : game.objects())
            if (Text* t = o->GetComponent<Text>(); t && !known.count(t) && hasPrompt(t->text))
                labels_.push_back({Ref<Text>(t), t->text, t->text});
        seenObjects_ = game.objects().size();
    }
    for (Label& l : labels_) {
        Text* t = l.text.get();
        if (!t) continue;
        // Text that differs from what was put there last came from elsewhere, so it becomes the
        // new original.
        if (t->text != l.shown) l.written = t->text; // the game wrote a new label
        l.shown = withBoundKeys(l.written, keys, device);
        t->text = l.shown;
    }
}

} // namespace hex
