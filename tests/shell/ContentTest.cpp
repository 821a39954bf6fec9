/*
 * Checks the book's content against fixed expectations, first as data and then in motion. The data
 * tests look symbols up by name in the loaded library and compare frame counts, stops, labels and
 * the spans of placed instances. The walking tests start from the menu, open each unit from one
 * shared table, step through its pages and go home again before the next. The last test needs no
 * stage and loads the library by itself.
 */
#include "BookFixture.h"

#include <map>
#include <set>

#include "app/BookSounds.h"

namespace {

using platform::Placement;
using platform::Symbol;

class ContentTest : public BookFixture {
protected:
    // Throws for an unknown name, so callers can use the result without a null test; gtest reports
    // the exception as a failure of the running test.
    const Symbol& symbol(const std::string& name) {
        const Symbol* s = h.library().find(name);
        if (!s) throw std::runtime_error("no symbol " + name);
        return *s;
    }
    // The placement of instance `name`, which must cover exactly [first, last].
    const Placement* placed(const std::string& owner, const std::string& name) {
        // Stays null when the owner places nothing of that name. A second match is reported
        // without ending the search, and the last match is what the caller gets.
        const Placement* found = nullptr;
        for (const auto& p : symbol(owner).placements)
            if (p.name == name) {
                EXPECT_EQ(found, nullptr) << owner << " places " << name << " more than once";
                found = &p;
            }
        return found;
    }
    // Both ends are inclusive: a control on both frames of a two-frame symbol is 1 to 2. A gtest
    // ASSERT returns only from the function it stands in, so a missing instance ends this check
    // and the calling test goes on.
    void expect_span(const std::string& owner, const std::string& name, int first, int last) {
        SCOPED_TRACE(owner + "/" + name);
        const Placement* p = placed(owner, name);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->first, first);
        EXPECT_EQ(p->last, last);
    }
    void expect_two_state(const std::string& sym) {
        SCOPED_TRACE(sym);
        EXPECT_EQ(symbol(sym).frames, 2);
        EXPECT_EQ(symbol(sym).stops, (std::set<int>{1, 2}));
    }
    // True when the rectangle, taken at its starting position, spans the 1280 by 720 stage: x =
    // -10 needs a width of at least 1290. With `opaque` false a translucent fill passes, but one
    // with alpha 0 does not; the placement's own alpha must be 1 either way.
    static bool full_stage_rect(const Placement& p, bool opaque) {
        return p.graphic.kind == platform::GraphicKind::Rect && p.start.x <= 0 && p.start.y <= 0 &&
               p.start.x + p.graphic.w >= 1280 && p.start.y + p.graphic.h >= 720 && p.graphic.fill &&
               p.graphic.fill->a > 0 && (!opaque || p.graphic.fill->a == 255) && p.start.alpha == 1;
    }
};

// What one pager must look like; fr1 and fr2 are the frames that carry those labels, fr0 being on
// frame 1 in each. Unit5_A therefore has its labels on frames 1, 13 and 25 of 26.
struct Plan {
    std::string symbol;
    int unit, frames, fr1, fr2;
};
// The units must run from 5 in menu order, since the walking tests turn a unit into its button
// position by subtracting 5: unit 7 is button 2.
const Plan kPlan[] = {{"Unit5_A", 5, 26, 13, 25},
                      {"Unit6_A", 6, 24, 11, 23},
                      {"Unit7_A", 7, 24, 13, 23},
                      {"Unit8_A", 8, 22, 10, 21},
                      {"Unit9_A", 9, 20, 8, 19}};

