#include "app/AnimationSetup.h"

#include <filesystem>

#include "platform/media/AnimationLibrary.h"
#include "platform/media/Animator.h"
#include "platform/media/AssetPaths.h"
#include "platform/serial/SceneError.h"

namespace hex {
namespace {

void refuseControllers(const ObjectSpec& object, const std::filesystem::path& manifest) {
    for (const ComponentSpec& component : object.components) {
        if (!component.type->isA(Animator::type())) continue;
        for (const FieldSpec& field : component.fields) {
            if (field.field->name != "controller" || !field.value.is_string() ||
                field.value.get<std::string>().empty())
                continue;
            throw SceneError(object.file + ": " + object.path +
                             ": Animator.controller: names the animation set \"" +
                             field.value.get<std::string>() + "\", but there is no sprite manifest \"" +
                             manifest.generic_string() +
                             "\" (build the `assets` target, or set HEXGUN_ASSETS to a folder holding "
                             "sprites/sprites.json)");
        }
    }
    for (const ObjectSpec& child : object.children)
        refuseControllers(child, manifest);
}

} // namespace

void addAnimationLibrary(Scene& scene, const SceneFile& file) {
    const std::filesystem::path manifest = spriteManifest(spriteDirectory(assetDirectory()));
    std::error_code error;
    if (!std::filesystem::exists(manifest, error)) {
        for (const ObjectSpec& object : file.objects)
            refuseControllers(object, manifest);
        return;
    }
    scene.addSystem(AnimationLibrary::loadManifest(manifest));
}

} // namespace hex
