/*
 * Runs a speaking lesson page from a table row that gives its button counts, its sound naming and
 * its workbook frame. The script of frame 1 copies the counts, then wires both button rows and, on
 * a workbook page, Wb_Btn. A click reaches ReadButton::act with a set of steps for its kind, which
 * remember the button number, reset the rows and boxes, and play the sound named from the current
 * frames. mirorAct stands apart: it changes the pager two levels up and so ends the page it
 * belongs to.
 */
#include "pages/ReadAloudPage.h"

#include <array>

#include "common/ChildRow.h"
#include "common/RowTable.h"
#include "common/TwoStateButton.h"
#include "platform/Registry.h"
#include "platform/SoundService.h"
#include "platform/Stage.h"

namespace book {

namespace {

using Form = ReadAloudPage::NarrationKeyForm;
constexpr Form kPager = Form::PagerFrame;
constexpr Form kPagerHolder = Form::PagerThenHolderFrame;
constexpr Form kParent = Form::ParentFrame;

// name, unit, read buttons, paragraph buttons, form, workbook frame (0: none)
constexpr std::array<ReadAloudPage::Row, 58> kRows{{
    {"Symbol54copy37__unit5_12", 5, 8, 0, kPager, 0},  {"Symbol54copy_22", 5, 3, 1, kPager, 0},
    {"Symbol53copy5_35", 5, 7, 1, kPagerHolder, 13},   {"Symbol53copy7_52", 5, 3, 3, kPagerHolder, 0},
    {"Symbol53copy6_66", 5, 5, 5, kPagerHolder, 0},    {"Symbol53copy8_101", 5, 2, 2, kPager, 0},
    {"Symbol53copy_112", 5, 9, 1, kPager, 14},         {"Symbol53copy4_137", 5, 7, 1, kPager, 0},
    {"Symbol53copy10_153", 5, 5, 1, kPager, 0},        {"Symbol53copy7_167", 5, 10, 2, kPager, 0},
    {"Symbol53copy9_190", 5, 3, 1, kPagerHolder, 0},   {"Symbol54copy_216", 5, 6, 1, kPager, 0},

    {"Symbol54copy37_14", 6, 12, 0, kPager, 0},        {"Symbol54copy3_28", 6, 2, 1, kPager, 0},
    {"Symbol54copy_39", 6, 4, 1, kPager, 0},           {"Symbol54copy2_80", 6, 2, 2, kPager, 0},
    {"Symbol53copy5_89", 6, 5, 3, kPager, 0},          {"Symbol53copy3_97", 6, 3, 2, kPager, 11},
    {"Symbol53copy_118", 6, 6, 1, kPagerHolder, 0},    {"Symbol53copy_128", 6, 3, 1, kPagerHolder, 0},
    {"Symbol53copy2_150", 6, 2, 1, kPagerHolder, 0},   {"Symbol54copy4_154", 6, 5, 1, kPager, 0},

    {"Symbol3_un7_2_13", 7, 11, 0, kParent, 0},        {"Symbol53copy7_28", 7, 3, 1, kPager, 0},
    {"Symbol53copy8_40", 7, 7, 1, kPager, 0},          {"Symbol53copy9_un7_49", 7, 6, 1, kPager, 0},
    {"Symbol53copy10_66", 7, 6, 1, kPager, 13},        {"Symbol53copy11_76", 7, 3, 0, kPager, 0},
    {"Symbol53copy2_92", 7, 3, 1, kPagerHolder, 0},    {"Symbol53copy6_98", 7, 6, 0, kPagerHolder, 0},
    {"Symbol53copy7_107", 7, 1, 1, kPagerHolder, 0},   {"Symbol53copy5_109", 7, 0, 1, kPagerHolder, 0},
    {"Symbol53copy14_111", 7, 1, 3, kPager, 0},        {"Symbol53copy15_114", 7, 4, 0, kPager, 0},
    {"Symbol53copy8_134", 7, 5, 2, kPagerHolder, 0},   {"Symbol3co_un7_12_152", 7, 5, 1, kParent, 16},

    {"Symbol3copy18_8", 8, 7, 0, kParent, 0},          {"Symbol53copy3_17", 8, 2, 0, kPager, 0},
    {"Symbol53copy2_29", 8, 7, 3, kPagerHolder, 0},    {"Symbol53copy6_50", 8, 9, 3, kPagerHolder, 10},
    {"Symbol53copy6_69", 8, 10, 5, kPager, 0},         {"Symbol53copy10_89", 8, 9, 3, kPager, 0},
    {"Symbol53copy11_104", 8, 4, 0, kPager, 0},        {"Symbol53copy14_114", 8, 3, 1, kPagerHolder, 0},
    {"Symbol53copy8_118", 8, 9, 2, kPagerHolder, 11},  {"Symbol3copy11_131", 8, 11, 2, kParent, 12},

    {"Symbol3copy8_8", 9, 5, 0, kParent, 0},           {"Symbol53copy8_15", 9, 5, 1, kPager, 0},
    {"Symbol53copy9_31", 9, 0, 2, kPagerHolder, 0},    {"Symbol53copy12_34", 9, 1, 1, kPagerHolder, 0},
    {"Symbol53copy13_40", 9, 6, 5, kPagerHolder, 0},   {"Symbol53copy14_83", 9, 7, 1, kPagerHolder, 0},
    {"Symbol53copy19_123", 9, 7, 4, kPagerHolder, 0},  {"Symbol53copy20_187", 9, 9, 2, kPagerHolder, 8},
    {"Symbol53copy21_238", 9, 5, 1, kPagerHolder, 0},  {"Symbol53copy22_256", 9, 8, 1, kPagerHolder, 0},
    {"Symbol53copy23_291", 9, 4, 1, kPagerHolder, 11}, {"Symbol53copy16_330", 9, 1, 3, kPagerHolder, 0},
}};

// steps() uses this word as the stem of the button names and sound_path as the start of the file
// name. The wiring and the resets spell the same stems as literals, so they have to change
// together.
const char* base_of(ReadAloudPage::Kind kind) { return kind == ReadAloudPage::Kind::Read ? "read" : "par"; }

// A box that the page does not have is skipped, so count may exceed the boxes present.
void hide_boxes(platform::Clip& page, unsigned count) {
    for (unsigned i = 0; i < count; ++i)
        if (platform::Clip* box = ChildRow::child(page, "box", static_cast<int>(i))) box->set_visible(false);
}

}  // namespace

std::span<const ReadAloudPage::Row> ReadAloudPage::rows() { return kRows; }

// PageSounds::placed takes a null result to mean that the symbol is not a lesson page.
const ReadAloudPage::Row* ReadAloudPage::row_of(std::string_view symbol) { return RowTable::find(rows(), symbol); }

void ReadAloudPage::bind_all(platform::Registry& registry) { RowTable::bind<ReadAloudPage>(registry, rows()); }

std::string ReadAloudPage::sound_path(const Row& row, Kind kind, int pager_frame, int holder_frame, unsigned n) {
    std::string frames;
    switch (row.form) {
        case Form::PagerFrame: frames = std::to_string(pager_frame); break;
        // The numbers are joined as text, not added: pager frame 3 and holder frame 2 give "32",
        // so read button 4 of a unit 5 page opens AllUn/un5/sounds/read324.mp3.
        case Form::PagerThenHolderFrame: frames = std::to_string(pager_frame) + std::to_string(holder_frame); break;
        case Form::ParentFrame: frames = std::to_string(holder_frame); break;
    }
    return "AllUn/un" + std::to_string(row.unit) + "/sounds/" + base_of(kind) + frames + std::to_string(n) + ".mp3";
}

// row_ is a reference, so the row must outlive the page; the entries of kRows do, as they have
// static storage.
ReadAloudPage::ReadAloudPage(const Row& row) : row_(row) {
    // Wiring waits for the frame script because the timeline creates a clip first and builds its
    // content afterwards; in the constructor there are no placed buttons to find.
    set_frame_script(1, [this] { enter(); });
}

// Entry neither stops nor starts a sound, so the pager's narration of this frame plays
// on, and it leaves every button on the frame the content gives it.
void ReadAloudPage::enter() {
    // Already on frame 1, this only stops the playhead: go_to returns early for the current frame,
    // so the script does not start itself again.
    stop_at(1);
    empty_read_slot();
    // Both counts must be set before init() and init0(), which read them to know how many buttons
    // to wire and boxes to hide.
    voicesNum = row_.voicesNum;
    parNum = row_.parNum;
    if (row_.workbook()) reset_color();
    init();
    init0();
}

void ReadAloudPage::init() {
    ReadButton::wire_row(*this, "read", voicesNum, platform::EventType::Click, "navegatevoices",
                         [this](platform::PointerEvent& e) { navegatevoices(e); });
    if (!row_.workbook()) return;
    // Entering the page again adds no second handler, since Clip::on ignores a repeat of the same
    // type, owner and name.
    if (platform::Clip* wb = child("Wb_Btn")) {
        // Unlike the read buttons, its children keep their own pointer input.
        wb->on(platform::EventType::Click, *this, "mirorAct", [this](platform::PointerEvent& e) { mirorAct(e); });
        wb->set_hand_cursor(true);
    }
}

// Boxes start hidden; one appears only when its paragraph button is used.
void ReadAloudPage::init0() {
    ReadButton::wire_row(*this, "par", parNum, platform::EventType::Click, "navegatevoices0",
                         [this](platform::PointerEvent& e) { navegatevoices0(e); });
    hide_boxes(*this, parNum);
}

// Built anew for each click. The lambdas capture this, so the result must not be kept beyond the
// life of the page.
ReadButton::Steps ReadAloudPage::steps(Kind kind) {
    ReadButton::Steps s;
    s.base = base_of(kind);
    // The number is what the paragraph reset and play() read later; the clip itself is held
    // weakly, so remembering it does not keep a removed button alive.
    s.store = [this](unsigned n, platform::Clip& button) {
        currentClickedNum = n;
        currentClicked = button.handle();
    };
    if (kind == Kind::Read) {
        // A read button has no box, so this clears both rows and leaves no box showing.
        s.reset = [this] {
            ReadButton::reset_row(*this, "read", voicesNum);
            ReadButton::reset_row(*this, "par", parNum);
            hide_boxes(*this, parNum);
        };
        s.play = [this] { loadSound(); };
    } else {
        // Reads currentClickedNum, so store has to run before it, or the box of the previous click
        // would show. With 3 paragraphs, a click on par2 hides box0 to box2 and then shows box2
        // alone.
        s.reset = [this] {
            ReadButton::reset_row(*this, "par", parNum);
            hide_boxes(*this, parNum);
            ReadButton::reset_row(*this, "read", voicesNum);
            if (platform::Clip* box = ChildRow::child(*this, "box", static_cast<int>(currentClickedNum)))
                box->set_visible(true);
        };
        s.play = [this] { loadSound0(); };
    }
    s.mark = ReadButton::Mark::Lit;
    return s;
}

// current_target is the clip whose handler is running, set by Clip::dispatch_here, so one method
// serves the whole row.
void ReadAloudPage::navegatevoices(platform::PointerEvent& e) {
    if (e.current_target) ReadButton::act(*e.current_target, steps(Kind::Read));
}

void ReadAloudPage::navegatevoices0(platform::PointerEvent& e) {
    if (e.current_target) ReadButton::act(*e.current_target, steps(Kind::Par));
}

void ReadAloudPage::loadSound() { play(Kind::Read); }
void ReadAloudPage::loadSound0() { play(Kind::Par); }

// The path is passed as a function rather than a string, so the frames and currentClickedNum are
// read when the slot asks for it.
void ReadAloudPage::play(Kind kind) {
    play_in_read_slot(stage().sound(), [this, kind] {
        // Read now, at the click: the holder or the pager may have moved since entry.
        const platform::Clip* holder = parent();
        const platform::Clip* pager = holder ? holder->parent() : nullptr;
        // A page without a holder or pager counts the missing one as standing on frame 1, the
        // first frame of a timeline.
        const int holder_frame = holder ? holder->current_frame() : 1;
        const int pager_frame = pager ? pager->current_frame() : 1;
        return sound_path(row_, kind, pager_frame, holder_frame, currentClickedNum);
    });
}

// The one place where a page acts on its pager: it sets the tabs and arrows itself and
// sends the pager on, without a sound of its own and without stopping any.
void ReadAloudPage::mirorAct(platform::PointerEvent&) {
    // The page sits two levels below the pager: page, holder, pager. If either level is missing,
    // nothing is changed. The page outlives its own removal by the last call because dispatch_here
    // holds the handler's owner until the handler returns.
    platform::Clip* holder = parent();
    platform::Clip* pager = holder ? holder->parent() : nullptr;
    if (!pager) return;
    auto keep = pager->handle();
    // Tab 1 becomes the lit one and tab 0 goes idle, to match the frame the pager is about to
    // show. A tab or arrow the pager lacks is skipped.
    if (platform::Clip* tab = ChildRow::child(*pager, "btn", 1)) TwoStateButton::lit(*tab);
    if (platform::Clip* tab = ChildRow::child(*pager, "btn", 0)) TwoStateButton::idle(*tab);
    if (platform::Clip* next = pager->child("next_mc")) {
        next->set_hand_cursor(true);
        next->set_pointer_input(true);
        next->set_colour_adjust(set_brightness(0));
    }
    if (platform::Clip* back = pager->child("back_mc")) {
        back->set_pointer_input(true);
        back->set_colour_adjust(set_brightness(0));
        back->set_hand_cursor(true);
    }
    // Last: this move discards the page, and the new frame's content starts inside it.
    pager->stop_at(row_.workbookFrame);
}

}  // namespace book
