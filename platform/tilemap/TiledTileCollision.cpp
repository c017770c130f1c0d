/*
 * Works out how one tile collides and records it in the collider table under the tile's global id.
 * The tile's properties are searched for an explicit choice, with near-misses of the property name
 * refused, and its drawn shapes are converted to polygons in cells. An explicit "none" or "grid"
 * outranks the shapes; without one, drawn shapes are enough to make the tile collide by shape.
 */
#include "platform/tilemap/TiledTileCollision.h"

#include "platform/core/ExactMath.h"
#include "platform/tilemap/TiledError.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string_view>

namespace hex {

namespace {

constexpr std::string_view ColliderName = "collider";
// Names this close to `collider` (letters inserted, dropped or changed) are taken for typos of it.
constexpr std::size_t TypoDistance = 2;

std::string lowered(std::string_view text) {
    std::string out(text);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char outside ASCII can have.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Levenshtein distance kept in a single row: after round i, row[j] is the cost of turning the
// first i letters of `a` into the first j of `b`. `diagonal` saves the previous round's row[j - 1]
// before it is overwritten. "colider" is 1 away from "collider"; two swapped neighbours, as in
// "colldier", cost 2.
std::size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The exact name matches too, at distance 0, so a caller must rule it out first. "Collider" also
// gives 0 after lowering and is therefore reported as a misspelling.
bool looksLikeCollider(std::string_view name) {
    return editDistance(lowered(name), ColliderName) <= TypoDistance;
}

[[noreturn]] void refuse(const std::string& where, const std::string& property, const std::string& problem) {
    throw TiledError(where + ": property \"" + property + "\": " + problem);
}

// Gives nothing for an unrelated property and the type for a valid `collider`; a near-miss, a
// wrong type or an unknown value throws.
std::optional<ColliderType> readColliderProperty(const TiledNode& property, const std::string& where) {
    const std::string name = property["name"].asString();
    const std::string type = property.has("type") ? property["type"].asString() : "string";
    // Members are checked whatever the class property itself is called, because a collider nested
    // in a class would otherwise be ignored without notice.
    if (type == "class" && property["value"].json().is_object())
        for (const auto& [member, value] : property["value"].json().items())
            if (looksLikeCollider(member))
                refuse(where, name,
                       "holds a member \"" + member +
                           "\"; a tile's collider is a string property \"collider\" of the tile itself");
    if (name != ColliderName) {
        if (looksLikeCollider(name))
            refuse(where, name, "looks like a misspelt \"collider\"; the property's name is \"collider\"");
        return std::nullopt;
    }
    if (type != "string")
        refuse(where, name, "is a " + type + " property; it must be a string: none, grid or shape");
    const std::string value = property["value"].asString();
    if (value == "none") return ColliderType::None;
    if (value == "grid") return ColliderType::Grid;
    if (value == "shape") return ColliderType::Shape;
    refuse(where, name, "\"" + value + "\" is not one of \"none\", \"grid\", \"shape\"");
}

// Tiled's pixels inside the tile (y down from the tile's top) to cells from the bottom-left.
TileShape readShapes(const TiledNode& tile, const std::string& where, float tileHeight, glm::vec2 cell) {
    TileShape shape;
    // An empty shape means the tile has no drawn shapes; readTileCollision relies on that.
    if (!tile.has("objectgroup")) return shape;
    const TiledNode objects = tile["objectgroup"]["objects"];
    for (std::size_t i = 0; i < objects.arraySize(); ++i) {
        const TiledNode o = objects[i];
        const std::string label = where + ": collision shape " + std::to_string(i + 1);
        if (o.has("ellipse") || o.has("point") || o.has("polyline"))
            throw TiledError(label + ": only rectangles and polygons can collide; draw it as a polygon");
        const float x = o.floatOr("x", 0.0f);
        const float y = o.floatOr("y", 0.0f);
        // In degrees, so that a quarter turn lays a shape exactly along the grid.
        const exact::SinCos turn = exact::sinCosDegrees(o.floatOr("rotation", 0.0f));
        const float c = static_cast<float>(turn.cos), s = static_cast<float>(turn.sin);
        std::vector<glm::vec2> pixels;
        if (o.has("polygon")) {
            const TiledNode points = o["polygon"];
            for (std::size_t p = 0; p < points.arraySize(); ++p)
                pixels.emplace_back(points[p].floatOr("x", 0.0f), points[p].floatOr("y", 0.0f));
            if (pixels.size() < 3) throw TiledError(label + ": a polygon needs at least 3 points");
        } else {
            const float w = o.floatOr("width", 0.0f);
            const float h = o.floatOr("height", 0.0f);
            // Written as a negation so that a NaN size is refused along with zero and negative
            // ones.
            if (!(w > 0.0f && h > 0.0f)) throw TiledError(label + ": a rectangle needs a width and a height");
            // Corners are relative to the object's position, like polygon points, so both kinds
            // share the turn below.
            pixels = {{0.0f, 0.0f}, {w, 0.0f}, {w, h}, {0.0f, h}};
        }
        TilePolygon polygon;
        for (const glm::vec2 p : pixels) {
            // Tiled turns a shape clockwise (y down) about its own position.
            const glm::vec2 turned{p.x * c - p.y * s, p.x * s + p.y * c};
            // The position is added after the turn, then y is flipped. In a 16-pixel tile with
            // 16-pixel cells, a 16 x 8 rectangle at (0, 8) has its top at (16 - 8)/16 = 0.5 and
            // its bottom at 0: the lower half of the cell.
            polygon.emplace_back((x + turned.x) / cell.x, (tileHeight - (y + turned.y)) / cell.y);
        }
        shape.push_back(std::move(polygon));
    }
    return shape;
}

} // namespace

void readTileCollision(const TiledNode& tile, const std::string& where, TileId gid, float tileHeight,
                       glm::vec2 cell, TileColliderTable& colliders) {
    std::optional<ColliderType> said;
    if (tile.has("properties")) {
        const TiledNode properties = tile["properties"];
        // Every property is checked, even after a collider is found; if several are valid, the
        // last one counts.
        for (std::size_t p = 0; p < properties.arraySize(); ++p)
            if (const auto type = readColliderProperty(properties[p], where)) said = type;
    }
    // Shapes are read even when the property says "none" or "grid", so an unsupported shape is
    // refused in any case.
    TileShape shape = readShapes(tile, where, tileHeight, cell);
    if (said == ColliderType::Shape && shape.empty())
        refuse(where, std::string(ColliderName), "\"shape\" but the tile has no collision shapes");
    // A tile with neither a property nor shapes leaves the table untouched.
    if (said && said != ColliderType::Shape)
        colliders.set(gid, *said);
    else if (!shape.empty())
        colliders.setShape(gid, std::move(shape));
}

} // namespace hex
