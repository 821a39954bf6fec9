/*
 * Drives a stage by hand: its time moves only through frames and wait_ms, which share one running
 * clock, and sound and window requests gather in one trace. Pointer actions given a path first
 * resolve it to a clip below the root screen, then act at the centre of that clip's stage bounds.
 * Until the stage's root has a child, paths resolve to nothing and those actions return false.
 */
#include "platform/Harness.h"

#include <cmath>

namespace platform {

Harness::Harness(Library library, Registry registry)
    : parts_(std::make_unique<Parts>(std::move(library), std::move(registry))) {
    Parts& p = *parts_;
    p.sound.echo_to(&p.trace);
    p.window.echo_to(&p.trace);
    p.stage = std::make_unique<Stage>(p.library, p.registry, p.sound, p.window);
}

Harness Harness::from_json(std::string_view json, Registry registry) {
    return Harness(Library::from_json(json, "fixture.json"), std::move(registry));
}

std::vector<std::string> Harness::take_trace() {
    std::vector<std::string> out;
    // Swapping empties the trace but keeps the vector itself in place, since both recorders hold
    // its address.
    out.swap(parts_->trace);
    return out;
}

Clip& Harness::start() { return parts_->stage->start(); }

Clip* Harness::root_screen() const {
    const Clip& r = parts_->stage->root();
    return r.num_children() ? r.child_at(0) : nullptr;
}

void Harness::frames(int n) {
    const double step = 1000.0 / parts_->stage->frame_rate();
    for (int i = 0; i < n; ++i) {
        now_ms_ += step;
        parts_->stage->advance(now_ms_);
    }
}

void Harness::wait_ms(double ms) {
    const double step = 1000.0 / parts_->stage->frame_rate();
    const double end = now_ms_ + ms;
    // The small tolerance keeps rounding in the summed steps from causing one more, almost empty,
    // advance. At 30 frames a second, 50 ms becomes steps of 33.3 and 16.7.
    while (now_ms_ + 1e-9 < end) {
        now_ms_ = std::min(end, now_ms_ + step);
        parts_->stage->advance(now_ms_);
    }
}

namespace {
std::string display_name(const Clip& c) { return c.name().empty() ? c.symbol_name() : c.name(); }
}  // namespace

Clip* Harness::find(std::string_view path) const {
    Clip* c = root_screen();
    if (!c) return nullptr;
    std::size_t pos = 0;
    // Yields one part per call. After the last part pos is one past the path's size, which ends
    // the loop below: "root/a" leaves pos at 5, then 7.
    auto next = [&]() {
        auto slash = path.find('/', pos);
        std::string_view part = path.substr(pos, slash == std::string_view::npos ? path.size() - pos : slash - pos);
        pos = slash == std::string_view::npos ? path.size() + 1 : slash + 1;
        return part;
    };
    if (next() != "root") return nullptr;
    while (pos <= path.size()) {
        const std::string part(next());
        Clip* found = nullptr;
        // Where siblings share a name, the one with the lowest index wins.
        for (std::size_t i = 0; i < c->num_children() && !found; ++i)
            if (display_name(*c->child_at(i)) == part) found = c->child_at(i);
        if (!found) return nullptr;
        c = found;
    }
    return c;
}

std::string Harness::path_of(const Clip& c) const {
    std::vector<std::string> parts;
    const Clip* root = root_screen();
    for (const Clip* a = &c; a && a != root; a = a->parent()) {
        // A clip reached from the stage's root without passing the root screen has no path, so the
        // result is empty.
        if (a == &parts_->stage->root()) return {};
        parts.push_back(display_name(*a));
    }
    std::string out = "root";
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) out += "/" + *it;
    return out;
}

std::vector<Clip*> Harness::find_all(const std::string& symbol) const {
    std::vector<Clip*> out;
    std::vector<Clip*> stack;
    if (Clip* r = root_screen()) stack.push_back(r);
    while (!stack.empty()) {
        Clip* c = stack.back();
        stack.pop_back();
        if (c->symbol_name() == symbol) out.push_back(c);
        // Pushed last to first, so the first child is popped next and a clip's whole subtree comes
        // before its next sibling.
        for (std::size_t i = c->num_children(); i-- > 0;) stack.push_back(c->child_at(i));
    }
    return out;
}

Point Harness::centre_of(const Clip& c) {
    Rect b = c.stage_bounds();
    return {b.x + b.w / 2, b.y + b.h / 2};
}

void Harness::move_to(Point p) { parts_->stage->pointer_move(p); }
void Harness::press() { parts_->stage->pointer_press(); }
void Harness::release() { parts_->stage->pointer_release(); }

void Harness::click_at(Point p) {
    move_to(p);
    press();
    release();
}

bool Harness::move_to(std::string_view path) {
    Clip* c = find(path);
    if (!c) return false;
    move_to(centre_of(*c));
    return true;
}

bool Harness::press(std::string_view path) {
    if (!move_to(path)) return false;
    press();
    return true;
}

bool Harness::click(std::string_view path) {
    if (!move_to(path)) return false;
    press();
    release();
    return true;
}

bool Harness::drag_to(std::string_view from, Point to) {
    Clip* a = find(from);
    if (!a) return false;
    // Taken before the press, so the steps stay on a straight line even if the clip moves during
    // the drag.
    const Point start = centre_of(*a);
    move_to(start);
    press();
    // A few steps on the way, as a hand would move.
    constexpr int steps = 4;
    // From x = 100 to 300 the moves go to 150, 200, 250 and 300, so the release happens at the
    // target.
    for (int i = 1; i <= steps; ++i)
        move_to(Point{start.x + (to.x - start.x) * i / steps, start.y + (to.y - start.y) * i / steps});
    release();
    return true;
}

bool Harness::drag(std::string_view from, std::string_view to) {
    Clip* b = find(to);
    // Both ends must resolve before the pointer moves, so a failed drag leaves it where it was.
    if (!b || !find(from)) return false;
    return drag_to(from, centre_of(*b));
}

}  // namespace platform
