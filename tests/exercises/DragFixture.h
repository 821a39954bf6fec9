#pragma once

// A drag exercise of the real book on a headless stage, made on its own at the place its
// page gives it, and driven through the pointer with real hit testing.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/Book.h"
#include "exercises/DragExercise.h"
#include "exercises/GoodPopup.h"
#include "exercises/WrongPopup.h"
#include "platform/Harness.h"

// Instance names of the drag rows, and whether the log holds a play of a file.
inline std::string drag(int k) { return "drag" + std::to_string(k); }
inline std::string drop(int k) { return "drop" + std::to_string(k); }
inline bool played(const std::vector<std::string>& log, const std::string& path) {
    return std::any_of(log.begin(), log.end(),
                       [&](const std::string& l) { return l.rfind("play " + path + " ", 0) == 0; });
}

class DragFixture : public ::testing::Test {
protected:
    using Log = std::vector<std::string>;
    using Point = platform::Point;
    using XY = std::pair<double, double>;  // a place, comparable in expectations

    static platform::Registry book_registry() {
        platform::Registry r;
        book::register_book(r);
        return r;
    }

    explicit DragFixture(platform::Library library = platform::Library::load(COMPANION_SOURCE_DIR))
        : h(std::move(library), book_registry()) {}

    platform::Harness h;
    std::shared_ptr<platform::Clip> ex;

    // Makes the exercise and puts its origin at (x, y) of the stage.
    template <class T = book::DragExercise> T& make(const std::string& symbol, double x = 640, double y = 362) {
        if (ex && ex->parent()) ex->parent()->remove_child(*ex);
        ex = h.stage().make(symbol);
        ex->set_position(x, y);
        h.stage().root().add_child(ex);
        h.frames(1);
        auto* t = dynamic_cast<T*>(ex.get());
        if (!t) throw std::runtime_error(symbol + " is not of the expected class");
        return *t;
    }

    platform::Clip& c(const std::string& name) const {
        platform::Clip* k = ex->child(name);
        if (!k) throw std::runtime_error("no child " + name);
        return *k;
    }
    static Point centre(const platform::Clip& k) { return platform::Harness::centre_of(k); }
    Point centre(const std::string& name) const { return centre(c(name)); }
    XY at(const std::string& name) const { return {c(name).x(), c(name).y()}; }

    // Press on `item` at its centre, carry it so its centre comes to `to`, release.
    void drop_at(const std::string& item, Point to) {
        h.move_to(centre(item));
        h.press();
        h.move_to(to);
        h.release();
        h.frames(1);
    }
    void drop_on(const std::string& item, const std::string& target) { drop_at(item, centre(target)); }

    // A stage point where nothing of the exercise lies.
    static Point nowhere() { return {1260, 700}; }
    void drop_nowhere(const std::string& item) { drop_at(item, nowhere()); }

    // A click through hit testing; false when the pointer reaches another clip.
    bool click(const std::string& name) {
        platform::Clip& k = c(name);
        const bool reaches = h.stage().target_at(centre(k)) == &k;
        h.move_to(centre(k));
        h.press();
        h.release();
        h.frames(1);
        return reaches;
    }
    void press_only(const std::string& name) {
        h.move_to(centre(name));
        h.press();
    }
    // Whether a press on the item picks it up; the pointer then lets go far from it.
    bool reacts(const std::string& item) {
        press_only(item);
        const bool dragged = h.stage().dragged() == &c(item);
        h.move_to(nowhere());
        h.release();
        return dragged;
    }

    // Whether the pointer at the centre of the clip reaches the clip itself.
    bool reachable(const std::string& name) { return h.stage().target_at(centre(name)) == &c(name); }

    // Where the items lie, given which target each lies on: an item alone on its target on
    // the target's origin at its own size; items that share a target side by side within
    // the target's box, none over another, each reached by the pointer.
    void expect_laid_out(const std::vector<std::pair<std::string, std::string>>& item_on_target) {
        std::map<std::string, std::vector<std::string>> sharing;
        for (const auto& [item, target] : item_on_target) sharing[target].push_back(item);
        for (const auto& [target, items] : sharing) {
            SCOPED_TRACE(target);
            if (items.size() == 1) {
                EXPECT_EQ(at(items[0]), at(target)) << items[0];
                EXPECT_EQ(c(items[0]).scale_x(), 1.0) << items[0];
                continue;
            }
            const platform::Rect box = c(target).stage_bounds();
            for (std::size_t i = 0; i < items.size(); ++i) {
                const platform::Rect b = c(items[i]).stage_bounds();
                EXPECT_TRUE(b.x >= box.x - 1e-9 && b.right() <= box.right() + 1e-9 && b.y >= box.y - 1e-9 &&
                            b.bottom() <= box.bottom() + 1e-9)
                    << items[i] << " lies within the target";
                EXPECT_TRUE(reachable(items[i])) << items[i];
                for (std::size_t j = i + 1; j < items.size(); ++j)
                    EXPECT_FALSE(b.overlaps(c(items[j]).stage_bounds())) << items[i] << " over " << items[j];
            }
        }
    }

    Log heard() { return h.sound().take(); }
    static bool has(const Log& log, const std::string& line) {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    static Log wrong_sound() { return {"open AllUn/effect/false.mp3"}; }

    // The open popups of the exercise, in display order.
    std::vector<platform::Clip*> popups(bool good) const {
        std::vector<platform::Clip*> out;
        for (std::size_t i = 0; i < ex->num_children(); ++i) {
            platform::Clip* k = ex->child_at(i);
            if (good ? dynamic_cast<book::GoodPopup*>(k) != nullptr : dynamic_cast<book::WrongPopup*>(k) != nullptr)
                out.push_back(k);
        }
        return out;
    }
    platform::Clip* wrong() const {
        auto v = popups(false);
        return v.empty() ? nullptr : v.back();
    }
    platform::Clip* good() const {
        auto v = popups(true);
        return v.empty() ? nullptr : v.back();
    }
    // Closes the open popup of that kind by its exitTry.
    void close(platform::Clip* popup) {
        ASSERT_NE(popup, nullptr);
        platform::Clip* exit = popup->child("exitTry");
        ASSERT_NE(exit, nullptr);
        h.move_to(centre(*exit));
        h.press();
        h.release();
        h.frames(1);
    }
};
