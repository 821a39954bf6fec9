// A tour of every page of the real book through the real renderer: the five unit pagers
// frame by frame, each page's holders played to where they rest and every view of its
// sub-pagers, each drawn and presented many times in SDL's software renderer at one
// window size. Prints the min, median and max of the pages' frame times (each page's
// figure is the median of its frames) and which page is the busiest.
//
//   bench_pages [--size WxH] [--frames N] [--general] [--list]
//
// --general draws on the renderer's general paths instead of its fast ones; --list
// prints every page's figure.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "app/AppFolder.h"
#include "app/Book.h"
#include "platform/Harness.h"
#include "platform/Registry.h"
#include "platform/sdl/SdlRenderer.h"

namespace {

using namespace platform;

struct PageTime {
    std::string name;
    double median_ms = 0;
    double cpu_ms = 0;    // the same frames' CPU time in this process (the X server's share not counted)
    double first_ms = 0;  // the first frame on the page (advance, draw, present), with what it rasterises
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

class Tour {
public:
    Tour(const std::filesystem::path& app_dir, int w, int h, int frames, bool general)
        : harness_(Library::load(app_dir), registry()), frames_(frames) {
        // As the program's window does: the software renderer puts its pixels on the
        // screen itself, not through a hidden GPU texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        window_ = SDL_CreateWindow("pages", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
        if (!window_) fail("cannot open a window", SDL_GetError());
        sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!sdl_) fail("cannot make the software renderer", SDL_GetError());
        renderer_ = std::make_unique<SdlRenderer>(sdl_, app_dir);
        renderer_->set_fast_paths(!general);
        harness_.stage().set_renderer(renderer_.get());
        harness_.start();
    }
    ~Tour() {
        harness_.stage().set_renderer(nullptr);
        renderer_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (window_) SDL_DestroyWindow(window_);
    }

    std::vector<PageTime> run() {
        harness_.frames(186);  // the intro plays out
        must(harness_.click("root/korbeni1MU43_1/play_btn"), "the intro's play button");
        measure("menu", settle());
        int unit = 5;
        for (const auto& row : book_rows()) {
            must(harness_.press("root/MenuHost/index/btn" + std::to_string(unit - 5)), "a unit button");
            harness_.release();
            const std::string pager = "root/MenuHost/Book_data0/" + row;
            for (int page = 1;; ++page) {
                const double first = settle();
                const std::string name = "unit " + std::to_string(unit) + " page " + std::to_string(page);
                measure(name, first);
                sub_views(name);
                Clip* p = harness_.find(pager);
                if (!p || p->current_frame() == p->total_frames()) break;
                must(harness_.click(pager + "/next_mc"), "a pager's next arrow");
            }
            must(harness_.press("root/MenuHost/Book_data0/home_btn"), "the home button");
            harness_.release();
            ++unit;
        }
        return std::move(times_);
    }

    // What presenting alone costs: the floor under every page's figure.
    double present_ms() {
        std::vector<double> samples;
        for (int i = 0; i < frames_; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            SDL_RenderPresent(sdl_);
            samples.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        return median(samples);
    }

private:
    static Registry registry() {
        Registry r;
        book::register_book(r);
        return r;
    }
    static std::vector<std::string> book_rows() { return {"Unit5_A", "Unit6_A", "Unit7_A", "Unit8_A", "Unit9_A"}; }
    [[noreturn]] static void fail(const char* what, const char* why) {
        std::fprintf(stderr, "bench_pages: %s: %s\n", what, why);
        std::exit(1);
    }
    static void must(bool ok, const char* what) {
        if (!ok) fail("nothing answers to", what);
    }

    // Holders play into their page over a few frames; the pointer is moved away so
    // that no hover effect lingers on the page measured. Each frame is presented, as the
    // program does: the software renderer may hold drawing back until then. The first
    // frame, with all that the page rasterises, is timed apart.
    double settle() {
        harness_.move_to(Point{-10, -10});
        double first = 0;
        for (int i = 0; i < 8; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            harness_.frames(1);
            SDL_RenderPresent(sdl_);
            if (i == 0)
                first = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        }
        return first;
    }

    // Every further view of the sub-pagers on the page, one next step at a time.
    void sub_views(const std::string& page) {
        for (const char* symbol : {"Symbol3copy8_34", "Symbol4copy6copy3_273"}) {
            for (Clip* sub : harness_.find_all(symbol)) {
                const std::string path = harness_.path_of(*sub);
                for (int view = 2; view <= sub->total_frames(); ++view) {
                    Clip* s = harness_.find(path);
                    if (!s || !harness_.click(path + "/next_mc")) break;
                    const double first = settle();
                    measure(page + " view " + std::to_string(view), first);
                }
            }
        }
    }

    static double cpu_now_ms() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
    }

