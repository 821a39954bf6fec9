/*
 * Turns the number recorded by the units menu into a pager and shows it as a child. The frame 1
 * script fills the topic list before init() looks a symbol up in it, then wires the home button.
 * Going home silences the sound, sends the parent to frame 1 and removes the pager.
 */
#include "shell/UnitHost.h"

#include "platform/Stage.h"
#include "shell/UnitPager.h"
#include "shell/UnitsMenu.h"

namespace book {

using platform::EventType;
using platform::PointerEvent;

UnitHost::UnitHost() : HoverScreen(Form::Lit) {
    set_frame_script(1, [this] { frame1(); });
}

void UnitHost::frame1() {
    stop_at(1);
    allTopics.clear();
    for (const auto& row : UnitPager::rows()) allTopics.push_back({row.symbol});
    init();
    open_pop();
    if (platform::Clip* home = child("home_btn")) {
        home->on(EventType::Press, *this, "homePage", [this](PointerEvent& e) { homePage(e); });
        wire_hover(*home);
        home->set_hand_cursor(true);
        home->set_children_pointer_input(false);
    }
}

void UnitHost::init() {
    const auto* menu = parent() ? dynamic_cast<const UnitsMenu*>(parent()->child("index")) : nullptr;
    // The menu counts from 1 and the list from 0: a recorded 3 gives index 2, which is "Unit7_A".
    ii = menu ? menu->currentClickedUnitNum - 1 : -1;
    // Only a pressed unit button leads here; without a recorded unit there is no pager to make.
    if (ii < 0 || ii >= static_cast<int>(allTopics.size())) return;
    auto pager = stage().make(allTopics[static_cast<std::size_t>(ii)].front());
    // A weak reference, so that loader does not keep the pager alive once it is removed.
    loader = pager;
    add_child(pager);
}

void UnitHost::homePage(PointerEvent&) {
    stage().sound().stop_all();
    if (parent()) parent()->stop_at(1);
    if (auto pager = loader.lock()) {
        remove_child(*pager);
        loader.reset();
    }
}

}  // namespace book
