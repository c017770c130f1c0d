/*
 * Shows the shell's latest announcement for a set time. Update() compares the shell's announcement
 * count with the one last shown; a difference fills the texts and starts the timer, and otherwise
 * the timer runs down and hides the panel.
 */
#include "app/menu/RunBanner.h"

#include "app/menu/ShellAccess.h"
#include "foundation/Required.h"
#include "platform/serial/Describe.h"
#include "platform/serial/FieldEntries.h"
#include "platform/ui/Text.h"

namespace hex {

const ComponentType& RunBanner::type() {
    static const DescribedType d = Describe<RunBanner>("RunBanner")
                                       .fieldsOf(FieldTable{{checkedField<RunBanner>(
                                           "seconds", &RunBanner::seconds, [](float s) { return s > 0.0f; },
                                           "expected a number of seconds above 0")}})
                                       .field("panel", &RunBanner::panel)
                                       .field("title", &RunBanner::title)
                                       .field("body", &RunBanner::body)
                                       .done();
    return d.type;
}

void RunBanner::Awake() {
    required(panel, *this, "panel").SetActive(false);
    required(title, *this, "title");
    required(body, *this, "body");
    // Starting from the present count means announcements made before this point are not shown.
    shown_ = shellOf(*this).announcements();
}

void RunBanner::Update() {
    const GameShell& shell = shellOf(*this);
    GameObject& shownPanel = required(panel, *this, "panel");
    // Comparing counts and not text lets the same words show again. If several came since the last
    // Update(), only the latest is shown.
    if (shell.announcements() != shown_) {
        shown_ = shell.announcements();
        const auto& lines = shell.announcement();
        std::string rest;
        // Three lines A, B and C give the title A and a body of B and C with one line break
        // between; a single line leaves the body empty.
        for (std::size_t i = 1; i < lines.size(); ++i)
            rest += (i > 1 ? "\n" : "") + lines[i];
        required(title, *this, "title").text = lines.empty() ? "" : lines.front();
        required(body, *this, "body").text = rest;
        left_ = seconds;
        shownPanel.SetActive(true);
        // Counting down starts with the next Update(), so the frame that shows the banner takes
        // nothing off its time.
        return;
    }
    if (left_ <= 0.0f) return;
    left_ -= deltaTime();
    if (left_ <= 0.0f) shownPanel.SetActive(false);
}

} // namespace hex
