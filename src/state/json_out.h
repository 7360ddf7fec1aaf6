#pragma once
// Two ways of writing one JSON document with the same calls: as a
// nlohmann::json tree (the runners, which also read and write JSON of their
// own), or straight into its compact text, exactly as that tree's dump()
// would give it (the browser's page, whose download stays small without the
// tree's code). A writer is fed
//   beginObject(), beginArray(), end()  around every object and array
//   key(name)                           before each member of an object
//   value(v)                            an integer, a flag, a real or a text
//   null()
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace shootz {

class JsonTree {
public:
    void beginObject() { open(nlohmann::json::object()); }
    void beginArray() { open(nlohmann::json::array()); }
    void end() { open_.pop_back(); }
    void key(std::string_view name) { key_ = name; }
    template <class T>
    void value(const T& v) {
        place(nlohmann::json(v));
    }
    void null() { place(nullptr); }
    nlohmann::json take() { return std::move(root_); }

private:
    nlohmann::json& place(nlohmann::json v) {
        if (open_.empty()) return root_ = std::move(v);
        nlohmann::json& into = *open_.back();
        if (into.is_array()) {
            into.push_back(std::move(v));
            return into.back();
        }
        return into[key_] = std::move(v);
    }
    void open(nlohmann::json v) { open_.push_back(&place(std::move(v))); }

    nlohmann::json root_;
    std::vector<nlohmann::json*> open_;  // the innermost last; only it grows
    std::string key_;
};

class JsonText {
public:
    void beginObject() { open_.push_back({true, key_, {}}); }
    void beginArray() { open_.push_back({false, key_, {}}); }
    void end() {
        Open done = std::move(open_.back());
        open_.pop_back();
        std::string text(1, done.isObject ? '{' : '[');
        for (std::size_t i = 0; i < done.members.size(); ++i) {
            if (i > 0) text += ',';
            if (done.isObject) text += quoted(done.members[i].first) + ':';
            text += done.members[i].second;
        }
        text += done.isObject ? '}' : ']';
        key_ = std::move(done.name);
        place(std::move(text));
    }
    void key(std::string_view name) { key_ = name; }
    template <class T>
    void value(const T& v) {
        if constexpr (std::is_same_v<T, bool>) {
            place(v ? "true" : "false");
        } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
            place(std::to_string(static_cast<long long>(v)));
        } else if constexpr (std::is_integral_v<T>) {
            place(std::to_string(static_cast<unsigned long long>(v)));
        } else if constexpr (std::is_floating_point_v<T>) {
            place(real(static_cast<double>(v)));
        } else {
            place(quoted(std::string_view(v)));
        }
    }
    void null() { place("null"); }
    std::string take() { return std::move(root_); }

private:
    struct Open {
        bool isObject;
        std::string name;  // its own in the object around it
        std::vector<std::pair<std::string, std::string>> members;  // name (objects) and text
    };

    // The tree keeps an object's members in the order of their names.
    void place(std::string text) {
        if (open_.empty()) {
            root_ = std::move(text);
            return;
        }
        Open& into = open_.back();
        auto at = into.members.end();
        if (into.isObject)
            at = std::lower_bound(into.members.begin(), into.members.end(), key_,
                                  [](const auto& member, const std::string& name) { return member.first < name; });
        into.members.emplace(at, into.isObject ? key_ : std::string(), std::move(text));
    }

    // As the tree writes a real: its own shortest digits, null when not finite.
    static std::string real(double v) {
        if (!std::isfinite(v)) return "null";
        std::array<char, 64> digits{};
        char* end = nlohmann::detail::to_chars(digits.data(), digits.data() + digits.size(), v);
        return std::string(digits.data(), end);
    }

    // As the tree escapes a text of valid UTF-8.
    static std::string quoted(std::string_view s) {
        std::string out = "\"";
        for (char c : s) {
            switch (c) {
                case '\b': out += "\\b"; break;
                case '\t': out += "\\t"; break;
                case '\n': out += "\\n"; break;
                case '\f': out += "\\f"; break;
                case '\r': out += "\\r"; break;
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                default:
                    if (static_cast<unsigned char>(c) <= 0x1F) {
                        char escape[7];
                        std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                        out += escape;
                    } else {
                        out += c;
                    }
            }
        }
        return out + '"';
    }

    std::string root_;
    std::vector<Open> open_;
    std::string key_;
};

}  // namespace shootz
