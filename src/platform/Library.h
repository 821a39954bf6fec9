#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/Geometry.h"
#include "platform/Symbol.h"

namespace platform {

// Bad content: the message names the file and the place in it (a JSON pointer).
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct StageInfo {
    double width = 1024;
    double height = 768;
    double fps = 60;
    Colour background{255, 255, 255, 255};
    std::string root;  // the symbol the stage starts with
};

// The book's symbols, read from data and checked. The top document and the symbols its
// root screen is made of are read at once; every other included file is read the first
// time one of its symbols is wanted (a unit's files when the unit opens), with the same
// checks. A file is read together with the files its placements lead to, so each read
// leaves a whole that is checked for unknown symbols and symbols that hold themselves.
// Every error, then or later, is a ContentError naming the file and the place.
class Library {
public:
    // Reads <app_dir>/content/book.json and what the root screen needs of the files it includes.
    static Library load(const std::filesystem::path& app_dir);
    // One document as text; `file` names it in messages. Includes are read relative to
    // <app_dir>/content. Pictures are checked against app_dir.
    static Library from_json(std::string_view json, const std::string& file = "book.json",
                             const std::filesystem::path& app_dir = {});

    Library(Library&&) noexcept;
    Library& operator=(Library&&) noexcept;
    ~Library();

    // Reads the symbol's file if it has not been read yet. A symbol, once found, stays put.
    const Symbol* find(const std::string& name) const;
    // Every symbol of the content: reads and checks every file first.
    const std::map<std::string, Symbol>& symbols() const;
    void load_all() const;
    const StageInfo& stage() const;

private:
    class Loader;
    explicit Library(std::unique_ptr<Loader> loader);
    // Reading on demand changes what is loaded, never what the library means.
    std::unique_ptr<Loader> loader_;
};

}  // namespace platform
