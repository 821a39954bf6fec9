/*
 * Follows the user from the menu into a unit and back, and compares what the sound log and the
 * clips show after each move. The fixture leaves every test on the menu with an emptied log, so
 * the lines read are those the test itself caused. Channel numbers are not reset with it: they
 * count on from the start of the run, so expected channels depend on the plays before them. Tests
 * that open several units go home between them, because an open unit covers the menu.
 */
#include "BookFixture.h"

#include "shell/UnitHost.h"
#include "shell/UnitsMenu.h"

namespace {

using Lines = std::vector<std::string>;
const std::string kPop = "AllUn/effect/pop.mp3";
const std::string kClick = "AllUn/effect/button.mp3";

class MenuTest : public BookFixture {
protected:
    // The base SetUp has to run first, as it starts the stage that to_menu drives. Clicking the
    // play button on the way also hovers it and uses channel 1, so the first pop a test hears is
    // on channel 2.
    void SetUp() override {
        BookFixture::SetUp();
        to_menu();
        heard();
    }
    static std::string btn(int i) { return std::string(kMenu) + "/btn" + std::to_string(i); }
    book::UnitsMenu* menu() { return dynamic_cast<book::UnitsMenu*>(&at(kMenu)); }
};

TEST_F(MenuTest, ShowsTheFiveUnitsAndFadesTheExitBadgeIn) {
    const Lines numbers{"5", "6", "7", "8", "9"};
    const Lines titles{"Solids, Liquids, and Gases", "Circuits and Conductors", "Habitats", "Earth Patterns and Cycles",
                       "Simple Machines"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(at(btn(i) + "/txt0").text(), numbers[static_cast<std::size_t>(i)]);
        EXPECT_EQ(at(btn(i) + "/txt1").text(), titles[static_cast<std::size_t>(i)]);
        EXPECT_TRUE(at(btn(i)).hand_cursor());
        EXPECT_EQ(reached(btn(i) + "/txt1"), &at(btn(i))) << "the button, not its text, takes the pointer";
    }
    EXPECT_EQ(menu()->currentClickedUnitNum, 0);
    platform::Clip& badge = at("root/MenuHost/exitBtn");
    EXPECT_LT(badge.alpha(), 0.1);
    h.wait_ms(2100);
    EXPECT_DOUBLE_EQ(badge.alpha(), 1.0);
}

// The road of one event: what the user hears from the press on a unit button through
// three steps of the pager.
TEST_F(MenuTest, RoadOfOneEvent) {
    ASSERT_TRUE(h.move_to(btn(2)));
    EXPECT_EQ(heard(), (Lines{"stopall", "play " + kPop + " ch2"})) << "the lit hover cuts before its pop";
    EXPECT_EQ(at(btn(2)).current_frame(), 2);

    h.press();
    EXPECT_EQ(menu()->currentClickedUnitNum, 3);
    // Button 2 counts as 3 and takes its title from un3, while its pages come from un7, the folder
    // of the unit number.
    EXPECT_EQ(heard(), (Lines{"stopall", "open AllUn/un3/sounds/unit3.mp3", "play AllUn/un3/sounds/unit3.mp3 ch3",
                              // the pager starts: its click is loaded, the title is cut by page 1
                              "open " + kClick, "stopall", "open AllUn/un7/sounds/menu_a0.mp3",
                              "play AllUn/un7/sounds/menu_a0.mp3 ch4",
                              // the host's own pop
                              "open " + kPop}));
    h.release();
    const std::string pager = pager_path("Unit7_A");
    ASSERT_NE(h.find(pager), nullptr);
    EXPECT_EQ(at(pager).parent()->child_index(at(pager)), at(pager).parent()->num_children() - 1) << "on top";

    // Each step takes the next channel for its click, from ch5 to ch7. Frames 2 and 3 open no
    // narration; frame 4 opens menu_a3, as page sounds count from 0, and first stops ch4, the
    // channel the narration of page 1 was given.
    const std::vector<Lines> steps = {
        {"stopall", "play " + kClick + " ch5"},
        {"stopall", "play " + kClick + " ch6"},
        {"stopall", "play " + kClick + " ch7", "stopall", "stop ch4", "open AllUn/un7/sounds/menu_a3.mp3",
         "play AllUn/un7/sounds/menu_a3.mp3 ch8"},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        ASSERT_TRUE(click_next(pager));
        EXPECT_EQ(heard(), steps[i]) << "step onto frame " << i + 2;
        EXPECT_EQ(at(pager).current_frame(), static_cast<int>(i) + 2);
    }
}

// k in the title sound is the button's position plus one; the pager is the unit's own.
TEST_F(MenuTest, EachButtonOpensItsUnitWithTheTitleOfItsPosition) {
    struct Case {
        int position;
        const char* title;
        const char* pager;
        const char* first_page;
    };
    // The title folder follows the position and the page folder the unit number, so un5 serves
    // both the pages of Unit5_A and the title of Unit9_A.
    const Case cases[] = {
        {0, "AllUn/un1/sounds/unit1.mp3", "Unit5_A", "AllUn/un5/sounds/menu_a0.mp3"},
        {1, "AllUn/un2/sounds/unit2.mp3", "Unit6_A", "AllUn/un6/sounds/menu_a0.mp3"},
        {2, "AllUn/un3/sounds/unit3.mp3", "Unit7_A", "AllUn/un7/sounds/menu_a0.mp3"},
        {3, "AllUn/un4/sounds/unit4.mp3", "Unit8_A", "AllUn/un8/sounds/menu_a0.mp3"},
        {4, "AllUn/un5/sounds/unit5.mp3", "Unit9_A", "AllUn/un9/sounds/menu_a0.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pager);
        heard();
        const std::string pager = open_unit(c.position, c.pager);
        const Lines log = heard();
        ASSERT_NE(h.find(pager), nullptr);
        EXPECT_EQ(menu()->currentClickedUnitNum, c.position + 1);
        const auto* host = dynamic_cast<book::UnitHost*>(&at(kHost));
        ASSERT_NE(host, nullptr);
        EXPECT_EQ(host->ii, c.position);
        EXPECT_EQ(host->loader.lock().get(), h.find(pager));
        const auto title = std::find(log.begin(), log.end(), std::string("open ") + c.title);
        const auto page = std::find(log.begin(), log.end(), std::string("open ") + c.first_page);
        ASSERT_NE(title, log.end());
        ASSERT_NE(page, log.end());
        EXPECT_LT(title, page);
        // Looks only between the title and the page sound; a stopall elsewhere in the log, such as
        // the hover's, does not count.
        EXPECT_TRUE(std::find(title, page, "stopall") != page) << "the pager's start cuts the title";
        ASSERT_TRUE(h.press(std::string(kHost) + "/home_btn"));
        h.release();
        pointer_away();
    }
}

TEST_F(MenuTest, SecondPressReplacesTheTitleInItsSlot) {
    open_unit(0, "Unit5_A");
    ASSERT_TRUE(h.press(std::string(kHost) + "/home_btn"));
    h.release();
    pointer_away();
    heard();
    ASSERT_TRUE(h.press(btn(1)));
    const Lines log = heard();
    // hover, then the title: the old title's channel (ch3) is stopped through the slot
    ASSERT_GE(log.size(), 6u);
    // The channels by count: 1 the play button, 2 and 3 the first hover and title, 4 the page, 5
    // the hover on the host's home button, 6 and 7 the second hover and title. The stop of ch3 is
    // what shows that the slot still held the first title.
    EXPECT_EQ((Lines{log.begin(), log.begin() + 6}),
              (Lines{"stopall", "play " + kPop + " ch6", "stopall", "stop ch3", "open AllUn/un2/sounds/unit2.mp3",
                     "play AllUn/un2/sounds/unit2.mp3 ch7"}));
}

TEST_F(MenuTest, LitHoverLightsCutsAndReturns) {
    struct Case {
        std::string control;
        bool on_host;
    };
    // The host's button comes last: its unit is opened for it and not closed again, and from then
    // on the menu's controls are covered.
    const Case cases[] = {{btn(0), false},
                          {btn(4), false},
                          {std::string(kMenu) + "/home_btn", false},
                          {std::string(kHost) + "/home_btn", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        if (c.on_host) open_unit(1, "Unit6_A");
        heard();
        ASSERT_TRUE(h.move_to(c.control));
        platform::Clip& control = at(c.control);
        Lines log = heard();
        ASSERT_EQ(log.size(), 2u);
        EXPECT_EQ(log[0], "stopall") << "every sound is cut, the narration too";
        EXPECT_EQ(log[1].rfind("play " + kPop + " ch", 0), 0u);
        EXPECT_EQ(control.current_frame(), 2);
        h.wait_ms(1100);
        EXPECT_NEAR(control.scale_x(), 1.1, 1e-9);
        pointer_away();
        EXPECT_EQ(control.current_frame(), 1);
        EXPECT_EQ(heard(), Lines{});
        h.wait_ms(600);
        EXPECT_NEAR(control.scale_x(), 1.0, 1e-9);
    }
}

TEST_F(MenuTest, UnitButtonsActOnPressTheMenuHomeOnClick) {
    // Root frame 2 holds the menu and frame 1 the intro; the release over the same button
    // completes the click that changes them.
    ASSERT_TRUE(h.press(std::string(kMenu) + "/home_btn"));
    EXPECT_EQ(h.root_screen()->current_frame(), 2) << "a press alone does not lead home";
    h.release();
    EXPECT_EQ(h.root_screen()->current_frame(), 1);
}

TEST_F(MenuTest, HomeAndReopenStartsTheUnitAfresh) {
    std::string pager = open_unit(2, "Unit7_A");
    // Five steps reach page 6, then the second tab jumps to frame 13, the one labelled fr1.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(click_next(pager));
    ASSERT_TRUE(h.press(pager + "/btn1"));
    h.release();
    ASSERT_EQ(at(pager).current_frame(), 13);
    // Weak pointers, so that the test itself does not keep the old clips alive.
    std::weak_ptr<platform::Clip> old = at(pager).weak_from_this();
    std::weak_ptr<platform::Clip> badge = at("root/MenuHost/exitBtn").weak_from_this();

    heard();
    ASSERT_TRUE(h.press(std::string(kHost) + "/home_btn"));
    h.release();
    const Lines log = heard();
    // The first two lines are the hover's stopall and pop, so the press itself begins at index 2.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[2], "stopall") << "home stops every sound first";
    EXPECT_EQ(at("root/MenuHost").current_frame(), 1);
    EXPECT_EQ(h.find(kHost), nullptr);
    h.frames(1);
    EXPECT_TRUE(old.expired()) << "the pager is discarded";
    EXPECT_EQ(at(kMenu).current_frame(), 1);
    EXPECT_EQ(badge.lock().get(), h.find("root/MenuHost/exitBtn")) << "the faded-in badge stays";

    pointer_away();
    heard();
    pager = open_unit(2, "Unit7_A");
    platform::Clip& fresh = at(pager);
    EXPECT_EQ(fresh.current_frame(), 1);
    EXPECT_EQ(at(pager + "/btn0").current_frame(), 2);
    EXPECT_EQ(at(pager + "/btn1").current_frame(), 1);
    EXPECT_FALSE(at(pager + "/back_mc").pointer_input());
    EXPECT_TRUE(at(pager + "/next_mc").pointer_input());
    const Lines log2 = heard();
    EXPECT_TRUE(has(log2, "open AllUn/un7/sounds/menu_a0.mp3"));
    // menu_a12 belongs to page 13, where the first visit ended; opening it would mean that the old
    // page was carried over.
    EXPECT_FALSE(has(log2, "open AllUn/un7/sounds/menu_a12.mp3"));
}

}  // namespace
