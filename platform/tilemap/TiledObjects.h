#pragma once
// The objects a level designer placed in a Tiled map's object layers, as objects of the scene.
// While the scene file is read, each object layer of `map` (those named in `layers`, or every
// one) becomes a child object named after the layer, and each Tiled object a child of that,
// named after it (its id when unnamed): made from the scene template its `template` property
// names, with its `Component.field` properties overriding fields (TiledObjectLayers.h has the
// placement rules). They are checked with the rest of the file (an unknown component, field or
// template is an error naming the map, the object's id and the property) and rebuilt on every
// restart, like objects the file lists. Put the component on the same object as (or on an object
// at the same place as) the level's Tilemap, so that placed objects line up with the tiles.
//
// The map's properties stay readable by name (`backgroundcolor`, music and the like).
// Objects are placed only by the scene loader: a TiledObjects added by code reads the properties.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/serial/Codecs.h"
#include "platform/tilemap/TiledObjectLayers.h"

namespace hex {

class FieldContext;
struct FieldDesc;

class TiledObjects : public Component {
public:
    static const ComponentType& type();

    // Scene fields: the .tmj file (relative to the scene file) and the object layers to place.
    AssetPath map;
    std::vector<std::string> layers;

    void Awake();

    // A map property as a scene value (colours [r, g, b, a] in 0..1), or nullptr if the map has none
    // of that name.
    const nlohmann::json* property(std::string_view name) const;
    // The `backgroundcolor` the map was drawn with in Tiled, if it sets one.
    std::optional<Color> backgroundColor() const;

private:
    template <class M> static FieldDesc loadingField(std::string name, M TiledObjects::*member);
    void loadNamed(FieldContext& ctx);

    TiledProperties properties_;
    bool loaded_ = false;
};

} // namespace hex
