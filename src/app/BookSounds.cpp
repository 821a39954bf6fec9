#include "app/BookSounds.h"

#include <set>

#include "common/HoverScreen.h"
#include "exercises/GoodPopup.h"
#include "exercises/LineMatchExercise.h"
#include "exercises/MultiSelectExercise.h"
#include "exercises/WrongPopup.h"
#include "pages/ListenStrip.h"
#include "pages/PageSounds.h"
#include "platform/Library.h"
#include "shell/SubPager.h"
#include "shell/UnitPager.h"
#include "shell/UnitsMenu.h"

namespace book {

std::vector<SoundFile> book_sounds(const platform::Library& library) {
    std::vector<SoundFile> out;
    std::set<std::string> seen;
    auto add = [&](const std::string& path, const std::string& words) {
        if (seen.insert(path).second) out.push_back({path, words});
    };

    add(HoverScreen::pop_path(), "pop");
    add(UnitPager::click_path(), "click");

    for (int k = 1; k <= static_cast<int>(UnitsMenu::kUnitTitles.size()); ++k)
        add(UnitsMenu::title_path(k), "Unit " + std::to_string(k - 1 + UnitsMenu::kFirstUnit) + ". " +
                                          std::string(UnitsMenu::kUnitTitles[static_cast<std::size_t>(k - 1)]) + ".");

    // Page 1 always speaks when a unit opens; a step speaks the narrated frames the
    // pager really has.
    for (const auto& row : UnitPager::rows()) {
        const platform::Symbol* pager = library.find(row.symbol);
        if (!pager) continue;
        for (int f = 1; f <= pager->frames; ++f)
            if (f == 1 || row.narrates(f))
                add(UnitPager::narration_path(row.unit, f),
                    "Unit " + std::to_string(row.unit) + ", page " + std::to_string(f) + ". Narration.");
    }

    // The lesson pages' read and paragraph sounds, wherever the content shows a page.
    for (const auto& s : PageSounds::sounds(library)) add(s.path, s.words);

    // The listen strips' sounds, for the buttons each placed strip holds.
    auto placed = [&](const std::string& symbol) {
        for (const auto& [name, s] : library.symbols())
            for (const auto& p : s.placements)
                if (p.symbol == symbol) return true;
        return false;
    };
    for (const auto& row : ListenStrip::rows()) {
        const platform::Symbol* strip = library.find(row.name);
        if (!strip || !placed(row.name)) continue;
        for (unsigned n = 0; n < row.voicesNum; ++n) {
            const std::string button = "read" + std::to_string(n);
            for (const auto& p : strip->placements)
                if (p.name == button) {
                    add(row.path(n), std::string(row.spoken) + " " + std::to_string(n) + ".");
                    break;
                }
        }
    }

    // The line-match exercises' start sound and question, for those the content holds.
    for (const auto& row : LineMatchExercise::rows()) {
        if (!library.find(row.symbol)) continue;
        add(Exercise::start_sound_path(row.protocol.start_sound), "Join each word to its match.");
        if (row.protocol.question) add(Exercise::question_path(row.protocol.unit), "Question one.");
    }

    // The sub-pagers' click, when the content holds one.
    for (const auto& row : SubPager::rows())
        if (library.find(row.symbol)) add(SubPager::click_path(), "click");

    // The multi-select exercises' start sounds and question, for each exercise the
    // content places (the question only where it holds the button).
    for (const auto& row : MultiSelectExercise::rows()) {
        const platform::Symbol* ex = library.find(row.symbol);
        if (!ex || !Exercise::placed(library, row.symbol)) continue;
        const std::string start = Exercise::start_sound_path(row.protocol.start_sound);
        if (!start.empty()) add(start, "Listen, then choose.");
        if (row.protocol.question && Exercise::holds(*ex, "read0"))
            add(Exercise::question_path(row.protocol.unit),
                "Unit " + std::to_string(row.protocol.unit) + ", question 1.");
    }

    // The feedback popups' sounds.
    add(GoodPopup::sound_path(), "well done");
    add(WrongPopup::sound_path(), "try again");
    return out;
}

}  // namespace book
