#pragma once
// The message of the scene error a step must stop with: runs `act` and returns what its
// SceneError says; a step that loads or runs without one is a test failure (and "").
#include <string>

#include <gtest/gtest.h>

#include "platform/serial/SceneError.h"

namespace hex::test {

template <class Act> std::string sceneErrorOf(Act&& act) {
    try {
        act();
    } catch (const SceneError& e) {
        return e.what();
    }
    ADD_FAILURE() << "expected a scene error";
    return "";
}

} // namespace hex::test
