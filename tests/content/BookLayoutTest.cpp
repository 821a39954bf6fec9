// The demo book's layout, checked over every screen: each text fits the box it is drawn
// in (measured with the face and pixel size the renderer uses), no text runs into a
// control it does not belong to, and no control that closes or replaces a screen lies
// over a control of the next screen that acts on press, where a double click would
// land its second press.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "BookTour.h"
#include "platform/sdl/TextLayout.h"

namespace {

using platform::Clip;
using platform::EventType;
using platform::Graphic;
using platform::GraphicKind;
using platform::Point;
using platform::Rect;

// The two screens the book is tried on: the stage's own size and full HD.
constexpr double kScales[] = {1.0, 1.5};

class BookLayoutTest : public ::testing::Test {
protected:
    platform::TextLayout layout;
    std::vector<std::string> faults;

    void SetUp() override { ASSERT_TRUE(layout.ready()) << "the DejaVu fonts are missing"; }

    void fault(const std::string& where, const std::string& what) {
        if (std::find(faults.begin(), faults.end(), where + ": " + what) == faults.end())
            faults.push_back(where + ": " + what);
    }
    void expect_no_faults() {
        std::ostringstream out;
        for (const auto& f : faults) out << "\n  " << f;
        EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:" << out.str();
    }

    struct Measured {
        platform::TextLayout::Extent drawn;  // as the renderer draws it, wrapped
        int one_line_w = 0;
        int line_h = 0;
    };
    Measured measure(const Graphic& g, int px, int wrap) {
        const auto key = std::make_tuple(g.text, g.bold, px, wrap);
        auto it = cache_.find(key);
        if (it != cache_.end()) return it->second;
        Measured m{layout.measure(g.text, g.bold, px, wrap), layout.one_line(g.text, g.bold, px).w,
                   layout.line_height(g.bold, px)};
        cache_[key] = m;
        return m;
    }

    // A text at vertical scale `sy` (stage to window): nothing below its box, and no
    // second line where the box holds one.
    void check_fit(const Graphic& g, double sy, const std::string& where) {
        if (g.text.empty()) return;
        const int px = platform::TextLayout::pixel_size(g, sy);
        if (px < 1) return;
        const int wrap = platform::TextLayout::wrap_width(g, sy);
        const Measured m = measure(g, px, wrap);
        const double box_h = g.h * sy;
        std::ostringstream what;
        what << '"' << g.text << "\" at " << px << "px";
        if (wrap > 0 && box_h < 2 * m.line_h && m.one_line_w > wrap)
            fault(where, what.str() + " is " + std::to_string(m.one_line_w) + "px wide in a one-line box of " +
                             std::to_string(wrap) + "px");
        else if (m.drawn.h > box_h + 0.5)
            fault(where, what.str() + " is " + std::to_string(m.drawn.h) + "px tall in a box of " +
                             std::to_string(static_cast<int>(box_h)) + "px");
    }

    // Where a text's letters are drawn, in stage coordinates.
    Rect ink(const Clip& c, double window_scale) {
        const Graphic& g = c.graphic();
        const platform::Transform t = c.stage_transform();
        const double sy = std::abs(t.sy) * window_scale;
        const int px = platform::TextLayout::pixel_size(g, sy);
        const Measured m = measure(g, px, platform::TextLayout::wrap_width(g, sy));
        const Rect box = c.stage_bounds();
        // The renderer lays the text out at the vertical scale and stretches it to the horizontal one.
        const double w = m.drawn.w * std::abs(t.sx) / sy, h = m.drawn.h * std::abs(t.sy) / sy;
        double x = box.x;
        if (g.align == platform::TextAlign::Center) x = box.x + (box.w - w) / 2;
        if (g.align == platform::TextAlign::Right) x = box.right() - w;
        return {x, box.y, w, h};
    }

