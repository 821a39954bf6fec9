#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Book.h"
#include "platform/Clip.h"
#include "platform/Harness.h"

// The whole book on a headless stage, walked the way a user would walk it: the intro,
// the menu, every page of every unit, and every exercise with its feedback popup open.
// The layout check and the screenshot tool both go round the book with it.
class BookTour {
public:
    static constexpr const char* kMenu = "root/MenuHost/index";
    static constexpr const char* kHost = "root/MenuHost/Book_data0";

    struct Unit {
        int position;  // the menu button that opens it
        int number;
        std::string pager;
    };
    static const std::vector<Unit>& units() {
        static const std::vector<Unit> u{
            {0, 5, "Unit5_A"}, {1, 6, "Unit6_A"}, {2, 7, "Unit7_A"}, {3, 8, "Unit8_A"}, {4, 9, "Unit9_A"}};
        return u;
    }

    explicit BookTour(const std::string& app_dir)
        : h_(std::make_unique<platform::Harness>(platform::Library::load(app_dir), registry())) {
        h_->start();
    }

    platform::Harness& h() { return *h_; }

    platform::Clip& at(const std::string& path) {
        platform::Clip* c = h_->find(path);
        if (!c) throw std::runtime_error("nothing at " + path);
        return *c;
    }

    // Lets timelines reach their resting frames and tweens their ends.
    void settle() { h_->frames(45); }
    // Somewhere no control of any screen lies, so no hover effect is running.
    void pointer_away() { h_->move_to(platform::Point{1000, 690}); }

    void to_intro_end() { h_->frames(185); }
    void to_menu() {
        to_intro_end();
        if (!h_->click("root/korbeni1MU43_1/play_btn")) throw std::runtime_error("no play button");
        pointer_away();
        settle();
    }
    std::string pager_path(const Unit& u) const { return std::string(kHost) + "/" + u.pager; }
    // From the menu: presses the unit's button and waits on its first page.
    std::string open(const Unit& u) {
        if (!h_->press(std::string(kMenu) + "/btn" + std::to_string(u.position)))
            throw std::runtime_error("no unit button");
        h_->release();
        pointer_away();
        settle();
        return pager_path(u);
    }
    // From a unit: back to the menu through the host's home button.
    void home() {
        if (!h_->press(std::string(kHost) + "/home_btn")) throw std::runtime_error("no home button");
        h_->release();
        pointer_away();
        settle();
    }
    int frames_of(const Unit& u) { return at(pager_path(u)).total_frames(); }
    // Turns the pager to `frame`: with its next or back arrow when that is one step away,
    // as the user would, else straight there.
    void show_page(const Unit& u, int frame) {
        platform::Clip& pager = at(pager_path(u));
        const int now = pager.current_frame();
        if (frame == now) return;
        if (frame == now + 1) h_->click(pager_path(u) + "/next_mc");
        if (frame == now - 1) h_->click(pager_path(u) + "/back_mc");
        if (pager.current_frame() != frame) pager.stop_at(frame);
        pointer_away();
        settle();
    }

    // Every page of every unit in turn, from the menu and back to it: each unit opened,
    // each of its pages shown, `fn` called on it, then home.
    void each_page(const std::function<void(const Unit&, int frame)>& fn) {
        for (const Unit& u : units()) {
            open(u);
            for (int f = 1; f <= frames_of(u); ++f) {
                show_page(u, f);
                fn(u, f);
            }
            home();
        }
    }
    static std::string where(const Unit& u, int frame) {
        return "unit " + std::to_string(u.number) + " page " + std::to_string(frame);
    }

    // The exercise on the pager's current frame, if there is one.
    platform::Clip* exercise(const Unit& u) { return at(pager_path(u)).child("exercise"); }

    // Checks the exercise, which opens a feedback popup, and returns the popup's close
    // control. A drag exercise is checked as it stands; a picking one first gets the
    // first choice of each row (or its first item) picked.
    platform::Clip* open_popup(const Unit& u) {
        platform::Clip* ex = exercise(u);
        if (!ex) return nullptr;
        const std::string path = h_->path_of(*ex);
        if (!ex->child("drag0")) {
            if (ex->child("ch11"))
                for (int row = 1; ex->child("ch" + std::to_string(row) + "1"); ++row)
                    h_->click(path + "/ch" + std::to_string(row) + "1");
            else
                h_->click(path + "/ch1");
        }
        if (platform::Clip* close = check(u, path)) return close;
        // Some drag exercises judge only once every item is placed: each goes onto the
        // next item's target.
        int n = 0;
        while (ex->child("drag" + std::to_string(n)) && ex->child("drop" + std::to_string(n))) ++n;
        for (int k = 0; k < n; ++k) {
            h_->drag(path + "/drag" + std::to_string(k), path + "/drop" + std::to_string((k + 1) % n));
            h_->frames(2);
        }
        return check(u, path);
    }

    platform::Clip* check(const Unit& u, const std::string& path) {
        if (!h_->click(path + "/checkBtn")) return nullptr;
        pointer_away();
        settle();
        platform::Clip* ex = exercise(u);
        if (!ex || ex->num_children() == 0) return nullptr;
        return ex->child_at(ex->num_children() - 1)->child("exitTry");
    }

    // Every clip under `c` (itself included), depth first in display order.
    static void each(platform::Clip& c, const std::function<void(platform::Clip&)>& fn) {
        fn(c);
        for (std::size_t i = 0; i < c.num_children(); ++i) each(*c.child_at(i), fn);
    }
    static bool shown(const platform::Clip& c) {
        for (const platform::Clip* p = &c; p; p = p->parent())
            if (!p->visible() || p->alpha() <= 0) return false;
        return true;
    }

private:
    static platform::Registry registry() {
        platform::Registry r;
        book::register_book(r);
        return r;
    }
    std::unique_ptr<platform::Harness> h_;
};
