/*
 * Turns the values that one soft multiplication left in a SoftTrace, and the fields of formats and
 * machine rules, into named pieces of text. The multiplication runs first and fills the trace;
 * traced_steps then reads it with the same operands and format, and trace_line does both in that
 * order and joins the result into one line. Numbers pass through hex_text or decimal on the way,
 * so padding is decided in one place. Nothing here keeps state between calls. Step and variable
 * names are views of string literals, so the returned vectors stay valid after the trace is gone.
 */
#include "soft_trace.hpp"

#include "soft_multiply.hpp"
#include "wide_product.hpp"

#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// A significands' product of `bits` bits, 106 for binary64, in as many hex
// digits as they need: 27 for binary64.
std::string wide_hex_text(const Wide& value, int bits)
{
    // Rounds up to whole digits: 106 bits give 109 / 4 = 27, and 22 bits give 25 / 4 = 6.
    const int digits = (bits + 3) / 4;
    // Up to 16 digits means at most 64 bits, so the high word is zero and can be left out.
    if (digits <= 16) {
        return hex_text(value.low, digits);
    }
    // The low word is padded to its full 16 digits, because its leading zeros stand in the middle
    // of the number. For 27 digits the high word supplies the other 11.
    return hex_text(value.high, digits - 16) + hex_text(value.low, 16);
}

std::string decimal(int value)
{
    // The longest int, -2147483648, takes 11 characters, so to_chars cannot run out of room and
    // its error code needs no look.
    std::array<char, 12> digits{};
    char* const end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    return {digits.data(), end};
}

std::string_view tininess_name(Tininess tininess)
{
    return tininess == Tininess::after_rounding ? "after_rounding" : "before_rounding";
}

std::string_view nan_choice_name(NanChoice choice)
{
    // Without a default label, a compiler can warn when an enumerator is added and not named here.
    // The last case leaves the switch, so the return below it also gives every path a value.
    switch (choice) {
    case NanChoice::signalling_first:
        return "signalling_first";
    case NanChoice::quiet_first_then_larger_fraction:
        return "quiet_first_then_larger_fraction";
    case NanChoice::larger_quieted_fraction:
        return "larger_quieted_fraction";
    case NanChoice::first:
        break;
    }
    return "first";
}

std::string_view invalid_sign_name(InvalidSign sign)
{
    return sign == InvalidSign::infinity ? "infinity" : "default_nan";
}

std::string boolean_text(bool value)
{
    return value ? "true" : "false";
}

// The significand of a number 1.f x 2^e as 1.f in binary, p bits.
std::string binary_significand(std::uint64_t significand, int precision)
{
    // The leading bit, bit p - 1, is taken to be set and is not read, so this suits normal numbers
    // only. With precision 4, the significand 1110 gives 1.110.
    std::string text = "1.";
    for (int bit = precision - 2; bit >= 0; --bit) {
        text += ((significand >> bit) & 1) != 0 ? '1' : '0';
    }
    return text;
}

} // namespace

std::vector<ListedField> format_fields(const FloatFormat& format)
{
    using Kind = ListedField::Kind;
    const int digits = format.hex_digits();
    // The hex fields are padded to the format's own width, so they can be compared as text with
    // the products that soft_product --hex prints. A format without an infinity gets the word
    // "none" in place of bits.
    return {
        {"name", format.name, Kind::text},
        {"width", decimal(format.width()), Kind::number},
        {"precision", decimal(format.precision), Kind::number},
        {"exponent_bits", decimal(format.exponent_bits), Kind::number},
        {"bias", decimal(format.bias()), Kind::number},
        {"emin", decimal(format.smallest_normal_exponent()), Kind::number},
        {"emax", decimal(format.largest_exponent()), Kind::number},
        {"smallest_subnormal_exponent", decimal(format.smallest_subnormal_exponent()), Kind::number},
        {"hex_digits", decimal(digits), Kind::number},
        {"has_infinity", boolean_text(format.has_infinity), Kind::boolean},
        {"has_saturating_mode", boolean_text(format.has_saturating_mode), Kind::boolean},
        {"saturates", boolean_text(format.saturates), Kind::boolean},
        {"largest", hex_text(format.largest_bits(), digits), Kind::text},
        {"largest_significand", binary_significand(format.largest_significand(), format.precision), Kind::text},
        {"infinity", format.has_infinity ? hex_text(format.top_exponent_field(), digits) : "none", Kind::text},
        {"nan", hex_text(format.quiet_nan_bits(), digits), Kind::text},
    };
}

