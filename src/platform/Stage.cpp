#include "platform/Stage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Easing.h"
#include "platform/Library.h"
#include "platform/Registry.h"

namespace platform {

Stage::Stage(const Library& library, const Registry& registry, SoundService& sound, WindowService& window)
    : library_(library), registry_(registry), sound_(sound), window_(window) {
    root_ = std::make_shared<Clip>();
    root_->stage_ = this;
    root_->set_name("stage");
}

Stage::~Stage() {
    // Clips die before the services they might call from their destructors, and while
    // the stage they might call is still whole.
    flush();
    auto every_frame = std::move(every_frame_);  // callbacks may hold clips
    every_frame.clear();
    root_.reset();
    flush();
}

double Stage::width() const { return library_.stage().width; }
double Stage::height() const { return library_.stage().height; }
double Stage::frame_rate() const { return library_.stage().fps; }

Clip& Stage::start() {
    auto clip = make(library_.stage().root);
    root_->add_child(clip);
    return *clip;
}

// ---------------------------------------------------------------- making clips

std::shared_ptr<Clip> Stage::instantiate(const Symbol* symbol) {
    auto c = registry_.create(symbol->name);
    c->stage_ = this;
    c->symbol_ = symbol;
    return c;
}

void Stage::build(Clip& c, std::vector<std::shared_ptr<Clip>>& made) {
    // Children first, so the list ends up depth first in display order with each clip
    // after everything it holds: the order in which frame 1 scripts run.
    c.sync_placements(0, made);
    made.push_back(c.shared_from_this());
}

void Stage::run_scripts(const std::vector<std::shared_ptr<Clip>>& made) {
    for (const auto& c : made)
        if (!c->discarded_ && c->frame_ == 1) c->run_frame_script(1);
}

std::shared_ptr<Clip> Stage::make(const std::string& symbol) {
    const Symbol* sym = library_.find(symbol);
    if (!sym) throw ContentError("the content holds no symbol named \"" + symbol + "\"");
    auto c = instantiate(sym);
    std::vector<std::shared_ptr<Clip>> made;
    build(*c, made);
    run_scripts(made);
    return c;
}

std::shared_ptr<Clip> Stage::make_empty() {
    auto c = std::make_shared<Clip>();
    c->stage_ = this;
    return c;
}

// ---------------------------------------------------------------- time

bool Stage::advance(double now_ms, Draw draw) {
    now_ms_ = std::max(now_ms_, now_ms);
    const std::uint64_t before = changes_;
    const bool ran_callbacks = !every_frame_.empty();
    step_timelines();
    run_every_frame();
    const std::uint64_t switched_on = callbacks_switched_on_;
    fire_timers();
    step_tweens();
    update_hover();
    // Quiet only if every callback switched on by now has run in this frame.
    if (ran_callbacks && changes_ == before && callbacks_switched_on_ == switched_on) {
        callbacks_quiet_ = true;
        quiet_changes_ = changes_;
    }
    const bool render = draw == Draw::Always || changed();
    if (render) {
        if (renderer_) renderer_->render(*this);
        drawn_changes_ = changes_;
    }
    root_->set_displayed_tree();
    flush();
    return render;
}

void Stage::set_clock(double now_ms) { now_ms_ = std::max(now_ms_, now_ms); }

void Stage::step_timelines() {
    // Only clips that were on screen at the last displayed frame move on; a clip made
    // during this step (or since) shows its frame 1 first.
    // A clip that a script of this step already sent to a frame shows that frame first.
    std::vector<std::pair<std::weak_ptr<Clip>, std::uint64_t>> playing;
    std::vector<Clip*> stack{root_.get()};
    while (!stack.empty()) {
        Clip* c = stack.back();
        stack.pop_back();
        if (c->playing_ && c->displayed_ && c->total_frames() > 1) playing.emplace_back(c->weak_from_this(), c->moves_);
        for (auto it = c->children_.rbegin(); it != c->children_.rend(); ++it) stack.push_back(it->get());
    }
    for (auto& [w, moves] : playing) {
        auto c = w.lock();
        if (!c || !c->playing_ || c->discarded_ || !c->on_stage() || c->moves_ != moves) continue;
        const int next = c->frame_ >= c->total_frames() ? 1 : c->frame_ + 1;
        c->go_to(next);
    }
}

void Stage::set_every_frame(const Clip& owner, const std::string& key, std::function<void()> fn) {
    if (has_every_frame(owner, key)) return;
    callbacks_quiet_ = false;  // a new one has not run yet
    ++callbacks_switched_on_;
    every_frame_.push_back(
        {&owner, owner.weak_from_this(), key, std::make_shared<std::function<void()>>(std::move(fn))});
}

void Stage::clear_every_frame(const Clip& owner, const std::string& key) {
    std::erase_if(every_frame_, [&](const EveryFrame& e) { return e.owner == &owner && e.key == key; });
}

bool Stage::has_every_frame(const Clip& owner, const std::string& key) const {
    return std::any_of(every_frame_.begin(), every_frame_.end(), [&](const EveryFrame& e) {
        return e.owner == &owner && e.key == key && !e.owner_alive.expired();
    });
}

void Stage::run_every_frame() {
    std::erase_if(every_frame_, [](const EveryFrame& e) { return e.owner_alive.expired(); });
    auto due = every_frame_;
    for (const auto& e : due) {
        // Skip one switched off by an earlier callback of this frame.
        auto still =
            std::find_if(every_frame_.begin(), every_frame_.end(), [&](const EveryFrame& x) { return x.fn == e.fn; });
        if (still == every_frame_.end()) continue;
        auto owner = e.owner_alive.lock();
        if (!owner) continue;
        (*e.fn)();
    }
}

std::shared_ptr<Timer> Stage::make_timer(const Clip& owner, double period_ms) {
    auto t = std::make_shared<Timer>(*this, owner.weak_from_this(), period_ms);
    timers_.push_back(t);
    return t;
}

void Stage::fire_timers() {
    std::erase_if(timers_, [](const std::weak_ptr<Timer>& w) {
        auto t = w.lock();
        return !t || !t->owner_alive();
    });
    // A timer far behind (the machine slept) catches up by at most one second of ticks:
    // those due in the last second, on its own beat.
    const double oldest = now_ms_ - 1000;
    for (auto& w : timers_) {
        auto t = w.lock();
        if (!t || !t->running_ || t->due_ms_ > oldest) continue;
        t->due_ms_ += std::floor((oldest - t->due_ms_) / t->period_ms_) * t->period_ms_;
        while (t->due_ms_ <= oldest) t->due_ms_ += t->period_ms_;
    }
    // Fire every tick that fell due since the last frame, earliest first.
    for (;;) {
        std::shared_ptr<Timer> next;
        for (auto& w : timers_) {
            auto t = w.lock();
            if (!t || !t->running_ || !t->owner_alive()) continue;
            if (t->due_ms_ <= now_ms_ && (!next || t->due_ms_ < next->due_ms_)) next = t;
        }
        if (!next) break;
        auto owner = next->owner_.lock();
        next->fire();
    }
}

double Stage::next_timer_due() const {
    double due = -1;
    for (const auto& w : timers_) {
        auto t = w.lock();
        if (!t || !t->running_ || !t->owner_alive()) continue;
        if (due < 0 || t->due_ms_ < due) due = t->due_ms_;
    }
    return due;
}

void Stage::tween(Clip& target, TweenProperty property, double to, double seconds, std::string_view easing) {
    double from = 0;
    switch (property) {
        case TweenProperty::ScaleX: from = target.scale_x(); break;
        case TweenProperty::ScaleY: from = target.scale_y(); break;
        case TweenProperty::Alpha: from = target.alpha(); break;
    }
    std::erase_if(tweens_, [&](const Tween& t) {
        auto c = t.target.lock();
        return !c || (c.get() == &target && t.property == property);
    });
    tweens_.push_back({target.weak_from_this(), property, from, to, now_ms_, std::max(0.0, seconds) * 1000.0,
                       easing_by_name(easing)});
}

void Stage::step_tweens() {
    auto running = tweens_;
    tweens_.clear();
    for (auto& t : running) {
        auto c = t.target.lock();
        if (!c) continue;
        const double progress = t.duration_ms <= 0 ? 1.0 : (now_ms_ - t.start_ms) / t.duration_ms;
        // A clock summed from frame steps lands a hair short of the end; that is the end.
        const bool done = progress >= 1.0 - 1e-9;
        const double v = done ? t.to : t.from + (t.to - t.from) * t.ease(progress);
        switch (t.property) {
            case TweenProperty::ScaleX: c->set_scale_x(v); break;
            case TweenProperty::ScaleY: c->set_scale_y(v); break;
            case TweenProperty::Alpha: c->set_alpha(v); break;
        }
        if (!done) tweens_.push_back(t);
    }
}

bool Stage::animating() const {
    // A dragged clip moves with the pointer only, so a drag held still is a still screen.
    if (!tweens_.empty()) return true;
    const bool quiet = callbacks_quiet_ && changes_ == quiet_changes_;
    if (!quiet)
        for (const auto& e : every_frame_)
            if (!e.owner_alive.expired()) return true;
    std::vector<const Clip*> stack{root_.get()};
    while (!stack.empty()) {
        const Clip* c = stack.back();
        stack.pop_back();
        // Hidden or not, a playing clip moves on and runs its scripts every frame.
        if (c->playing_ && c->total_frames() > 1) return true;
        for (const auto& k : c->children_) stack.push_back(k.get());
    }
    return false;
}

bool Stage::take_dirty() {
    const bool d = dirty_;
    dirty_ = false;
    return d;
}

void Stage::flush() {
    // A destructor may remove further clips: they are retired into a fresh list and go
    // in the next round, never into the list being emptied.
    while (!graveyard_.empty()) {
        auto dead = std::move(graveyard_);
        graveyard_.clear();
        dead.clear();
    }
}

// ---------------------------------------------------------------- pointer

namespace {

// What lies under a point: a clip that takes the pointer, a hit on a clip that does
// not (the pointer goes through it to what lies beneath), or nothing.
struct Hit {
    Clip* target = nullptr;
    bool drawn = false;  // something drawn was under the point
};

// Tested in stage space: a clip scaled to nothing covers no point at all (mapping the
// point back into it would put every point on its left edge).
bool graphic_at(const Clip& c, Point p) {
    return c.is_graphic() && c.stage_transform().apply(c.graphic().bounds()).contains(p);
}

bool drawn_at(const Clip& c, Point p) {
    if (!c.visible()) return false;
    if (graphic_at(c, p)) return true;
    for (std::size_t i = c.num_children(); i-- > 0;)
        if (drawn_at(*c.child_at(i), p)) return true;
    return false;
}

Hit find_target(Clip& c, Point p) {
    if (!c.visible()) return {};
    if (c.is_graphic()) return {nullptr, graphic_at(c, p)};
    if (!c.children_pointer_input()) {
        if (!drawn_at(c, p)) return {};
        return {c.pointer_input() ? &c : nullptr, true};
    }
    for (std::size_t i = c.num_children(); i-- > 0;) {
        Hit h = find_target(*c.child_at(i), p);
        if (h.target) return h;
        // A hit on this clip's own shapes makes it the target. What takes no pointer
        // input is transparent: the pointer goes on to what lies beneath.
        if (h.drawn && c.child_at(i)->is_graphic() && c.pointer_input()) return {&c, true};
    }
    return {};
}

}  // namespace

Clip* Stage::target_at(Point p) {
    for (std::size_t i = root_->num_children(); i-- > 0;) {
        Hit h = find_target(*root_->child_at(i), p);
        if (h.target) return h.target;
    }
    return root_.get();
}

Cursor Stage::cursor() const {
    for (const auto& w : hover_chain_) {
        auto c = w.lock();
        if (c && c->hand_cursor() && c->pointer_input() && c->on_stage()) return Cursor::Hand;
    }
    return Cursor::Arrow;
}

void Stage::bubble(EventType type, Clip* target) {
    // The path is fixed before anyone runs, and every clip on it is kept alive until
    // the event is over, whatever the handlers remove.
    std::vector<std::shared_ptr<Clip>> path;
    for (Clip* c = target; c; c = c->parent()) path.push_back(c->shared_from_this());
    PointerEvent e{type, target, nullptr, pointer_};
    for (auto& c : path) c->dispatch_here(e);
}

void Stage::update_hover() {
    Clip* target = target_at(pointer_);
    auto old_target = hover_target_.lock();
    if (old_target.get() == target) return;

    std::vector<std::shared_ptr<Clip>> chain;
    for (Clip* c = target; c; c = c->parent()) chain.push_back(c->shared_from_this());
    std::vector<std::shared_ptr<Clip>> old_chain;
    for (auto& w : hover_chain_)
        if (auto c = w.lock()) old_chain.push_back(c);
    hover_chain_.clear();
    for (auto& c : chain) hover_chain_.push_back(c);
    hover_target_ = chain.front();

    auto contains = [](const std::vector<std::shared_ptr<Clip>>& v, const Clip* c) {
        return std::any_of(v.begin(), v.end(), [c](const auto& x) { return x.get() == c; });
    };
    if (old_target && old_target->on_stage()) bubble(EventType::PointerOut, old_target.get());
    // Roll-outs innermost first, roll-overs outermost first; neither bubbles.
    for (auto& c : old_chain) {
        if (contains(chain, c.get()) || !c->on_stage()) continue;
        PointerEvent e{EventType::RollOut, c.get(), nullptr, pointer_};
        c->dispatch_here(e);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (contains(old_chain, it->get())) continue;
        PointerEvent e{EventType::RollOver, it->get(), nullptr, pointer_};
        (*it)->dispatch_here(e);
    }
}

void Stage::pointer_move(Point p) {
    pointer_ = p;
    if (auto d = drag_.lock()) {
        const Point in_parent = d->parent() ? d->parent()->stage_to_local(p) : p;
        d->set_position(in_parent.x + drag_offset_.x, in_parent.y + drag_offset_.y);
    }
    update_hover();
    flush();
}

void Stage::pointer_press() {
    update_hover();
    Clip* target = target_at(pointer_);
    pressed_ = target->weak_from_this();
    bubble(EventType::Press, target);
    flush();
}

void Stage::pointer_release() {
    update_hover();
    Clip* target = target_at(pointer_);
    auto pressed = pressed_.lock();
    pressed_.reset();
    auto keep = target->shared_from_this();
    bubble(EventType::Release, target);
    // A click needs press and release on the same clip, still on screen.
    if (pressed && pressed.get() == keep.get() && keep->on_stage()) bubble(EventType::Click, keep.get());
    flush();
}

void Stage::start_drag(Clip& c) {
    drag_ = c.weak_from_this();
    const Point in_parent = c.parent() ? c.parent()->stage_to_local(pointer_) : pointer_;
    drag_offset_ = {c.x() - in_parent.x, c.y() - in_parent.y};
}

void Stage::stop_drag() { drag_.reset(); }

}  // namespace platform
