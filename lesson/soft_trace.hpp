#pragma once

// soft_polsmos2's steps as text: each step by the name that its comment in
// soft_multiply.cpp gives it, in its order, with the variables it leaves,
// written as soft_product --trace prints them. The page's module gives the
// page the same text, so that the helper and the page show one trace.

#include "soft_multiply.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TraceVariable {
    std::string_view name;
    std::string value;
    bool in_hex; // a wide variable, in as many hex digits as its bits need; else a decimal number
};

struct TraceStep {
    std::string_view name;
    bool reached; // false for a step after the routine has returned
    std::vector<TraceVariable> variables;
    std::string_view note; // what a step with no variables found, for the trace's prose
};

// Every step of the routine, for the operands `first` and `second` of
// `format` and the trace that the routine left for them.
std::vector<TraceStep> traced_steps(std::uint64_t first, std::uint64_t second, const FloatFormat& format,
                                    const SoftTrace& trace);

// A step's name as a key: "Guard, round and sticky" is guard-round-and-sticky.
std::string step_key(std::string_view name);

// `value` in `digits` hex digits, padded with zeros.
std::string hex_text(std::uint64_t value, int digits);

// The names of the exceptions raised, in IEEE 754's order.
std::vector<std::string_view> raised_exceptions(const Exceptions& raised);

// The names of the exceptions raised, in IEEE 754's order, each after
// `separator` but the first, or "none".
std::string exception_names(const Exceptions& raised, char separator);

// One field of a format or of a machine's rules, as soft_product --list
// prints it and the page's module gives it: a name, a number, true or
// false, bits in hex, or a list of names.
struct ListedField {
    enum class Kind { text, number, boolean, names };
    std::string_view key;
    std::string value; // a list of names, comma-separated
    Kind kind;
};

// A format's fields: its widths, the bias and range that follow from them,
// which specials it has, whether it offers a saturating mode, and the bits
// of its largest number, its infinity and its quiet NaN.
std::vector<ListedField> format_fields(const FloatFormat& format);

// A machine's rules, field by field, by the names of MachineRules.
std::vector<ListedField> rules_fields(const NamedRules& named);

// One product as soft_product --hex --trace writes it: step-key.variable=value
// for each variable of each step reached, then result= and flags=, the
// flags "-" for a machine that reports no exception.
std::string trace_line(std::uint64_t first, std::uint64_t second, const FloatFormat& format, const MachineRules& rules);