    void measure(const std::string& name, double first_ms) {
        PageTime t;
        t.name = name;
        t.first_ms = first_ms;
        std::vector<double> wall, cpu;
        for (int i = 0; i < frames_; ++i) {
            const double c0 = cpu_now_ms();
            const auto t0 = std::chrono::steady_clock::now();
            renderer_->render(harness_.stage());
            SDL_RenderPresent(sdl_);
            wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            cpu.push_back(cpu_now_ms() - c0);
        }
        t.median_ms = median(wall);
        t.cpu_ms = median(cpu);
        times_.push_back(t);
    }

    Harness harness_;
    int frames_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    std::vector<PageTime> times_;
};

}  // namespace

int main(int argc, char** argv) {
    int w = 1280, h = 720, frames = 30;
    bool list = false, general = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--size") && i + 1 < argc && std::sscanf(argv[i + 1], "%dx%d", &w, &h) == 2) {
            ++i;
        } else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) {
            frames = std::max(1, std::atoi(argv[++i]));
        } else if (!std::strcmp(argv[i], "--list")) {
            list = true;
        } else if (!std::strcmp(argv[i], "--general")) {
            general = true;
        } else {
            std::fprintf(stderr, "usage: bench_pages [--size WxH] [--frames N] [--general] [--list]\n");
            return 2;
        }
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bench_pages: %s\n", SDL_GetError());
        return 1;
    }
    std::vector<PageTime> times;
    double present = 0;
    try {
        Tour tour(app::find_app_folder(argv[0]), w, h, frames, general);
        times = tour.run();
        present = tour.present_ms();
    } catch (const ContentError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    SDL_Quit();
    if (times.empty()) return 1;

    if (list)
        for (const auto& t : times)
            std::printf("  %-28s %6.2f ms (cpu %5.2f ms; first frame %6.2f ms)\n", t.name.c_str(), t.median_ms,
                        t.cpu_ms, t.first_ms);
    std::vector<double> medians;
    std::vector<double> cpus;
    for (const auto& t : times) {
        medians.push_back(t.median_ms);
        cpus.push_back(t.cpu_ms);
    }
    const auto busiest = std::max_element(
        times.begin(), times.end(), [](const PageTime& a, const PageTime& b) { return a.median_ms < b.median_ms; });
    const auto slowest_first = std::max_element(
        times.begin(), times.end(), [](const PageTime& a, const PageTime& b) { return a.first_ms < b.first_ms; });
    std::printf(
        "page tour at %dx%d (software renderer%s, %zu pages and views, draw + present, median of %d frames each): "
        "min %.2f ms, median %.2f ms, max %.2f ms (%s); in CPU time min %.2f, median %.2f, max %.2f ms; "
        "present alone %.2f ms; slowest first frame %.2f ms (%s)\n",
        w, h, general ? ", general paths" : "", times.size(), frames, *std::min_element(medians.begin(), medians.end()),
        median(medians), busiest->median_ms, busiest->name.c_str(), *std::min_element(cpus.begin(), cpus.end()),
        median(cpus), *std::max_element(cpus.begin(), cpus.end()), present, slowest_first->first_ms,
        slowest_first->name.c_str());
    return 0;
}
