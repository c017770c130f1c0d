/*
 * Turns parsed sheets into one JSON tree and saves it to disk. buildManifest puts one sheetEntry
 * result per sheet under that sheet's name, and writeManifest then dumps the finished tree.
 * Neither keeps any state, so the tree is all that passes between them.
 */
#include "Manifest.h"

#include "ArtError.h"

#include <fstream>

namespace hex::art {
namespace {

// Needs sheet.columns above zero, since rows(), frameX() and frameY() divide by it.
nlohmann::json sheetEntry(const Sheet& sheet) {
    nlohmann::json points = nlohmann::json::object();
    // Points and animations are keyed by name, so their source order is lost; frames and rules are
    // arrays because their order carries meaning.
    for (const Point& point : sheet.points)
        points[point.name] = {point.x, point.y};

    nlohmann::json frames = nlohmann::json::array();
    for (std::size_t i = 0; i < sheet.frames.size(); ++i) {
        const int index = static_cast<int>(i);
        // With 16×16 frames in 4 columns, index 5 gives the rect [16, 16, 16, 16].
        frames.push_back(
            {{"name", sheet.frames[i].name},
             {"rect", {sheet.frameX(index), sheet.frameY(index), sheet.frameWidth, sheet.frameHeight}}});
    }

    nlohmann::json animations = nlohmann::json::object();
    for (const Animation& animation : sheet.animations)
        animations[animation.name] = {
            {"frames", animation.frames}, {"fps", animation.fps}, {"loop", animation.loop}};

    nlohmann::json entry = {{"image", sheet.name + ".png"},
                            {"frameWidth", sheet.frameWidth},
                            {"frameHeight", sheet.frameHeight},
                            {"columns", sheet.columns},
                            {"rows", sheet.rows()},
                            {"pixelsPerUnit", kPixelsPerUnit},
                            {"pivot", {sheet.pivotX, sheet.pivotY}},
                            {"points", points},
                            {"frames", frames},
                            {"animations", animations}};
    if (!sheet.defaultState.empty()) {
        nlohmann::json rules = nlohmann::json::array();
        for (const ControllerRule& rule : sheet.rules)
            rules.push_back({{"flag", rule.flag}, {"state", rule.state}});
        entry["controller"] = {{"default", sheet.defaultState}, {"rules", rules}};
    }
    return entry;
}

} // namespace

nlohmann::json buildManifest(const std::vector<Sheet>& sheets) {
    nlohmann::json entries = nlohmann::json::object();
    for (const Sheet& sheet : sheets)
        entries[sheet.name] = sheetEntry(sheet);
    return {{"sheets", entries}};
}

void writeManifest(const nlohmann::json& manifest, const std::string& path) {
    // Binary mode keeps the line feed a single byte on Windows too.
    std::ofstream out(path, std::ios::binary);
    if (!out) failAt(path, 0, "cannot open the file for writing");
    out << manifest.dump(2) << '\n';
    if (!out) failAt(path, 0, "writing failed");
}

} // namespace hex::art
