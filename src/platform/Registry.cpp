/*
 * Makes clips by symbol name through a table of factories.
 */
#include "platform/Registry.h"

#include "platform/Clip.h"

namespace platform {

std::vector<std::string> Registry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, factory] : factories_) out.push_back(name);
    return out;
}

std::shared_ptr<Clip> Registry::create(const std::string& symbol) const {
    auto it = factories_.find(symbol);
    // An unregistered symbol is no error: it gets a plain Clip, not null.
    if (it == factories_.end()) return std::make_shared<Clip>();
    return it->second();
}

}  // namespace platform
