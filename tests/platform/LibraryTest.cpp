/*
 * Checks how content documents are loaded: which ones are accepted, when each file is read, and
 * what the error says when one is refused. Single documents are passed as text under the name
 * fixture.json, while the tests about includes, late reading and odd files write a content folder
 * into a temporary directory and load that. A failure is a ContentError whose message gives the
 * file and then a JSON pointer or a line and column. Most tests are tables of broken inputs, each
 * compared with the message it must produce.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>

#include "TempDir.h"
#include "platform/Harness.h"
#include "platform/Library.h"

using namespace platform;
using platform_test::TempDir;
namespace fs = std::filesystem;

namespace {

// Gives the error as text, so a table row can compare it, and "(loaded)" when there was none; a
// row that wrongly loads then fails with a readable message. Only ContentError is caught: an
// exception of another type leaves the helper and fails the test.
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
    // `stage_extra` lands inside the stage object and `extra` beside it at the top level. Both are
    // pasted in as they are, so they must start with their own comma, while `symbols` gets its
    // comma here.
    return R"({"stage": {"root": "Root")" + stage_extra + "}" + extra +
           R"(, "symbols": {"Box": {"placements": [{"kind": "rect", "w": 5, "h": 5, "fill": "#000000"}]})" +
           (symbols.empty() ? "" : ", " + symbols) + "}}";
}

// Ten placements of one symbol.
std::string ten(const std::string& symbol) {
    // The entries are joined by commas but carry no brackets, so the caller puts them inside its
    // own "placements" array.
    std::string out;
    for (int i = 0; i < 10; ++i) out += (i ? ", " : "") + std::string(R"({"symbol": ")") + symbol + "\"}";
    return out;
}

}  // namespace

TEST(Library, EveryLoadErrorNamesTheFileAndThePlace) {
    struct Row {
        const char* what;
        std::string json;
        const char* where;  // the JSON pointer
        const char* says;
    };
    // Left open on purpose: the row adds its placements and then closes the array and Root with
    // "]}". Its three frames are what the frame range rows are measured against.
    const std::string root = R"("Root": {"frames": 3, "placements": [)";
    // Each row breaks one rule, so the pointer can name only one place. Some values are picked to
    // catch a silent conversion: cut down to 32 bits, 4294967297 would become 1 and -4294967295
    // would become 1 too, both valid frames. In the pointer a slash inside a name is written ~1,
    // so "a/b" appears as a~1b. In the last row L2 still stays under the limit, so L3 is the first
    // symbol to pass it and is the one named, not Root.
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
        // Sizes no screen needs, each of which once made the program take gigabytes or die of
        // a failed allocation. The stage is 1024 x 768: lengths up to 4096 either way.
        {"an ellipse of 30000", doc(root + R"({"kind": "ellipse", "w": 30000, "h": 30000, "fill": "#000000"}]})"),
         "/symbols/Root/placements/0/w", "must lie between -4096 and 4096"},
        {"a rounded rect of 1e5",
         doc(root + R"({"kind": "rect", "w": 50, "h": 1e5, "radius": 8, "fill": "#000000"}]})"),
         "/symbols/Root/placements/0/h", "must lie between -4096 and 4096"},
        {"a radius of 1e5", doc(root + R"({"kind": "rect", "w": 50, "h": 50, "radius": 1e5, "fill": "#000000"}]})"),
         "/symbols/Root/placements/0/radius", "must lie between"},
        {"a line width of 1e9",
         doc(root + R"({"kind": "ellipse", "w": 50, "h": 50, "lineWidth": 1e9, "line": "#000000"}]})"),
         "/symbols/Root/placements/0/lineWidth", "must lie between"},
        {"a text taller than the stage", doc(root + R"({"kind": "text", "w": 50, "h": 50, "size": 1e6}]})"),
         "/symbols/Root/placements/0/size", "must be at most the stage's height, 768"},
        {"a picture of 1e7", doc(root + R"({"kind": "picture", "w": 1e7, "h": 1, "path": "a.png"}]})"),
         "/symbols/Root/placements/0/w", "must lie between"},
        {"a scale of 1e6", doc(root + R"({"symbol": "Box", "scaleY": -1e6}]})"), "/symbols/Root/placements/0/scaleY",
         "must lie between -100 and 100"},
        {"a position of 1e12", doc(root + R"({"symbol": "Box", "x": -1e12}]})"), "/symbols/Root/placements/0/x",
         "must lie between"},
        {"motion to 1e12", doc(root + R"({"symbol": "Box", "to": {"y": 1e12}}]})"), "/symbols/Root/placements/0/to/y",
         "must lie between"},
        {"motion to a scale of 1e6", doc(root + R"({"symbol": "Box", "to": {"scaleX": 1e6}}]})"),
         "/symbols/Root/placements/0/to/scaleX", "must lie between -100 and 100"},
        {"an opacity past full", doc(root + R"({"symbol": "Box", "to": {"alpha": 1e300}}]})"),
         "/symbols/Root/placements/0/to/alpha", "must lie between 0 and 1"},
        {"a million frames", doc(R"("Root": {"frames": 1000000})"), "/symbols/Root/frames", "at most 10000 frames"},
        {"a stage of 1e6", doc(R"("Root": {})", "", R"(, "width": 1e6)"), "/stage", "at most 8192 wide and high"},
        // Ten of ten of ten of ten: each level alone is small, the whole is over 20,000 clips.
        {"a symbol that makes too many clips",
         doc(R"("Root": {"placements": [{"symbol": "L3"}]},)"
             R"("L0": {"placements": [)" +
             ten("Box") + R"(]}, "L1": {"placements": [)" + ten("L0") + R"(]}, "L2": {"placements": [)" + ten("L1") +
             R"(]}, "L3": {"placements": [)" + ten("L2") + "]}"),
         "/symbols/L3", "\"L3\" would make more than 10000 clips"},
    };
    // The rows are checked with EXPECT, so one wrong message does not hide the rows after it.
    for (const Row& row : rows) {
        const std::string message = error_of(row.json);
        // rfind with position 0 can match only at the very start, so this is a starts-with test.
        // The colon after the pointer also matters: without it an error at a deeper place, such as
        // /stage/title for /stage, would pass.
        EXPECT_EQ(message.rfind(std::string("fixture.json: ") + row.where + ": ", 0), 0u)
            << row.what << "\n  got: " << message;
        EXPECT_NE(message.find(row.says), std::string::npos) << row.what << "\n  got: " << message;
    }
}

TEST(Library, MalformedJsonNamesTheFileAndThePosition) {
    // The raw string keeps its line break, so the stray comma after "frames": 2 really is on the
    // second line of the document.
    const std::string message = error_of(R"({"stage": {"root": "Root"},
        "symbols": {"Root": {"frames": 2,}}})");
    EXPECT_EQ(message.rfind("fixture.json: ", 0), 0u) << message;
    EXPECT_NE(message.find("malformed JSON"), std::string::npos) << message;
    EXPECT_NE(message.find("line 2"), std::string::npos) << message;
}

TEST(Library, AGoodDocumentLoads) {
    // The two placements named "a" are allowed because their frames, 1 and 2..3, do not overlap;
    // the same name twice on one frame is an error. The second one moves, which needs a range of
    // more than one frame.
    const Library lib =
        Library::from_json(doc(R"("Root": {"frames": 3, "labels": {"go": 2}, "stops": [3], "placements": [
            {"symbol": "Box", "name": "a", "frames": 1}, {"symbol": "Box", "name": "a", "frames": [2, 3],
             "x": 1, "to": {"x": 9}},
            {"kind": "text", "name": "t", "w": 9, "h": 9, "text": "hi", "align": "center", "bold": true},
            {"kind": "picture", "w": 1, "h": 1, "path": "art/a.png"}]})",
                               "", R"(, "width": 1280, "height": 720, "fps": 30, "background": "#102030")"),
                           "fixture.json");
    EXPECT_EQ(lib.stage().fps, 30);
    // "#102030" is read as two hex digits per channel, and the opacity is filled in as 255.
    EXPECT_EQ(lib.stage().background, (Colour{0x10, 0x20, 0x30, 255}));
    const Symbol* root = lib.find("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->frame_of("go"), 2);
    ASSERT_EQ(root->placements.size(), 4u);
    // The motion runs over frames 2..3 from x = 1 to x = 9, so the last frame of the range shows
    // the end value exactly.
    EXPECT_DOUBLE_EQ(root->placements[1].look_at(3).x, 9);
    EXPECT_EQ(root->placements[2].graphic.align, TextAlign::Center);
}

TEST(Library, IncludedFilesAreNamedInTheirOwnErrorsAndMayNotLeaveTheContentFolder) {
    TempDir app;
    const std::string top =
        R"({"stage": {"root": "Root"}, "include": ["shell.json"], "symbols": {"Root": {"placements": [{"symbol": "Menu"}]}}})";
    // Library::load takes the application's folder and finds content/book.json in it; the include
    // is looked up beside that file.
    app.write("content/book.json", top);
    app.write("content/shell.json", R"({"symbols": {"Menu": {}}})");
    const Library lib = Library::load(app.path);
    EXPECT_NE(lib.find("Menu"), nullptr);

    struct Row {
        const char* what;
        std::string shell;
        const char* says;
    };
    // The expected text is the start of the message. It must name shell.json, where the mistake
    // is, and not book.json, which only includes it. For a symbol defined twice both files are
    // named: the second one as the place, the first one in the text.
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
        // Only the included file changes from row to row; book.json stays valid, so any error
        // comes from the new text.
        app.write("content/shell.json", row.shell);
        try {
            Library::load(app.path);
            // Reached only when the load did not throw. The failure is recorded without leaving
            // the loop, so the remaining rows still run.
            ADD_FAILURE() << row.what << ": loaded";
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(row.says, 0), 0u) << row.what << "\n  got: " << e.what();
        }
    }

    // A link that leads out of the content folder is refused like "..".
    TempDir outside;
    // The target is a valid document that defines the wanted Menu, so where it lies is the only
    // reason left to refuse it.
    outside.write("shell.json", R"({"symbols": {"Menu": {}}})");
    // The regular file has to go first, since a link cannot be created over an existing path.
    fs::remove(app.path / "content/shell.json");
    fs::create_symlink(outside.path / "shell.json", app.path / "content/shell.json");
    try {
        Library::load(app.path);
        ADD_FAILURE() << "loaded through a link";
    } catch (const ContentError& e) {
        // The message blames the include entry in book.json, since that entry is what leads
        // outside, and the text is compared whole.
        EXPECT_EQ(std::string(e.what()), "content/book.json: /include/0: the file must lie inside the content folder");
    }

    fs::remove(app.path / "content/shell.json");
    // With the link gone the file is simply missing. The same top document is now passed as text,
    // with the folder given separately, so the include is still looked up on disk but the error
    // carries the name fixture.json.
    EXPECT_EQ(error_of(top, app.path), "fixture.json: /include/0: cannot read \"shell.json\"");
}

// Start-up reads the top document and what the root screen is made of; any other file is
// read, with every check, when one of its symbols is first wanted (a unit when it opens).
// What start-up cannot skip (a file that is not a document, a name defined twice, an unknown
// key at the top) is still found at start.
TEST(Library, AFileNotNeededAtStartIsReadAndCheckedWhenItsSymbolIsFirstWanted) {
    // Root needs only Menu, so shell.json belongs to the start; unit.json and pages.json are
    // reached only through Unit. The good case comes first, then a table of broken unit and page
    // files.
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
        // One library is used for the whole block, so every lookup after the first sees what the
        // earlier ones have read.
        const Library lib = Library::load(app.path);
        const Symbol* unit = lib.find("Unit");
        ASSERT_NE(unit, nullptr);
        ASSERT_EQ(unit->placements.size(), 1u);
        // Following the placement's symbol name leads from unit.json into pages.json, just as
        // opening a unit does.
        const Symbol* page = lib.find(unit->placements[0].symbol);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->frames, 2);
        // Callers hold on to the pointer they were given, so reading further files must not move a
        // symbol already handed out.
        EXPECT_EQ(lib.find("Unit"), unit) << "a symbol found once stays put";
        EXPECT_NE(lib.find("Caf\xc3\xa9"), nullptr) << "a name written with an escape";
        EXPECT_EQ(lib.find("Nothing"), nullptr);
        // The six are Root and Box from the top document, Menu, Page, Unit and the accented name.
        // The failed lookup of "Nothing" must not have added an entry.
        EXPECT_EQ(lib.symbols().size(), 6u);
    }

    struct Row {
        const char* what;
        std::string unit;
        std::string pages;
        const char* says;
        bool at_start;  // found by the load itself, not only once "Unit" is wanted
    };
    // An empty Page, so that a row about unit.json cannot fail because of pages.json.
    const std::string good_pages = R"({"symbols": {"Page": {}}})";
    // A symbol without "frames" has one, which is why stop 3 is outside 1..1 and the range 1..4 is
    // bad. In the overflow row the number fills columns 33 to 37, and the error gives its last
    // character. That row is found late although the malformed file is found at start: the text is
    // well formed as JSON, and only turning the number into a double fails. The loop across two
    // files is matched by "holds itself" alone, leaving open which file is blamed.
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
        {"a number too large for a double", R"({"symbols": {"Unit": {"frames": 1e400}}})", good_pages,
         "content/unit.json: malformed JSON at line 1, column 37: number overflow", false},
        {"a symbol defined twice", R"({"symbols": {"Unit": {}, "Menu": {}}})", good_pages,
         "content/unit.json: /symbols/Menu: symbol \"Menu\" is already defined in content/shell.json", true},
        {"unknown key at the top", R"({"symbols": {"Unit": {}}, "stage": {}})", good_pages,
         "content/unit.json: /stage: unknown key \"stage\"", true},
    };
    // Takes any step rather than a document, so that loading, a first lookup and a full read can
    // all be compared through the same text.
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
        // Both files are written for every row, because the row before may have left either of
        // them broken.
        app.write("content/unit.json", row.unit);
        app.write("content/pages.json", row.pages);
        const std::string at_load = error_of_load([&] { Library::load(app.path); });
        if (row.at_start) {
            EXPECT_EQ(at_load.rfind(row.says, 0), 0u) << "got: " << at_load;
            // There is nothing more to ask: the load threw, so no library exists in which Unit
            // could be looked up.
            continue;
        }
        // The broken file must not stop the program from starting, so the load has to succeed
        // although the mistake is already on disk.
        EXPECT_EQ(at_load, "(loaded)");
        // Loaded again because the library from the check above was dropped inside its lambda.
        const Library lib = Library::load(app.path);
        // Looked up before Unit, so it shows that the start screen works while the broken unit has
        // not been touched yet.
        EXPECT_NE(lib.find("Menu"), nullptr) << "the root screen's own files are read";
        // The first lookup of Unit reads its file and the files it leads to, and this is where the
        // error must appear, thrown from find itself.
        const std::string wanted = error_of_load([&] { lib.find("Unit"); });
        EXPECT_NE(wanted.find(row.says), std::string::npos) << "got: " << wanted;
        // The row's text may match anywhere in the message, so this line separately makes sure
        // that it starts with a file of the content folder.
        EXPECT_EQ(wanted.rfind("content/", 0), 0u) << "got: " << wanted;
        // The same error where everything is read at once, as the content checks do.
        const std::string all = error_of_load([&] { Library::load(app.path).load_all(); });
        // load_all must not lose or replace an error that a lookup would report, or a mistake
        // could pass the content checks and show up only when a unit opens.
        EXPECT_NE(all.find(row.says), std::string::npos) << "got: " << all;
    }
}

// The limits follow the stage: what a larger stage may show, a smaller one refuses.
TEST(Library, LengthLimitsAreAMultipleOfTheStagesLargerSide) {
    // The width is passed as text and pasted into the JSON unchanged, so 5120.5 reaches the parser
    // exactly as written. Everything else in the document is valid.
    const auto with = [](const char* stage, const char* w) {
        return error_of(R"({"stage": {"root": "Root", )" + std::string(stage) +
                        R"(}, "symbols": {"Root": {"placements": [{"kind": "rect", "h": 5, "fill": "#000000", "w": )" +
                        w + "}]}}}");
    };
    // The factor is 4: a larger side of 1280 allows 4 * 1280 = 5120, that value included, and half
    // a unit more is refused.
    EXPECT_EQ(with(R"("width": 1280, "height": 720)", "5120"), "(loaded)");
    EXPECT_NE(with(R"("width": 1280, "height": 720)", "5120.5").find("/w: must lie between -5120 and 5120"),
              std::string::npos);
    // Turned upright, the stage keeps the same limit, because the larger side counts and not the
    // width.
    EXPECT_EQ(with(R"("width": 720, "height": 1280)", "5120"), "(loaded)");
    // The length refused above loads here, since 4 * 2000 = 8000.
    EXPECT_EQ(with(R"("width": 2000, "height": 720)", "5120.5"), "(loaded)");
}

// Whatever stops the parser, the message names the file and the line and column.
TEST(Library, EveryParseFailureNamesTheFileAndThePosition) {
    struct Row {
        const char* what;
        std::string json;
        const char* where;
        const char* says;
    };
    const std::string head = "{\"stage\": {\"root\": \"Root\"},\n \"symbols\": {\"Root\": ";
    // Counting from column 22, the comma in {"frames": 2,}}} is at 34 and the brace the parser
    // cannot accept is at 35. In {}}} {} the document ends at 25 and the second one starts at 27.
    // An empty document has no character to point at and gives column 0. Where the row leaves the
    // column open, only the line is fixed.
    const Row rows[] = {
        {"a number too large for a double", head + "{\"frames\": 2,\n \"labels\": {\"a\": 1e400}}}}", "line 3, column ",
         "number overflow parsing '1e400'"},
        {"a number too large, negative", head + "{\"placements\": [{\"symbol\": \"Root\", \"x\": -1e400}]}}}",
         "line 2, column ", "number overflow parsing '-1e400'"},
        {"a comma too many", head + "{\"frames\": 2,}}}", "line 2, column 35", "syntax error"},
        {"text after the document", head + "{}}} {}", "line 2, column 27", "expected end of input"},
        {"not UTF-8", head + "{\"frames\": \"\xff\"}}}", "line 2, column ", "invalid string"},
        {"nothing at all", "", "line 1, column 0", "unexpected end of input"},
    };
    for (const Row& row : rows) {
        const std::string message = error_of(row.json);
        // Number overflow and plain syntax errors must share this one opening, whichever way the
        // parser reports them.
        EXPECT_EQ(message.rfind(std::string("fixture.json: malformed JSON at ") + row.where, 0), 0u)
            << row.what << "\n  got: " << message;
        EXPECT_NE(message.find(row.says), std::string::npos) << row.what << "\n  got: " << message;
        // The JSON library puts its own exception name in front of its messages; that prefix must
        // be taken off before the text is shown.
        EXPECT_EQ(message.find("json.exception"), std::string::npos) << row.what << "\n  got: " << message;
    }
}

namespace {

// Symbols c0 > c1 > ... > c<n-1>, each holding the next, the last a box; `names` gives the
// name of the i-th. With `loop`, the last holds the first instead.
std::string chain(int n, const std::function<std::string(int)>& names, bool loop = false) {
    // Builds the document as text, one symbol for each step. Every link but the last holds the
    // name after it; the last one holds either the first name, which closes the loop, or a rect,
    // which ends the chain. The first name is also the stage's root.
    std::string symbols;
    for (int i = 0; i < n; ++i) {
        const std::string held = i + 1 < n ? R"({"symbol": ")" + names(i + 1) + "\"}"
                                 : loop    ? R"({"symbol": ")" + names(0) + "\"}"
                                           : R"({"kind": "rect", "w": 5, "h": 5, "fill": "#000000"})";
        symbols += (i ? ", \"" : "\"") + names(i) + R"(": {"placements": [)" + held + "]}";
    }
    return R"({"stage": {"root": ")" + names(0) + R"("}, "symbols": {)" + symbols + "}}";
}

// Names without leading zeros: c0, c1 and so on. In name order c10 comes before c2, so the order
// of the names is not the order of nesting.
std::string plain(int i) { return "c" + std::to_string(i); }

}  // namespace

// A chain as deep as a screen may nest loads, and its clips are made; one level more, or
// twenty thousand, is refused with the place named (checked without the program's own
// call stack: twenty thousand once overflowed it).
TEST(Library, SymbolsNestAtMost64Deep) {
    {
        // The root symbol c0 counts as the first level, so 64 symbols reach exactly the limit and
        // end at c63.
        auto h = Harness::from_json(chain(64, plain));
        h.start();
        std::string path = "root";
        // c0 is the screen itself and goes by "root", so the path starts with c1. The placements
        // have no instance names, and the clips are found by their symbols' names.
        for (int i = 1; i < 64; ++i) path += "/c" + std::to_string(i);
        // Loading alone would not show that the limit suits the stage as well; finding the last
        // clip proves that the whole chain was built.
        ASSERT_NE(h.find(path), nullptr) << "the deepest clip is made";
    }
    struct Row {
        const char* what;
        std::string json;
        const char* says;
    };
    // Named so that the lower half is measured first: the depth is then found by adding up.
    const auto halves = [](int i) { return (i < 32 ? "b" : "a") + std::to_string(100 + i); };
    // The error is placed at the symbol whose depth passes the limit, here the head of the chain,
    // c0 or b100. A loop of 64 closes within the limit and is reported as a loop, at the placement
    // in c63 that leads back to c0. A loop of 20000 passes the limit before it closes, so it is
    // reported as too deep.
    const Row rows[] = {
        {"65 deep", chain(65, plain),
         "fixture.json: /symbols/c0/placements/0/symbol: \"c0\" holds symbols more than 64 deep"},
        {"20000 deep", chain(20000, plain),
         "fixture.json: /symbols/c0/placements/0/symbol: \"c0\" holds symbols more than 64 deep"},
        {"a loop of 20000", chain(20000, plain, true), "more than 64 deep"},
        {"65 deep, measured from the middle", chain(65, halves),
         "fixture.json: /symbols/b100/placements/0/symbol: \"b100\" holds symbols more than 64 deep"},
        {"a loop of 64", chain(64, plain, true),
         "fixture.json: /symbols/c63/placements/0/symbol: symbol \"c0\" holds itself (c0 > c1 > "},
    };
    for (const Row& row : rows) {
        const std::string message = error_of(row.json);
        // Only the first 300 characters are printed, since a message that lists the path of a loop
        // can be very long.
        EXPECT_NE(message.find(row.says), std::string::npos) << row.what << "\n  got: " << message.substr(0, 300);
    }
}

namespace {

// Runs `step` and gives its ContentError's message. A FIFO that `step` would wait on for
// ever is opened for writing after a few seconds, which lets the wait end: the test then
// fails instead of hanging.
std::string error_within_seconds(const std::function<void()>& step, const fs::path& fifo) {
    // The step runs on a thread of its own, because a blocked open cannot be given a time limit
    // from inside. It uses `step` by reference, so it must have finished before this function
    // returns.
    auto run = std::async(std::launch::async, [&]() -> std::string {
        try {
            step();
        } catch (const ContentError& e) {
            return e.what();
        }
        return "(loaded)";
    });
    // Three seconds is only the point at which the test gives up; a step that does not block is
    // ready much sooner and costs no waiting.
    if (run.wait_for(std::chrono::seconds(3)) != std::future_status::ready) {
        ADD_FAILURE() << "still waiting on the FIFO after 3 s";
        // Opening the write end releases a reader that is blocked in its own open, and closing it
        // at once gives that reader an end of file. O_NONBLOCK keeps this call from blocking in
        // turn: with no reader on the FIFO it fails, and fd is negative.
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    }
    // Waits for the thread to end and hands over its result. An exception other than ContentError
    // is thrown again here.
    return run.get();
}

}  // namespace

// A FIFO or a folder where a content file should be is a content error, whether it is the
// top document, a file read at start or one read when a unit opens; nothing waits on it.
TEST(Library, AContentFileThatIsNoRegularFileIsAnErrorAndNothingWaitsOnIt) {
    TempDir app;
    // Root needs Menu only, so shell.json is read at start, while unit.json waits until Unit is
    // looked up.
    app.write("content/book.json", R"({"stage": {"root": "Root"}, "include": ["shell.json", "unit.json"],)"
                                   R"( "symbols": {"Root": {"placements": [{"symbol": "Menu"}]}}})");
    const std::string shell = R"({"symbols": {"Menu": {}}})";
    const std::string unit = R"({"symbols": {"Unit": {}}})";
    // `says` is a string and not a literal because the top document's message contains the
    // temporary folder's path, known only at run time.
    struct Row {
        const char* what;
        const char* path;  // under content/
        bool wanted;       // found only once "Unit" is wanted
        std::string says;
    };
    // The top document has no including file to blame, so its message gives the full path. The
    // other two are reported at their entry in book.json's include list, 0 or 1, even when the
    // file is opened long after the load.
    const Row rows[] = {
        {"the top document", "book.json", false,
         (app.path / "content/book.json").string() + ": cannot read the content (not a regular file)"},
        {"a file read at start", "shell.json", false,
         "content/book.json: /include/0: cannot read \"shell.json\" (not a regular file)"},
        {"a file read when it is wanted", "unit.json", true,
         "content/book.json: /include/1: cannot read \"unit.json\" (not a regular file)"},
    };
    // The text is read back from disk before any round replaces the file, so that each round can
    // put it back.
    const std::string top = [&] {
        std::ifstream in(app.path / "content/book.json");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    for (const Row& row : rows)
        for (const bool fifo : {true, false}) {
            SCOPED_TRACE(std::string(row.what) + (fifo ? " as a FIFO" : " as a folder"));
            // All three files are written again, as the round before has removed one of them.
            app.write("content/book.json", top);
            app.write("content/shell.json", shell);
            app.write("content/unit.json", unit);
            const fs::path path = app.path / "content" / row.path;
            std::optional<Library> lib;
            // The load has to see a regular file, or it would already fail at start. Replacing the
            // file afterwards tests the second opening, the one made by find.
            if (row.wanted) lib.emplace(Library::load(app.path));  // scanned while it was a file
            // Neither a FIFO nor a folder can be created while the regular file still has the
            // path.
            fs::remove(path);
            if (fifo)
                ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
            else
                fs::create_directory(path);
            const std::string message = error_within_seconds(
                [&] {
                    // With a library at hand the error must come from the lookup, otherwise from
                    // the load itself. In both cases the same helper guards against a wait without
                    // end.
                    if (lib)
                        lib->find("Unit");
                    else
                        Library::load(app.path);
                },
                path);
            // Compared whole, so the FIFO and the folder must give the same words.
            EXPECT_EQ(message, row.says);
            // The FIFO or the empty folder must be gone before the next round writes a regular
            // file at this path; opening a FIFO for writing would wait for a reader.
            fs::remove(path);
        }
}

// A content file far larger than any the book has is refused without being read (a sparse
// file of a terabyte once would have been read whole).
TEST(Library, AContentFileOver4MBIsRefusedUnread) {
    TempDir app;
    app.write("content/book.json",
              R"({"stage": {"root": "Root"}, "include": ["shell.json"], "symbols": {"Root": {}}})");
    // The file has to exist before it can be resized.
    app.write("content/shell.json", "");
    // 2^40 bytes is one terabyte. Growing the file writes no data, so on a file system with sparse
    // files it takes almost no disk space. The shift is done in uintmax_t because 40 places do not
    // fit a 32-bit int.
    fs::resize_file(app.path / "content/shell.json", std::uintmax_t{1} << 40);
    try {
        Library::load(app.path);
        // Root uses nothing from shell.json, yet loading must still fail: each included file is
        // looked at when the program starts, and its size is checked at that point.
        ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
        // The size is reported at the include entry, like the other reasons for which a file
        // cannot be read, and no position inside the file is given because none of it was parsed.
        EXPECT_EQ(std::string(e.what()),
                  "content/book.json: /include/0: cannot read \"shell.json\" (over 4 MB, more than any content file "
                  "needs)");
    }
}
