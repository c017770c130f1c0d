/*
 * Turns a JSON manifest into a map of sheets that drawing code looks up by name. The constructor
 * does the whole load in one pass: it parses the file, checks the fields through Reader, builds
 * two sets of textures from each image and then cuts the frames. The first problem it reports ends
 * the load with an AtlasError. Afterwards the lookups only read the map, and the pointers they
 * return stay good while the atlas lives unchanged.
 */
#include "platform/sdl/SpriteAtlas.h"

#include <algorithm>
#include <fstream>

#include <SDL_image.h>
#include <nlohmann/json.hpp>

namespace hex::sdl {
namespace {

using nlohmann::json;

// Sets the colour of every pixel of an RGBA32 surface to white and keeps its alpha.
void whiten(SDL_Surface& surface) {
    SDL_LockSurface(&surface);
    for (int y = 0; y < surface.h; ++y) {
        // Rows lie pitch bytes apart, which can be more than width * 4 when SDL pads them.
        auto* row = static_cast<Uint8*>(surface.pixels) + static_cast<std::ptrdiff_t>(y) * surface.pitch;
        for (int x = 0; x < surface.w; ++x) {
            Uint8* pixel = row + static_cast<std::ptrdiff_t>(x) * 4;
            pixel[0] = pixel[1] = pixel[2] = 255; // RGBA32 keeps alpha in the fourth byte
        }
    }
    SDL_UnlockSurface(&surface);
}

// Checked access to the manifest's values: a getter hands back a value of the right kind or throws
// with the file and the place, such as "sheets.hero.pivot", so callers can use the result as it
// comes.
class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    [[noreturn]] void fail(const std::string& place, const std::string& problem) const {
        throw AtlasError(file_ + ": " + place + ": " + problem);
    }
    const json& member(const json& object, const char* key, const std::string& place) const {
        // The key is looked up first because operator[] on a const json object must not be given a
        // missing one. The reference returned points into the document, which has to outlive it.
        if (!object.is_object() || !object.contains(key)) fail(place, std::string("needs \"") + key + "\"");
        return object[key];
    }
    int positive(const json& object, const char* key, const std::string& place) const {
        const json& v = member(object, key, place);
        // A number written as 16.0 is stored as floating point and refused here, just like 0 or
        // -3.
        if (!v.is_number_integer() || v.get<long>() <= 0)
            fail(place + "." + key, "expected a whole number above 0, got " + v.dump());
        return v.get<int>();
    }
    // Fractions are accepted here, unlike in positive(), so a pivot can lie between pixels, as in
    // [7.5, 16].
    glm::vec2 pair(const json& v, const std::string& place) const {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            fail(place, "expected [x, y], got " + v.dump());
        return {v[0].get<float>(), v[1].get<float>()};
    }
    const std::string& file() const { return file_; }

private:
    std::string file_;
};

json readManifest(const std::filesystem::path& manifest, const Reader& reader) {
    std::ifstream in(manifest, std::ios::binary);
    if (!in)
        throw AtlasError(reader.file() + ": cannot open the sprite manifest (build the `assets` target)");
    try {
        return json::parse(in);
    } catch (const json::exception& e) {
        // Also a number beyond double range ("1e400"), which is not a parse_error.
        throw AtlasError(reader.file() + ": malformed JSON: " + e.what());
    }
}

} // namespace

