#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/HoverScreen.h"

namespace book {

// The units menu: five unit buttons with the unit numbers 5 to 9 and their titles.
// Pressing one records its position plus one, plays that position's title sound and
// shows the unit host; the home button leads back to the intro.
// Bound to the content symbol korbeni1MU44_8, the name the content and the scenario paths use.
class UnitsMenu : public HoverScreen {
public:
    static constexpr std::array<std::string_view, 5> kUnitTitles = {"Solids, Liquids, and Gases",
                                                                    "Circuits and Conductors", "Habitats",
                                                                    "Earth Patterns and Cycles", "Simple Machines"};
    // The number shown on the button of position i is i + kFirstUnit.
    static constexpr int kFirstUnit = 5;

    // The title sound of recorded unit k (1 to 5): k counts the buttons, it is not the
    // unit number shown on them.
    static std::string title_path(int k);

    UnitsMenu();

    int unitNum = 0;
    std::vector<std::string> allUnitsTitle;
    std::weak_ptr<platform::Clip> currentClickedUnit;
    int currentClickedUnitNum = 0;
    std::shared_ptr<platform::Sound> titleSound;
    std::optional<platform::Channel> titleChannel;

    void countact_();
    void init();
    void navgationUnits(platform::PointerEvent& e);
    void loadSound();
    void Play_fun(platform::PointerEvent& e);

private:
    void frame1();
};

}  // namespace book
