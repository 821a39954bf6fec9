#pragma once

#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>

#include "common/ColourOwner.h"
#include "platform/Clip.h"
#include "platform/SoundService.h"

namespace book {

// One unit of the book, one page per frame. Three section tabs lead to the first frame
// of each section (labels "fr0", "fr1", "fr2"); the arrows turn one page on or back
// with a click, and are dimmed at either end. Stepping onto a page of the reading
// section plays its narration, which cuts the click. The five units differ only in the
// constants of their row.
class UnitPager : public platform::Clip, public ColourOwner {
public:
    struct Row {
        std::string symbol;          // the content symbol and class name, e.g. "Unit7_A"
        int unit;                    // the unit number, 5 to 9, as in the sound folders
        int narrationLimit;          // a step narrates only frames below this one...
        std::set<int> silentFrames;  // ...and not these

        // Whether a step onto `frame` plays that page's narration.
        bool narrates(int frame) const { return frame < narrationLimit && !silentFrames.count(frame); }
    };

    // Unit5_A to Unit9_A, in the order of the units.
    static std::span<const Row> rows();

    static std::string narration_path(int unit, int frame);
    static const std::string& click_path();

    explicit UnitPager(const Row& row);

    std::shared_ptr<platform::Sound> myExternalSound;
    std::optional<platform::Channel> myChannel;
    std::shared_ptr<platform::Sound> titleSound;
    std::optional<platform::Channel> titleChannel;
    std::weak_ptr<platform::Clip> currentButton;
    int currentButtonNum = 0;
    int currentButtonNum1 = 0;
    int currentButtonNum2 = 0;

    void initi();
    void threeButton(platform::PointerEvent& e);
    void nextFun(platform::PointerEvent& e);
    void backFun(platform::PointerEvent& e);
    void loadSound();

private:
    void frame1();
    void narration_rule();
    void play_click();
    void tabs_idle();
    // Lights the tab of the section in force and returns its number (-1 when no
    // section label is in force).
    int light_section_tab();
    bool on_last_frame() const { return current_frame() == total_frames(); }

    const Row& row_;
};

}  // namespace book
