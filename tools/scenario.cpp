// The scenario runner: builds the whole book headless and plays a script of pointer
// and clock steps against it, printing every sound and window request in order.
//
//   scenario [--app DIR] [SCRIPT]      (the script is read from standard input without SCRIPT)
//
// Steps, one per line ('#' starts a comment):
//   click PATH | press PATH | release | move PATH | drag PATH to PATH
//   frames N | wait MS | show PATH | find CLASS
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppFolder.h"
#include "app/Book.h"
#include "platform/Harness.h"

namespace {

std::string number(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v == 0 ? 0.0 : v);  // no "-0"
    return buf;
}

// An empty label prints as "-", so every field of the line keeps a value.
std::string describe(platform::Harness& h, const std::string& path, const platform::Clip& c) {
    const std::string label = c.current_label();
    std::ostringstream out;
    out << path << " frame=" << c.current_frame() << " label=" << (label.empty() ? "-" : label)
        << " visible=" << (c.visible() ? 1 : 0) << " brightness=" << number(c.brightness()) << " x=" << number(c.x())
        << " y=" << number(c.y()) << " hand=" << (c.hand_cursor() ? 1 : 0) << " input=" << (c.pointer_input() ? 1 : 0);
    (void)h;
    return out.str();
}

// Holds references to the harness and the stream, so both must outlive it. `printed` is the index
// of the first trace line not yet written, which lets flush_trace() be called at any time without
// repeating a line.
struct Runner {
    platform::Harness& h;
    std::ostream& out;
    std::size_t printed = 0;

    void flush_trace() {
        auto& trace = h.trace();
        for (; printed < trace.size(); ++printed) out << trace[printed] << '\n';
    }

    // Returns an error text, or an empty string when the step ran.
    std::string step(const std::string& line) {
        // Words are split at white space, so a path cannot contain a space.
        std::istringstream in(line);
        std::string verb, a, word, b;
        in >> verb;
        auto missing = [](const std::string& p) { return "nothing answers to " + p; };
        // Reads on in the same stream, so it has to be tested after the expected words are taken:
        // "click a b" is refused because of "b".
        auto rest_empty = [&] {
            std::string extra;
            return !(in >> extra);
        };
        if (verb == "click" || verb == "press" || verb == "move") {
            if (!(in >> a) || !rest_empty()) return "expected: " + verb + " PATH";
            const bool ok = verb == "click" ? h.click(a) : verb == "press" ? h.press(a) : h.move_to(a);
            if (!ok) return missing(a);
        } else if (verb == "release") {
            if (!rest_empty()) return "expected: release";
            h.release();
        } else if (verb == "drag") {
            if (!(in >> a >> word >> b) || word != "to" || !rest_empty()) return "expected: drag PATH to PATH";
            // drag() gives one result for both ends; looking up the first here lets the error name
            // the path that failed.
            if (!h.find(a)) return missing(a);
            if (!h.drag(a, b)) return missing(b);
        } else if (verb == "frames" || verb == "wait") {
            long n = -1;
            // "frames 2.5" reads 2 and is then refused for the ".5" left over; 0 is accepted.
            if (!(in >> n) || n < 0 || !rest_empty()) return "expected: " + verb + (verb == "frames" ? " N" : " MS");
            if (verb == "frames")
                h.frames(static_cast<int>(n));
            else
                h.wait_ms(static_cast<double>(n));
        } else if (verb == "show") {
            if (!(in >> a) || !rest_empty()) return "expected: show PATH";
            const platform::Clip* c = h.find(a);
            if (!c) return missing(a);
            // Pending trace lines go out first, to keep the output in the order of events.
            flush_trace();
            out << describe(h, a, *c) << '\n';
        } else if (verb == "find") {
            if (!(in >> a) || !rest_empty()) return "expected: find CLASS";
            flush_trace();
            // No match prints nothing and is no error, unlike show.
            for (const platform::Clip* c : h.find_all(a)) out << "found " << h.path_of(*c) << '\n';
        } else {
            return "unknown step \"" + verb + "\"";
        }
        flush_trace();
        return {};
    }
};

}  // namespace

// Exit codes: 0 when the whole script ran, 1 when a step failed, 2 for wrong arguments, an
// unreadable script or a content error.
int main(int argc, char** argv) {
    std::filesystem::path app_dir;
    std::string script;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // "--app" without a folder after it falls through to the usage message, as do a second
        // script name and any other option.
        if (arg == "--app" && i + 1 < argc)
            app_dir = argv[++i];
        else if (script.empty() && arg.rfind("--", 0) != 0)
            script = arg;
        else {
            std::cerr << "usage: scenario [--app DIR] [SCRIPT]\n";
            return 2;
        }
    }
    if (app_dir.empty()) app_dir = app::find_app_folder(argv[0]);

    std::ifstream file;
    if (!script.empty()) {
        file.open(script);
        if (!file) {
            std::cerr << "scenario: cannot read " << script << '\n';
            return 2;
        }
    }
    std::istream& in = script.empty() ? std::cin : file;

    try {
        platform::Registry registry;
        // The registry must be filled before the next line moves it into the harness.
        book::register_book(registry);
        platform::Harness h(platform::Library::load(app_dir), std::move(registry));
        Runner run{h, std::cout};
        h.start();
        // Sounds and requests of the start itself are printed ahead of those of the first step.
        run.flush_trace();
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            // Blank and comment lines count too, so the number in an error matches the script.
            ++number;
            // The comment is cut before trimming, so "click a # b" runs as "click a"; a path
            // cannot contain '#'.
            if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            const auto first = line.find_first_not_of(" \t");
            // Dropping '\r' lets scripts with Windows line ends run too.
            const auto last = line.find_last_not_of(" \t\r");
            line = line.substr(first, last - first + 1);
            if (std::string err = run.step(line); !err.empty()) {
                // Written out before the error, so that on a shared terminal the message follows
                // the output that led to it.
                std::cout.flush();
                std::cerr << "scenario: line " << number << ": " << line << ": " << err << '\n';
                return 1;
            }
        }
    } catch (const platform::ContentError& e) {
        std::cerr << e.what() << '\n';
        return 2;
    }
    return 0;
}
