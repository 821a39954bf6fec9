#pragma once

// The whole book on a headless stage, for the lesson pages: a unit opened through the
// menu and turned to a page with the pager's own arrows, as a user would.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Book.h"
#include "platform/Harness.h"

class PageBook : public ::testing::Test {
protected:
    using Log = std::vector<std::string>;
    static constexpr const char* kHost = "root/MenuHost/Book_data0";

    static platform::Registry book_registry() {
        platform::Registry r;
        book::register_book(r);
        return r;
    }

    platform::Harness h{platform::Library::load(COMPANION_SOURCE_DIR), book_registry()};
    std::string pager;

    void SetUp() override {
        h.start();
        h.frames(185);  // the intro offers play at its end
        ASSERT_TRUE(h.click("root/korbeni1MU43_1/play_btn"));
        away();
        h.frames(1);
    }

    void away() { h.move_to(platform::Point{640, 700}); }

    // Opens unit 5..9 from the menu and turns its pager to `frame` with next (or with the
    // tab of the section, then next), then lets resting holders come to rest.
    void open(int unit, int frame = 1) {
        ASSERT_TRUE(h.press("root/MenuHost/index/btn" + std::to_string(unit - 5)));
        h.release();
        away();
        pager = std::string(kHost) + "/Unit" + std::to_string(unit) + "_A";
        ASSERT_NE(h.find(pager), nullptr);
        while (at(pager).current_frame() < frame) {
            ASSERT_TRUE(h.click(pager + "/next_mc"));
            away();
        }
        h.frames(4);
        h.take_trace();
    }

    // The unit host's home button: back to the menu, the pager discarded.
    void home() {
        ASSERT_TRUE(h.press(std::string(kHost) + "/home_btn"));
        h.release();
        away();
        h.frames(1);
        h.take_trace();
    }

    platform::Clip& at(const std::string& path) {
        platform::Clip* c = h.find(path);
        if (!c) throw std::runtime_error("nothing at " + path);
        return *c;
    }
    std::string page(const std::string& holder = "holder") { return pager + "/" + holder + "/page"; }
    platform::Clip& ctl(const std::string& name) { return at(pager + "/" + name); }
    int frame_of(const std::string& path) { return at(path).current_frame(); }

    // Clicks through real hit testing and returns what was heard.
    Log click(const std::string& path) {
        EXPECT_TRUE(h.click(path)) << path;
        away();
        return h.take_trace();
    }

    static Log play(const std::string& file, int channel) {
        return {"open " + file, "play " + file + " ch" + std::to_string(channel)};
    }
    static bool mentions(const Log& log, const std::string& part) {
        return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(part) != l.npos; });
    }
    // The number of the channel a line "play PATH chN" names.
    static int channel_of(const std::string& play_line) {
        return std::stoi(play_line.substr(play_line.rfind("ch") + 2));
    }
};
