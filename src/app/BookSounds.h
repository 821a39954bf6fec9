#pragma once

#include <string>
#include <vector>

namespace platform {
class Library;
}

namespace book {

struct SoundFile {
    std::string path;   // relative to the application's folder
    std::string words;  // what the demo recording of the file says
};

// Every sound file the book can open with this content, each once, built from the
// classes' own path rules: a class that opens new files adds its rule here.
std::vector<SoundFile> book_sounds(const platform::Library& library);

}  // namespace book
