/*
 * Carries out the protocol an exercise runs by: start, question button, popups and try count.
 * begin_exercise sets the start state; after a judging, show_good_popup or show_wrong_popup closes
 * what is open, makes the popup for the unit and hands its exit the caller's close handler. The
 * name given with that handler is kept, because closing detaches it by the same name. start_over
 * ends the round by closing both popups and setting the count back to 1.
 */
#include "exercises/Exercise.h"

#include <limits>
#include <stdexcept>

#include "common/ReadButton.h"
#include "common/SoundSlot.h"
#include "exercises/GoodPopup.h"
#include "exercises/WrongPopup.h"
#include "platform/Library.h"
#include "platform/Stage.h"

namespace book {

namespace {
constexpr const char* kQuestionBase = "read";

void wire_exit(platform::Clip& popup, const platform::Clip& owner, const std::string& name, platform::Handler close) {
    if (platform::Clip* exit = popup.child("exitTry")) {
        exit->set_hand_cursor(true);
        exit->on(platform::EventType::Click, owner, name, std::move(close));
    }
}

void unwire_exit(platform::Clip& popup, const platform::Clip& owner, const std::string& name) {
    if (platform::Clip* exit = popup.child("exitTry")) exit->off(platform::EventType::Click, owner, name);
}
}  // namespace

std::string Exercise::start_sound_path(StartSound s) {
    switch (s) {
        case StartSound::Unit2: return "contents/mainScenes/units/unit2/sounds/sound/word9.mp3";
        case StartSound::Unit3: return "contents/mainScenes/units/unit3/sounds/sound/word9.mp3";
        case StartSound::None: break;
    }
    return {};
}

std::string Exercise::question_path(int unit) {
    return "AllUn/un" + std::to_string(unit) + "/sounds/Qus" + std::to_string(1) + ".mp3";
}

bool Exercise::placed(const platform::Library& library, const std::string& symbol) {
    for (const auto& [name, s] : library.symbols())
        for (const auto& p : s.placements)
            if (p.symbol == symbol) return true;
    return false;
}

bool Exercise::holds(const platform::Symbol& symbol, const std::string& name) {
    for (const auto& p : symbol.placements)
        if (p.name == name) return true;
    return false;
}

void Exercise::begin_exercise(bool stop_clip) {
    if (stop_clip) stop_at(1);
    // Comes before play_start_sound, so the clearing is over when the new sound starts.
    empty_read_slot();
    if (protocol_.question) init0();
    play_start_sound();
    counter = 1;
}

std::shared_ptr<platform::Clip> Exercise::make_popup(const char* symbol) {
    // The symbol is null when no row of the popup class has this unit, for example unit 4 for
    // GoodPopup, whose rows run from 5 to 9.
    if (!symbol) throw std::logic_error("no popup for unit " + std::to_string(protocol_.unit));
    auto popup = stage().make(symbol);
    popup->set_position(protocol_.popup_position.x, protocol_.popup_position.y);
    add_child(popup);
    return popup;
}

GoodPopup& Exercise::show_good_popup(const std::string& close_name, platform::Handler close) {
    // Must run before the new name is stored below: it detaches the old popup's handler by the old
    // name.
    close_popups();
    auto clip = make_popup(GoodPopup::symbol_for(protocol_.unit));
    auto popup = std::dynamic_pointer_cast<GoodPopup>(clip);
    if (!popup) throw std::logic_error(clip->symbol_name() + " is not bound to GoodPopup");
    // Sent to no frame: it plays into frame 2 by itself, where it rests and speaks.
    wire_exit(*popup, *this, close_name, std::move(close));
    fullAnswer = popup;
    good_close_name_ = close_name;
    return *popup;
}

WrongPopup& Exercise::show_wrong_popup(const std::string& close_name, platform::Handler close) {
    close_popups();
    // The count has no upper bound in use; it stops short of wrapping round.
    if (protocol_.counts_tries && counter < std::numeric_limits<std::int32_t>::max()) ++counter;
    auto clip = make_popup(WrongPopup::symbol_for(protocol_.unit));
    auto popup = std::dynamic_pointer_cast<WrongPopup>(clip);
    if (!popup) throw std::logic_error(clip->symbol_name() + " is not bound to WrongPopup");
    // The count has already gone up: from 1, the first wrong judging asks for frame 2 and the
    // second for frame 3 under the Counter rule. Without counts_tries it stays as it was.
    switch (protocol_.wrong_frame) {
        case WrongFrame::Counter: popup->stop_at(static_cast<int>(counter)); break;
        case WrongFrame::Two: popup->stop_at(2); break;
        case WrongFrame::FromTwo: popup->play_from(2); break;
    }
    wire_exit(*popup, *this, close_name, std::move(close));
    feedBack = popup;
    wrong_close_name_ = close_name;
    return *popup;
}

void Exercise::close_good_popup(const std::string& close_name) {
    // The locked pointer keeps the popup alive to the end of this function, even when the click on
    // its own exit is what closes it. The field is cleared first, so a second close finds nothing.
    auto popup = fullAnswer.lock();
    fullAnswer.reset();
    if (!popup) return;
    unwire_exit(*popup, *this, close_name);
    if (popup->parent() == this) remove_child(*popup);
}

void Exercise::close_wrong_popup(const std::string& close_name) {
    auto popup = feedBack.lock();
    feedBack.reset();
    if (!popup) return;
    unwire_exit(*popup, *this, close_name);
    if (popup->parent() == this) remove_child(*popup);
}

// Before the first popup the names are not set, but the fields hold no popup either, so both calls
// return before using a name.
void Exercise::close_popups() {
    close_good_popup(good_close_name_);
    close_wrong_popup(wrong_close_name_);
}

void Exercise::removegood(platform::PointerEvent&) { close_good_popup("removegood"); }

void Exercise::start_over(const std::string& wrong_close_name) {
    close_good_popup("removegood");
    close_wrong_popup(wrong_close_name);
    counter = 1;
}

void Exercise::init0() {
    voicesNum = 1;
    ReadButton::wire_row(*this, kQuestionBase, voicesNum, platform::EventType::Click, "navegatevoices",
                         [this](platform::PointerEvent& e) { navegatevoices(e); });
}

void Exercise::navegatevoices(platform::PointerEvent& e) {
    if (!e.current_target) return;
    ReadButton::Steps s;
    s.base = kQuestionBase;
    // The button goes into a weak field, so remembering it does not keep it alive.
    s.store = [this](unsigned n, platform::Clip& button) {
        currentClickedNum = n;
        currentClicked = button.handle();
    };
    s.reset = [this] { ReadButton::reset_row(*this, kQuestionBase, voicesNum); };
    // Its own animation, from frame 1, instead of a lit frame.
    s.mark = ReadButton::Mark::Animate;
    s.play = [this] { loadSound(); };
    ReadButton::act(*e.current_target, s);
}

void Exercise::loadSound() {
    // For unit 7 the path is AllUn/un7/sounds/Qus1.mp3; the clicked button's number plays no part
    // in it.
    play_in_read_slot(stage().sound(), [this] { return question_path(protocol_.unit); });
}

void Exercise::play_start_sound() {
    const std::string path = start_sound_path(protocol_.start_sound);
    // StartSound::None gives an empty path, and no sound is then started.
    if (path.empty()) return;
    SoundSlot(mySound, myChannel).play(stage().sound(), path);
}

}  // namespace book
