/*
 * Implements the display tree node: a timeline whose frames place and remove children, plus look,
 * bounds, drawn lines and pointer handlers. A frame change goes through go_to, which syncs the
 * placed children, runs the scripts of the new ones and then the clip's own script. A child's
 * placement_index_ tells who manages it: 0 or more means the timeline, negative means code.
 * Parents own children through shared handles while children point back with a plain pointer, so
 * each removal clears parent_. Changes to what is drawn call touch() to mark the stage dirty.
 */
#include "platform/Clip.h"

#include <algorithm>

#include "platform/Library.h"
#include "platform/Stage.h"

namespace platform {

namespace {
// Ids start at 1 and are not reused, so dispatch_here can tell a removed listener from one added
// later.
std::uint64_t next_listener_id() {
    static std::uint64_t id = 0;
    return ++id;
}
// Gives symbol_name() something lasting to return by reference when a clip has no symbol.
const std::string kNoSymbol;
}  // namespace

Clip::Clip() = default;

// Children may be held elsewhere and outlive this clip; clearing their plain back pointer keeps it
// from dangling.
Clip::~Clip() {
    for (auto& c : children_) c->parent_ = nullptr;
}

const std::string& Clip::symbol_name() const { return symbol_ ? symbol_->name : kNoSymbol; }

void Clip::touch() {
    if (stage_) stage_->mark_dirty();
}

// ---------------------------------------------------------------- timeline

int Clip::total_frames() const { return symbol_ ? symbol_->frames : 1; }

std::string Clip::current_label() const { return symbol_ ? symbol_->label_in_force(frame_) : std::string{}; }

// The flag is cleared before the move, so a script on the target frame that starts playback has
// the last word.
void Clip::stop_at(int frame) {
    playing_ = false;
    go_to(frame);
}

// An unknown label returns false and changes nothing, not even whether the clip is playing.
bool Clip::stop_at(const std::string& label) {
    auto f = symbol_ ? symbol_->frame_of(label) : std::nullopt;
    if (!f) return false;
    stop_at(*f);
    return true;
}

// Arriving on a frame listed in the symbol's stops halts playback again. From that same frame
// go_to returns early, so the clip does start playing.
void Clip::play_from(int frame) {
    playing_ = true;
    go_to(frame);
}

bool Clip::play_from(const std::string& label) {
    auto f = symbol_ ? symbol_->frame_of(label) : std::nullopt;
    if (!f) return false;
    play_from(*f);
    return true;
}

// Replaces an earlier script of that frame and does not run the new one, even if the clip already
// stands there.
void Clip::set_frame_script(int frame, std::function<void()> script) { scripts_[frame] = std::move(script); }

void Clip::go_to(int frame) {
    // Out-of-range frames are pulled in: with 10 frames, 0 becomes 1 and 25 becomes 10.
    frame = std::clamp(frame, 1, total_frames());
    // Going to the current frame runs no script and leaves the children as they are.
    if (frame == frame_) return;
    auto keep = shared_from_this();  // a script may remove this clip from its parent
    const int old_frame = frame_;
    frame_ = frame;
    ++moves_;
    touch();
    // New children are collected first and their scripts run after the sync, so a script finds the
    // siblings of its frame already in place.
    std::vector<std::shared_ptr<Clip>> made;
    sync_placements(old_frame, made);
    Stage::run_scripts(made);
    // A script of a new child may already have sent this clip elsewhere.
    if (frame_ == frame && !discarded_) run_frame_script(frame);
}

void Clip::run_frame_script(int frame) {
    // The stop applies before the script, so the script can start playback again.
    if (symbol_ && symbol_->stops.count(frame)) playing_ = false;
    auto it = scripts_.find(frame);
    if (it == scripts_.end()) return;
    auto script = it->second;  // the script may replace itself
    script();
}

void Clip::apply_look(const Look& l) {
    x_ = l.x;
    y_ = l.y;
    sx_ = l.scale_x;
    sy_ = l.scale_y;
    alpha_ = l.alpha;
}

void Clip::set_discarded_tree(bool discarded) {
    discarded_ = discarded;
    for (auto& c : children_) c->set_discarded_tree(discarded);
}

// Brings the placed children in line with frame_. An old_frame of 0 or less means there was no
// earlier frame, so whatever covers frame_ is made.
void Clip::sync_placements(int old_frame, std::vector<std::shared_ptr<Clip>>& made) {
    if (!symbol_) return;
    const auto& placements = symbol_->placements;
    // Placed children that the new frame does not hold leave, with everything under them.
    for (std::size_t i = children_.size(); i-- > 0;) {
        auto& c = children_[i];
        // Children added by code have a negative index and are not the timeline's to remove.
        if (c->placement_index_ < 0) continue;
        const auto& p = placements[static_cast<std::size_t>(c->placement_index_)];
        if (p.covers(frame_)) {
            // Only a placement with an end look is set again on each frame; other children keep
            // the position, scale and alpha that code gave them.
            if (p.end) c->apply_look(p.look_at(frame_));
            continue;
        }
        // Takes the handle out before the erase, which would otherwise drop it; c refers to
        // another entry or to nothing afterwards.
        auto gone = std::move(c);
        children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
        gone->parent_ = nullptr;
        // Everything under it goes too: scripts still due in it must not run.
        gone->set_discarded_tree(true);
        stage_->retire(std::move(gone));
    }
    // Those that first appear are made, in placement order. One that the old frame held
    // too is not made again: if it is missing, code removed it on purpose.
    for (std::size_t i = 0; i < placements.size(); ++i) {
        const auto& p = placements[i];
        // For a placement covering frames 3 to 5, a move from 2 to 4 makes the child, while a move
        // from 4 to 5 does not.
        if (!p.covers(frame_) || (old_frame > 0 && p.covers(old_frame))) continue;
        bool present = false;
        for (const auto& c : children_) present = present || c->placement_index_ == static_cast<int>(i);
        if (present) continue;
        std::shared_ptr<Clip> c;
        // A placement without a symbol is a bare graphic: it has a single frame and nothing to
        // build.
        if (p.symbol.empty()) {
            c = std::make_shared<Clip>();
            c->stage_ = stage_;
            c->graphic_ = p.graphic;
        } else {
            c = stage_->instantiate(stage_->library().find(p.symbol));
        }
        c->name_ = p.name;
        c->placement_index_ = static_cast<int>(i);
        c->visible_ = p.visible;
        c->apply_look(p.look_at(frame_));
        // The child gets its name, look and parent before build, so that its own content is made
        // inside a clip already in the tree.
        insert_placed(c);
        if (!p.symbol.empty()) stage_->build(*c, made);
    }
}

// Puts c after the placed children with lower indices and before the first with a higher one.
// Given placed 0, a code child and placed 3, index 2 goes between the code child and 3. With no
// placed children it goes to the front.
void Clip::insert_placed(std::shared_ptr<Clip> c) {
    // Placed children keep their placement order; children added by code stay where they are.
    std::size_t at = 0;
    for (std::size_t i = 0; i < children_.size(); ++i) {
        const int pi = children_[i]->placement_index_;
        if (pi < 0) continue;
        if (pi > c->placement_index_) {
            at = i;
            break;
        }
        at = i + 1;
    }
    c->parent_ = this;
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(at), std::move(c));
    touch();
}

