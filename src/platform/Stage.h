#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clip.h"
#include "platform/SoundService.h"
#include "platform/Timer.h"
#include "platform/WindowService.h"

namespace platform {

class Library;
class Registry;

// Draws the stage; the SDL layer implements it, tests may leave it unset.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void render(const class Stage& stage) = 0;
};

enum class TweenProperty { ScaleX, ScaleY, Alpha };
enum class Cursor { Arrow, Hand };

// The stage: the top of the screen tree, the pointer, the clock-driven services
// (timers, per-frame callbacks, tweens) and the services the book's code calls.
class Stage {
public:
    Stage(const Library& library, const Registry& registry, SoundService& sound, WindowService& window);
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    const Library& library() const { return library_; }
    SoundService& sound() { return sound_; }
    WindowService& window() { return window_; }
    double width() const;
    double height() const;
    double frame_rate() const;

    // The clip that stands for the stage itself: the parent of the root screen and the
    // last stop of every bubbling event, so handlers on it hear a release anywhere.
    Clip& root() { return *root_; }
    const Clip& root() const { return *root_; }
    // Makes the content's root symbol and adds it to the stage.
    Clip& start();

    // Makes a clip of a symbol, with its class when one is bound to the name. Its frame 1
    // children are built and every frame 1 script has run when this returns.
    // Throws ContentError for a name the content does not hold.
    std::shared_ptr<Clip> make(const std::string& symbol);
    // An empty clip with no symbol (one frame), e.g. a layer to draw lines on.
    std::shared_ptr<Clip> make_empty();

    // --- time
    enum class Draw { Always, IfChanged };
    // One displayed frame at time now_ms: timelines, per-frame callbacks, due timers,
    // tweens, render, then the destruction flush. With Draw::IfChanged the render is left
    // out when nothing drawn changed since the last one. True when it rendered.
    bool advance(double now_ms, Draw draw = Draw::Always);
    double now_ms() const { return now_ms_; }
    // Brings the clock forward to now_ms without a frame (it never goes back), so that
    // what an input starts takes its start from the real time, also after a still spell.
    // What already runs is timed from its own start and goes on without a jump.
    void set_clock(double now_ms);
    // True while something changes the screen by itself: a playing clip of several
    // frames (shown or hidden: its scripts still run), a tween, or a per-frame
    // callback that is not yet quiet. A callback is quiet after a frame in which it ran
    // and nothing drawn changed: it follows what is on screen, so it would change nothing
    // again until something else does (an input, a timer, a new callback). While false,
    // only a pointer event or a timer can change anything.
    bool animating() const;
    // Something drawn changed since the last render.
    bool changed() const { return changes_ != drawn_changes_; }
    // The time of the next due timer, or a negative number when none runs.
    double next_timer_due() const;
    // Set by any change to what is drawn; the frame loop clears it when it redraws.
    bool take_dirty();
    void mark_dirty() {
        dirty_ = true;
        ++changes_;
    }
    void set_renderer(Renderer* r) { renderer_ = r; }

    std::shared_ptr<Timer> make_timer(const Clip& owner, double period_ms);

    // A callback on every displayed frame, known by owner and key: switching it on
    // twice runs it once per frame.
    void set_every_frame(const Clip& owner, const std::string& key, std::function<void()> fn);
    void clear_every_frame(const Clip& owner, const std::string& key);
    bool has_every_frame(const Clip& owner, const std::string& key) const;

    // Tweens a property from its present value. A new tween of the same property of
    // the same clip replaces the running one. Easing names ignore case; an unknown
    // name moves linearly.
    void tween(Clip& target, TweenProperty property, double to, double seconds, std::string_view easing);
    std::size_t tween_count() const { return tweens_.size(); }

    // --- pointer, in stage coordinates
    void pointer_move(Point p);
    void pointer_press();
    void pointer_release();
    Point pointer() const { return pointer_; }
    Cursor cursor() const;
    // The topmost clip that takes pointer input at p, or the stage itself.
    Clip* target_at(Point p);
    void start_drag(Clip& c);
    void stop_drag();
    Clip* dragged() const { return drag_.lock().get(); }

    // Keeps a removed clip alive until the next flush point.
    void retire(std::shared_ptr<Clip> c) { graveyard_.push_back(std::move(c)); }
    void flush();

private:
    struct EveryFrame {
        const Clip* owner;
        std::weak_ptr<const Clip> owner_alive;
        std::string key;
        std::shared_ptr<std::function<void()>> fn;
    };
    struct Tween {
        std::weak_ptr<Clip> target;
        TweenProperty property;
        double from, to, start_ms, duration_ms;
        double (*ease)(double);
    };

    friend class Clip;
    std::shared_ptr<Clip> instantiate(const Symbol* symbol);
    void build(Clip& c, std::vector<std::shared_ptr<Clip>>& made);
    static void run_scripts(const std::vector<std::shared_ptr<Clip>>& made);
    void step_timelines();
    void run_every_frame();
    void fire_timers();
    void step_tweens();
    void update_hover();
    void bubble(EventType type, Clip* target);

    const Library& library_;
    const Registry& registry_;
    SoundService& sound_;
    WindowService& window_;
    Renderer* renderer_ = nullptr;
    std::shared_ptr<Clip> root_;

    double now_ms_ = 0;
    bool dirty_ = true;
    // Counts every change to what is drawn; the counts at the last render and at the
    // last frame whose per-frame callbacks changed nothing.
    std::uint64_t changes_ = 1;
    std::uint64_t drawn_changes_ = 0;
    std::uint64_t quiet_changes_ = 0;
    bool callbacks_quiet_ = false;
    std::uint64_t callbacks_switched_on_ = 0;
    std::vector<std::weak_ptr<Timer>> timers_;
    std::vector<EveryFrame> every_frame_;
    std::vector<Tween> tweens_;
    std::vector<std::shared_ptr<Clip>> graveyard_;

    Point pointer_{-1, -1};
    std::vector<std::weak_ptr<Clip>> hover_chain_;  // target first, then its ancestors
    std::weak_ptr<Clip> hover_target_;
    std::weak_ptr<Clip> pressed_;
    std::weak_ptr<Clip> drag_;
    Point drag_offset_;
};

}  // namespace platform
