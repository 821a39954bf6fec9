#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/Registry.h"

namespace book {

// A family class that serves several symbols keeps one row of constants per symbol in a
// static table. These are the two things every such table is asked: which row is this
// symbol's, and bind every symbol to the class made with its own row.
//
// A row names its symbol in a field `symbol` (the exercises, popups and pagers) or
// `name` (the pages).
class RowTable {
public:
    template <class Row> static std::string_view symbol_of(const Row& row) {
        if constexpr (requires { row.symbol; })
            return row.symbol;
        else
            return row.name;
    }

    // The row whose symbol is `symbol`, or nullptr.
    template <class Row> static const Row* find(std::span<const Row> rows, std::string_view symbol) {
        for (const Row& r : rows)
            if (symbol_of(r) == symbol) return &r;
        return nullptr;
    }

    // Binds each row's symbol to a factory making T with that row. The factories keep a
    // reference to the row, so the table must be static.
    template <class T, class Row> static void bind(platform::Registry& registry, std::span<const Row> rows) {
        for (const Row& r : rows) registry.bind(std::string(symbol_of(r)), [&r] { return std::make_shared<T>(r); });
    }
};

}  // namespace book
