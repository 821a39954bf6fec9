// Prints where a clip of the real book lies on the stage, so the desktop test can put
// the pointer on it: "CX CY STAGE_W STAGE_H" (its centre, then the stage's size).
//
//   clip_locator APP_DIR PATH [FRAMES [CLICK...]]     e.g. clip_locator /work/main root/exit_btn
//
// With CLICKs, those clips are clicked first, in order, ten frames apart (e.g. root/exit_btn,
// to find the confirmation's yes_mc that only the click makes).
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "app/Book.h"
#include "platform/Harness.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: clip_locator APP_DIR PATH [FRAMES [CLICK...]]\n");
        return 2;
    }
    try {
        platform::Registry registry;
        book::register_book(registry);
        platform::Harness h(platform::Library::load(argv[1]), registry);
        h.start();
        h.frames(argc > 3 ? std::atoi(argv[3]) : 1);
        for (int i = 4; i < argc; ++i) {
            if (!h.click(argv[i])) {
                std::fprintf(stderr, "clip_locator: nothing answers to %s\n", argv[i]);
                return 1;
            }
            if (i + 1 < argc) h.frames(10);
        }
        const platform::Clip* c = h.find(argv[2]);
        if (!c) {
            std::fprintf(stderr, "clip_locator: nothing answers to %s\n", argv[2]);
            return 1;
        }
        const platform::Point p = platform::Harness::centre_of(*c);
        std::printf("%.1f %.1f %.0f %.0f\n", p.x, p.y, h.stage().width(), h.stage().height());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "clip_locator: %s\n", e.what());
        return 1;
    }
}