void Clip::set_displayed_tree() {
    displayed_ = true;
    for (auto& c : children_) c->set_displayed_tree();
}

// ---------------------------------------------------------------- children

Clip* Clip::child(const std::string& name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

std::optional<std::size_t> Clip::child_index(const Clip& c) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == &c) return i;
    return std::nullopt;
}

void Clip::add_child(std::shared_ptr<Clip> c) { add_child_at(std::move(c), children_.size()); }

// The index counts positions before the move, even within the same parent. In A, B, C, moving A to
// 2 lowers the index to 1 once A is out and gives B, A, C. A null clip, the clip itself or an
// ancestor is ignored, since the last two would make a cycle.
void Clip::add_child_at(std::shared_ptr<Clip> c, std::size_t index) {
    if (!c || c.get() == this) return;
    for (const Clip* a = this; a; a = a->parent_)
        if (a == c.get()) return;  // a clip cannot hold its own ancestor
    if (c->parent_) {
        Clip* old = c->parent_;
        auto pos = old->child_index(*c);
        if (old == this && pos && *pos < index && index > 0) --index;
        old->children_.erase(old->children_.begin() + static_cast<std::ptrdiff_t>(*pos));
    }
    // A clip added by code belongs to code from now on: the timeline leaves it alone.
    // Re-adding a placed child to its own parent only changes its place in the order.
    if (c->parent_ != this) c->placement_index_ = -1;
    // Without this the clip's own frame scripts would stay off, because go_to skips them for a
    // discarded clip.
    if (c->discarded_) c->set_discarded_tree(false);  // taken back from the timeline by code
    c->parent_ = this;
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(c));
    touch();
}

