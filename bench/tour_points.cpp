// Where the memory benchmark clicks on the real program: the intro's play button, then for
// each unit its menu button, its next arrow once per page and the home button back to the
// menu. Found by driving the real book headless through the same clicks, so a click that
// would hit nothing stops here with a message instead of silently touring nothing.
//
//   tour_points APP_DIR       prints "STAGE_W STAGE_H", then one "WHAT X Y" per click
//                             (stage coordinates of the clip's centre), in click order
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include "app/Book.h"
#include "platform/Harness.h"

namespace {

using platform::Harness;

// The intro runs this many frames before its play button answers.
constexpr int kIntroFrames = 186;
// More pages than any unit has; the tour stops once the next arrow no longer turns a page.
constexpr int kMostPages = 60;

void click(Harness& h, const std::string& what, const std::string& path) {
    const platform::Clip* c = h.find(path);
    if (!c) throw std::runtime_error("nothing answers to " + path);
    const platform::Point p = Harness::centre_of(*c);
    if (!h.click(path)) throw std::runtime_error("nothing answers to " + path);
    h.frames(10);
    std::printf("%s %.1f %.1f\n", what.c_str(), p.x, p.y);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tour_points APP_DIR\n");
        return 2;
    }
    try {
        platform::Registry registry;
        book::register_book(registry);
        Harness h(platform::Library::load(argv[1]), registry);
        h.start();
        std::printf("%.0f %.0f\n", h.stage().width(), h.stage().height());
        h.frames(kIntroFrames);
        click(h, "play", "root/korbeni1MU43_1/play_btn");
        for (int unit = 5; unit <= 9; ++unit) {
            const std::string pager = "root/MenuHost/Book_data0/Unit" + std::to_string(unit) + "_A";
            click(h, "unit" + std::to_string(unit), "root/MenuHost/index/btn" + std::to_string(unit - 5));
            for (int page = 0; page < kMostPages; ++page) {
                const platform::Clip* p = h.find(pager);
                if (!p) throw std::runtime_error("no pager " + pager);
                const int before = p->current_frame();
                if (!h.find(pager + "/next_mc")) break;
                click(h, "next", pager + "/next_mc");
                if (h.find(pager)->current_frame() == before) break;
            }
            click(h, "home", "root/MenuHost/Book_data0/home_btn");
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tour_points: %s\n", e.what());
        return 1;
    }
}