std::vector<ListedField> rules_fields(const NamedRules& named)
{
    using Kind = ListedField::Kind;
    const MachineRules& rules = named.rules;
    // Joined by commas without spaces, since a space separates the fields when a list is printed.
    // A machine that can raise nothing gets an empty value here, not the "none" of
    // exception_names.
    std::string can_raise;
    for (const std::string_view name : raised_exceptions(rules.can_raise)) {
        can_raise.append(can_raise.empty() ? "" : ",").append(name);
    }
    return {
        {"name", named.name, Kind::text},
        {"tininess", std::string(tininess_name(rules.tininess)), Kind::text},
        {"default_nan", hex_text(rules.default_nan, 16), Kind::text},
        {"invalid_sign", std::string(invalid_sign_name(rules.invalid_sign)), Kind::text},
        {"every_nan_is_default", boolean_text(rules.every_nan_is_default), Kind::boolean},
        {"nan_choice", std::string(nan_choice_name(rules.nan_choice)), Kind::text},
        {"signalling_when_bit_51_is_set", boolean_text(rules.signalling_when_bit_51_is_set), Kind::boolean},
        {"quieting_clears", hex_text(rules.quieting_clears, 16), Kind::text},
        {"quieting_sets", hex_text(rules.quieting_sets, 16), Kind::text},
        {"reports_exceptions", boolean_text(rules.reports_exceptions), Kind::boolean},
        {"can_raise", can_raise, Kind::names},
        {"rounds_to_64_bits_first", boolean_text(rules.rounds_to_64_bits_first), Kind::boolean},
    };
}

std::string hex_text(std::uint64_t value, int digits)
{
    // A 64-bit value has at most 16 hex digits, so the buffer always suffices.
    std::array<char, 16> text{};
    char* const end = std::to_chars(text.data(), text.data() + text.size(), value, 16).ptr;
    const auto length = static_cast<int>(end - text.data());
    // Pads but never cuts: 1f in 4 digits is 001f, while a value longer than `digits` comes out
    // whole. Zero is written as one digit and padded like the rest.
    return std::string(static_cast<std::size_t>(digits > length ? digits - length : 0), '0').append(text.data(), end);
}

std::vector<TraceStep> traced_steps(std::uint64_t first, std::uint64_t second, const FloatFormat& format,
                                    const SoftTrace& trace)
{
    // One special operand is enough to settle the product at the second step. Later steps stay in
    // the list with `reached` false, and their variables are still filled from the trace, so a
    // caller must test `reached` before using them.
    const bool finite = !is_special_operand(first, format) && !is_special_operand(second, format);
    // Two p-bit significands multiply to at most 2p bits: 106 for binary64. The kept significand
    // needs p + 1 bits, 54 there, hence (53 + 4) / 4 = 14 digits.
    const int product_bits = 2 * format.precision;
    // The kept significand, p bits, and one more where rounding carries out.
    const int kept_digits = (format.precision + 4) / 4;
    // From the rounded product, not the overflow flag, which some machines
    // never raise.
    const bool overflows = finite && is_above_the_range(trace.rounded_exponent, trace.rounded, format);
    // Saturation is asked about first, so it decides the note even for a format that also has an
    // infinity.
    const std::string_view overflow_note = format.saturates      ? "overflow: the product is the largest number"
                                           : format.has_infinity ? "overflow: the product is infinity"
                                                                 : "overflow: the product is NaN";
    // The cast lets flags share this path with the integers: a bool prints as 0 or 1.
    const auto number = [](std::string_view name, auto value) {
        return TraceVariable{name, decimal(static_cast<int>(value)), false};
    };
    const auto wide = [](std::string_view name, std::string text) {
        return TraceVariable{name, std::move(text), true};
    };
    // The list follows the routine's order, and a name such as "exponent" or "bits" recurs with
    // its value after each step that changes it. "bits" is shown as a whole 64-bit word in every
    // format, while the product and kept digits follow the precision. "Encode" is unreached after
    // an overflow too, as no exponent is then stored.
    return {
        {"Signs", true, {number("sign", trace.sign)}, ""},
        {"Special operands", true, {}, finite ? "none" : "the product is settled here"},
        {"Exponents", finite, {number("exponent", trace.exponents_added)}, ""},
        {"Significands multiplied", finite, {wide("product", wide_hex_text(trace.product, product_bits))}, ""},
        {"Normalise",
         finite,
         {wide("product", wide_hex_text(trace.normalised, product_bits)),
          number("exponent", trace.normalised_exponent)},
         ""},
        {"Cut", finite, {wide("bits", hex_text(trace.cut, 16))}, ""},
        {"Below the range",
         finite,
         {number("tiny", trace.tiny), wide("bits", hex_text(trace.bits, 16)), number("exponent", trace.exponent)},
         ""},
        {"Guard, round and sticky",
         finite,
         {wide("kept", hex_text(trace.kept, kept_digits)), number("guard", trace.guard), number("round", trace.round),
          number("sticky", trace.sticky)},
         ""},
        {"Round",
         finite,
         {wide("kept", hex_text(trace.rounded, kept_digits)), number("exponent", trace.rounded_exponent)},
         ""},
        {"Above the range", finite, {}, overflows ? overflow_note : "none"},
        {"Encode", finite && !overflows, {number("stored_exponent", trace.stored_exponent)}, ""},
    };
}

