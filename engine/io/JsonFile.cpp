#include "engine/io/JsonFile.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace engine {
namespace {

using json = nlohmann::json;

// Builds the document like nlohmann's own DOM parser and keeps the JSON path of the value being read,
// so that an error can name its place. Reports errors instead of throwing them.
class PathSax {
  public:
    bool null() { return Add(nullptr); }
    bool boolean(bool v) { return Add(v); }
    bool number_integer(json::number_integer_t v) { return Add(v); }
    bool number_unsigned(json::number_unsigned_t v) { return Add(v); }
    bool number_float(json::number_float_t v, const json::string_t&) { return Add(v); }
    bool string(json::string_t& v) { return Add(std::move(v)); }
    bool binary(json::binary_t& v) { return Add(json::binary(std::move(v))); }
    bool start_object(std::size_t) { return Open(json::object()); }
    bool start_array(std::size_t) { return Open(json::array()); }
    bool key(json::string_t& k) {
        stack.back().key = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
        failed = true;
        errorPosition = position;
        numberOverflow = e.id == 406;  // out_of_range: number overflow
        lastToken = token;
        return false;
    }

    // The path of the value being read when parsing stopped, "/" for the whole document.
    std::string Place() const {
        std::string p;
        for (size_t i = 0; i < stack.size(); ++i) {
            const Frame& f = stack[i];
            // An outer array holds the open value as its last element; the innermost one takes the
            // value that was being read next.
            const size_t index = f.node->size() - (i + 1 < stack.size() ? 1 : 0);
            p += "/" + (f.node->is_array() ? std::to_string(index) : f.key);
        }
        return p.empty() ? "/" : p;
    }

    json root;
    bool failed = false;
    bool numberOverflow = false;
    std::size_t errorPosition = 0;
    std::string lastToken;

  private:
    struct Frame {
        json* node;
        std::string key;
    };

    json* Insert(json&& v) {
        if (stack.empty()) {
            root = std::move(v);
            return &root;
        }
        Frame& f = stack.back();
        if (f.node->is_array()) {
            f.node->push_back(std::move(v));
            return &f.node->back();
        }
        json& slot = (*f.node)[f.key];  // a repeated key keeps its last value, as nlohmann does
        slot = std::move(v);
        return &slot;
    }
    bool Add(json&& v) {
        Insert(std::move(v));
        return true;
    }
    bool Open(json&& empty) {
        stack.push_back({Insert(std::move(empty)), {}});
        return true;
    }
    bool Close() {
        stack.pop_back();
        return true;
    }

    std::vector<Frame> stack;  // the open arrays and objects, outermost first
};

}  // namespace

std::optional<nlohmann::json> JsonFile::Parse(std::string_view text, const std::string& name,
                                              std::string& error) {
    PathSax sax;
    bool ok = false;
    try {
        ok = json::sax_parse(text.begin(), text.end(), &sax, json::input_format_t::json, true, false);
    } catch (const json::exception& e) {
        // The SAX interface reports parse errors itself; anything else the library throws lands here.
        error = name + ": " + sax.Place() + ": cannot be read (" + e.what() + ")";
        return std::nullopt;
    }
    if (ok && !sax.failed) return std::move(sax.root);
    if (sax.numberOverflow) {
        std::string number = sax.lastToken;
        if (number.size() > 24) number = number.substr(0, 20) + "...";
        error = name + ": " + sax.Place() + ": number out of range: " + number;
        return std::nullopt;
    }
    // Name the line and column of the byte where parsing stopped.
    size_t line = 1, col = 1;
    for (size_t i = 0; i + 1 < sax.errorPosition && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    error = name + ": line " + std::to_string(line) + ", column " + std::to_string(col) + ": not valid JSON";
    return std::nullopt;
}

std::optional<nlohmann::json> JsonFile::Read(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), file.string(), error);
}

}  // namespace engine
