#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/Library.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

std::string error_of(const std::string& json, const fs::path& app_dir = {}) {
    try {
        Library::from_json(json, "fixture.json", app_dir);
    } catch (const ContentError& e) {
        return e.what();
    }
    return "(loaded)";
}

// A document with the stage and a Box, plus `symbols` (more entries of "symbols").
std::string doc(const std::string& symbols, const std::string& extra = "", const std::string& stage_extra = "") {
    return R"({"stage": {"root": "Root")" + stage_extra + "}" + extra +
           R"(, "symbols": {"Box": {"placements": [{"kind": "rect", "w": 5, "h": 5, "fill": "#000000"}]})" +
           (symbols.empty() ? "" : ", " + symbols) + "}}";
}

struct TempDir {
    fs::path path;
    TempDir() {
        std::string templ = (fs::temp_directory_path() / "platform-library-XXXXXX").string();
        path = mkdtemp(templ.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    void write(const fs::path& relative, const std::string& text) const {
        fs::create_directories((path / relative).parent_path());
        std::ofstream(path / relative) << text;
    }
};

}  // namespace

TEST(Library, EveryLoadErrorNamesTheFileAndThePlace) {
    struct Row {
        const char* what;
        std::string json;
        const char* where;  // the JSON pointer
        const char* says;
    };
    const std::string root = R"("Root": {"frames": 3, "placements": [)";
    const Row rows[] = {
        {"unknown key at the top", doc(R"("Root": {})", R"(, "symbol": {})"), "/symbol", "unknown key \"symbol\""},
        {"unknown key of the stage", doc(R"("Root": {})", "", R"(, "title": "x")"), "/stage/title", "unknown key"},
        {"unknown key of a symbol", doc(R"("Root": {"frame": 2})"), "/symbols/Root/frame", "unknown key"},
        {"unknown key of a placement", doc(root + R"({"symbol": "Box", "colour": "#000000"}]})"),
         "/symbols/Root/placements/0/colour", "unknown key \"colour\""},
        {"unknown key in a name that needs escaping", doc(R"("Root": {}, "a/b": {"size": 1})"), "/symbols/a~1b/size",
         "unknown key"},
        {"unknown symbol", doc(root + R"({"symbol": "Nope"}]})"), "/symbols/Root/placements/0/symbol",
         "unknown symbol \"Nope\""},
        {"unknown root symbol", doc(R"("Main": {})"), "/stage/root", "unknown symbol \"Root\""},
        {"frame range past the end", doc(root + R"({"symbol": "Box", "frames": [2, 9]}]})"),
         "/symbols/Root/placements/0/frames", "bad frame range 2..9 (the symbol has 3 frames)"},
        {"frame range backwards", doc(root + R"({"symbol": "Box", "frames": [3, 2]}]})"),
         "/symbols/Root/placements/0/frames", "bad frame range 3..2"},
        {"frame range not whole", doc(root + R"({"symbol": "Box", "frames": [1, 2.5]}]})"),
         "/symbols/Root/placements/0/frames/1", "must be a whole number"},
        {"no frames", doc(R"("Root": {"frames": 0})"), "/symbols/Root/frames", "at least one frame"},
        {"frames past what a number holds", doc(R"("Root": {"frames": 4294967297})"), "/symbols/Root/frames",
         "must be a whole number"},
        {"label on a frame past what a number holds", doc(R"("Root": {"labels": {"x": -4294967295}})"),
         "/symbols/Root/labels/x", "must be a whole number"},
        {"one name twice on one frame",
         doc(root +
             R"({"symbol": "Box", "name": "a", "frames": [1, 2]}, {"symbol": "Box", "name": "a", "frames": 2}]})"),
         "/symbols/Root/placements/1/name", "instance name \"a\" is already used on frame 2 by placement 0"},
        {"label outside the frames", doc(R"("Root": {"frames": 3, "labels": {"start": 1, "end": 4}})"),
         "/symbols/Root/labels/end", "frame 4 is outside 1..3"},
        {"stop outside the frames", doc(R"("Root": {"frames": 3, "stops": [0]})"), "/symbols/Root/stops/0",
         "outside 1..3"},
        {"absolute picture path", doc(root + R"({"kind": "picture", "w": 1, "h": 1, "path": "/etc/a.png"}]})"),
         "/symbols/Root/placements/0/path", "must lie inside the application's folder"},
        {"picture path with ..", doc(root + R"({"kind": "picture", "w": 1, "h": 1, "path": "art/../../a.png"}]})"),
         "/symbols/Root/placements/0/path", "must lie inside the application's folder"},
        {"include leaving the content folder", doc(R"("Root": {})", R"(, "include": ["../other.json"])"), "/include/0",
         "must lie inside the content folder"},
        {"absolute include", doc(R"("Root": {})", R"(, "include": ["/tmp/other.json"])"), "/include/0",
         "must lie inside the content folder"},
        {"a symbol that holds itself", doc(root + R"({"symbol": "Root", "frames": 3}]})"),
         "/symbols/Root/placements/0/symbol", "symbol \"Root\" holds itself (Root > Root)"},
        {"a symbol that holds itself through another",
         doc(R"("Root": {"placements": [{"symbol": "A"}]}, "A": {"placements": [{"symbol": "B"}]},)"
             R"("B": {"placements": [{"symbol": "Box"}, {"symbol": "A"}]})"),
         "/symbols/B/placements/1/symbol", "symbol \"A\" holds itself (A > B > A)"},
        {"colour too short", doc(root + R"({"kind": "rect", "w": 1, "h": 1, "fill": "#12345"}]})"),
         "/symbols/Root/placements/0/fill", "must be a colour"},
        {"colour by name", doc(R"("Root": {})", "", R"(, "background": "red")"), "/stage/background",
         "must be a colour"},
        {"colour not hex", doc(root + R"({"kind": "rect", "w": 1, "h": 1, "line": "#12345g"}]})"),
         "/symbols/Root/placements/0/line", "must be a colour"},
        {"shape of no size", doc(root + R"({"kind": "ellipse", "w": 0, "h": 1, "fill": "#123456"}]})"),
         "/symbols/Root/placements/0", "needs a positive \"w\" and \"h\""},
        {"unknown kind", doc(root + R"({"kind": "circle"}]})"), "/symbols/Root/placements/0/kind",
         "unknown kind \"circle\""},
        {"motion on one frame", doc(root + R"({"symbol": "Box", "frames": 2, "to": {"x": 5}}]})"),
         "/symbols/Root/placements/0/to", "motion needs a range"},
    };
    for (const Row& row : rows) {
        const std::string message = error_of(row.json);
        EXPECT_EQ(message.rfind(std::string("fixture.json: ") + row.where + ": ", 0), 0u)
            << row.what << "\n  got: " << message;
        EXPECT_NE(message.find(row.says), std::string::npos) << row.what << "\n  got: " << message;
    }
}

TEST(Library, MalformedJsonNamesTheFileAndThePosition) {
    const std::string message = error_of(R"({"stage": {"root": "Root"},
        "symbols": {"Root": {"frames": 2,}}})");
    EXPECT_EQ(message.rfind("fixture.json: ", 0), 0u) << message;
    EXPECT_NE(message.find("malformed JSON"), std::string::npos) << message;
    EXPECT_NE(message.find("line 2"), std::string::npos) << message;
}

TEST(Library, AGoodDocumentLoads) {
    const Library lib =
        Library::from_json(doc(R"("Root": {"frames": 3, "labels": {"go": 2}, "stops": [3], "placements": [
            {"symbol": "Box", "name": "a", "frames": 1}, {"symbol": "Box", "name": "a", "frames": [2, 3],
             "x": 1, "to": {"x": 9}},
            {"kind": "text", "name": "t", "w": 9, "h": 9, "text": "hi", "align": "center", "bold": true},
            {"kind": "picture", "w": 1, "h": 1, "path": "art/a.png"}]})",
                               "", R"(, "width": 1280, "height": 720, "fps": 30, "background": "#102030")"),
                           "fixture.json");
    EXPECT_EQ(lib.stage().fps, 30);
    EXPECT_EQ(lib.stage().background, (Colour{0x10, 0x20, 0x30, 255}));
    const Symbol* root = lib.find("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->frame_of("go"), 2);
    ASSERT_EQ(root->placements.size(), 4u);
    EXPECT_DOUBLE_EQ(root->placements[1].look_at(3).x, 9);
    EXPECT_EQ(root->placements[2].graphic.align, TextAlign::Center);
}

TEST(Library, IncludedFilesAreNamedInTheirOwnErrorsAndMayNotLeaveTheContentFolder) {
    TempDir app;
    const std::string top =
        R"({"stage": {"root": "Root"}, "include": ["shell.json"], "symbols": {"Root": {"placements": [{"symbol": "Menu"}]}}})";
    app.write("content/book.json", top);
    app.write("content/shell.json", R"({"symbols": {"Menu": {}}})");
    const Library lib = Library::load(app.path);
    EXPECT_NE(lib.find("Menu"), nullptr);

    struct Row {
        const char* what;
        std::string shell;
        const char* says;
    };
    const Row rows[] = {
        {"unknown symbol in an included file", R"({"symbols": {"Menu": {"placements": [{"symbol": "Gone"}]}}})",
         "content/shell.json: /symbols/Menu/placements/0/symbol: unknown symbol \"Gone\""},
        {"unknown key in an included file", R"({"symbols": {"Menu": {}}, "stage": {}})",
         "content/shell.json: /stage: unknown key"},
        {"malformed included file", R"({"symbols": )", "content/shell.json: malformed JSON"},
        {"a symbol defined twice", R"({"symbols": {"Menu": {}, "Root": {}}})",
         "content/shell.json: /symbols/Root: symbol \"Root\" is already defined in content/book.json"},
    };
    for (const Row& row : rows) {
        app.write("content/shell.json", row.shell);
        try {
            Library::load(app.path);
            ADD_FAILURE() << row.what << ": loaded";
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(row.says, 0), 0u) << row.what << "\n  got: " << e.what();
        }
    }

    // A link that leads out of the content folder is refused like "..".
    TempDir outside;
    outside.write("shell.json", R"({"symbols": {"Menu": {}}})");
    fs::remove(app.path / "content/shell.json");
    fs::create_symlink(outside.path / "shell.json", app.path / "content/shell.json");
    try {
        Library::load(app.path);
        ADD_FAILURE() << "loaded through a link";
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()), "content/book.json: /include/0: the file must lie inside the content folder");
    }

