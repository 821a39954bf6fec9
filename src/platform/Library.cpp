#include "platform/Library.h"

#include <fstream>
#include <functional>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace platform {

using nlohmann::json;

namespace {

std::string escape_pointer_token(const std::string& t) {
    std::string out;
    for (char c : t) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// A path from the data may only name a file inside its base folder: relative, without
// "..", and (when the file exists) not leading out through a link.
bool stays_inside(const std::filesystem::path& base, const std::string& relative) {
    if (relative.empty() || relative.find('\\') != std::string::npos || relative.find('\0') != std::string::npos)
        return false;
    std::filesystem::path p(relative);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    if (base.empty()) return true;
    std::error_code ec;
    auto full = base / p;
    if (!std::filesystem::exists(full, ec)) return true;
    auto real_base = std::filesystem::canonical(base, ec);
    if (ec) return false;
    auto real = std::filesystem::canonical(full, ec);
    if (ec) return false;
    auto [b, r] = std::mismatch(real_base.begin(), real_base.end(), real.begin(), real.end());
    return b == real_base.end();
}

std::string read_file(const std::filesystem::path& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    std::stringstream ss;
    if (ok) ss << in.rdbuf();
    return ss.str();
}

// The keys at the top of a content document and the names of the symbols it defines, read
// without parsing the rest: what start-up needs to know of a file whose symbols are made
// later, if ever. Returns false where the text is not shaped like a document; the full
// parse of the file then says what is wrong with it.
class KeyScan {
public:
    explicit KeyScan(std::string_view text) : t_(text) {}

    bool run(std::vector<std::string>& top_keys, std::vector<std::string>& symbols) {
        if (!take('{')) return false;
        if (take('}')) return at_end();
        do {
            std::string key;
            if (!text(key) || !take(':')) return false;
            top_keys.push_back(key);
            if (key != "symbols") {
                if (!skip_value()) return false;
                continue;
            }
            if (!take('{')) return false;
            if (take('}')) continue;
            do {
                std::string name;
                if (!text(name) || !take(':') || !skip_value()) return false;
                symbols.push_back(std::move(name));
            } while (take(','));
            if (!take('}')) return false;
        } while (take(','));
        return take('}') && at_end();
    }

private:
    void space() {
        while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\n' || t_[i_] == '\r' || t_[i_] == '\t')) ++i_;
    }
    // Steps over c, after any white space, if it comes next.
    bool take(char c) {
        space();
        if (i_ >= t_.size() || t_[i_] != c) return false;
        ++i_;
        return true;
    }
    bool at_end() {
        space();
        return i_ == t_.size();
    }
    // From an opening quote past its closing one.
    bool skip_string() {
        for (++i_; i_ < t_.size(); ++i_) {
            if (t_[i_] == '\\')
                ++i_;
            else if (t_[i_] == '"') {
                ++i_;
                return true;
            }
        }
        return false;
    }
    // A string, unescaped.
    bool text(std::string& out) {
        space();
        if (i_ >= t_.size() || t_[i_] != '"') return false;
        const std::size_t from = i_;
        if (!skip_string()) return false;
        const std::string_view raw = t_.substr(from, i_ - from);
        if (raw.find('\\') == std::string_view::npos) {
            out.assign(raw.substr(1, raw.size() - 2));
            return true;
        }
        try {
            out = json::parse(raw).get<std::string>();
        } catch (const json::exception&) {
            return false;
        }
        return true;
    }
    bool skip_value() {
        space();
        if (i_ >= t_.size()) return false;
        const char c = t_[i_];
        if (c == '"') return skip_string();
        if (c != '{' && c != '[') {
            const std::size_t end = t_.find_first_of(",}] \t\r\n", i_);
            if (end == i_ || end == std::string_view::npos) return false;
            i_ = end;
            return true;
        }
        int depth = 0;
        while (i_ < t_.size()) {
            switch (t_[i_]) {
                case '"':
                    if (!skip_string()) return false;
                    continue;
                case '{':
                case '[': ++depth; break;
                case '}':
                case ']':
                    if (--depth == 0) {
                        ++i_;
                        return true;
                    }
                    break;
                default: break;
            }
            ++i_;
        }
        return false;
    }

    std::string_view t_;
    std::size_t i_ = 0;
};

}  // namespace

class Library::Loader {
public:
    explicit Loader(std::filesystem::path app_dir) : app_dir_(std::move(app_dir)) {}