// Does nothing if c is not a direct child. Unlike removal by the timeline, it does not mark the
// tree as discarded, so its frame scripts can still run. Without a stage the last handle may go
// here, so c must not be used afterwards unless the caller holds one.
void Clip::remove_child(Clip& c) {
    auto pos = child_index(c);
    if (!pos) return;
    auto gone = std::move(children_[*pos]);
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(*pos));
    gone->parent_ = nullptr;
    touch();
    if (stage_) stage_->retire(std::move(gone));
}

// Here the index counts positions after c is taken out, unlike add_child_at: in A, B, C, moving A
// to 2 gives B, C, A. The placement index stays, so the timeline still manages a placed child.
void Clip::set_child_index(Clip& c, std::size_t index) {
    auto pos = child_index(c);
    if (!pos) return;
    auto keep = std::move(children_[*pos]);
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(*pos));
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(keep));
    touch();
}

// Climbs to the topmost clip and compares it with the stage's root; having a stage_ is not enough,
// as a removed clip keeps that pointer.
bool Clip::on_stage() const {
    const Clip* c = this;
    while (c->parent_) c = c->parent_;
    return stage_ && c == &stage_->root();
}

// ---------------------------------------------------------------- geometry and look

void Clip::set_x(double v) {
    x_ = v;
    touch();
}
void Clip::set_y(double v) {
    y_ = v;
    touch();
}
void Clip::set_position(double x, double y) {
    x_ = x;
    y_ = y;
    touch();
}
void Clip::set_scale_x(double v) {
    sx_ = v;
    touch();
}
void Clip::set_scale_y(double v) {
    sy_ = v;
    touch();
}
void Clip::set_alpha(double a) {
    alpha_ = std::clamp(a, 0.0, 1.0);
    touch();
}
void Clip::set_visible(bool v) {
    visible_ = v;
    touch();
}
void Clip::set_colour_adjust(const ColourAdjust& c) {
    colour_.brightness = std::clamp(c.brightness, -1.0, 1.0);
    touch();
}

// Starts from the local transform and wraps each parent's around it, going outwards, so the result
// maps the clip's own coordinates to the stage.
Transform Clip::stage_transform() const {
    Transform t = local_transform();
    for (const Clip* p = parent_; p; p = p->parent_) t = p->local_transform().then_inner(t);
    return t;
}

// In the clip's own coordinates, before its position and scale. Hidden children do not count, but
// the clip's own visibility is not checked.
Rect Clip::content_bounds() const {
    Rect r = is_graphic() ? graphic_.bounds() : Rect{};
    for (const auto& l : lines_) {
        // The box grows by half the line width on each side: a line from (0,0) to (10,0) of width
        // 2 gives x -1, y -1, width 12, height 2.
        const double half = l.width / 2;
        Rect lr{std::min(l.from.x, l.to.x) - half, std::min(l.from.y, l.to.y) - half,
                std::abs(l.to.x - l.from.x) + l.width, std::abs(l.to.y - l.from.y) + l.width};
        r = r.united(lr);
    }
    for (const auto& c : children_)
        if (c->visible_) r = r.united(c->local_transform().apply(c->content_bounds()));
    return r;
}

// Goes by way of stage coordinates; a null space means the result stays in them.
Rect Clip::bounds_in(const Clip* space) const {
    Rect r = stage_transform().apply(content_bounds());
    if (!space) return r;
    return space->stage_transform().invert(r);
}

// Compares bounding boxes, so two shapes can hit without their drawn parts touching.
bool Clip::hit_test(const Clip& other) const { return stage_bounds().overlaps(other.stage_bounds()); }

// Measured in the parent's coordinates, so the clip's own scale is included.
double Clip::width() const { return local_transform().apply(content_bounds()).w; }
double Clip::height() const { return local_transform().apply(content_bounds()).h; }

