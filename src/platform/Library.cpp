#include "platform/Library.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/RegularFile.h"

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

// A content file larger than this is refused before it is read: its document alone would
// take hundreds of megabytes (the book's largest file is 113 KB).
constexpr std::uintmax_t kMaxFileBytes = 4 * 1024 * 1024;

// A content file's text. Only a regular file is opened, and without blocking: a FIFO or a
// device put where a content file should be must not hold start-up, nor a unit's opening.
std::optional<std::string> read_file(const std::filesystem::path& path) {
    const auto file = RegularFile::open(path);
    if (!file || file->size() > kMaxFileBytes) return std::nullopt;
    return file->read_all();
}

// Why a content file could not be read, for the message that names it.
std::string unreadable(const std::filesystem::path& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) return " (not a regular file)";
    if (std::filesystem::is_regular_file(status) && std::filesystem::file_size(path, ec) > kMaxFileBytes && !ec)
        return " (over 4 MB, more than any content file needs)";
    return "";
}

// Builds the document as json::parse does, but keeps where the text went wrong and why,
// whatever the reason: a syntax error, or a number too large for a double.
class DocumentReader {
public:
    explicit DocumentReader(json& doc) : dom_(doc, false) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& s) { return dom_.number_float(v, s); }
    bool string(json::string_t& v) { return dom_.string(v); }
    bool binary(json::binary_t& v) { return dom_.binary(v); }
    bool start_object(std::size_t n) { return dom_.start_object(n); }
    bool key(json::string_t& v) { return dom_.key(v); }
    bool end_object() { return dom_.end_object(); }
    bool start_array(std::size_t n) { return dom_.start_array(n); }
    bool end_array() { return dom_.end_array(); }
    bool parse_error(std::size_t position, const std::string&, const json::exception& e) {
        position_ = position;
        reason_ = e.what();
        return false;
    }

    // "malformed JSON at line L, column C: why", counted as the parser counts (the column of the character
    // it stopped at).
    std::string failure(std::string_view text) const {
        std::size_t line = 1, column = 0;
        for (std::size_t i = 0; i < position_ && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 0;
            } else {
                ++column;
            }
        }
        // The parser's own message starts with its exception's name and, for syntax errors,
        // the place again: the place is said once, in the content's own terms.
        std::string why = reason_;
        if (why.rfind("[json.exception.", 0) == 0)
            if (const auto end = why.find("] "); end != std::string::npos) why.erase(0, end + 2);
        if (why.rfind("parse error", 0) == 0)
            if (const auto colon = why.find(": "); colon != std::string::npos) why.erase(0, colon + 2);
        if (why.empty()) why = "the text is not a JSON document";
        return "malformed JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + why;
    }

private:
    nlohmann::detail::json_sax_dom_parser<json> dom_;
    std::size_t position_ = 0;
    std::string reason_;
};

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

// What content may ask for. Far above what the book needs (its largest values are in
// brackets), and low enough that no symbol can make the program build something no screen
// could show: a shape the size of a city, a clip tree of millions, a chain that no stack holds.
constexpr double kMaxStageSide = 8192;  // stage width and height (1280 x 720)
// Positions, sizes, radii and line widths, as a multiple of the stage's larger side: room for
// a clip that slides in from well off screen (the book: 1280 for a stage 1280 wide).
constexpr double kLengthsPerStageSide = 4;
constexpr double kMaxScale = 100;  // scaleX, scaleY (1.5)
// A text's size is at most the stage's height (64 of 720).
constexpr int kMaxFrames = 10000;  // frames of one symbol: over 5 minutes at 30 a second (185)
constexpr int kMaxDepth = 64;      // symbols held one inside another (4)
constexpr long kMaxClips = 10000;  // clips one symbol makes, over all its frames (1452)