TEST_F(ContentTest, StageAndScreens) {
    const auto& st = h.library().stage();
    EXPECT_EQ(st.width, 1280);
    EXPECT_EQ(st.height, 720);
    EXPECT_EQ(st.fps, 30);
    EXPECT_EQ(st.root, "RootScreen");

    EXPECT_EQ(symbol("RootScreen").frames, 2);
    expect_span("RootScreen", "exit_btn", 1, 2);

    const Symbol& intro = symbol("korbeni1MU43_1");
    EXPECT_GE(intro.frames, 185);
    const Placement* play = placed("korbeni1MU43_1", "play_btn");
    ASSERT_NE(play, nullptr);
    // to_menu steps 185 frames and then clicks this button, so it has to be there on frame 185.
    EXPECT_TRUE(play->covers(185));
    EXPECT_GT(play->first, 100) << "the play button comes late";
    int moving = 0;
    for (const auto& p : intro.placements) moving += p.end.has_value();
    EXPECT_GE(moving, 5) << "the intro animates";

    expect_span("Exit_mov", "yes_mc", 1, 1);
    expect_span("Exit_mov", "no_mc", 1, 1);
    EXPECT_TRUE(full_stage_rect(symbol("Exit_mov").placements.front(), false));

    const Symbol& host = symbol("MenuHost");
    EXPECT_EQ(host.frames, 2);
    EXPECT_EQ(host.stops, (std::set<int>{1, 2}));
    expect_span("MenuHost", "index", 1, 2);
    EXPECT_EQ(placed("MenuHost", "index")->symbol, "korbeni1MU44_8");
    const Placement* badge = placed("MenuHost", "exitBtn");
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->covers(1));
    EXPECT_EQ(badge->start.alpha, 0);
    // The last placement lies on top and starts on frame 2, so the unit host comes in above the
    // menu. The menu stays placed on both frames, which is why the host's own background has to be
    // opaque.
    const Placement& unit_host = host.placements.back();
    EXPECT_EQ(unit_host.symbol, "Book_data0");
    EXPECT_EQ(unit_host.first, 2);

    for (int i = 0; i < 5; ++i) {
        const std::string btn = "btn" + std::to_string(i);
        expect_span("korbeni1MU44_8", btn, 1, 1);
        const Symbol& b = symbol(placed("korbeni1MU44_8", btn)->symbol);
        expect_two_state(b.name);
        for (const char* field : {"txt0", "txt1"}) {
            expect_span(b.name, field, 1, 2);
            EXPECT_EQ(placed(b.name, field)->graphic.kind, platform::GraphicKind::Text);
            EXPECT_EQ(placed(b.name, field)->graphic.text, "") << "the menu writes it";
        }
    }
    expect_span("korbeni1MU44_8", "home_btn", 1, 1);
    expect_two_state(placed("korbeni1MU44_8", "home_btn")->symbol);
    expect_span("Book_data0", "home_btn", 1, 1);
    expect_two_state(placed("Book_data0", "home_btn")->symbol);
    EXPECT_TRUE(full_stage_rect(symbol("Book_data0").placements.front(), true)) << "the host hides the menu";
}

TEST_F(ContentTest, FramePlanOfEveryPager) {
    for (const Plan& plan : kPlan) {
        SCOPED_TRACE(plan.symbol);
        const Symbol& s = symbol(plan.symbol);
        EXPECT_EQ(s.frames, plan.frames);
        EXPECT_EQ(s.labels, (std::map<int, std::string>{{1, "fr0"}, {plan.fr1, "fr1"}, {plan.fr2, "fr2"}}));
        const std::vector<std::string> controls{"btn0", "btn1", "btn2", "back_mc", "next_mc"};
        for (std::size_t i = 0; i < controls.size(); ++i) {
            expect_span(plan.symbol, controls[i], 1, plan.frames);
            // The controls must be the last five placements, in this order: with 30 placements,
            // btn0 sits at index 25 and next_mc at 29.
            EXPECT_EQ(s.placements[s.placements.size() - controls.size() + i].name, controls[i])
                << "tabs and arrows lie on top of every page";
        }
        for (int tab = 0; tab < 3; ++tab) expect_two_state(placed(plan.symbol, "btn" + std::to_string(tab))->symbol);
        // Each page says which unit and page it is.
        for (int f = 1; f <= plan.frames; ++f) {
            // The separator after the number belongs to the match: without it, the caption of page
            // 1 would also match that of page 10.
            const std::string caption = "Unit " + std::to_string(plan.unit) + " · Page " + std::to_string(f) + " · ";
            int found = 0;
            for (const auto& p : s.placements)
                found += p.covers(f) && p.graphic.kind == platform::GraphicKind::Text &&
                         p.graphic.text.rfind(caption, 0) == 0;
            EXPECT_EQ(found, 1) << "frame " << f;
        }
    }
}