    static bool acts(const Clip& c) {
        return c.handler_count(EventType::Press) > 0 || c.handler_count(EventType::Click) > 0;
    }
    static bool overlap(const Rect& a, const Rect& b) {
        return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
    }
    static bool inside(const Rect& a, const Rect& b) {
        return a.x >= b.x && a.y >= b.y && a.right() <= b.right() && a.bottom() <= b.bottom();
    }

    // Every shown text of the screen as it stands: it fits its box at both screen sizes,
    // and its letters lie either clear of each control it is not part of or wholly on it
    // (a label seen through an item's clear face).
    void check_screen_texts(BookTour& tour, const std::string& screen) {
        std::vector<Clip*> texts, controls;
        platform::Stage& stage = tour.h().stage();
        auto within = [](const Clip* c, const Clip* outer) {
            for (; c; c = c->parent())
                if (c == outer) return true;
            return false;
        };
        BookTour::each(*tour.h().root_screen(), [&](Clip& c) {
            if (!BookTour::shown(c)) return;
            if (c.is_graphic() && c.graphic().kind == GraphicKind::Text && !c.text().empty()) texts.push_back(&c);
            // A control another screen covers is not one the user can reach.
            if (acts(c) && within(stage.target_at(platform::Harness::centre_of(c)), &c)) controls.push_back(&c);
        });
        for (Clip* t : texts) {
            const std::string where = screen + " " + tour.h().path_of(*t);
            for (double s : kScales) check_fit(t->graphic(), std::abs(t->stage_transform().sy) * s, where);
            // Only a text on top of its screen, or seen through a control laid over it.
            const Clip* top = stage.target_at(platform::Harness::centre_of(*t));
            if (!within(t, top) && !within(top, t->parent())) continue;
            const Rect letters = ink(*t, 1.5);
            for (Clip* k : controls) {
                if (within(t, k)) continue;
                const Rect kb = k->stage_bounds();
                if (overlap(letters, kb) && !inside(letters, kb))
                    fault(where, "\"" + t->text() + "\" runs into " + tour.h().path_of(*k));
            }
        }
    }

    // The word cards of a page: each word beside its play button, all set at one size,
    // and the letters kept a gap clear of the button.
    void check_word_cards(BookTour& tour, const std::string& screen) {
        constexpr double kGap = 12;
        std::vector<Clip*> pages;
        BookTour::each(*tour.h().root_screen(), [&](Clip& c) {
            if (c.name() == "page" && BookTour::shown(c)) pages.push_back(&c);
        });
        for (Clip* page : pages) {
            std::set<double> sizes;
            for (std::size_t i = 0; i < page->num_children(); ++i) {
                Clip* b = page->child_at(i);
                if (b->symbol_name() != "ReadButton") continue;
                const Rect bb = b->stage_bounds();
                Clip* word = nullptr;
                for (std::size_t j = 0; j < page->num_children(); ++j) {
                    Clip* t = page->child_at(j);
                    if (t->graphic().kind != GraphicKind::Text || t->text().size() < 2) continue;
                    const Rect tb = t->stage_bounds();
                    const bool same_row = std::abs((tb.y + tb.h / 2) - (bb.y + bb.h / 2)) < bb.h / 2;
                    if (same_row && tb.x < bb.x && (!word || tb.x > word->stage_bounds().x)) word = t;
                }
                if (!word) continue;
                sizes.insert(word->graphic().size);
                for (double s : kScales) {
                    const Rect letters = ink(*word, s);
                    if (letters.right() > bb.x - kGap)
                        fault(screen + " " + tour.h().path_of(*b),
                              "\"" + word->text() + "\" ends " +
                                  std::to_string(static_cast<int>(bb.x - letters.right())) +
                                  "px before its play button");
                }
            }
            if (sizes.size() > 1)
                fault(screen + " " + tour.h().path_of(*page),
                      "word cards set at " + std::to_string(sizes.size()) + " sizes");
        }
    }