// The scale comes from the unscaled content, so the present scale does not matter: content 40 wide
// set to 100 gives 2.5. Empty content has no width to divide by and is left unchanged.
void Clip::set_width(double w) {
    const double own = content_bounds().w;
    if (own <= 0) return;
    set_scale_x(w / own);
}

void Clip::set_height(double h) {
    const double own = content_bounds().h;
    if (own <= 0) return;
    set_scale_y(h / own);
}

// ---------------------------------------------------------------- text and lines

void Clip::set_text(std::string t) {
    // Equal text leaves text_version_ alone, so the version moves only when the text really
    // differs.
    if (t == graphic_.text) return;
    graphic_.text = std::move(t);
    ++text_version_;
    touch();
}

// Removes the lines but keeps the pen position and line style for the next drawing.
void Clip::draw_clear() {
    lines_.clear();
    touch();
}

void Clip::draw_line_style(double width, std::uint32_t rgb, double alpha) {
    pen_width_ = width;
    pen_colour_ = Colour::from_rgb(rgb, alpha);
}

void Clip::draw_move_to(double x, double y) { pen_ = {x, y}; }

// The line keeps its own copy of width and colour, so a later style change does not affect it. The
// pen ends at the new point, so repeated calls draw a connected path.
void Clip::draw_line_to(double x, double y) {
    lines_.push_back({pen_, {x, y}, pen_width_, pen_colour_});
    pen_ = {x, y};
    touch();
}

// ---------------------------------------------------------------- pointer input

void Clip::set_pointer_input(bool on) { pointer_input_ = on; }
void Clip::set_children_pointer_input(bool on) { children_pointer_input_ = on; }
void Clip::set_hand_cursor(bool on) { hand_ = on; }

// Type, owner and name identify a handler. While a living one matches, a repeat is ignored and the
// first function stays, even if fn differs.
void Clip::on(EventType type, const Clip& owner, const std::string& name, Handler fn) {
    if (has_handler(type, owner, name)) return;
    // A class may attach its own handlers in its constructor, before any shared handle to
    // it exists; such a handler cannot outlive its owner, so it needs no weak handle.
    listeners_.push_back({next_listener_id(), type, &owner, owner.weak_from_this(), &owner == this, name,
                          std::make_shared<Handler>(std::move(fn))});
}

void Clip::off(EventType type, const Clip& owner, const std::string& name) {
    std::erase_if(listeners_, [&](const Listener& l) { return l.type == type && l.owner == &owner && l.name == name; });
}

// An entry whose owner is gone does not count, so it cannot block a new registration under the
// same key.
bool Clip::has_handler(EventType type, const Clip& owner, const std::string& name) const {
    return std::any_of(listeners_.begin(), listeners_.end(), [&](const Listener& l) {
        return l.type == type && l.owner == &owner && l.name == name && l.alive();
    });
}

std::size_t Clip::handler_count(EventType type) const {
    return static_cast<std::size_t>(std::count_if(listeners_.begin(), listeners_.end(),
                                                  [&](const Listener& l) { return l.type == type && l.alive(); }));
}

// Works from a snapshot of ids and shared functions, so handlers may add or remove listeners, even
// themselves, while the event runs.
void Clip::dispatch_here(PointerEvent& e) {
    // Handlers attached during dispatch wait for the next event; removed ones are skipped.
    std::vector<std::pair<std::uint64_t, std::shared_ptr<Handler>>> due;
    for (const auto& l : listeners_)
        if (l.type == e.type) due.emplace_back(l.id, l.fn);
    if (due.empty()) return;
    auto keep = shared_from_this();
    for (auto& [id, fn] : due) {
        // Looked up again by id before each call, because an earlier handler may have changed the
        // list and made positions or iterators invalid.
        auto it =
            std::find_if(listeners_.begin(), listeners_.end(), [id = id](const Listener& l) { return l.id == id; });
        if (it == listeners_.end()) continue;
        if (!it->alive()) {
            listeners_.erase(it);
            continue;
        }
        // The handle is empty for a handler the clip attached to itself in its constructor; there
        // keep holds the clip instead.
        auto owner = it->owner_alive.lock();  // the owner lives at least until its handler returns
        e.current_target = this;
        (*fn)(e);
    }
}

}  // namespace platform