// The controls that must stay reachable are not covered on any screen.
TEST_F(ContentTest, ExitAndHomeStayReachable) {
    EXPECT_EQ(reached("root/exit_btn"), &at("root/exit_btn"));
    to_menu();
    EXPECT_EQ(reached("root/exit_btn"), &at("root/exit_btn"));
    for (int i = 0; i < 5; ++i) {
        const std::string btn = std::string(kMenu) + "/btn" + std::to_string(i);
        EXPECT_EQ(reached(btn), &at(btn));
    }
    for (const Plan& plan : kPlan) {
        SCOPED_TRACE(plan.symbol);
        const std::string pager = open_unit(plan.unit - 5, plan.symbol);
        for (int f = 1; f <= plan.frames; ++f) {
            ASSERT_EQ(at(pager).current_frame(), f);
            EXPECT_EQ(reached(std::string(kHost) + "/home_btn"), &at(std::string(kHost) + "/home_btn")) << f;
            EXPECT_EQ(reached("root/exit_btn"), &at("root/exit_btn")) << f;
            if (f < plan.frames) {
                ASSERT_TRUE(click_next(pager));
            }
        }
        // The open confirmation covers the whole stage.
        ASSERT_TRUE(h.click("root/exit_btn"));
        platform::Clip& confirm = at("root/Exit_mov");
        // Samples 15 columns by 11 rows, x from 5 to 1279 and y from 5 to 675.
        for (double x = 5; x < 1280; x += 91)
            for (double y = 5; y < 720; y += 67) {
                // The pointer may land on a child such as a button, so the walk up the parents
                // looks for the dialog; for a hit outside it the walk ends at null, which fails
                // the check.
                const platform::Clip* hit = h.stage().target_at({x, y});
                while (hit && hit != &confirm) hit = hit->parent();
                EXPECT_EQ(hit, &confirm) << x << "," << y;
            }
        ASSERT_TRUE(h.click("root/Exit_mov/no_mc"));
        ASSERT_TRUE(h.press(std::string(kHost) + "/home_btn"));
        h.release();
        pointer_away();
    }
}

// The sound list covers every file the book opens, as found by walking every unit.
TEST_F(ContentTest, SoundListHoldsEverySoundTheBookOpens) {
    std::map<std::string, std::string> listed;
    for (const auto& s : book::book_sounds(h.library())) {
        EXPECT_TRUE(listed.emplace(s.path, s.words).second) << "listed twice: " << s.path;
        EXPECT_FALSE(s.words.empty()) << s.path;
    }
    to_menu();
    for (const Plan& plan : kPlan) {
        const std::string pager = open_unit(plan.unit - 5, plan.symbol);
        while (at(pager).current_frame() < plan.frames) ASSERT_TRUE(click_next(pager));
        while (at(pager).current_frame() > 1) ASSERT_TRUE(click_back(pager));
        ASSERT_TRUE(h.press(std::string(kHost) + "/home_btn"));
        h.release();
        pointer_away();
    }
    std::set<std::string> opened;
    for (const auto& line : h.sound().log()) {
        if (line.rfind("open ", 0) == 0) opened.insert(line.substr(5));
    }
    // The check goes one way: a listed sound that the walk never opened is allowed, an opened one
    // that is not listed fails.
    for (const auto& path : opened) EXPECT_TRUE(listed.count(path)) << "not listed: " << path;

    // Page sounds count from 0, so menu_a3 is page 4. Title sounds go by button position plus one,
    // so unit 7, the third button, has its title in un3. A path missing from the list gives an
    // empty string through operator[] and fails the comparison.
    EXPECT_EQ(listed["AllUn/un7/sounds/menu_a3.mp3"], "Unit 7, page 4. Narration.");
    EXPECT_EQ(listed["AllUn/un3/sounds/unit3.mp3"], "Unit 7. Habitats.");
    EXPECT_EQ(listed.count("AllUn/un9/sounds/menu_a7.mp3"), 0u) << "page 8 of unit 9 is never narrated";
    for (const char* effect :
         {"AllUn/effect/pop.mp3", "AllUn/effect/button.mp3", "AllUn/effect/true.mp3", "AllUn/effect/false.mp3"})
        EXPECT_EQ(listed.count(effect), 1u) << effect;
}

}  // namespace

// The program reads a unit's files only when the unit opens; here every file of the book is
// read and checked (symbols, frame ranges, references across files, symbols that hold
// themselves), so that a fault in any of them fails the tests rather than a user's click.
TEST(BookContent, EveryFilePassesEveryCheck) {
    try {
        const auto library = platform::Library::load(COMPANION_SOURCE_DIR);
        // load_all reads what load left for later; a faulty file throws ContentError, whose text
        // becomes the failure message below.
        library.load_all();
        EXPECT_GT(library.symbols().size(), 300u) << "the whole book, not the part read at start";
    } catch (const platform::ContentError& e) {
        ADD_FAILURE() << e.what();
    }
}
