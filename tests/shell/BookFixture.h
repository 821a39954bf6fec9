#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Book.h"
#include "platform/Harness.h"

// The whole book on a headless stage, started on the intro.
class BookFixture : public ::testing::Test {
protected:
    static platform::Registry book_registry() {
        platform::Registry r;
        book::register_book(r);
        return r;
    }

    static constexpr const char* kMenu = "root/MenuHost/index";
    static constexpr const char* kHost = "root/MenuHost/Book_data0";

    platform::Harness h{platform::Library::load(COMPANION_SOURCE_DIR), book_registry()};

    void SetUp() override { h.start(); }

    // Sound requests since the last call.
    std::vector<std::string> heard() { return h.sound().take(); }

    platform::Clip& at(const std::string& path) {
        platform::Clip* c = h.find(path);
        if (!c) throw std::runtime_error("nothing at " + path);
        return *c;
    }

    // The clip the pointer would reach at the centre of `path`.
    platform::Clip* reached(const std::string& path) {
        return h.stage().target_at(platform::Harness::centre_of(at(path)));
    }

    // Moves the pointer somewhere no control of any screen lies.
    void pointer_away() { h.move_to(platform::Point{1000, 690}); }

    void play_intro() { h.frames(185); }

    void to_menu() {
        play_intro();
        ASSERT_TRUE(h.click("root/korbeni1MU43_1/play_btn"));
        pointer_away();
        h.frames(1);
    }

    static std::string pager_path(const std::string& symbol) { return std::string(kHost) + "/" + symbol; }

    // Opens the unit of menu button `position` and returns its pager's path.
    std::string open_unit(int position, const std::string& symbol) {
        const std::string btn = std::string(kMenu) + "/btn" + std::to_string(position);
        EXPECT_TRUE(h.press(btn));
        h.release();
        pointer_away();
        return pager_path(symbol);
    }

    bool click_next(const std::string& pager) { return h.click(pager + "/next_mc"); }
    bool click_back(const std::string& pager) { return h.click(pager + "/back_mc"); }

    static bool has(const std::vector<std::string>& log, const std::string& line) {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
};
