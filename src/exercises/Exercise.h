#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/ReadSlot.h"
#include "platform/Clip.h"
#include "platform/Geometry.h"

namespace platform {
class Library;
struct Symbol;
}  // namespace platform

namespace book {

class GoodPopup;
class WrongPopup;

// What every exercise of the book shares: the try counter, the open popups, the
// popups' making and closing, the start sound and the question button.
//
// How a family uses it: derive from Exercise (it is the platform::Clip bound to the
// symbol), give each of its rows a Protocol, and in the frame 1 script call
// begin_exercise() first, then set the family's constants and call its init. The
// family's own handlers do the rest through these steps:
//   judging right   -> show_good_popup("removegood", [this](auto& e) { removegood(e); })
//   judging wrong   -> show_wrong_popup("removeTry", ...)  (counter + 1, frame by rule)
//   removegood(e)   -> close_good_popup("removegood")     (Exercise::removegood)
//   removeTry(e)    -> close_wrong_popup("removeTry")     (or DragExercise::removefeedBack)
//   again           -> start_over("removeTry"): close_good_popup(..), close_wrong_popup(..), counter = 1
// Controls are armed and disarmed with ArmedControl. Every sound path comes from the
// static functions below, so the book's sound list can be built from the rows.
class Exercise : public platform::Clip, public ReadSlot {
public:
    // Which frame a new WrongPopup shows.
    enum class WrongFrame {
        Counter,  // sent to frame `counter` and stopped (past its last frame: the last)
        Two,      // sent to frame 2 and stopped
        FromTwo,  // played on from frame 2, whose script stops it at once
    };
    enum class StartSound { None, Unit2, Unit3 };

    struct Protocol {
        int unit;  // 5..9: whose popups
        WrongFrame wrong_frame;
        platform::Point popup_position;  // the popups' origin, in the exercise's coordinates
        StartSound start_sound = StartSound::None;
        bool question = false;     // carries the question button read0
        bool counts_tries = true;  // keeps `counter` (all but the grid drop)
    };

    static constexpr platform::Point kPopupPosition{-532, -260};

    static std::string start_sound_path(StartSound s);  // empty for None
    static std::string question_path(int unit);         // "AllUn/un" + unit + "/sounds/Qus1.mp3"
    // For the book's sound list: whether the content places `symbol` anywhere, and
    // whether a symbol holds a child of that instance name on some frame.
    static bool placed(const platform::Library& library, const std::string& symbol);
    static bool holds(const platform::Symbol& symbol, const std::string& name);

    explicit Exercise(const Protocol& protocol) : protocol_(protocol) {}
    const Protocol& protocol() const { return protocol_; }

    // --- fields
    std::int32_t counter = 1;
    std::weak_ptr<WrongPopup> feedBack;
    std::weak_ptr<GoodPopup> fullAnswer;
    // The question button's row (a row of one).
    unsigned voicesNum = 0;
    unsigned currentClickedNum = 0;
    std::weak_ptr<platform::Clip> currentClicked;

    // --- the start: stops the clip on frame 1 (unless told not to), empties the sound
    // slot, wires the question button, plays the start sound and sets `counter` to 1.
    void begin_exercise(bool stop_clip = true);

    // --- popups. A new popup is made for every judging, placed at the popup position
    // and added on top; its exitTry gets the hand cursor and `close` (named
    // close_name, owned by this exercise) on click. Every open popup, of either kind,
    // is closed first: a judging answers alone, so a "Well done!" never stands over a
    // stale "Try again!" (nor the other way round) that would speak for it once closed.
    GoodPopup& show_good_popup(const std::string& close_name, platform::Handler close);
    // Also counts the failed try (counts_tries), then sends the popup to its frame.
    WrongPopup& show_wrong_popup(const std::string& close_name, platform::Handler close);
    // Detaches close_name from the popup's exitTry, removes the popup and clears the
    // field; nothing else changes and the popup's sound plays on. No open popup: nothing.
    void close_good_popup(const std::string& close_name);
    void close_wrong_popup(const std::string& close_name);
    // The handler every family gives its GoodPopup's exitTry: close_good_popup("removegood").
    void removegood(platform::PointerEvent& e);
    // The protocol's part of an again step: the GoodPopup closed (removegood), the
    // WrongPopup closed (wrong_close_name), counter back to 1.
    void start_over(const std::string& wrong_close_name);
    // Both open popups closed, each by the handler name it was shown with.
    void close_popups();

    // --- the question button (read0)
    void init0();
    void navegatevoices(platform::PointerEvent& e);
    void loadSound();

    // --- the start sound, through mySound / myChannel
    void play_start_sound();

protected:
    // A child control by instance name, or nullptr.
    platform::Clip* control(const std::string& name) const { return child(name); }

private:
    std::shared_ptr<platform::Clip> make_popup(const char* symbol);

    const Protocol& protocol_;
    // The close handler names the open popups were shown with.
    std::string good_close_name_;
    std::string wrong_close_name_;
};

}  // namespace book