    StageInfo stage_;
    std::map<std::string, Symbol> symbols_;
    std::string top_file_;

    // The top document is read whole; the files it includes are only scanned for the names
    // of their symbols, and each is read whole the first time one of its symbols is wanted.
    void top(std::string_view text, const std::string& file) {
        top_file_ = file;
        document(text, file, true);
        if (stage_.root.empty() || !(symbols_.count(stage_.root) || index_.count(stage_.root)))
            fail_at(top_file_, "/stage/root", "unknown symbol \"" + stage_.root + "\"");
        settle();
        find(stage_.root);
    }

    const Symbol* find(const std::string& name) {
        if (auto it = symbols_.find(name); it != symbols_.end()) return &it->second;
        const auto in = index_.find(name);
        if (in == index_.end()) return nullptr;
        const std::size_t file = in->second;
        // Listed by the scan but not there once read: the file has changed since.
        if (files_[file].loaded) {
            index_.erase(in);
            return nullptr;
        }
        load_file(file);
        settle();
        auto it = symbols_.find(name);
        return it == symbols_.end() ? nullptr : &it->second;
    }

    void load_all() {
        for (std::size_t i = 0; i < files_.size(); ++i)
            if (!files_[i].loaded) load_file(i);
        settle();
    }

    void document(std::string_view text, const std::string& file, bool top) {
        json doc;
        try {
            doc = json::parse(text);
        } catch (const json::parse_error& e) {
            throw ContentError(file + ": malformed JSON: " + e.what());
        }
        file_ = file;
        if (!doc.is_object()) fail("", "the document must be an object");
        if (top)
            allow(doc, "", {"stage", "include", "symbols"});
        else
            allow(doc, "", {"symbols"});
        if (doc.contains("symbols")) symbols(doc["symbols"], "/symbols");
        if (top) {
            if (!doc.contains("stage")) fail("", "missing key \"stage\"");
            stage(doc["stage"], "/stage");
            if (doc.contains("include")) {
                const auto& inc = doc["include"];
                if (!inc.is_array()) fail("/include", "must be a list of file names");
                for (std::size_t i = 0; i < inc.size(); ++i) {
                    file_ = top_file_;
                    include(inc[i], "/include/" + std::to_string(i));
                }
                file_ = top_file_;
            }
        }
    }

private:
    struct File {
        std::string name;  // as messages name it
        std::filesystem::path path;
        std::string where;  // its entry in the top document's include list
        bool loaded = false;
    };

    void include(const json& entry, const std::string& where) {
        if (!entry.is_string()) fail(where, "must be a file name");
        const std::string name = entry;
        const auto content_dir = app_dir_ / "content";
        if (!stays_inside(content_dir, name)) fail(where, "the file must lie inside the content folder");
        bool ok = false;
        const std::string text = read_file(content_dir / name, ok);
        if (!ok) fail(where, "cannot read \"" + name + "\"");
        const auto slash = top_file_.rfind('/');
        const std::string shown = (slash == std::string::npos ? "" : top_file_.substr(0, slash + 1)) + name;
        files_.push_back({shown, content_dir / name, where});
        const std::size_t index = files_.size() - 1;

        std::vector<std::string> keys, names;
        if (!KeyScan(text).run(keys, names)) {
            // Not shaped like a document: read it whole now, which says what is wrong.
            files_[index].loaded = true;
            document(text, shown, false);
            return;
        }
        for (const auto& key : keys)
            if (key != "symbols") fail_at(shown, "/" + escape_pointer_token(key), "unknown key \"" + key + "\"");
        for (auto& sym : names) {
            std::string before;
            if (auto it = origin_.find(sym); it != origin_.end()) before = it->second;
            if (auto it = index_.find(sym); it != index_.end()) before = files_[it->second].name;
            if (!before.empty())
                fail_at(shown, "/symbols/" + escape_pointer_token(sym),
                        "symbol \"" + sym + "\" is already defined in " + before);
            index_.emplace(std::move(sym), index);
        }
    }

