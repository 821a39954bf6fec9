#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Clip;

// Binds a class of the book to a symbol by name: making a clip of that symbol makes
// an object of the class. A symbol with no class makes a plain clip.
class Registry {
public:
    using Factory = std::function<std::shared_ptr<Clip>()>;

    void bind(const std::string& symbol, Factory factory) { factories_[symbol] = std::move(factory); }
    template <class T> void bind(const std::string& symbol) {
        bind(symbol, [] { return std::make_shared<T>(); });
    }
    bool bound(const std::string& symbol) const { return factories_.count(symbol) > 0; }
    std::vector<std::string> names() const;
    std::shared_ptr<Clip> create(const std::string& symbol) const;

private:
    std::map<std::string, Factory> factories_;
};

}  // namespace platform
