#pragma once

#include <filesystem>

namespace app {

// The application's folder: where content/ and the sound tree lie. The folder of the
// executable or the nearest folder above it that holds content/book.json (so a build
// tree inside the source tree finds the source's content), else the installed data
// folder ../share/companion beside the executable. Falls back to the executable's folder.
std::filesystem::path find_app_folder(const char* argv0);

}  // namespace app
