/*
 * Turns two game states into flat lists of fields and reports where they disagree. The same walk
 * feeds a Lister for each state, which keeps a stack of paths and records one entry per value
 * under the path on top. The two lists are then matched by path, so an element present on one side
 * alone still gets its line. Lines follow the older state's field order, and fields found only in
 * the newer state come last.
 */
#include "state/state_difference.h"

#include <cstdio>
#include <unordered_map>

#include "state/state_fields.h"

namespace shootz {

namespace {

struct Field {
    std::string path;
    std::string value;  // the exact value, to compare
    std::string shown;  // the value for a reader
    bool block = false;  // a block of bytes, shown by where it differs
};

// Lists every field with its path.
class Lister {
public:
    void enter(std::string_view name) {
        path_.push_back(path_.empty() ? std::string(name) : path_.back() + "." + std::string(name));
    }
    // Needs an enclosing enter, since it extends the path on top: index 2 under `round.shooters`
    // gives `round.shooters[2]`.
    void enterElement(std::size_t index) { path_.push_back(path_.back() + "[" + std::to_string(index) + "]"); }
    void leave() { path_.pop_back(); }

    void number(std::int64_t value) { add(std::to_string(value), std::to_string(value)); }
    void real(float value) { add(exact(value), shownReal(value, 9)); }
    void real(double value) { add(exact(value), shownReal(value, 17)); }
    void text(std::string_view data) { add(std::string(data), quoted(data)); }
    void block(std::string_view data) {
        fields_.push_back({path_.back(), std::string(data), std::to_string(data.size()) + " bytes", true});
    }
    void count(std::size_t n) { fields_.push_back({path_.back() + ".size", std::to_string(n), std::to_string(n)}); }

    // Moves the list out, so call it once, after the walk.
    std::vector<Field> fields() { return std::move(fields_); }

private:
    // Raw bytes rather than a numeric comparison: 0.0 and -0.0 count as different, while a NaN
    // equals another with the same bits.
    template <class Real>
    static std::string exact(Real value) {
        return std::string(reinterpret_cast<const char*>(&value), sizeof value);
    }
    static std::string shownReal(double value, int digits) {
        char text[40];
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        return text;
    }
    static std::string quoted(std::string_view text) {
        std::string out = "\"";
        for (unsigned char c : text) {
            if (c >= 32 && c < 127 && c != '"' && c != '\\') {
                out += static_cast<char>(c);
            } else {
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02x", c);
                out += hex;
            }
        }
        return out + "\"";
    }
    void add(std::string value, std::string shown) { fields_.push_back({path_.back(), std::move(value), std::move(shown)}); }

    std::vector<std::string> path_;
    std::vector<Field> fields_;
};

std::vector<Field> fieldsOf(const GameState& state) {
    Lister lister;
    walkState(lister, state);
    return lister.fields();
}

// Runs from the last byte to the first, so `first` ends on the lowest differing index: "abcd"
// against "axcy" gives 2 of 4 bytes, the first at 1.
std::string blockDifference(const Field& before, const Field& after) {
    if (before.value.size() != after.value.size()) return before.shown + " -> " + after.shown;
    std::size_t differing = 0, first = 0;
    for (std::size_t i = before.value.size(); i-- > 0;)
        if (before.value[i] != after.value[i]) {
            ++differing;
            first = i;
        }
    return std::to_string(differing) + " of " + std::to_string(before.value.size()) + " bytes differ, the first at " +
           std::to_string(first);
}

}  // namespace

std::vector<std::string> stateDifferences(const GameState& before, const GameState& after) {
    const std::vector<Field> was = fieldsOf(before), is = fieldsOf(after);
    // The pointers lead into `is`, which must stay unchanged while the map is in use.
    std::unordered_map<std::string, const Field*> now;
    for (const Field& field : is) now[field.path] = &field;
    std::vector<std::string> lines;
    for (const Field& old : was) {
        auto found = now.find(old.path);
        if (found == now.end()) {
            lines.push_back(old.path + ": " + old.shown + " -> (none)");
            continue;
        }
        const Field& field = *found->second;
        // Matched paths leave the map even when the values are equal; what remains exists only in
        // the newer state.
        now.erase(found);
        if (field.value == old.value) continue;
        lines.push_back(old.path + ": " + (old.block ? blockDifference(old, field) : old.shown + " -> " + field.shown));
    }
    for (const Field& field : is)
        if (now.count(field.path)) lines.push_back(field.path + ": (none) -> " + field.shown);
    return lines;
}

}  // namespace shootz
