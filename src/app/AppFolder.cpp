/*
 * Finds the content by probing for one marker file, climbing from the running executable's real
 * path before trying the installed layout.
 */
#include "app/AppFolder.h"

#include <system_error>

namespace app {

namespace {
bool holds_content(const std::filesystem::path& dir) {
    // With an error_code, a missing or unreadable path gives false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(dir / "content" / "book.json", ec);
}
}  // namespace

std::filesystem::path find_app_folder(const char* argv0) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) exe = std::filesystem::absolute(argv0 ? argv0 : ".", ec);
    const std::filesystem::path exe_dir = exe.parent_path();
    for (auto dir = exe_dir; !dir.empty(); dir = dir.parent_path()) {
        if (holds_content(dir)) return dir;
        // The parent of / is / itself, so without this the climb would never end.
        if (dir == dir.parent_path()) break;
    }
    const auto installed = exe_dir.parent_path() / "share" / "companion";
    if (holds_content(installed)) return installed;
    return exe_dir;
}

}  // namespace app
