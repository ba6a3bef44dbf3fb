/*
 * Turns the text of the --signal and --states options into a VcdOptions. Both go through one
 * splitter, which hands each NAME=VALUE piece to a callback that stores it or refuses it. Errors
 * come back as a message, empty on success. Pieces are stored as they are read, so after an error
 * the options may be partly changed.
 */
#include "converter/vcd_options.h"

#include "common/command_line.h"

#include <cstring>

// Indexed by VcdRole, so the order must follow that enum.
const char *const role_names[ROLE_COUNT] = {"pc",    "IF",      "ID",  "EX",
                                            "state", "ncycles", "clk", "reset"};

namespace {

// The pieces of a comma-separated list, each split at its first '='.
template <typename OnPair> bool for_each_pair(const char *text, OnPair &&on_pair) {
    std::string list = text;
    std::size_t at = 0;
    for (;;) {
        std::size_t comma = list.find(',', at);
        std::string item = list.substr(at, comma == std::string::npos ? comma : comma - at);
        std::size_t eq = item.find('=');
        // An empty piece, as after a trailing comma, has no '=' and fails the list; "a=b=c" gives
        // "a" and "b=c".
        if (eq == std::string::npos || eq == 0 || eq + 1 == item.size()) return false;
        if (!on_pair(item.substr(0, eq), item.substr(eq + 1))) return false;
        if (comma == std::string::npos) return true;
        at = comma + 1;
    }
}

bool read_binary(const std::string &text, std::uint64_t &value) {
    // A 65th digit would shift the first one out of the 64-bit value.
    if (text.empty() || text.size() > 64) return false;
    value = 0;
    for (char c : text) {
        if (c != '0' && c != '1') return false;
        // "101" goes 1, 2, 5.
        value = value << 1 | static_cast<std::uint64_t>(c - '0');
    }
    return true;
}

} // namespace

VcdOptions default_vcd_options(double start, double period) {
    VcdOptions options;
    options.start = start;
    options.period = period;
    options.states = {{"RESET", 1}, {"RUN", 2}, {"HALT", 4}};
    return options;
}

std::string read_vcd_options(const char *const *texts, int count, const char *states,
                             VcdOptions &options) {
    if (count > OPTION_VALUES_KEPT) {
        return "--signal given more than " + std::to_string(OPTION_VALUES_KEPT) +
               " times: give a list, ROLE=NAME,ROLE=NAME";
    }
    for (int i = 0; i < count; ++i) {
        bool read = for_each_pair(texts[i], [&](const std::string &role, const std::string &name) {
            for (int k = 0; k < ROLE_COUNT; ++k) {
                if (role != role_names[k]) continue;
                // A role given again replaces the earlier name.
                options.signal[k] = name;
                return true;
            }
            return false;
        });
        if (!read) {
            return std::string("--signal takes ROLE=NAME, ROLE one of pc, IF, ID, EX, state, "
                               "ncycles, clk, reset, not ") +
                   texts[i];
        }
    }
    if (states == nullptr) return "";
    // A given list replaces the default states instead of adding to them.
    options.states.clear();
    bool read = for_each_pair(states, [&](const std::string &name, const std::string &value) {
        std::uint64_t number = 0;
        // The name is written into a table cell, and blanks separate the cells.
        if (!read_binary(value, number) || name.find_first_of(" \t") != std::string::npos)
            return false;
        options.states.push_back({name, number});
        return true;
    });
    if (!read) return std::string("--states takes NAME=VALUE,... (VALUE in binary), not ") + states;
    return "";
}
