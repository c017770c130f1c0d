#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace hex::tests {

// Names a parameterised case after its `what` text ("bad character" -> "bad_character"), so a
// failing fault case says which one it is.
template <class Case> std::string caseName(const ::testing::TestParamInfo<Case>& param) {
    std::string name;
    for (const char c : std::string(param.param.what))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

} // namespace hex::tests
