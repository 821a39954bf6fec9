#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "common/ColourOwner.h"
#include "common/ReadButton.h"
#include "common/ReadSlot.h"
#include "platform/Clip.h"

namespace platform {
class Registry;
}

namespace book {

// A lesson page that speaks. Its read buttons read0.. and paragraph buttons par0.. (each
// with its box box0..) light alone and play a sound named from the current frames of the
// page's holder (its parent) and of the unit pager (its grandparent), read at each click.
// A workbook page also carries Wb_Btn, which turns the pager to the page's workbook frame.
//
// All 58 page clips of the book are this one class; they differ only in their row.
class ReadAloudPage : public platform::Clip, public ReadSlot, public ColourOwner {
public:
    // Which current frames stand between "read" or "par" and the button number.
    enum class NarrationKeyForm {
        PagerFrame,            // the grandparent's
        PagerThenHolderFrame,  // the grandparent's, then the parent's
        ParentFrame,           // the parent's alone
    };
    enum class Kind { Read, Par };

    struct Row {
        const char* name;  // the page symbol
        int unit;          // 5 to 9, the digit of the sound folder
        unsigned voicesNum;
        unsigned parNum;
        NarrationKeyForm form;
        int workbookFrame;  // 0 on the pages without Wb_Btn
        bool workbook() const { return workbookFrame > 0; }
    };

    static std::span<const Row> rows();
    static const Row* row_of(std::string_view symbol);
    // Binds every page symbol to this class with its own row.
    static void bind_all(platform::Registry& registry);

    // "AllUn/un<unit>/sounds/" + "read" or "par" + the form's frame numbers + n + ".mp3".
    // Frames the form does not read are ignored.
    static std::string sound_path(const Row& row, Kind kind, int pager_frame, int holder_frame, unsigned n);

    explicit ReadAloudPage(const Row& row);
    const Row& row() const { return row_; }

    // --- fields
    unsigned voicesNum = 0;
    unsigned parNum = 0;
    unsigned currentClickedNum = 0;
    std::weak_ptr<platform::Clip> currentClicked;
    // color and set_brightness (ColourOwner): a workbook page's own adjustment, with which
    // its jump enables the pager's arrows.

    // --- operations
    void init();
    void init0();
    void navegatevoices(platform::PointerEvent& e);
    void navegatevoices0(platform::PointerEvent& e);
    void loadSound();
    void loadSound0();
    void mirorAct(platform::PointerEvent& e);

private:
    void enter();
    void play(Kind kind);
    ReadButton::Steps steps(Kind kind);

    const Row& row_;
};

}  // namespace book