SpriteAtlas::SpriteAtlas(SDL_Renderer& renderer, const std::filesystem::path& manifest) {
    const Reader reader(manifest.string());
    const json root = readManifest(manifest, reader);
    const json& sheets = reader.member(root, "sheets", "top level");
    if (!sheets.is_object()) reader.fail("sheets", "expected an object of sheets");
    for (const auto& [name, entry] : sheets.items()) {
        const std::string place = "sheets." + name;
        SpriteSheet sheet;
        sheet.name = name;
        sheet.frameWidth = reader.positive(entry, "frameWidth", place);
        sheet.frameHeight = reader.positive(entry, "frameHeight", place);
        sheet.pixelsPerUnit = static_cast<float>(reader.positive(entry, "pixelsPerUnit", place));
        sheet.pivot = reader.pair(reader.member(entry, "pivot", place), place + ".pivot");
        const json& image = reader.member(entry, "image", place);
        if (!image.is_string()) reader.fail(place + ".image", "expected a file name, got " + image.dump());
        // The image name is taken relative to the manifest's folder, not to the working directory.
        const std::filesystem::path imageFile = manifest.parent_path() / image.get<std::string>();
        const SurfacePtr picture(IMG_Load(imageFile.c_str()));
        if (!picture)
            reader.fail(place + ".image", "cannot load \"" + imageFile.string() + "\": " + IMG_GetError());
        sheet.art = OrientedArt(renderer, *picture);
        // The silhouette a hit flash lays over a sprite: every pixel white, its alpha kept, turned
        // every way the sheet is.
        const SurfacePtr white(SDL_ConvertSurfaceFormat(picture.get(), SDL_PIXELFORMAT_RGBA32, 0));
        if (!white) reader.fail(place + ".image", "cannot read the pixels of \"" + imageFile.string() + "\"");
        // whiten() writes four bytes a pixel with alpha last, so it must get the converted copy:
        // the loaded picture may have another layout, such as a palette.
        whiten(*white);
        sheet.silhouette = OrientedArt(renderer, *white);
        const int imageWidth = sheet.art.width(), imageHeight = sheet.art.height();

        const json& frames = reader.member(entry, "frames", place);
        if (!frames.is_array() || frames.empty())
            reader.fail(place + ".frames", "expected a non-empty list of frames");
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const std::string at = place + ".frames[" + std::to_string(i) + "]";
            const json& frameName = reader.member(frames[i], "name", at);
            if (!frameName.is_string())
                reader.fail(at + ".name", "expected a string, got " + frameName.dump());
            const json& r = reader.member(frames[i], "rect", at);
            if (!r.is_array() || r.size() != 4 ||
                !std::all_of(r.begin(), r.end(), [](const json& n) { return n.is_number_integer(); }))
                reader.fail(at + ".rect", "expected [x, y, w, h] in whole pixels, got " + r.dump());
            const SDL_Rect rect{r[0].get<int>(), r[1].get<int>(), r[2].get<int>(), r[3].get<int>()};
            // A rect may touch the image's edge but not cross it: in an image 64 pixels wide, x 48
            // with w 16 ends at 64 and passes, while x 49 with w 16 ends at 65 and is refused.
            if (rect.x < 0 || rect.y < 0 || rect.w <= 0 || rect.h <= 0 || rect.x + rect.w > imageWidth ||
                rect.y + rect.h > imageHeight)
                reader.fail(at + ".rect", "lies outside the " + std::to_string(imageWidth) + "x" +
                                              std::to_string(imageHeight) + " image \"" + imageFile.string() +
                                              "\"");
            // Names and rects are pushed together, so one index means the same frame in both
            // lists; find() searches the names and SpriteFrame::rect() then uses that index on the
            // rects.
            sheet.frameNames.push_back(frameName.get<std::string>());
            sheet.frames.push_back(rect);
            // Measured from the rect itself, not from frameWidth and frameHeight. A 32x48 frame at
            // 16 pixels per unit gives 48 / 16 = 3 world units; the maximum runs over the frames
            // of every sheet.
            largestFrame_ =
                std::max(largestFrame_, static_cast<float>(std::max(rect.w, rect.h)) / sheet.pixelsPerUnit);
        }
        // The sheet is moved in only once its frames have passed. Map nodes do not move when
        // others are added, so the address of a stored sheet is stable.
        sheets_.emplace(name, std::move(sheet));
    }
}

// The map's transparent comparison takes the string_view directly, without building a std::string
// for each lookup.
const SpriteSheet* SpriteAtlas::sheet(std::string_view name) const {
    const auto found = sheets_.find(name);
    return found == sheets_.end() ? nullptr : &found->second;
}

// The result points at the sheet it was given, so that sheet must outlive it.
std::optional<SpriteFrame> SpriteAtlas::frame(const SpriteSheet& s, int index) const {
    if (index < 0 || index >= static_cast<int>(s.frames.size())) return std::nullopt;
    return SpriteFrame{&s, index};
}

// Only the first slash splits the name: "hero/walk/1" asks sheet "hero" for frame "walk/1".
// Without a slash, substr takes the whole text as the sheet name, and frame 0 exists because the
// constructor refuses an empty frame list. If a frame name occurs twice, the earlier one is found.
std::optional<SpriteFrame> SpriteAtlas::find(std::string_view sprite) const {
    const std::size_t slash = sprite.find('/');
    const SpriteSheet* s = sheet(sprite.substr(0, slash));
    if (!s) return std::nullopt;
    if (slash == std::string_view::npos) return SpriteFrame{s, 0};
    const std::string_view frameName = sprite.substr(slash + 1);
    for (std::size_t i = 0; i < s->frameNames.size(); ++i)
        if (s->frameNames[i] == frameName) return SpriteFrame{s, static_cast<int>(i)};
    return std::nullopt;
}

} // namespace hex::sdl
