#pragma once

#include <string>

namespace platform {
class Clip;
}

namespace book {

// Controls that form a row are children named by a base word and a number from 0
// ("btn0", "read3"); a handler learns which one was pressed from its name.
class ChildRow {
public:
    static std::string name(const std::string& base, int n);
    // The child named base + n, or nullptr.
    static platform::Clip* child(const platform::Clip& parent, const std::string& base, int n);
    // The number that follows `base` in `name`; -1 when the name does not start with
    // the base or no decimal number follows it.
    static int number(const std::string& name, const std::string& base);
};

}  // namespace book
