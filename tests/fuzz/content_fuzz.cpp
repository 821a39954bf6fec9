// Fuzzes the content loader: a document read as the book's top document (when it has a
// stage) against a copy of the real content, or else as a file the top document includes,
// then every symbol made into clips on a headless stage, where a deep or wide content
// would show. A ContentError is the normal answer to bad content; anything else (another
// exception, a crash, a leak, memory or time without end) is a finding.
//
// Built with libFuzzer (the fuzz preset) and, without it, by the found-inputs test, which
// runs every input kept in tests/fuzz/found/ through the same function.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/Harness.h"
#include "platform/Library.h"

namespace fs = std::filesystem;

namespace {

// Two application folders, made once: one with a copy of the real content (for top
// documents, whose includes name its files), one that holds only the included file.
struct Folders {
    fs::path base, real, single;
    Folders() {
        std::string templ = (fs::temp_directory_path() / "content-fuzz-XXXXXX").string();
        base = mkdtemp(templ.data());
        real = base / "real";
        single = base / "single";
        fs::create_directories(real / "content");
        fs::create_directories(single / "content");
        for (const auto& entry : fs::directory_iterator(COMPANION_CONTENT_DIR))
            if (entry.path().extension() == ".json")
                fs::copy_file(entry.path(), real / "content" / entry.path().filename());
    }
    ~Folders() {
        std::error_code ec;
        fs::remove_all(base, ec);
    }
};

const Folders& folders() {
    static const Folders f;
    return f;
}

// The root screen is made and shown; with `every_symbol`, so is every symbol (the files of
// the real content, which the input does not change, are only read).
void exercise(platform::Library library, bool every_symbol) {
    platform::Harness h(std::move(library), platform::Registry{});
    h.start();
    if (every_symbol)
        for (const auto& [name, symbol] : h.library().symbols()) h.stage().root().add_child(h.stage().make(name));
    h.frames(2);
    h.library().load_all();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Folders& f = folders();
    try {
        if (text.find("\"stage\"") != std::string_view::npos) {
            exercise(platform::Library::from_json(text, "content/book.json", f.real), false);
        } else {
            std::ofstream(f.single / "content" / "unit.json", std::ios::binary | std::ios::trunc) << text;
            // A root screen of its own, so that the included file is read whatever it holds.
            const nlohmann::json top = {{"stage", {{"root", "FuzzRoot"}}},
                                        {"include", {"unit.json"}},
                                        {"symbols", {{"FuzzRoot", nlohmann::json::object()}}}};
            std::ofstream(f.single / "content" / "book.json", std::ios::binary | std::ios::trunc) << top.dump();
            exercise(platform::Library::load(f.single), true);
        }
    } catch (const platform::ContentError&) {
        // The loader said what is wrong: what it is for.
    }
    return 0;
}
