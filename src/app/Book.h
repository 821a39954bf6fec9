#pragma once

namespace platform {
class Registry;
}

namespace book {

// Binds every class of the book to its content symbol.
void register_book(platform::Registry& registry);

}  // namespace book