    // The second press of a double click on `control`, after its first click did its
    // work: wherever on the control it lands, it must not reach a press handler of
    // another clip.
    void check_second_press(BookTour& tour, const std::string& path, const std::string& why,
                            bool press_acting = false) {
        Clip* c = tour.h().find(path);
        if (!c) {
            fault(why, "no " + path);
            return;
        }
        const Rect b = c->stage_bounds();
        const std::weak_ptr<Clip> self = c->handle();
        if (press_acting) {
            tour.h().press(path);
            tour.h().release();
        } else {
            tour.h().click(path);
        }
        tour.h().frames(1);
        ++second_presses;
        std::set<std::string> hit;
        for (double y = b.y + 1; y < b.bottom(); y += 4)
            for (double x = b.x + 1; x < b.right(); x += 4) {
                for (Clip* t = tour.h().stage().target_at(Point{x, y}); t && t != &tour.h().stage().root();
                     t = t->parent()) {
                    if (t->handler_count(EventType::Press) == 0) continue;
                    if (auto s = self.lock(); s.get() == t) break;
                    hit.insert(tour.h().path_of(*t));
                    break;
                }
            }
        for (const auto& p : hit) fault(why, path + " lies over " + p + ", which acts on press");
        tour.pointer_away();
    }

    // The exit confirmation opened over the screen as it stands, then closed with "No".
    void check_exit_no(BookTour& tour, const std::string& screen) {
        if (!tour.h().click("root/exit_btn")) {
            fault(screen, "no exit button");
            return;
        }
        tour.h().frames(2);
        check_second_press(tour, "root/Exit_mov/no_mc", screen + ", exit confirmation");
        tour.settle();
    }

