/*
 * Walks the content library to find where lesson pages stand and derives from that the sound files
 * their buttons can open. placed() looks down from each symbol to the pages on its frames and up
 * to the symbols that place it. sounds() turns those places into paths through
 * ReadAloudPage::sound_path, the same rule a page applies at a click, and pairs each path with the
 * words for its demo file.
 */
#include "pages/PageSounds.h"

#include <set>

#include "platform/Library.h"

namespace book {

std::vector<PageSounds::Placed> PageSounds::placed(const platform::Library& library) {
    struct Where {
        std::string symbol;
        int frame;
    };
    // Where each symbol stands: the symbols and frames that place it.
    auto places_of = [&](const std::string& symbol) {
        std::vector<Where> out;
        for (const auto& [name, s] : library.symbols())
            for (int f = 1; f <= s.frames; ++f)
                for (const auto& p : s.placements)
                    if (p.symbol == symbol && p.covers(f)) out.push_back({name, f});
        return out;
    };
    // One entry per combination: a page held on 3 frames of a parent that itself stands on 2
    // frames gives 6.
    std::vector<Placed> out;
    for (const auto& [name, parent] : library.symbols()) {
        std::vector<Where> above;
        bool looked = false;
        for (int h = 1; h <= parent.frames; ++h) {
            for (const auto& q : parent.placements) {
                const auto* row = q.symbol.empty() || !q.covers(h) ? nullptr : ReadAloudPage::row_of(q.symbol);
                if (!row) continue;
                // places_of scans the whole library, so it runs only for a parent that holds a
                // page, and once for that parent.
                if (!looked) {
                    above = places_of(name);
                    looked = true;
                }
                if (above.empty()) out.push_back({row, name, h, {}, 0});
                for (const auto& g : above) out.push_back({row, name, h, g.symbol, g.frame});
            }
        }
    }
    return out;
}

namespace {

// Names only the frames that the row's form puts in the path; n counts from 0, as in the file
// name.
std::string words_for(const PageSounds::Placed& at, ReadAloudPage::Kind kind, unsigned n) {
    using Form = ReadAloudPage::NarrationKeyForm;
    std::string w = "Unit " + std::to_string(at.row->unit) + ", ";
    switch (at.row->form) {
        case Form::PagerFrame: w += "page " + std::to_string(at.grandparent_frame) + ", "; break;
        case Form::PagerThenHolderFrame:
            w += "page " + std::to_string(at.grandparent_frame) + ", view " + std::to_string(at.parent_frame) + ", ";
            break;
        case Form::ParentFrame: w += "view " + std::to_string(at.parent_frame) + ", "; break;
    }
    w += kind == ReadAloudPage::Kind::Read ? "read button " : "paragraph ";
    return w + std::to_string(n) + ".";
}

}  // namespace

std::vector<PageSounds::Sound> PageSounds::sounds(const platform::Library& library) {
    std::vector<Sound> out;
    std::set<std::string> seen;
    auto add = [&](const Placed& at, ReadAloudPage::Kind kind, unsigned count) {
        for (unsigned n = 0; n < count; ++n) {
            auto path = ReadAloudPage::sound_path(*at.row, kind, at.grandparent_frame, at.parent_frame, n);
            // Names that coincide open one file; the first place that names it speaks for it.
            if (seen.insert(path).second) out.push_back({std::move(path), words_for(at, kind, n)});
        }
    };
    for (const auto& at : placed(library)) {
        // The two pager forms need a grandparent frame, which would be a meaningless 0 here;
        // ParentFrame paths do without it.
        if (at.grandparent.empty() && at.row->form != ReadAloudPage::NarrationKeyForm::ParentFrame) continue;
        add(at, ReadAloudPage::Kind::Read, at.row->voicesNum);
        add(at, ReadAloudPage::Kind::Par, at.row->parNum);
    }
    return out;
}

}  // namespace book