// A limit in a message: whole numbers without a fraction.
std::string shown(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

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
        DocumentReader reader(doc);
        if (!json::sax_parse(text, &reader)) throw ContentError(file + ": " + reader.failure(text));
        file_ = file;
        if (!doc.is_object()) fail("", "the document must be an object");
        if (top)
            allow(doc, "", {"stage", "include", "symbols"});
        else
            allow(doc, "", {"symbols"});
        // The stage first: the limits on what the symbols may ask for follow its size.
        if (top) {
            if (!doc.contains("stage")) fail("", "missing key \"stage\"");
            stage(doc["stage"], "/stage");
        }
        if (doc.contains("symbols")) symbols(doc["symbols"], "/symbols");
        if (top) {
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
        const auto read = read_file(content_dir / name);
        if (!read) fail(where, "cannot read \"" + name + "\"" + unreadable(content_dir / name));
        const std::string& text = *read;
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
        const auto read = read_file(f.path);
        if (!read)
            fail_at(top_file_, f.where, "cannot read \"" + f.path.filename().string() + "\"" + unreadable(f.path));
        const std::string& text = *read;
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
        check_symbols();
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
        const double d = v.get<double>();
        if (!std::isfinite(d)) fail(where + "/" + key, "must be a finite number");
        return d;
    }

    // A number whose size is at most `limit` either way.
    double bounded(const json& obj, const char* key, double fallback, const std::string& where, double limit,
                   const char* why) const {
        const double v = number(obj, key, fallback, where);
        if (!(std::abs(v) <= limit))
            fail(where + "/" + key, "must lie between -" + shown(limit) + " and " + shown(limit) + " (" + why + ")");
        return v;
    }
    // Positions and sizes: a generous multiple of the stage, which is known before any symbol.
    double length(const json& obj, const char* key, double fallback, const std::string& where) const {
        return bounded(obj, key, fallback, where, kLengthsPerStageSide * std::max(stage_.width, stage_.height),
                       "4 times the stage's larger side");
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
        if (st.width > kMaxStageSide || st.height > kMaxStageSide)
            fail(where, "the stage may be at most " + shown(kMaxStageSide) + " wide and high");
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
        if (sym.frames > kMaxFrames)
            fail(where + "/frames", "a symbol has at most " + std::to_string(kMaxFrames) + " frames");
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
        // Two instances of one name on one frame would make lookups by name ambiguous. Only
        // placements of the same name are compared, so a long list of them stays quick.
        std::map<std::string_view, std::vector<std::size_t>> by_name;
        for (std::size_t i = 0; i < sym.placements.size(); ++i) {
            const auto& a = sym.placements[i];
            if (a.name.empty()) continue;
            auto& same = by_name[a.name];
            for (const std::size_t j : same) {
                const auto& b = sym.placements[j];
                if (a.first <= b.last && b.first <= a.last)
                    fail(where + "/placements/" + std::to_string(i) + "/name",
                         "instance name \"" + a.name + "\" is already used on frame " +
                             std::to_string(std::max(a.first, b.first)) + " by placement " + std::to_string(j));
            }
            same.push_back(i);
        }
        return sym;
    }

    Look look(const json& v, const std::string& where, Look base) const {
        base.x = length(v, "x", base.x, where);
        base.y = length(v, "y", base.y, where);
        base.scale_x = bounded(v, "scaleX", base.scale_x, where, kMaxScale, "a scale");
        base.scale_y = bounded(v, "scaleY", base.scale_y, where, kMaxScale, "a scale");
        base.alpha = number(v, "alpha", base.alpha, where);
        if (base.alpha < 0 || base.alpha > 1) fail(where + "/alpha", "must lie between 0 and 1");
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
            g.line_width = length(v, "lineWidth", 1, where);
            g.radius = length(v, "radius", 0, where);
            if (!g.fill && !g.line) fail(where, "a shape needs a \"fill\" or a \"line\"");
        } else if (kind == "text") {
            allow(v, where,
                  {"kind", "name", "frames", "x", "y", "scaleX", "scaleY", "alpha", "visible", "to", "w", "h", "text",
                   "size", "colour", "align", "bold"});
            g.kind = GraphicKind::Text;
            g.text = string(v, "text", where);
            g.size = number(v, "size", g.size, where);
            if (g.size <= 0) fail(where + "/size", "must be positive");
            // Letters taller than the screen are no text anyone reads.
            if (g.size > stage_.height)
                fail(where + "/size", "must be at most the stage's height, " + shown(stage_.height));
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
            g.w = length(v, "w", 0, where);
            g.h = length(v, "h", 0, where);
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

    // Every symbol read can be made: none holds itself, however deep (it could never finish
    // being made), none holds symbols more than kMaxDepth deep, and none makes more than
    // kMaxClips clips. Walked with a stack of its own, so that the content's depth never
    // becomes the program's call depth. A symbol's measure, once taken, stays: the symbols it
    // holds were all read before it was checked.
    void check_symbols() {
        struct Step {
            const std::string* name;
            const Symbol* sym;
            std::size_t next = 0;     // the placement to look at next
            int depth = 1;            // symbols one inside another, this one included
            std::size_t deepest = 0;  // the placement that leads deepest
            long clips = 1;
        };
        const auto add = [](long a, long b) { return std::min(a + b, kMaxClips + 1); };
        const auto at = [](const Step& s, std::size_t i) {
            return "/symbols/" + escape_pointer_token(*s.name) + "/placements/" + std::to_string(i) + "/symbol";
        };
        const auto too_deep = [&](const Step& s, std::size_t i) {
            fail_at(origin_.at(*s.name), at(s, i),
                    "\"" + *s.name + "\" holds symbols more than " + std::to_string(kMaxDepth) +
                        " deep, one inside another (the most a screen may nest)");
        };
        std::vector<Step> path;
        std::map<std::string_view, std::size_t> on_path;  // name -> its step
        for (const auto& [first_name, first_sym] : symbols_) {
            if (measured_.count(first_name)) continue;
            path.push_back({&first_name, &first_sym});
            on_path.emplace(first_name, 0);
            while (!path.empty()) {
                Step& top = path.back();
                if (top.next < top.sym->placements.size()) {
                    const std::size_t i = top.next++;
                    const std::string& child = top.sym->placements[i].symbol;
                    const auto found = child.empty() ? symbols_.end() : symbols_.find(child);
                    if (found == symbols_.end()) {
                        top.clips = add(top.clips, 1);
                        continue;
                    }
                    if (const auto m = measured_.find(child); m != measured_.end()) {
                        if (1 + m->second.depth > top.depth) {
                            top.depth = 1 + m->second.depth;
                            top.deepest = i;
                        }
                        top.clips = add(top.clips, m->second.clips);
                        continue;
                    }
                    if (const auto loop = on_path.find(child); loop != on_path.end()) {
                        std::string chain;
                        for (std::size_t k = loop->second; k < path.size(); ++k) chain += *path[k].name + " > ";
                        fail_at(origin_.at(*top.name), at(top, i),
                                "symbol \"" + child + "\" holds itself (" + chain + child + ")");
                    }
                    if (path.size() >= static_cast<std::size_t>(kMaxDepth))
                        too_deep(path.front(), path.front().next - 1);
                    on_path.emplace(found->first, path.size());
                    path.push_back({&found->first, &found->second});
                    continue;
                }
                const Step done = top;
                if (done.depth > kMaxDepth) too_deep(done, done.deepest);
                if (done.clips > kMaxClips)
                    fail_at(origin_.at(*done.name), "/symbols/" + escape_pointer_token(*done.name),
                            "\"" + *done.name + "\" would make more than " + std::to_string(kMaxClips) +
                                " clips over its frames (the most one symbol may make)");
                measured_[*done.name] = {done.depth, done.clips};
                on_path.erase(*done.name);
                path.pop_back();
                if (!path.empty()) {
                    Step& parent = path.back();
                    if (1 + done.depth > parent.depth) {
                        parent.depth = 1 + done.depth;
                        parent.deepest = parent.next - 1;
                    }
                    parent.clips = add(parent.clips, done.clips);
                }
            }
        }
    }

    struct Measure {
        int depth;
        long clips;
    };

    std::filesystem::path app_dir_;
    std::string file_;
    std::map<std::string, std::string> origin_;  // symbol -> file that defines it
    std::vector<File> files_;                    // the included files, in order
    std::map<std::string, std::size_t> index_;   // symbol of a file not read yet -> that file
    std::vector<std::string> fresh_;             // read, their placements not yet checked
    std::map<std::string, Measure> measured_;    // checked by check_symbols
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
    const auto text = read_file(path);
    if (!text) throw ContentError(path.string() + ": cannot read the content" + unreadable(path));
    return from_json(*text, "content/book.json", app_dir);
}

const Symbol* Library::find(const std::string& name) const { return loader_->find(name); }

const std::map<std::string, Symbol>& Library::symbols() const {
    loader_->load_all();
    return loader_->symbols_;
}

void Library::load_all() const { loader_->load_all(); }

const StageInfo& Library::stage() const { return loader_->stage_; }

}  // namespace platform
