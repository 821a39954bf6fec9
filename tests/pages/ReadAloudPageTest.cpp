// A lesson page on a small fixture: a plain clip of frames with the pager's tabs and
// arrows, holders of one and of three frames, and pages built from their rows.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "pages/ReadAloudPage.h"
#include "platform/Harness.h"
#include "platform/Registry.h"

namespace {

using book::ReadAloudPage;
using nlohmann::json;
using Log = std::vector<std::string>;

json rect(double x, double y, double w, double h, const char* fill) {
    return {{"kind", "rect"}, {"x", x}, {"y", y}, {"w", w}, {"h", h}, {"fill", fill}};
}

json clip(const std::string& symbol, const std::string& name, double x, double y) {
    return {{"symbol", symbol}, {"name", name}, {"x", x}, {"y", y}};
}

// Exactly the children the page's row asks for, each where a click finds it alone.
json page_symbol(const ReadAloudPage::Row& row) {
    json placements = json::array();
    for (unsigned i = 0; i < row.voicesNum; ++i)
        placements.push_back(clip("Btn", "read" + std::to_string(i), 20 + 60.0 * i, 20));
    for (unsigned i = 0; i < row.parNum; ++i) {
        placements.push_back(clip("Box", "box" + std::to_string(i), 10, 90 + 60.0 * i));
        placements.push_back(clip("Btn", "par" + std::to_string(i), 20, 100 + 60.0 * i));
    }
    if (row.workbook()) placements.push_back(clip("Btn", "Wb_Btn", 900, 20));
    return {{"placements", placements}};
}

struct Shown {
    const char* page;
    const char* holder;  // "Holder" (one frame) or "Holder3" (rests on its frame 3)
    int pager_frame;
};

// The fixture pager has 14 frames; each page stands alone on its pager frame.
std::string fixture(const std::vector<Shown>& shown) {
    json symbols;
    symbols["Btn"] = {
        {"frames", 2},
        {"stops", {1, 2}},
        {"placements",
         {rect(0, 0, 40, 30, "#cccccc"),
          {{"kind", "rect"}, {"frames", json::array({2, 2})}, {"w", 40}, {"h", 30}, {"fill", "#ffcc00"}}}}};
    symbols["Box"] = {{"placements", {{{"kind", "rect"}, {"w", 300}, {"h", 50}, {"line", "#ff0000"}}}}};
    json pager_placements = {clip("Btn", "btn0", 100, 680), clip("Btn", "btn1", 150, 680),
                             clip("Btn", "btn2", 200, 680), clip("Btn", "back_mc", 1000, 680),
                             clip("Btn", "next_mc", 1100, 680)};
    json holder = {{"placements", json::array()}};
    json holder3 = {{"frames", 3}, {"stops", {3}}, {"placements", json::array()}};
    for (const auto& s : shown) {
        const auto* row = ReadAloudPage::row_of(s.page);
        symbols[s.page] = page_symbol(*row);
        json p = {{"symbol", s.page}, {"name", std::string("page_") + s.page}};
        if (std::string(s.holder) == "Holder3") {
            p["frames"] = json::array({3, 3});
            holder3["placements"].push_back(p);
        } else {
            holder["placements"].push_back(p);
        }
    }
    // One holder instance per pager frame, so each frame shows its own page.
    symbols["Holder"] = holder;
    symbols["Holder3"] = holder3;
    for (const auto& s : shown)
        pager_placements.push_back(
            {{"symbol", s.holder}, {"name", "holder"}, {"frames", json::array({s.pager_frame, s.pager_frame})}});
    std::vector<int> stops;
    for (int f = 1; f <= 14; ++f) stops.push_back(f);
    symbols["Pager"] = {{"frames", 14},
                        {"labels", {{"fr0", 1}, {"fr1", 8}, {"fr2", 12}}},
                        {"stops", stops},
                        {"placements", pager_placements}};
    json doc = {{"stage", {{"width", 1280}, {"height", 720}, {"fps", 30}, {"root", "Pager"}}}, {"symbols", symbols}};
    return doc.dump();
}

platform::Registry pages_registry() {
    platform::Registry r;
    ReadAloudPage::bind_all(r);
    return r;
}

// Built in place: the stage keeps a reference to the harness's library.
std::unique_ptr<platform::Harness> make_harness(const std::string& json) {
    return std::make_unique<platform::Harness>(platform::Library::from_json(json, "fixture.json"), pages_registry());
}

class PageFixture : public ::testing::Test {
protected:
    // Holder pages show every page of its kind at once; so each test shows one page
    // of each holder kind per pager frame.
    void show(std::vector<Shown> shown, int pager_frame) {
        h = make_harness(fixture(shown));
        h->start();
        h->root_screen()->stop_at(pager_frame);
        h->frames(3);  // lets a three-frame holder come to rest
        h->take_trace();
    }
    std::string at(const char* page, const std::string& child = {}) {
        std::string p = "root/holder/page_" + std::string(page);
        return child.empty() ? p : p + "/" + child;
    }
    platform::Clip& get(const std::string& path) {
        platform::Clip* c = h->find(path);
        if (!c) throw std::runtime_error("nothing at " + path);
        return *c;
    }
    int frame(const std::string& path) { return get(path).current_frame(); }
    bool shown(const std::string& path) { return get(path).visible(); }
    Log click(const std::string& path) {
        EXPECT_TRUE(h->click(path)) << path;
        return h->take_trace();
    }

