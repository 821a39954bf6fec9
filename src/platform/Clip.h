#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Symbol.h"

namespace platform {

class Stage;
class Clip;

enum class EventType { Press, Release, Click, RollOver, RollOut, PointerOut };

struct PointerEvent {
    EventType type = EventType::Press;
    Clip* target = nullptr;          // the clip the pointer hit
    Clip* current_target = nullptr;  // the clip that carries the running handler
    Point stage_point;
};

using Handler = std::function<void(PointerEvent&)>;

// A colour adjustment: brightness from -1 (black) through 0 (unchanged) to +1 (white).
struct ColourAdjust {
    double brightness = 0;
    bool operator==(const ColourAdjust&) const = default;
};

struct Line {
    Point from;
    Point to;
    double width = 1;
    Colour colour;
};

// A node of the screen tree. A parent owns its children; everything else holds
// a std::weak_ptr. Book classes derive from Clip and bind scripts to frames.
class Clip : public std::enable_shared_from_this<Clip> {
public:
    Clip();
    virtual ~Clip();
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;

    // --- identity
    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }
    const std::string& symbol_name() const;
    const Symbol* symbol() const { return symbol_; }
    Stage& stage() const { return *stage_; }
    bool is_graphic() const { return graphic_.kind != GraphicKind::None; }
    const Graphic& graphic() const { return graphic_; }

    // --- timeline
    int current_frame() const { return frame_; }
    int total_frames() const;
    std::string current_label() const;  // the label in force, empty if none
    bool playing() const { return playing_; }
    void play() { playing_ = true; }
    void stop() { playing_ = false; }
    // Stop, then move (scripts of the entered frame may set it playing again).
    void stop_at(int frame);
    bool stop_at(const std::string& label);
    // Set playing, then move (scripts of the entered frame may stop it at once).
    void play_from(int frame);
    bool play_from(const std::string& label);
    void set_frame_script(int frame, std::function<void()> script);

    // --- children
    Clip* parent() const { return parent_; }
    std::size_t num_children() const { return children_.size(); }
    Clip* child_at(std::size_t i) const { return children_.at(i).get(); }
    Clip* child(const std::string& name) const;
    std::optional<std::size_t> child_index(const Clip& c) const;
    // A clip added by code is left alone by the timeline. A placed child re-added to its
    // own parent (to bring it to the top) only changes its place and stays the timeline's.
    void add_child(std::shared_ptr<Clip> c);
    void add_child_at(std::shared_ptr<Clip> c, std::size_t index);
    // Leaves the tree at once; destroyed at the stage's next flush unless someone else holds it.
    void remove_child(Clip& c);
    void set_child_index(Clip& c, std::size_t index);
    bool on_stage() const;
    std::shared_ptr<Clip> handle() { return shared_from_this(); }

    // --- geometry and look
    double x() const { return x_; }
    double y() const { return y_; }
    void set_x(double v);
    void set_y(double v);
    void set_position(double x, double y);
    double scale_x() const { return sx_; }
    double scale_y() const { return sy_; }
    void set_scale_x(double v);
    void set_scale_y(double v);
    double width() const;  // in the parent's coordinates
    double height() const;
    void set_width(double w);  // sets the scale; nothing happens to an empty clip
    void set_height(double h);
    double alpha() const { return alpha_; }
    void set_alpha(double a);
    bool visible() const { return visible_; }
    void set_visible(bool v);
    const ColourAdjust& colour_adjust() const { return colour_; }
    void set_colour_adjust(const ColourAdjust& c);
    double brightness() const { return colour_.brightness; }

    Transform local_transform() const { return {sx_, sy_, x_, y_}; }
    Transform stage_transform() const;
    Point local_to_stage(Point p) const { return stage_transform().apply(p); }
    Point stage_to_local(Point p) const { return stage_transform().invert(p); }
    // Bounds of what the clip draws, in its own coordinates (visible content only).
    Rect content_bounds() const;
    // Bounds in the coordinates of `space` (an ancestor, or nullptr for the stage).
    Rect bounds_in(const Clip* space) const;
    Rect stage_bounds() const { return bounds_in(nullptr); }
    // Overlap of positive area between the two clips' stage bounds.
    bool hit_test(const Clip& other) const;

    // --- text fields
    const std::string& text() const { return graphic_.text; }
    void set_text(std::string t);
    unsigned text_version() const { return text_version_; }

    // --- drawing layer
    void draw_clear();
    void draw_line_style(double width, std::uint32_t rgb, double alpha = 1.0);
    void draw_move_to(double x, double y);
    void draw_line_to(double x, double y);
    const std::vector<Line>& lines() const { return lines_; }

    // --- pointer input
    bool pointer_input() const { return pointer_input_; }
    void set_pointer_input(bool on);
    bool children_pointer_input() const { return children_pointer_input_; }
    void set_children_pointer_input(bool on);
    bool hand_cursor() const { return hand_; }
    void set_hand_cursor(bool on);
    // A handler is known by its owner and its name: attaching the same pair again adds
    // nothing. The handler never runs once its owner has been destroyed.
    void on(EventType type, const Clip& owner, const std::string& name, Handler fn);
    void off(EventType type, const Clip& owner, const std::string& name);
    bool has_handler(EventType type, const Clip& owner, const std::string& name) const;
    std::size_t handler_count(EventType type) const;

    // Runs this clip's handlers of the event's type with the event's current target set to it.
    void dispatch_here(PointerEvent& e);

    // Flags kept for the renderer and the stage.
    bool displayed() const { return displayed_; }
    bool discarded() const { return discarded_; }
    int placement_index() const { return placement_index_; }

private:
    friend class Stage;

    struct Listener {
        std::uint64_t id;
        EventType type;
        const Clip* owner;
        std::weak_ptr<const Clip> owner_alive;
        bool own = false;  // owned by the clip that carries it: alive as long as the clip
        std::string name;
        std::shared_ptr<Handler> fn;
        bool alive() const { return own || !owner_alive.expired(); }
    };

    void touch();
    void go_to(int frame);
    // Brings the placed children in line with the current frame, coming from old_frame
    // (0 when the clip is being made).
    void sync_placements(int old_frame, std::vector<std::shared_ptr<Clip>>& made);
    void set_discarded_tree(bool discarded);
    void insert_placed(std::shared_ptr<Clip> c);
    void apply_look(const Look& l);
    void run_frame_script(int frame);
    void set_displayed_tree();

    Stage* stage_ = nullptr;
    const Symbol* symbol_ = nullptr;
    std::string name_;
    Clip* parent_ = nullptr;
    std::vector<std::shared_ptr<Clip>> children_;
    int placement_index_ = -1;  // index in the parent's placements, -1 when added by code

    int frame_ = 1;
    std::uint64_t moves_ = 0;  // counts moves, so a displayed frame moves a clip only once
    bool playing_ = true;
    bool displayed_ = false;
    bool discarded_ = false;
    std::map<int, std::function<void()>> scripts_;

    double x_ = 0, y_ = 0, sx_ = 1, sy_ = 1, alpha_ = 1;
    bool visible_ = true;
    ColourAdjust colour_;
    Graphic graphic_;
    unsigned text_version_ = 0;

    std::vector<Line> lines_;
    double pen_width_ = 1;
    Colour pen_colour_;
    Point pen_;

    bool pointer_input_ = true;
    bool children_pointer_input_ = true;
    bool hand_ = false;
    std::vector<Listener> listeners_;
};

}  // namespace platform
