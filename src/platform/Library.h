#pragma once

#include <filesystem>
#include <map>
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

// The book's symbols, loaded once from data and checked as a whole.
class Library {
public:
    // Reads <app_dir>/content/book.json and the files it includes.
    static Library load(const std::filesystem::path& app_dir);
    // One document as text; `file` names it in messages. Includes are read relative to
    // <app_dir>/content. Pictures are checked against app_dir.
    static Library from_json(std::string_view json, const std::string& file = "book.json",
                             const std::filesystem::path& app_dir = {});

    const Symbol* find(const std::string& name) const;
    const std::map<std::string, Symbol>& symbols() const { return symbols_; }
    const StageInfo& stage() const { return stage_; }

private:
    class Loader;
    StageInfo stage_;
    std::map<std::string, Symbol> symbols_;
};

}  // namespace platform
