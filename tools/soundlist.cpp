// Prints every sound file the book can open, one per line: PATH<TAB>WORDS.
// The list comes from the book's own path rules applied to the content, so the demo
// sound tree follows the content without a list kept by hand.
//
//   soundlist [--app DIR]
#include <iostream>
#include <string>

#include "app/AppFolder.h"
#include "app/BookSounds.h"
#include "platform/Library.h"

int main(int argc, char** argv) {
    std::filesystem::path app_dir;
    if (argc == 3 && std::string(argv[1]) == "--app")
        app_dir = argv[2];
    else if (argc != 1) {
        std::cerr << "usage: soundlist [--app DIR]\n";
        return 2;
    }
    if (app_dir.empty()) app_dir = app::find_app_folder(argv[0]);
    try {
        const auto library = platform::Library::load(app_dir);
        for (const auto& s : book::book_sounds(library)) std::cout << s.path << '\t' << s.words << '\n';
    } catch (const platform::ContentError& e) {
        std::cerr << e.what() << '\n';
        return 2;
    }
    return 0;
}
