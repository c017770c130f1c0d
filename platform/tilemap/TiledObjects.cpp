/*
 * Connects the map reader to the scene loader. Reading either scene field triggers a read of the
 * map, which stores its properties and hands the layers to the context as children. Awake covers a
 * component whose fields were not read from a scene, and takes just the properties. Both routes
 * set `loaded_`, and reader errors are passed on in the form each caller expects.
 */
#include "platform/tilemap/TiledObjects.h"

#include "platform/core/GameObject.h"
#include "platform/serial/Describe.h"
#include "platform/serial/SceneError.h"
#include "platform/tilemap/TiledError.h"

namespace hex {

// A plain field whose read is followed by reading the map, so that whichever of `map` and
// `layers` comes last decides which layers are placed.
template <class M> FieldDesc TiledObjects::loadingField(std::string name, M TiledObjects::*member) {
    FieldDesc desc;
    desc.name = std::move(name);
    desc.kind = FieldCodec<M>::kind;
    desc.read = [member](Component& c, const nlohmann::json& v, FieldContext& ctx) {
        auto& objects = static_cast<TiledObjects&>(c);
        FieldCodec<M>::read(v, objects.*member, ctx);
        objects.loadNamed(ctx);
    };
    desc.write = [member](const Component& c) {
        return FieldCodec<M>::write(static_cast<const TiledObjects&>(c).*member);
    };
    return desc;
}

const ComponentType& TiledObjects::type() {
    static const DescribedType d = Describe<TiledObjects>("TiledObjects")
                                       .fieldsOf(FieldTable{{loadingField("map", &TiledObjects::map),
                                                             loadingField("layers", &TiledObjects::layers)}})
                                       .done();
    return d.type;
}

void TiledObjects::loadNamed(FieldContext& ctx) {
    // If `layers` is read first, nothing happens until `map` arrives. If `map` is read first, the
    // file is read twice: with `layers` still empty, meaning every layer, then with the list.
    if (map.empty()) return;
    try {
        TiledObjectLayers read = readTiledObjectLayers(map.path, layers);
        // Reached after a successful read, so a failing map leaves the properties and `loaded_` as
        // they were.
        properties_ = std::move(read.properties);
        loaded_ = true;
        ctx.placeChildren(std::move(read.layers));
    } catch (const TiledError& e) {
        ctx.fail(e.what());
    }
}

void TiledObjects::Awake() {
    if (loaded_) return;
    const std::string where = gameObject().path() + ": TiledObjects";
    if (map.empty()) throw SceneError(where + ".map: no map file given");
    try {
        // The whole read runs although its layers are dropped, so a bad object or an unknown name
        // in `layers` still fails here.
        properties_ = readTiledObjectLayers(map.path, layers).properties;
        loaded_ = true;
    } catch (const TiledError& e) {
        throw SceneError(where + " (map \"" + map.path + "\"): " + e.what());
    }
}

const nlohmann::json* TiledObjects::property(std::string_view name) const {
    const auto it = properties_.find(name);
    return it == properties_.end() ? nullptr : &it->second;
}

std::optional<Color> TiledObjects::backgroundColor() const {
    const nlohmann::json* c = property("backgroundcolor");
    // A custom property may have replaced the map's colour, so anything but an array of four
    // counts as no colour.
    if (!c || !c->is_array() || c->size() != 4) return std::nullopt;
    return Color{(*c)[0].get<float>(), (*c)[1].get<float>(), (*c)[2].get<float>(), (*c)[3].get<float>()};
}

} // namespace hex