    int second_presses = 0;

private:
    std::map<std::tuple<std::string, bool, int, int>, Measured> cache_;
};

// Every text placement of every symbol, on whatever frame it stands, at its own size.
TEST_F(BookLayoutTest, EveryTextPlacementFitsItsBox) {
    BookTour tour(COMPANION_SOURCE_DIR);
    int texts = 0;
    for (const auto& [name, sym] : tour.h().library().symbols())
        for (std::size_t i = 0; i < sym.placements.size(); ++i) {
            const auto& p = sym.placements[i];
            if (p.graphic.kind != GraphicKind::Text || p.graphic.text.empty()) continue;
            ++texts;
            for (double s : kScales)
                check_fit(p.graphic, s * std::abs(p.start.scale_y), name + " #" + std::to_string(i));
        }
    EXPECT_GT(texts, 500) << "the whole book was read";
    expect_no_faults();
}

// Every screen as the user sees it (texts set at run time included): texts fit and keep
// clear of the controls beside them.
TEST_F(BookLayoutTest, TextsOnEveryScreenFitAndKeepClearOfControls) {
    BookTour tour(COMPANION_SOURCE_DIR);
    tour.to_intro_end();
    check_screen_texts(tour, "intro");
    tour.to_menu();
    check_screen_texts(tour, "menu");
    int screens = 0;
    tour.each_page([&](const BookTour::Unit& u, int f) {
        check_screen_texts(tour, BookTour::where(u, f));
        check_word_cards(tour, BookTour::where(u, f));
        ++screens;
        if (tour.open_popup(u)) {
            check_screen_texts(tour, BookTour::where(u, f) + " popup");
            ++screens;
        }
    });
    EXPECT_GT(screens, 140);
    expect_no_faults();
}

TEST_F(BookLayoutTest, IntroTitleKeepsClearOfTheSun) {
    BookTour tour(COMPANION_SOURCE_DIR);
    tour.to_intro_end();
    Clip* title = nullptr;
    std::vector<Clip*> discs;
    BookTour::each(*tour.h().root_screen(), [&](Clip& c) {
        if (c.graphic().kind == GraphicKind::Text && c.text() == "Science Companion") title = &c;
        if (c.graphic().kind == GraphicKind::Ellipse) discs.push_back(&c);
    });
    ASSERT_NE(title, nullptr);
    const Rect letters = ink(*title, 1.5);
    for (Clip* d : discs) {
        const Rect b = d->stage_bounds();
        // A disc above the hills: the sun (the hills reach below the screen's edge).
        if (b.bottom() > 720) continue;
        EXPECT_FALSE(overlap(letters, b)) << "the title (x " << letters.x << ".." << letters.right()
                                          << ") runs into the disc at x " << b.x << ", y " << b.y;
    }
}

// Each control that closes or replaces a screen, clicked once: the screen that follows
// has nothing under it that a second press would set off.
TEST_F(BookLayoutTest, NoDoubleClickReachesAPressControlOfTheNextScreen) {
    BookTour tour(COMPANION_SOURCE_DIR);
    tour.to_intro_end();
    check_exit_no(tour, "intro");
    check_second_press(tour, "root/korbeni1MU43_1/play_btn", "intro's play button");
    tour.settle();
    check_exit_no(tour, "menu");
    int popups = 0, exercises = 0;
    for (const auto& u : BookTour::units()) {
        const std::string unit = "unit " + std::to_string(u.number);
        const std::string pager = tour.open(u);
        for (int tab = 0; tab < 3; ++tab) {
            check_second_press(tour, pager + "/btn" + std::to_string(tab), unit + " tab", true);
            tour.settle();
        }
        const int n = tour.frames_of(u);
        for (int f = 1; f <= n; ++f) {
            const std::string page = unit + " page " + std::to_string(f);
            tour.show_page(u, f);
            check_exit_no(tour, page);
            if (tour.exercise(u)) {
                ++exercises;
                Clip* close = tour.open_popup(u);
                if (!close) fault(page, "no feedback popup opened");
                if (close) {
                    ++popups;
                    check_second_press(tour, tour.h().path_of(*close), page + " popup");
                    tour.settle();
                }
            }
            if (f < n) {
                check_second_press(tour, pager + "/next_mc", page + " next");
                tour.show_page(u, f);
            }
            if (f > 1) check_second_press(tour, pager + "/back_mc", page + " back");
            tour.show_page(u, f);
            for (const auto& holder : {"holder", "holder2"})
                if (tour.h().find(pager + "/" + holder + "/page/Wb_Btn")) {
                    check_second_press(tour, pager + "/" + holder + "/page/Wb_Btn", page + " workbook button");
                    tour.show_page(u, f);
                }
        }
        check_second_press(tour, std::string(BookTour::kHost) + "/home_btn", unit + " home", true);
        tour.settle();
    }
    check_second_press(tour, std::string(BookTour::kMenu) + "/home_btn", "menu's home button");
    EXPECT_EQ(exercises, 33);
    EXPECT_EQ(popups, exercises) << "every exercise opened a feedback popup";
    // The exit confirmation over every screen, each arrow, tab and workbook button.
    EXPECT_GT(second_presses, 350) << second_presses;
    expect_no_faults();
}

// One frame for every exercise, whatever its kind: Check then Again in one place, the
// question button in one place, and no second card inside the page's.
TEST_F(BookLayoutTest, EveryExerciseKeepsOneFrame) {
    BookTour tour(COMPANION_SOURCE_DIR);
    tour.to_menu();
    std::map<std::string, std::set<std::tuple<double, double, double, double>>> places;
    int exercises = 0;
    tour.each_page([&](const BookTour::Unit& u, int f) {
        Clip* ex = tour.exercise(u);
        if (!ex) return;
        ++exercises;
        const std::string where = BookTour::where(u, f);
        for (const char* name : {"checkBtn", "againBtn", "read0"})
            if (Clip* c = ex->child(name)) {
                if (std::string(name) == "read0" && c->symbol_name() != "QuestionButton") continue;
                const Rect b = c->stage_bounds();
                places[name].insert({b.x, b.y, b.w, b.h});
            }
        Clip* check = ex->child("checkBtn");
        Clip* again = ex->child("againBtn");
        if (!check || !again)
            fault(where, "no Check or no Again");
        else if (check->stage_bounds().x >= again->stage_bounds().x)
            fault(where, "Again stands before Check");
        for (std::size_t i = 0; i < ex->num_children(); ++i) {
            const Clip& c = *ex->child_at(i);
            const Rect b = c.stage_bounds();
            if (c.graphic().kind == GraphicKind::Rect && b.w > 900 && b.h > 300)
                fault(where, "a card inside the page's card");
        }
    });
    EXPECT_EQ(exercises, 33);
    for (const auto& [name, rects] : places)
        EXPECT_EQ(rects.size(), 1u) << name << " stands in " << rects.size() << " places";
    EXPECT_EQ(places.count("read0"), 1u) << "the question buttons were found";
    expect_no_faults();
}

// Where an item lands on a cell (grid drop, group sort), the two are one size, so a
// placed item covers its cell instead of showing a second outline round it.
TEST_F(BookLayoutTest, PlacedItemsCoverTheirCells) {
    BookTour tour(COMPANION_SOURCE_DIR);
    tour.to_menu();
    int checked = 0;
    tour.each_page([&](const BookTour::Unit& u, int f) {
        Clip* ex = tour.exercise(u);
        if (!ex) return;
        std::vector<const Clip*> items, cells;
        for (std::size_t i = 0; i < ex->num_children(); ++i) {
            const Clip* c = ex->child_at(i);
            if (c->symbol_name().find("_item") != std::string::npos) items.push_back(c);
            if (c->symbol_name().find("_cell") != std::string::npos) cells.push_back(c);
        }
        for (const Clip* item : items)
            for (const Clip* cell : cells) {
                ++checked;
                if (item->width() != cell->width() || item->height() != cell->height())
                    fault(BookTour::where(u, f), item->name() + " is " + std::to_string(item->width()) + " x " +
                                                     std::to_string(item->height()) + ", its cell " + cell->name() +
                                                     " " + std::to_string(cell->width()) + " x " +
                                                     std::to_string(cell->height()));
            }
    });
    EXPECT_GT(checked, 100) << "the grid drops and the group sort were found";
    expect_no_faults();
}

// An open popup leaves every item and target of its exercise in sight: the ticks, the
// highlights and the placed words that show which answers stayed right.
TEST_F(BookLayoutTest, PopupsLeaveTheItemsInSight) {
    BookTour tour(COMPANION_SOURCE_DIR);
    tour.to_menu();
    int popups = 0;
    tour.each_page([&](const BookTour::Unit& u, int f) {
        if (!tour.exercise(u) || !tour.open_popup(u)) return;
        ++popups;
        Clip* ex = tour.exercise(u);
        const Clip* popup = ex->child_at(ex->num_children() - 1);
        const Rect art = popup->stage_bounds();
        for (std::size_t i = 0; i + 1 < ex->num_children(); ++i) {
            const Clip& c = *ex->child_at(i);
            const std::string& n = c.name();
            const bool item = n.rfind("drag", 0) == 0 || n.rfind("drop", 0) == 0 || n.rfind("ch", 0) == 0;
            if (item && overlap(art, c.stage_bounds()))
                fault(BookTour::where(u, f), popup->symbol_name() + " covers " + n);
        }
    });
    EXPECT_EQ(popups, 33);
    expect_no_faults();
}

// The well-done popup closes from where the try-again popup does, so the walk above
// covers both.
TEST_F(BookLayoutTest, BothPopupsOfAUnitCloseFromTheSamePlace) {
    BookTour tour(COMPANION_SOURCE_DIR);
    for (int unit = 5; unit <= 9; ++unit) {
        const auto* good = tour.h().library().find("Good" + std::to_string(unit) + "a");
        const auto* wrong = tour.h().library().find("Wrong" + std::to_string(unit) + "a");
        ASSERT_TRUE(good && wrong);
        auto close = [](const platform::Symbol& s) {
            for (const auto& p : s.placements)
                if (p.name == "exitTry") return std::make_pair(p.start.x, p.start.y);
            return std::make_pair(-1e9, -1e9);
        };
        EXPECT_EQ(close(*good), close(*wrong)) << "unit " << unit;
    }
}

}  // namespace
