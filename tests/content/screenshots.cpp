// Draws every screen of the demo book at full HD with the real renderer and writes each
// as a PNG: the intro, the menu, the exit confirmation, every page of every unit and,
// for each exercise, its page with a feedback popup open.
//
//   screenshots APP_DIR OUT_DIR [WIDTH HEIGHT]
//
// Prints the number of pictures written; exits 1 when a screen comes out blank.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "BookTour.h"
#include "platform/sdl/SdlRenderer.h"

namespace {

class Camera {
public:
    Camera(int w, int h, const std::filesystem::path& app_dir, std::filesystem::path out) : out_(std::move(out)) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface_) throw std::runtime_error(SDL_GetError());
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
        if (!sdl_) throw std::runtime_error(SDL_GetError());
        renderer_ = std::make_unique<platform::SdlRenderer>(sdl_, app_dir);
    }
    ~Camera() {
        renderer_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    // Draws the stage as it stands and writes it as NAME.png.
    void shoot(platform::Stage& stage, const std::string& name) {
        renderer_->render(stage);
        SDL_RenderPresent(sdl_);
        if (blank()) {
            std::fprintf(stderr, "screenshots: %s is blank\n", name.c_str());
            ++blank_;
        }
        const auto path = out_ / (name + ".png");
        if (IMG_SavePNG(surface_, path.string().c_str()) != 0) throw std::runtime_error(IMG_GetError());
        ++written_;
    }
    int written() const { return written_; }
    int blanks() const { return blank_; }

private:
    // One colour over the whole picture: nothing was drawn.
    bool blank() const {
        const auto* px = static_cast<const Uint32*>(surface_->pixels);
        const int n = surface_->pitch / 4 * surface_->h;
        for (int i = 1; i < n; ++i)
            if (px[i] != px[0]) return false;
        return true;
    }
    std::filesystem::path out_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<platform::SdlRenderer> renderer_;
    int written_ = 0, blank_ = 0;
};

std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: screenshots APP_DIR OUT_DIR [WIDTH HEIGHT]\n");
        return 2;
    }
    try {
        const int w = argc > 4 ? std::atoi(argv[3]) : 1920, h = argc > 4 ? std::atoi(argv[4]) : 1080;
        std::filesystem::create_directories(argv[2]);
        BookTour tour(argv[1]);
        Camera camera(w, h, argv[1], argv[2]);
        platform::Stage& stage = tour.h().stage();

        tour.to_intro_end();
        camera.shoot(stage, "intro");
        tour.to_menu();
        camera.shoot(stage, "menu");
        tour.h().click("root/exit_btn");
        tour.pointer_away();
        tour.settle();
        camera.shoot(stage, "menu_exit_confirmation");
        tour.h().click("root/Exit_mov/no_mc");
        tour.pointer_away();
        tour.settle();
        tour.each_page([&](const BookTour::Unit& u, int f) {
            const std::string name = "unit" + std::to_string(u.number) + "_page" + two(f);
            camera.shoot(stage, name);
            if (tour.open_popup(u)) camera.shoot(stage, name + "_popup");
        });
        std::printf("%d screenshots\n", camera.written());
        return camera.blanks() ? 1 : 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "screenshots: %s\n", e.what());
        return 1;
    }
}
