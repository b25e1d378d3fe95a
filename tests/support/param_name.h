#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace testsupport {

// A test parameter's description as GoogleTest accepts it in a test name: letters and digits stay,
// every other character becomes "_".
inline std::string alphanumericName(std::string_view what) {
    std::string name;
    name.reserve(what.size());
    for (const char c : what) {
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
}

}  // namespace testsupport
