#pragma once
// The one error type of scene, template, level and scenario files. Its message names the file,
// the object path, the component and the field: "scene/a.json: /Player: PlayerCtrl.speedMax:
// expected a number, got a string".
#include <stdexcept>
#include <string>

namespace hex {

class SceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace hex