    std::unique_ptr<platform::Harness> h;
};

constexpr const char* kPage = "Symbol53copy7_167";  // unit 5, 10 read, 2 paragraphs, pager frame

TEST_F(PageFixture, EntryWiresTheRowsHidesTheBoxesAndIsSilent) {
    h = make_harness(fixture({{kPage, "Holder", 3}}));
    h->start();
    h->take_trace();
    h->root_screen()->stop_at(3);
    EXPECT_TRUE(h->take_trace().empty());
    for (const char* b : {"read0", "read9", "par0", "par1"}) {
        EXPECT_TRUE(get(at(kPage, b)).hand_cursor()) << b;
        EXPECT_FALSE(get(at(kPage, b)).children_pointer_input()) << b;
        EXPECT_EQ(frame(at(kPage, b)), 1) << b;
    }
    EXPECT_FALSE(shown(at(kPage, "box0")));
    EXPECT_FALSE(shown(at(kPage, "box1")));
}

TEST_F(PageFixture, ReadAndParagraphClicksResetBothRowsAndTheBoxes) {
    show({{kPage, "Holder", 3}}, 3);
    EXPECT_EQ(click(at(kPage, "read2")),
              (Log{"stopall", "open AllUn/un5/sounds/read32.mp3", "play AllUn/un5/sounds/read32.mp3 ch1"}));
    EXPECT_EQ(frame(at(kPage, "read2")), 2);

    // Paragraph after read: the read button goes out, the box of the paragraph shows.
    EXPECT_EQ(click(at(kPage, "par1")),
              (Log{"stopall", "stop ch1", "open AllUn/un5/sounds/par31.mp3", "play AllUn/un5/sounds/par31.mp3 ch2"}));
    EXPECT_EQ(frame(at(kPage, "read2")), 1);
    EXPECT_EQ(frame(at(kPage, "par1")), 2);
    EXPECT_TRUE(shown(at(kPage, "box1")));
    EXPECT_FALSE(shown(at(kPage, "box0")));

    // Paragraph after paragraph: one box at a time.
    click(at(kPage, "par0"));
    EXPECT_EQ(frame(at(kPage, "par1")), 1);
    EXPECT_FALSE(shown(at(kPage, "box1")));
    EXPECT_TRUE(shown(at(kPage, "box0")));

    // Read after paragraph: no box stays.
    EXPECT_EQ(click(at(kPage, "read9")),
              (Log{"stopall", "stop ch3", "open AllUn/un5/sounds/read39.mp3", "play AllUn/un5/sounds/read39.mp3 ch4"}));
    EXPECT_EQ(frame(at(kPage, "par0")), 1);
    EXPECT_FALSE(shown(at(kPage, "box0")));
    EXPECT_EQ(frame(at(kPage, "read9")), 2);
    auto& page = dynamic_cast<ReadAloudPage&>(get(at(kPage)));
    EXPECT_EQ(page.currentClickedNum, 9u);
    EXPECT_EQ(page.currentClicked.lock().get(), &get(at(kPage, "read9")));
}

TEST_F(PageFixture, ASecondClickOnTheLitButtonStartsItsSoundAgain) {
    show({{kPage, "Holder", 3}}, 3);
    click(at(kPage, "par0"));
    h->wait_ms(5000);  // the sound has long ended; the look stays
    EXPECT_EQ(frame(at(kPage, "par0")), 2);
    EXPECT_TRUE(shown(at(kPage, "box0")));
    EXPECT_EQ(click(at(kPage, "par0")),
              (Log{"stopall", "stop ch1", "open AllUn/un5/sounds/par30.mp3", "play AllUn/un5/sounds/par30.mp3 ch2"}));
    EXPECT_EQ(frame(at(kPage, "par0")), 2);
    EXPECT_TRUE(shown(at(kPage, "box0")));
}

TEST_F(PageFixture, NamesAreReadAtTheClickFromTheFramesShownThen) {
    // Two-digit numbers on both sides: button 11 of a twelve-button page on pager frame 12.
    show({{"Symbol54copy37_14", "Holder", 12}}, 12);
    EXPECT_EQ(click(at("Symbol54copy37_14", "read11")),
              (Log{"stopall", "open AllUn/un6/sounds/read1211.mp3", "play AllUn/un6/sounds/read1211.mp3 ch1"}));
    EXPECT_EQ(
        click(at("Symbol54copy37_14", "read10")),
        (Log{"stopall", "stop ch1", "open AllUn/un6/sounds/read1210.mp3", "play AllUn/un6/sounds/read1210.mp3 ch2"}));
}

TEST_F(PageFixture, HolderFramesEnterTheNamesOfTheirForms) {
    // A parent-frame page reads its resting holder alone, on whatever pager frame it stands.
    for (int pager_frame : {5, 9}) {
        show({{"Symbol3copy18_8", "Holder3", pager_frame}}, pager_frame);
        EXPECT_EQ(click(at("Symbol3copy18_8", "read6")),
                  (Log{"stopall", "open AllUn/un8/sounds/read36.mp3", "play AllUn/un8/sounds/read36.mp3 ch1"}));
    }
    // Pager frame, then holder frame.
    show({{"Symbol53copy2_29", "Holder3", 6}}, 6);
    EXPECT_EQ(click(at("Symbol53copy2_29", "par2")),
              (Log{"stopall", "open AllUn/un8/sounds/par632.mp3", "play AllUn/un8/sounds/par632.mp3 ch1"}));
}

TEST_F(PageFixture, APageWithoutOneRowWorksWithTheOther) {
    // No read buttons: the paragraph row alone.
    show({{"Symbol53copy5_109", "Holder", 2}}, 2);
    EXPECT_EQ(click(at("Symbol53copy5_109", "par0")),
              (Log{"stopall", "open AllUn/un7/sounds/par210.mp3", "play AllUn/un7/sounds/par210.mp3 ch1"}));
    EXPECT_TRUE(shown(at("Symbol53copy5_109", "box0")));
    // No paragraph buttons and no boxes: a read click resets the read row alone.
    show({{"Symbol53copy11_76", "Holder", 4}}, 4);
    click(at("Symbol53copy11_76", "read0"));
    EXPECT_EQ(click(at("Symbol53copy11_76", "read2")),
              (Log{"stopall", "stop ch1", "open AllUn/un7/sounds/read42.mp3", "play AllUn/un7/sounds/read42.mp3 ch2"}));
    EXPECT_EQ(frame(at("Symbol53copy11_76", "read0")), 1);
    EXPECT_EQ(frame(at("Symbol53copy11_76", "read2")), 2);
}

TEST_F(PageFixture, ASilentFileOrNoChannelStillLightsAndTheNextClickPlays) {
    show({{kPage, "Holder", 3}}, 3);
    h->sound().set_no_free_channel(true);
    EXPECT_EQ(click(at(kPage, "par1")),
              (Log{"stopall", "open AllUn/un5/sounds/par31.mp3", "play AllUn/un5/sounds/par31.mp3 none"}));
    EXPECT_EQ(frame(at(kPage, "par1")), 2);
    EXPECT_TRUE(shown(at(kPage, "box1")));
    h->sound().set_no_free_channel(false);
    // Nothing to stop: the last play gave no channel.
    EXPECT_EQ(click(at(kPage, "read1")),
              (Log{"stopall", "open AllUn/un5/sounds/read31.mp3", "play AllUn/un5/sounds/read31.mp3 ch1"}));
}

TEST_F(PageFixture, APageShownAgainStartsAfresh) {
    show({{kPage, "Holder", 3}}, 3);
    click(at(kPage, "par1"));
    h->root_screen()->stop_at(4);
    h->root_screen()->stop_at(3);
    h->take_trace();
    EXPECT_EQ(frame(at(kPage, "par1")), 1);
    EXPECT_FALSE(shown(at(kPage, "box1")));
    // An empty slot: the new page has no channel of its own to stop.
    EXPECT_EQ(click(at(kPage, "read0")),
              (Log{"stopall", "open AllUn/un5/sounds/read30.mp3", "play AllUn/un5/sounds/read30.mp3 ch2"}));
}

}  // namespace