    void load_file(std::size_t index) {
        File& f = files_[index];
        f.loaded = true;
        bool ok = false;
        const std::string text = read_file(f.path, ok);
        if (!ok) fail_at(top_file_, f.where, "cannot read \"" + f.path.filename().string() + "\"");
        const std::string top_file = file_;
        document(text, f.name, false);
        file_ = top_file;
    }

    // Every placement of the symbols read since the last call names a symbol that exists;
    // the files of those not read yet are read too, so that the symbols read always form a
    // whole that can be checked for symbols that hold themselves.
    void settle() {
        while (!fresh_.empty()) {
            const std::string name = fresh_.back();
            fresh_.pop_back();
            const Symbol& sym = symbols_.at(name);
            for (std::size_t i = 0; i < sym.placements.size(); ++i) {
                const auto& p = sym.placements[i];
                if (p.symbol.empty() || symbols_.count(p.symbol)) continue;
                const auto in = index_.find(p.symbol);
                if (in == index_.end() || files_[in->second].loaded)
                    fail_at(origin_.at(name),
                            "/symbols/" + escape_pointer_token(name) + "/placements/" + std::to_string(i) + "/symbol",
                            "unknown symbol \"" + p.symbol + "\"");
                load_file(in->second);
            }
        }
        check_cycles();
    }

private:
    [[noreturn]] void fail(const std::string& where, const std::string& what) const { fail_at(file_, where, what); }
    [[noreturn]] static void fail_at(const std::string& file, const std::string& where, const std::string& what) {
        throw ContentError(file + ": " + (where.empty() ? "/" : where) + ": " + what);
    }

    void allow(const json& obj, const std::string& where, std::initializer_list<const char*> keys) const {
        if (!obj.is_object()) fail(where, "must be an object");
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool known = false;
            for (const char* k : keys) known = known || it.key() == k;
            // The pointer names the key itself, so the message points at the offending line.
            if (!known) fail(where + "/" + escape_pointer_token(it.key()), "unknown key \"" + it.key() + "\"");
        }
    }

    double number(const json& obj, const char* key, double fallback, const std::string& where) const {
        if (!obj.contains(key)) return fallback;
        const auto& v = obj[key];
        if (!v.is_number()) fail(where + "/" + key, "must be a number");
        return v.get<double>();
    }

    int integer(const json& v, const std::string& where) const {
        // Checked against int's range first: a larger number would wrap silently.
        const bool fits = v.is_number_unsigned()
                              ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                              : v.is_number_integer() && v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                    v.get<std::int64_t>() <= std::numeric_limits<int>::max();
        if (!fits) fail(where, "must be a whole number");
        return v.get<int>();
    }

    std::string string(const json& obj, const char* key, const std::string& where) const {
        if (!obj.contains(key)) return {};
        if (!obj[key].is_string()) fail(where + "/" + key, "must be text");
        return obj[key].get<std::string>();
    }

    Colour colour(const json& v, const std::string& where) const {
        if (!v.is_string()) fail(where, "must be a colour \"#rrggbb\" or \"#rrggbbaa\"");
        const std::string s = v;
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
            s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
            fail(where, "must be a colour \"#rrggbb\" or \"#rrggbbaa\"");
        auto byte = [&](int i) { return static_cast<std::uint8_t>(std::stoi(s.substr(1 + 2 * i, 2), nullptr, 16)); };
        return {byte(0), byte(1), byte(2), s.size() == 9 ? byte(3) : std::uint8_t{255}};
    }