    fs::remove(app.path / "content/shell.json");
    EXPECT_EQ(error_of(top, app.path), "fixture.json: /include/0: cannot read \"shell.json\"");
}

// Start-up reads the top document and what the root screen is made of; any other file is
// read, with every check, when one of its symbols is first wanted (a unit when it opens).
// What start-up cannot skip (a file that is not a document, a name defined twice, an unknown
// key at the top) is still found at start.
TEST(Library, AFileNotNeededAtStartIsReadAndCheckedWhenItsSymbolIsFirstWanted) {
    TempDir app;
    app.write("content/book.json",
              R"({"stage": {"root": "Root"}, "include": ["shell.json", "unit.json", "pages.json"],)"
              R"( "symbols": {"Root": {"placements": [{"symbol": "Menu"}]}, "Box": {}}})");
    app.write("content/shell.json", R"({"symbols": {"Menu": {"placements": [{"symbol": "Box"}]}}})");
    app.write("content/pages.json",
              R"({"symbols": {"Page": {"frames": 2, "placements": [{"symbol": "Box", "frames": 2}]}}})");
    const std::string good_unit =
        R"({"symbols": {"Unit": {"placements": [{"symbol": "Page", "name": "p"}]}, "Caf\u00e9": {}}})";

    app.write("content/unit.json", good_unit);
    {
        const Library lib = Library::load(app.path);
        const Symbol* unit = lib.find("Unit");
        ASSERT_NE(unit, nullptr);
        ASSERT_EQ(unit->placements.size(), 1u);
        const Symbol* page = lib.find(unit->placements[0].symbol);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->frames, 2);
        EXPECT_EQ(lib.find("Unit"), unit) << "a symbol found once stays put";
        EXPECT_NE(lib.find("Caf\xc3\xa9"), nullptr) << "a name written with an escape";
        EXPECT_EQ(lib.find("Nothing"), nullptr);
        EXPECT_EQ(lib.symbols().size(), 6u);
    }

    struct Row {
        const char* what;
        std::string unit;
        std::string pages;
        const char* says;
        bool at_start;  // found by the load itself, not only once "Unit" is wanted
    };
    const std::string good_pages = R"({"symbols": {"Page": {}}})";
    const Row rows[] = {
        {"unknown key of a symbol", R"({"symbols": {"Unit": {"frame": 2}}})", good_pages,
         "content/unit.json: /symbols/Unit/frame: unknown key \"frame\"", false},
        {"bad frame range", R"({"symbols": {"Unit": {"placements": [{"symbol": "Page", "frames": [1, 4]}]}}})",
         good_pages, "content/unit.json: /symbols/Unit/placements/0/frames: bad frame range 1..4", false},
        {"unknown symbol", R"({"symbols": {"Unit": {"placements": [{"symbol": "Gone"}]}}})", good_pages,
         "content/unit.json: /symbols/Unit/placements/0/symbol: unknown symbol \"Gone\"", false},
        {"error in a file the wanted one leads to", good_unit, R"({"symbols": {"Page": {"stops": [3]}}})",
         "content/pages.json: /symbols/Page/stops/0: frame 3 is outside 1..1", false},
        {"a symbol that holds itself across two files", good_unit,
         R"({"symbols": {"Page": {"placements": [{"symbol": "Unit"}]}}})", "holds itself", false},
        {"malformed file", R"({"symbols": {"Unit": )", good_pages, "content/unit.json: malformed JSON", true},
        {"a symbol defined twice", R"({"symbols": {"Unit": {}, "Menu": {}}})", good_pages,
         "content/unit.json: /symbols/Menu: symbol \"Menu\" is already defined in content/shell.json", true},
        {"unknown key at the top", R"({"symbols": {"Unit": {}}, "stage": {}})", good_pages,
         "content/unit.json: /stage: unknown key \"stage\"", true},
    };
    const auto error_of_load = [&](auto&& step) -> std::string {
        try {
            step();
        } catch (const ContentError& e) {
            return e.what();
        }
        return "(loaded)";
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        app.write("content/unit.json", row.unit);
        app.write("content/pages.json", row.pages);
        const std::string at_load = error_of_load([&] { Library::load(app.path); });
        if (row.at_start) {
            EXPECT_EQ(at_load.rfind(row.says, 0), 0u) << "got: " << at_load;
            continue;
        }
        EXPECT_EQ(at_load, "(loaded)");
        const Library lib = Library::load(app.path);
        EXPECT_NE(lib.find("Menu"), nullptr) << "the root screen's own files are read";
        const std::string wanted = error_of_load([&] { lib.find("Unit"); });
        EXPECT_NE(wanted.find(row.says), std::string::npos) << "got: " << wanted;
        EXPECT_EQ(wanted.rfind("content/", 0), 0u) << "got: " << wanted;
        // The same error where everything is read at once, as the content checks do.
        const std::string all = error_of_load([&] { Library::load(app.path).load_all(); });
        EXPECT_NE(all.find(row.says), std::string::npos) << "got: " << all;
    }
}
