/*
 * Builds and parses names of numbered children, a base followed by a decimal number; number()
 * undoes name() for any n from zero up.
 */
#include "common/ChildRow.h"

#include <charconv>

#include "platform/Clip.h"

namespace book {

std::string ChildRow::name(const std::string& base, int n) { return base + std::to_string(n); }

platform::Clip* ChildRow::child(const platform::Clip& parent, const std::string& base, int n) {
    return parent.child(name(base, n));
}

int ChildRow::number(const std::string& name, const std::string& base) {
    if (name.size() <= base.size() || name.compare(0, base.size(), base) != 0) return -1;
    const char* first = name.data() + base.size();
    const char* last = name.data() + name.size();
    int n = -1;
    auto [end, err] = std::from_chars(first, last, n);
    // With base "btn", "btn12" gives 12, while "btn1x", "btn-3" and digits too large for an int
    // give -1.
    if (err != std::errc{} || end != last || n < 0) return -1;
    return n;
}

}  // namespace book
