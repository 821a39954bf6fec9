// The lesson pages in the content of the real book, checked against the page classes.
#include <map>
#include <set>

#include "PageBook.h"
#include "app/BookSounds.h"
#include "pages/PageSounds.h"
#include "pages/ReadAloudPage.h"
#include "shell/UnitPager.h"

namespace {

using book::PageSounds;
using book::ReadAloudPage;
using platform::Symbol;

// The same string names the pager's symbol in the library and its row in the pager table: unit 7
// gives "Unit7_A".
std::string pager_of(int unit) { return "Unit" + std::to_string(unit) + "_A"; }

// Null means the symbol is no pager at all; the holder test uses that answer to tell a holder from
// a pager.
const book::UnitPager::Row* pager_row(const std::string& symbol) {
    for (const auto& r : book::UnitPager::rows())
        if (r.symbol == symbol) return &r;
    return nullptr;
}

class PageContent : public PageBook {
protected:
    const platform::Library& lib() { return h.library(); }
    // Throws on an unknown name, so the test fails with that name in its message instead of
    // reading through a null pointer.
    const Symbol& symbol(const std::string& name) {
        const Symbol* s = lib().find(name);
        if (!s) throw std::runtime_error("no symbol " + name);
        return *s;
    }
    // The stops must be exactly frames 1 and 2, so the clip rests on either: 1 is the plain look,
    // 2 the lit one after a click.
    bool two_state(const std::string& name) {
        const Symbol& s = symbol(name);
        return s.frames == 2 && s.stops == std::set<int>{1, 2};
    }
};

// Builds the set of child names the row asks for and compares it whole with the named placements,
// so a missing child fails as much as an extra one. Placements without a name are passed over.
TEST_F(PageContent, EveryPageHoldsExactlyTheChildrenOfItsRow) {
    for (const auto& row : ReadAloudPage::rows()) {
        SCOPED_TRACE(row.name);
        const Symbol& s = symbol(row.name);
        EXPECT_EQ(s.frames, 1);
        std::set<std::string> expected;
        for (unsigned i = 0; i < row.voicesNum; ++i) expected.insert("read" + std::to_string(i));
        for (unsigned i = 0; i < row.parNum; ++i) {
            expected.insert("par" + std::to_string(i));
            expected.insert("box" + std::to_string(i));
        }
        if (row.workbook()) expected.insert("Wb_Btn");
        // Two pages carry input texts besides their row's children, and their numbering differs:
        // one starts at 0, the other at 2.
        if (std::string(row.name) == "Symbol53copy7_52") expected.insert({"inPut0", "inPut1", "inPut2"});
        if (std::string(row.name) == "Symbol53copy6_66") expected.insert({"inPut2", "inPut3", "inPut4"});
        std::set<std::string> named;
        for (const auto& p : s.placements) {
            if (p.name.empty()) continue;
            // The set comparison at the end cannot see a name placed twice, so the repeat is
            // caught here as it is inserted.
            EXPECT_TRUE(named.insert(p.name).second) << p.name << " twice";
            const bool button = p.name.rfind("read", 0) == 0 || p.name.rfind("par", 0) == 0;
            if (button) {
                EXPECT_TRUE(!p.symbol.empty() && two_state(p.symbol)) << p.name << " is a two-state button";
            }
            // The content must place the box visible; it is the page class that hides it on entry
            // and shows it on a paragraph click.
            if (p.name.rfind("box", 0) == 0) {
                EXPECT_TRUE(!p.symbol.empty() && p.visible) << p.name << " is a shown clip";
            }
            if (p.name.rfind("inPut", 0) == 0) {
                EXPECT_EQ(p.graphic.kind, platform::GraphicKind::Text) << p.name;
            }
        }
        EXPECT_EQ(named, expected);
    }
}

TEST_F(PageContent, EveryPageStandsInAHolderOnItsOwnUnitsPager) {
    std::map<std::string, std::vector<PageSounds::Placed>> where;
    for (const auto& at : PageSounds::placed(lib())) where[at.row->name].push_back(at);
    for (const auto& row : ReadAloudPage::rows()) {
        SCOPED_TRACE(row.name);
        // A page that was never placed gets an empty list here, which the next check reports.
        const auto& places = where[row.name];
        ASSERT_FALSE(places.empty()) << "not placed";
        for (const auto& at : places) {
            // The holder stands on a frame of the unit's own pager; workbook pages need it as
            // their grandparent to jump, and the other forms read its frame.
            EXPECT_EQ(at.grandparent, pager_of(row.unit)) << "in " << at.parent;
            EXPECT_TRUE(pager_row(at.parent) == nullptr) << "straight on a pager";
        }
        if (!row.workbook()) continue;
        const Symbol& pager = symbol(pager_of(row.unit));
        const int fr1 = *pager.frame_of("fr1"), fr2 = *pager.frame_of("fr2");
        // The workbook frame lies from fr1 up to, but not including, fr2: with the labels on 8 and
        // 12, frames 8 to 11 would pass.
        EXPECT_GE(row.workbookFrame, fr1);
        EXPECT_LT(row.workbookFrame, fr2);
        EXPECT_GE(row.workbookFrame, pager_row(pager_of(row.unit))->narrationLimit);
    }
    // In every unit the smallest workbook frame is the pager's narration limit.
    for (const auto& unit : book::UnitPager::rows()) {
        // Starts at 1000 as a ceiling, so a unit without workbook pages keeps that value and does
        // not match an ordinary limit.
        int smallest = 1000;
        for (const auto& row : ReadAloudPage::rows())
            if (row.unit == unit.unit && row.workbook()) smallest = std::min(smallest, row.workbookFrame);
        EXPECT_EQ(smallest, unit.narrationLimit) << unit.symbol;
    }
}

// Within a unit no two buttons of the placed pages open one file.
TEST_F(PageContent, DifferentButtonsOpenDifferentFiles) {
    std::map<std::string, std::string> owner;
    for (const auto& at : PageSounds::placed(lib())) {
        for (auto kind : {ReadAloudPage::Kind::Read, ReadAloudPage::Kind::Par}) {
            const unsigned n = kind == ReadAloudPage::Kind::Read ? at.row->voicesNum : at.row->parNum;
            for (unsigned i = 0; i < n; ++i) {
                const std::string who = std::string(at.row->name) +
                                        (kind == ReadAloudPage::Kind::Read ? " read" : " par") + std::to_string(i);
                const auto path = ReadAloudPage::sound_path(*at.row, kind, at.grandparent_frame, at.parent_frame, i);
                // emplace keeps the first owner of a path. Meeting the path again is fine for the
                // same button of the same page placed elsewhere, but not for another button.
                // Numbers are joined without a separator, so frame 1 with button 10 and frame 11
                // with button 0 would both give read110.
                auto [it, fresh] = owner.emplace(path, who);
                EXPECT_TRUE(fresh || it->second == who) << path << ": " << it->second << " and " << who;
            }
        }
    }
}

// Every page of every unit, as the pager shows it: clear of the tabs, the arrows and the
// home and exit buttons, and every button's file in the demo sound tree.
TEST_F(PageContent, EveryShownPageLeavesTheControlsFreeAndOpensListedFiles) {
    std::set<std::string> listed;
    for (const auto& s : book::book_sounds(lib())) listed.insert(s.path);
    // The set drops repeats, so equal sizes mean that no path is listed twice.
    EXPECT_EQ(book::book_sounds(lib()).size(), listed.size());

    std::set<std::string> seen_pages;
    for (const auto& unit : book::UnitPager::rows()) {
        // The pager path is empty only before the first unit; later units must go back to the
        // menu, where open() presses the unit's button.
        if (!pager.empty()) home();
        open(unit.unit);
        const int frames = at(pager).total_frames();
        for (int f = 1; f <= frames; ++f) {
            SCOPED_TRACE(unit.symbol + " frame " + std::to_string(f));
            // open() already stands on frame 1. Each later frame takes one click on next, then
            // four frames for the holder to come to rest, since its frame can enter the file name.
            if (f > 1) {
                ASSERT_TRUE(h.click(pager + "/next_mc"));
                away();
                h.frames(4);
            }
            // Looked up anew on every pager frame, so no clip pointer is carried over a page turn.
            std::vector<const platform::Clip*> controls{&at("root/exit_btn"), &at(std::string(kHost) + "/home_btn")};
            for (const char* c : {"btn0", "btn1", "btn2", "next_mc", "back_mc"}) controls.push_back(&ctl(c));
            for (const char* holder : {"holder", "holder2"}) {
                platform::Clip* page_clip = h.find(page(holder));
                if (!page_clip) continue;
                seen_pages.insert(page_clip->symbol_name());
                for (const auto* c : controls)
                    EXPECT_FALSE(page_clip->stage_bounds().overlaps(c->stage_bounds())) << c->name();
                const auto* row = ReadAloudPage::row_of(page_clip->symbol_name());
                ASSERT_NE(row, nullptr);
                for (const char* base : {"read", "par"}) {
                    const unsigned n = std::string(base) == "read" ? row->voicesNum : row->parNum;
                    for (unsigned i = 0; i < n; ++i) {
                        const std::string b = page(holder) + "/" + base + std::to_string(i);
                        // The topmost target at the button's centre must be the button itself, so
                        // neither a neighbour nor a child of its own takes the click.
                        EXPECT_EQ(h.stage().target_at(platform::Harness::centre_of(at(b))), &at(b)) << b;
                        const Log heard = click(b);
                        ASSERT_GE(heard.size(), 2u) << b;
                        // The trace ends with "open PATH" and "play PATH chN", after any stops, so
                        // the file is in the last line but one; substr(5) cuts off "open ".
                        const std::string& opened = heard[heard.size() - 2];
                        EXPECT_TRUE(listed.count(opened.substr(5))) << opened;
                    }
                }
            }
        }
    }
    // Every page seen was found in the rows, so equal counts mean the walk through the pagers left
    // no row unshown.
    EXPECT_EQ(seen_pages.size(), ReadAloudPage::rows().size());
}

TEST_F(PageContent, TheSoundTreeSaysWhichButtonOfWhichPage) {
    std::map<std::string, std::string> words;
    // A path missing from the list reads back as an empty string below and fails its comparison.
    for (const auto& s : book::book_sounds(lib())) words[s.path] = s.words;
    EXPECT_EQ(words["AllUn/un7/sounds/read42.mp3"], "Unit 7, page 4, read button 2.");
    EXPECT_EQ(words["AllUn/un8/sounds/par621.mp3"], "Unit 8, page 6, view 2, paragraph 1.");
    // This page's form reads only the holder's frame, so the words give a view, 3, and no page
    // number.
    EXPECT_EQ(words["AllUn/un8/sounds/read36.mp3"], "Unit 8, view 3, read button 6.");
    EXPECT_EQ(words["AllUn/un6/sounds/read211.mp3"], "Unit 6, page 2, read button 11.");
}

}  // namespace