    void stage(const json& v, const std::string& where) {
        allow(v, where, {"width", "height", "fps", "background", "root"});
        auto& st = stage_;
        st.width = number(v, "width", st.width, where);
        st.height = number(v, "height", st.height, where);
        st.fps = number(v, "fps", st.fps, where);
        if (st.width <= 0 || st.height <= 0) fail(where, "the stage needs a positive width and height");
        if (st.fps < 1 || st.fps > 240) fail(where + "/fps", "must lie between 1 and 240");
        if (v.contains("background")) st.background = colour(v["background"], where + "/background");
        st.root = string(v, "root", where);
        top_file_ = file_;
    }

    void symbols(const json& v, const std::string& where) {
        if (!v.is_object()) fail(where, "must be an object of symbols by name");
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string at = where + "/" + escape_pointer_token(it.key());
            if (symbols_.count(it.key()))
                fail(at, "symbol \"" + it.key() + "\" is already defined in " + origin_.at(it.key()));
            if (auto in = index_.find(it.key()); in != index_.end() && files_[in->second].name != file_)
                fail(at, "symbol \"" + it.key() + "\" is already defined in " + files_[in->second].name);
            Symbol sym = symbol(it.key(), it.value(), at);
            origin_[it.key()] = file_;
            index_.erase(it.key());
            symbols_.emplace(it.key(), std::move(sym));
            fresh_.push_back(it.key());
        }
    }

    Symbol symbol(const std::string& name, const json& v, const std::string& where) const {
        allow(v, where, {"frames", "labels", "stops", "placements"});
        Symbol sym;
        sym.name = name;
        if (v.contains("frames")) sym.frames = integer(v["frames"], where + "/frames");
        if (sym.frames < 1) fail(where + "/frames", "a symbol has at least one frame");
        if (v.contains("labels")) {
            const auto& labels = v["labels"];
            if (!labels.is_object()) fail(where + "/labels", "must map labels to frame numbers");
            for (auto it = labels.begin(); it != labels.end(); ++it) {
                const std::string at = where + "/labels/" + escape_pointer_token(it.key());
                const int f = integer(it.value(), at);
                if (f < 1 || f > sym.frames)
                    fail(at, "frame " + std::to_string(f) + " is outside 1.." + std::to_string(sym.frames));
                if (sym.labels.count(f))
                    fail(at, "frame " + std::to_string(f) + " already has the label \"" + sym.labels[f] + "\"");
                sym.labels[f] = it.key();
            }
        }
        if (v.contains("stops")) {
            const auto& stops = v["stops"];
            if (!stops.is_array()) fail(where + "/stops", "must be a list of frame numbers");
            for (std::size_t i = 0; i < stops.size(); ++i) {
                const std::string at = where + "/stops/" + std::to_string(i);
                const int f = integer(stops[i], at);
                if (f < 1 || f > sym.frames)
                    fail(at, "frame " + std::to_string(f) + " is outside 1.." + std::to_string(sym.frames));
                sym.stops.insert(f);
            }
        }
        if (v.contains("placements")) {
            const auto& ps = v["placements"];
            if (!ps.is_array()) fail(where + "/placements", "must be a list");
            for (std::size_t i = 0; i < ps.size(); ++i)
                sym.placements.push_back(placement(ps[i], sym.frames, where + "/placements/" + std::to_string(i)));
        }
        // Two instances of one name on one frame would make lookups by name ambiguous.
        for (std::size_t i = 0; i < sym.placements.size(); ++i)
            for (std::size_t j = 0; j < i; ++j) {
                const auto &a = sym.placements[i], &b = sym.placements[j];
                if (!a.name.empty() && a.name == b.name && a.first <= b.last && b.first <= a.last)
                    fail(where + "/placements/" + std::to_string(i) + "/name",
                         "instance name \"" + a.name + "\" is already used on frame " +
                             std::to_string(std::max(a.first, b.first)) + " by placement " + std::to_string(j));
            }
        return sym;
    }

    Look look(const json& v, const std::string& where, Look base) const {
        base.x = number(v, "x", base.x, where);
        base.y = number(v, "y", base.y, where);
        base.scale_x = number(v, "scaleX", base.scale_x, where);
        base.scale_y = number(v, "scaleY", base.scale_y, where);
        base.alpha = number(v, "alpha", base.alpha, where);
        return base;
    }

    Placement placement(const json& v, int frames, const std::string& where) const {
        if (!v.is_object()) fail(where, "must be an object");
        const std::string kind = v.contains("kind") ? string(v, "kind", where) : "clip";
        Placement p;
        Graphic& g = p.graphic;
        if (kind == "clip") {
            allow(v, where,
                  {"kind", "symbol", "name", "frames", "x", "y", "scaleX", "scaleY", "alpha", "visible", "to"});
            p.symbol = string(v, "symbol", where);
            if (p.symbol.empty()) fail(where, "a clip placement names its \"symbol\"");
        } else if (kind == "rect" || kind == "ellipse") {
            allow(v, where,
                  {"kind", "name", "frames", "x", "y", "scaleX", "scaleY", "alpha", "visible", "to", "w", "h", "fill",
                   "line", "lineWidth", "radius"});
            g.kind = kind == "rect" ? GraphicKind::Rect : GraphicKind::Ellipse;
            if (v.contains("fill")) g.fill = colour(v["fill"], where + "/fill");
            if (v.contains("line")) g.line = colour(v["line"], where + "/line");
            g.line_width = number(v, "lineWidth", 1, where);
            g.radius = number(v, "radius", 0, where);
            if (!g.fill && !g.line) fail(where, "a shape needs a \"fill\" or a \"line\"");
        } else if (kind == "text") {
            allow(v, where,
                  {"kind", "name", "frames", "x", "y", "scaleX", "scaleY", "alpha", "visible", "to", "w", "h", "text",
                   "size", "colour", "align", "bold"});
            g.kind = GraphicKind::Text;
            g.text = string(v, "text", where);
            g.size = number(v, "size", g.size, where);
            if (g.size <= 0) fail(where + "/size", "must be positive");
            if (v.contains("colour")) g.colour = colour(v["colour"], where + "/colour");
            const std::string align = v.contains("align") ? string(v, "align", where) : "left";
            if (align == "left")
                g.align = TextAlign::Left;
            else if (align == "center")
                g.align = TextAlign::Center;
            else if (align == "right")
                g.align = TextAlign::Right;
            else
                fail(where + "/align", "must be \"left\", \"center\" or \"right\"");
            if (v.contains("bold")) {
                if (!v["bold"].is_boolean()) fail(where + "/bold", "must be true or false");
                g.bold = v["bold"];
            }
        } else if (kind == "picture") {
            allow(v, where,
                  {"kind", "name", "frames", "x", "y", "scaleX", "scaleY", "alpha", "visible", "to", "w", "h", "path"});
            g.kind = GraphicKind::Picture;
            g.picture = string(v, "path", where);
            if (!stays_inside(app_dir_, g.picture))
                fail(where + "/path", "the picture \"" + g.picture + "\" must lie inside the application's folder");
        } else {
            fail(where + "/kind", "unknown kind \"" + kind + "\"");
        }
        if (g.kind != GraphicKind::None) {
            g.w = number(v, "w", 0, where);
            g.h = number(v, "h", 0, where);
            if (g.w <= 0 || g.h <= 0) fail(where, "a " + kind + " needs a positive \"w\" and \"h\"");
        }
        p.name = string(v, "name", where);
        p.first = 1;
        p.last = frames;
        if (v.contains("frames")) {
            const auto& fr = v["frames"];
            const std::string at = where + "/frames";
            if (fr.is_array()) {
                if (fr.size() != 2) fail(at, "must be a frame or a range [first, last]");
                p.first = integer(fr[0], at + "/0");
                p.last = integer(fr[1], at + "/1");
            } else {
                p.first = p.last = integer(fr, at);
            }
            if (p.first < 1 || p.last < p.first || p.last > frames)
                fail(at, "bad frame range " + std::to_string(p.first) + ".." + std::to_string(p.last) +
                             " (the symbol has " + std::to_string(frames) + " frames)");
        }
        p.start = look(v, where, Look{});
        if (v.contains("visible")) {
            if (!v["visible"].is_boolean()) fail(where + "/visible", "must be true or false");
            p.visible = v["visible"];
        }
        if (v.contains("to")) {
            const std::string at = where + "/to";
            allow(v["to"], at, {"x", "y", "scaleX", "scaleY", "alpha"});
            if (p.first == p.last) fail(at, "motion needs a range of more than one frame");
            p.end = look(v["to"], at, p.start);
        }
        return p;
    }

    // A symbol that holds itself, however deep, could never finish being made.
    void check_cycles() const {
        std::map<std::string, int> state;  // 1 visiting, 2 done
        std::function<void(const std::string&, std::vector<std::string>&)> visit = [&](const std::string& name,
                                                                                       std::vector<std::string>& path) {
            state[name] = 1;
            path.push_back(name);
            const Symbol& sym = symbols_.at(name);
            for (std::size_t i = 0; i < sym.placements.size(); ++i) {
                const auto& child = sym.placements[i].symbol;
                if (child.empty() || !symbols_.count(child)) continue;
                if (state[child] == 1) {
                    std::string chain;
                    for (const auto& n : path) chain += n + " > ";
                    fail_at(origin_.at(name),
                            "/symbols/" + escape_pointer_token(name) + "/placements/" + std::to_string(i) + "/symbol",
                            "symbol \"" + child + "\" holds itself (" + chain + child + ")");
                }
                if (state[child] == 0) visit(child, path);
            }
            path.pop_back();
            state[name] = 2;
        };
        for (const auto& [name, sym] : symbols_) {
            std::vector<std::string> path;
            if (state[name] == 0) visit(name, path);
        }
    }

    std::filesystem::path app_dir_;
    std::string file_;
    std::map<std::string, std::string> origin_;  // symbol -> file that defines it
    std::vector<File> files_;                    // the included files, in order
    std::map<std::string, std::size_t> index_;   // symbol of a file not read yet -> that file
    std::vector<std::string> fresh_;             // read, their placements not yet checked
};

Library::Library(std::unique_ptr<Loader> loader) : loader_(std::move(loader)) {}
Library::Library(Library&&) noexcept = default;
Library& Library::operator=(Library&&) noexcept = default;
Library::~Library() = default;

Library Library::from_json(std::string_view text, const std::string& file, const std::filesystem::path& app_dir) {
    auto loader = std::make_unique<Loader>(app_dir);
    loader->top(text, file);
    return Library(std::move(loader));
}

Library Library::load(const std::filesystem::path& app_dir) {
    const auto path = app_dir / "content" / "book.json";
    bool ok = false;
    const std::string text = read_file(path, ok);
    if (!ok) throw ContentError(path.string() + ": cannot read the content");
    return from_json(text, "content/book.json", app_dir);
}

const Symbol* Library::find(const std::string& name) const { return loader_->find(name); }

const std::map<std::string, Symbol>& Library::symbols() const {
    loader_->load_all();
    return loader_->symbols_;
}

void Library::load_all() const { loader_->load_all(); }

const StageInfo& Library::stage() const { return loader_->stage_; }

}  // namespace platform