std::string step_key(std::string_view name)
{
    std::string key;
    for (const char character : name) {
        // Only ASCII letters are lowered, by arithmetic that does not depend on the locale.
        if (character >= 'A' && character <= 'Z') {
            key += static_cast<char>(character - 'A' + 'a');
        } else if (character == ' ') {
            // A space would end the key in a line of space-separated fields. The comma is dropped
            // instead of replaced, so ", " becomes one dash, not two.
            key += '-';
        } else if (character != ',') {
            key += character;
        }
    }
    return key;
}

std::vector<std::string_view> raised_exceptions(const Exceptions& raised)
{
    std::vector<std::string_view> names;
    // This list fixes the order for every caller. The views collected point at the literals, not
    // at the temporary pairs, so they outlive the loop.
    for (const auto& [name, is_raised] :
         {std::pair{"invalid", raised.invalid}, std::pair{"overflow", raised.overflow},
          std::pair{"underflow", raised.underflow}, std::pair{"inexact", raised.inexact}}) {
        if (is_raised) {
            names.emplace_back(name);
        }
    }
    return names;
}

std::string exception_names(const Exceptions& raised, char separator)
{
    std::string names;
    for (const std::string_view name : raised_exceptions(raised)) {
        // The separator goes before each name but the first, so none trails: overflow and inexact
        // with ',' give overflow,inexact.
        if (!names.empty()) {
            names += separator;
        }
        names += name;
    }
    return names.empty() ? "none" : names;
}

std::string trace_line(std::uint64_t first, std::uint64_t second, const FloatFormat& format, const MachineRules& rules)
{
    SoftTrace trace;
    const std::uint64_t product = soft_multiply_traced(first, second, format, rules, trace);
    std::string line;
    for (const TraceStep& step : traced_steps(first, second, format, trace)) {
        // An unreached step yields an empty vector and so prints nothing. The range is a temporary
        // in either case, which the loop keeps alive until it ends.
        for (const TraceVariable& variable : step.reached ? step.variables : std::vector<TraceVariable>{}) {
            line.append(step_key(step.name)).append(".").append(variable.name).append("=").append(variable.value);
            // Each field ends with a space, so "result=" can follow directly, whatever the number
            // of steps reached. With a special operand, only the sign comes before it:
            // signs.sign=0 result=...
            line += ' ';
        }
    }
    // The exceptions are joined by commas, so that the flags stay one field. "-" means the machine
    // reports none at all, while "none" means that it reports them and this product raised
    // nothing.
    return line.append("result=")
        .append(hex_text(product, format.hex_digits()))
        .append(" flags=")
        .append(rules.reports_exceptions ? exception_names(trace.raised, ',') : "-");
}
