/*
 * Writes everything the page shows about one product as a single JSON object. write_record
 * multiplies the same two operands several times with soft_multiply_traced, under different rules,
 * and hands the resulting traces to the helpers above it. The trace under x86-64's rules supplies
 * the exact product, the rounding and the neighbours, while the caller's rules supply the
 * top-level bits, flags and steps. All helpers append to the one Json they are given, so the order
 * of calls is the order of the text, and each key must be followed by exactly one value.
 */
#include "record.hpp"

#include "soft_multiply.hpp"
#include "soft_trace.hpp"
#include "wide_product.hpp"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr std::uint64_t one = 1;

// A wide value in as few hex digits as it needs, 0 for zero.
std::string wide_hex(const Wide& value)
{
    // The low half needs its leading zeros once a high half stands before it: high 1 and low 0xa
    // read 1000000000000000a, not 1a.
    if (value.high == 0) {
        return hex_text(value.low, 1);
    }
    return hex_text(value.high, 1) + hex_text(value.low, 16);
}

// The low `count` bits of a wide value.
Wide low_bits(const Wide& value, int count)
{
    // Shifting a 64-bit value by 64 or more is undefined, so each range of counts has its own
    // branch. A count of 70 keeps the low 6 bits of the high half (mask 0x3f) and the whole low
    // half.
    if (count >= 128) {
        return value;
    }
    if (count >= 64) {
        return {count == 64 ? 0 : value.high & ((one << (count - 64)) - 1), value.low};
    }
    return {0, count <= 0 ? 0 : value.low & ((one << count) - 1)};
}

// Tests NaN and infinity first, because the last line calls whatever has a non-zero exponent field
// normal. The precision counts the hidden bit, so precision - 1 fraction bits are stored, and
// shifting them out leaves the exponent field. The bits must have nothing set above the format's
// width.
std::string_view class_of(std::uint64_t bits, const FloatFormat& format)
{
    const std::uint64_t magnitude = bits & ((one << (format.width() - 1)) - 1);
    if (is_nan_in(bits, format)) {
        return "NaN";
    }
    if (is_infinity_in(bits, format)) {
        return "infinity";
    }
    if (magnitude == 0) {
        return "zero";
    }
    return (magnitude >> (format.precision - 1)) == 0 ? "subnormal" : "normal";
}

void write_operand(Json& json, std::uint64_t bits, const FloatFormat& format, const MachineRules& rules)
{
    const std::string_view kind = class_of(bits, format);
    const auto biased = static_cast<int>((bits >> (format.precision - 1)) & ((one << format.exponent_bits) - 1));
    json.open('{');
    json.key("bits").text(hex_text(bits, format.hex_digits()));
    json.key("sign").number(static_cast<int>(bits >> (format.width() - 1)));
    json.key("kind").text(kind);
    json.key("e");
    // A normal number's exponent is its field less the bias: 1.0 in binary64 has field 1023, so e
    // is 0. Subnormals and zero have field 0 but share the smallest normal exponent, -1022 in
    // binary64. Zero therefore has an e, though its exponent and significand below are null.
    if (kind == "normal") {
        json.number(biased - format.bias());
    } else if (kind == "subnormal" || kind == "zero") {
        json.number(format.smallest_normal_exponent());
    } else {
        json.null();
    }
    json.key("exponent");
    if (kind == "normal" || kind == "subnormal") {
        json.number(unpacked_exponent(bits, format));
        json.key("significand").text(hex_text(unpacked_significand(bits, format), 1));
    } else {
        json.null();
        json.key("significand").null();
    }
    json.key("signalling").boolean(is_signalling_nan(bits, format, rules));
    json.close('}');
}

void write_exceptions(Json& json, const Exceptions& raised, const MachineRules& rules)
{
    // Null says that the machine does not report exceptions; an empty list says that it does and
    // none was raised.
    if (!rules.reports_exceptions) {
        json.null();
        return;
    }
    json.open('[');
    for (const std::string_view name : raised_exceptions(raised)) {
        json.text(name);
    }
    json.close(']');
}

// Adds two keys to an object the caller has already opened and will close, so it can serve both
// the whole record and the objects nested in it.
void write_answer(Json& json, std::uint64_t bits, const Exceptions& raised, const FloatFormat& format,
                  const MachineRules& rules)
{
    json.key("bits").text(hex_text(bits, format.hex_digits()));
    json.key("flags");
    write_exceptions(json, raised, rules);
}

// A finite number's bits from its significand, p bits at most, and the
// exponent of its last bit, or of the place past the largest number.
std::uint64_t encoded(std::uint64_t sign, std::uint64_t kept, int exponent, const FloatFormat& format)
{
    // The exponent belongs to the hidden bit's place, so in binary64 a kept value of 2^52 with
    // exponent 0 gives 0x3ff0000000000000, which is 1.0. The hidden bit is masked off because the
    // field implies it. A smaller kept value is a subnormal or zero, whose exponent field stays 0,
    // so its exponent is not used.
    const std::uint64_t hidden = one << (format.precision - 1);
    if (kept >= hidden) {
        return sign | (static_cast<std::uint64_t>(exponent + format.bias()) << (format.precision - 1)) |
               (kept & (hidden - 1));
    }
    return sign | kept;
}

void write_neighbour(Json& json, std::uint64_t sign, std::uint64_t kept, int exponent, const FloatFormat& format)
{
    // The significand is written as an integer, so its exponent is that of its last bit: 1.0 in
    // binary64 is 2^52 times 2^-52.
    const int quantum = exponent - (format.precision - 1);
    json.open('{');
    json.key("bits").text(hex_text(encoded(sign, kept, exponent, format), format.hex_digits()));
    json.key("sign").number(sign != 0 ? 1 : 0);
    json.key("significand").text(hex_text(kept, 1));
    json.key("exponent").number(quantum);
    json.key("past_the_largest").boolean(is_above_the_range(exponent, kept, format));
    json.close('}');
}

// The exact product's case, where it lies in the gap between its neighbours.
std::string_view gap_case(const SoftTrace& trace)
{
    // The guard bit is worth half a step, and round and sticky tell whether anything lies below
    // it. Guard alone is therefore exactly half.
    if (!trace.guard) {
        return trace.round || trace.sticky ? "below half" : "exact";
    }
    return trace.round || trace.sticky ? "above half" : "tie";
}

// How rounding away from zero changes the kept bits' length: out of the p
// bits (1.11…1 becomes 10.00…0), into one more bit (a subnormal's), a
// first bit where nothing was kept, or none.
std::string_view carry_of(const SoftTrace& trace, bool away, const FloatFormat& format)
{
    // Only a change of length counts as a carry: 0101 to 0110 is none, 0111 to 1000 gains a bit,
    // and with a precision of 4, 1111 to 10000 leaves the bits.
    if (!away || std::bit_width(trace.kept + 1) == std::bit_width(trace.kept)) {
        return "none";
    }
    // std::bit_width returns an unsigned type in some libraries and int in others; cmp_equal
    // compares the values correctly either way.
    if (std::cmp_equal(std::bit_width(trace.kept), format.precision)) {
        return "out of the bits";
    }
    return trace.kept == 0 ? "a first bit" : "into one more bit";
}

// The rounding of a product of two finite numbers other than zero, and its
// neighbours, from the trace under x86-64's rules, with the tininess that
// rules looking before and after rounding find.
void write_rounding(Json& json, const SoftTrace& trace, bool tiny_before, bool tiny_after, std::uint64_t result,
                    const FloatFormat& format)
{
    const bool away = trace.rounded != trace.kept || trace.rounded_exponent != trace.exponent;
    // At most one of these two holds. The first means the kept bits were already past the largest
    // number, so the case and the carry have nothing to describe; the second means only rounding
    // up took them there.
    const bool before = is_above_the_range(trace.exponent, trace.kept, format);
    const bool after = !before && is_above_the_range(trace.rounded_exponent, trace.rounded, format);
    json.key("rounding").open('{');
    json.key("case");
    if (before) {
        json.null();
    } else {
        json.text(gap_case(trace));
    }
    json.key("away_from_zero").boolean(away);
    // The place of the last bit kept: 2^quantum, one step.
    json.key("quantum").number(trace.exponent - (format.precision - 1));
    json.key("carry").text(before ? "none" : carry_of(trace, away, format));
    json.key("overflow").text(before ? "before rounding" : after ? "after rounding" : "none");
    json.key("tiny_before_rounding").boolean(tiny_before);
    json.key("tiny_after_rounding").boolean(tiny_after);
    json.close('}');

    json.key("neighbours");
    const std::uint64_t sign = trace.sign << (format.width() - 1);
    if (before) {
        // Past the range: between the largest number and the line's end.
        json.open('{');
        json.key("toward_zero");
        write_neighbour(json, sign, format.largest_significand(), format.largest_exponent(), format);
        json.key("away_from_zero");
        // One step past the largest significand may need an extra bit. With a precision of 4 and a
        // largest significand of 1111, 15 / 2 + 1 gives 1000 and the exponent rises by one. Where
        // the largest significand is not all ones, adding one still fits and the exponent stays.
        const bool carries = ((format.largest_significand() + 1) >> format.precision) != 0;
        write_neighbour(json, sign, carries ? format.largest_significand() / 2 + 1 : format.largest_significand() + 1,
                        format.largest_exponent() + (carries ? 1 : 0), format);
        json.key("distance_from_toward_zero").null();
        json.key("chosen").null();
        json.close('}');
        return;
    }
    // The bits below the cut: p of the 2p, and as many more as the product
    // lies below the smallest normal exponent.
    const int below_normal = format.smallest_normal_exponent() - trace.normalised_exponent;
    // A product 3 places below the smallest normal exponent drops p + 3 bits. Far below it the
    // count can exceed the bits there are, and low_bits then returns the whole value.
    const int dropped = format.precision + (below_normal > 0 ? below_normal : 0);
    std::uint64_t next = trace.kept + 1;
    int next_exponent = trace.exponent;
    // A carry past p bits leaves a power of two, so halving it loses nothing and the larger
    // exponent keeps the value the same.
    if ((next >> format.precision) != 0) {
        next >>= 1;
        ++next_exponent;
    }
    json.open('{');
    json.key("toward_zero");
    write_neighbour(json, sign, trace.kept, trace.exponent, format);
    json.key("away_from_zero");
    write_neighbour(json, sign, next, next_exponent, format);
    json.key("distance_from_toward_zero").open('{');
    // The distance is a fraction of one step, numerator times 2^-dropped. With 53 bits dropped, a
    // numerator of 2^52 is one half, a tie.
    json.key("numerator").text(wide_hex(low_bits(trace.normalised, dropped)));
    json.key("exponent").number(-dropped);
    json.close('}');
    json.key("chosen");
    // With nothing dropped the product is its own neighbour toward zero, so there was no choice to
    // report.
    const bool exact = !trace.guard && !trace.round && !trace.sticky;
    if (exact) {
        json.null();
    } else {
        json.text(result == encoded(sign, trace.kept, trace.exponent, format) ? "toward zero" : "away from zero");
    }
    json.close('}');
}

// x87's row: its product, and its first rounding, to a 64-bit significand,
// whose bits below the double's cut at 2^quantum it gives as text.
void write_x87(Json& json, std::uint64_t first, std::uint64_t second, bool finite_product, int quantum, bool exact_tie,
               std::uint64_t x86_bits)
{
    // The result is dereferenced at once, so the rules table must keep an entry named x87.
    const MachineRules& rules = *machine_rules("x87");
    SoftTrace trace;
    const std::uint64_t bits = soft_multiply_traced(first, second, binary64, rules, trace);
    json.key("x87").open('{');
    write_answer(json, bits, trace.raised, binary64, rules);
    json.key("same").boolean(bits == x86_bits);
    json.key("extended");
    if (finite_product) {
        // The cut holds 64 bits with its exponent at the top one, so its last bit lies 63 places
        // lower. When both roundings see the same exponent E, the double's last place is E - 52
        // and the loop writes the 11 places from E - 53 to E - 63.
        const int last = trace.cut_exponent - 63;
        std::string below;
        for (int place = quantum - 1; place >= last; --place) {
            const int bit = place - last;
            // For a subnormal result the double's cut can lie above the top bit of the 64-bit
            // significand. Those places read as 0, and the test also keeps the shift below 64.
            below += bit < 64 && ((trace.cut >> bit) & 1) != 0 ? '1' : '0';
        }
        json.open('{');
        json.key("significand").text(hex_text(trace.cut, 1));
        json.key("exponent").number(last);
        json.close('}');
        json.key("left_below_cut").text(below);
        // A one followed only by zeros is a tie at the double's cut. If the exact product was no
        // tie, the first rounding created it, and the second may then go the wrong way.
        json.key("made_tie").boolean(below.starts_with('1') && below.find('1', 1) == std::string::npos && !exact_tie);
    } else {
        json.null();
        json.key("left_below_cut").text("");
        json.key("made_tie").boolean(false);
    }
    json.close('}');
}

// A double narrowed to a float as C++ converts it, to nearest; a NaN by
// x86-64's rules, as its conversion quiets it and cuts its fraction.
std::uint64_t narrowed_to_float(std::uint64_t bits)
{
    // NaNs are handled as bits because C++ does not fix which NaN a cast yields.
    if (is_nan_in(bits, binary64)) {
        return converted_nan(bits, binary32, x86_64_rules);
    }
    return std::bit_cast<std::uint32_t>(static_cast<float>(std::bit_cast<double>(bits)));
}

// A float's bits as the double it widens to, exactly; a NaN keeps its sign
// and its fraction, in the top bits, as widening a NaN does on x86-64.
std::uint64_t widened_to_double(std::uint64_t bits)
{
    if (is_nan_in(bits, binary32)) {
        // The 23 fraction bits move up by 52 - 23 = 29 places, so 0x7fc00000 becomes
        // 0x7ff8000000000000. A non-zero fraction stays non-zero, so the result is still a NaN.
        return ((bits >> 31) << 63) | binary64.top_exponent_field() | ((bits & 0x7FFFFF) << 29);
    }
    return std::bit_cast<std::uint64_t>(static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(bits))));
}

} // namespace

void write_fields(Json& json, const std::vector<ListedField>& fields)
{
    json.open('{');
    for (const ListedField& field : fields) {
        json.key(field.key);
        switch (field.kind) {
        case ListedField::Kind::text:
            json.text(field.value);
            break;
        case ListedField::Kind::number:
        // These values arrive as finished text, so they go out without quotes.
        case ListedField::Kind::boolean:
            json.decimal(field.value);
            break;
        case ListedField::Kind::names:
            json.open('[');
            for (std::size_t start = 0; start < field.value.size();) {
                // With no comma left, find gives npos and min turns it into the end of the string.
                // For "a,b" the starts are 0, 2 and then 4, which ends the loop; an empty value
                // gives an empty list.
                const std::size_t comma = std::min(field.value.find(',', start), field.value.size());
                json.text(std::string_view(field.value).substr(start, comma - start));
                start = comma + 1;
            }
            json.close(']');
            break;
        }
    }
    json.close('}');
}

void write_record(Json& json, std::uint64_t first, std::uint64_t second, const FloatFormat& format,
                  const MachineRules& rules)
{
    SoftTrace x86;
    const std::uint64_t x86_bits = soft_multiply_traced(first, second, format, x86_64_rules, x86);
    // Tininess both ways, whichever way x86-64 looks.
    MachineRules looking_before = x86_64_rules;
    // These two runs differ from x86-64 only in when they look for tininess. Just their tiny flags
    // are read, so the returned products are dropped.
    looking_before.tininess = Tininess::before_rounding;
    SoftTrace before;
    soft_multiply_traced(first, second, format, looking_before, before);
    MachineRules looking_after = x86_64_rules;
    looking_after.tininess = Tininess::after_rounding;
    SoftTrace after;
    soft_multiply_traced(first, second, format, looking_after, after);
    SoftTrace chosen;
    const std::uint64_t bits = soft_multiply_traced(first, second, format, rules, chosen);

    const std::string_view first_kind = class_of(first, format);
    const std::string_view second_kind = class_of(second, format);
    const bool nan = first_kind == "NaN" || second_kind == "NaN";
    const bool infinite = first_kind == "infinity" || second_kind == "infinity";
    const bool zero = first_kind == "zero" || second_kind == "zero";
    // Guards the parts of the trace that describe significands and rounding, which have meaning
    // only when two finite non-zero numbers were multiplied.
    const bool finite_product = !nan && !infinite && !zero;

    json.open('{');
    json.key("format");
    write_fields(json, format_fields(format));
    json.key("operands").open('[');
    write_operand(json, first, format, rules);
    write_operand(json, second, format, rules);
    json.close(']');
    json.key("sign").number(static_cast<int>(x86.sign));
    json.key("special");
    // NaN is tested first, so NaN times infinity is reported as a NaN operand.
    if (nan) {
        json.text("NaN operand");
    } else if (infinite) {
        json.text(zero ? "infinity times zero" : "infinite operand");
    } else {
        json.null();
    }
    json.key("exact").open('{');
    json.key("kind").text(nan || (infinite && zero) ? "nan" : infinite ? "inf" : "finite");
    json.key("sign").number(nan || (infinite && zero) ? 0 : static_cast<int>(x86.sign));
    json.key("significand").text(finite_product ? wide_hex(x86.product) : "0");
    // Each significand is an integer scaled up by 2^(p-1), and the product by twice that. In
    // binary64 1.0 times 1.0 is 2^104 with exponent 0 - 104. A zero product counts as finite, with
    // significand and exponent 0.
    json.key("exponent").number(finite_product ? x86.exponents_added - 2 * (format.precision - 1) : 0);
    json.close('}');

    json.key("x86").open('{');
    write_answer(json, x86_bits, x86.raised, format, x86_64_rules);
    json.close('}');
    if (finite_product) {
        write_rounding(json, x86, before.tiny, after.tiny, x86_bits, format);
    } else {
        json.key("rounding").null();
        json.key("neighbours").null();
    }

    write_answer(json, bits, chosen.raised, format, rules);
    json.key("signalling").open('[').boolean(is_signalling_nan(first, format, rules));
    json.boolean(is_signalling_nan(second, format, rules)).close(']');
    json.key("steps").open('[');
    for (const TraceStep& step : traced_steps(first, second, format, chosen)) {
        json.open('{');
        json.key("name").text(step.name);
        json.key("key").text(step_key(step.name));
        json.key("reached").boolean(step.reached);
        json.key("variables").open('{');
        // A step that was not reached still gets its variables object, left empty, so every step
        // has the same keys.
        for (const TraceVariable& variable : step.reached ? step.variables : std::vector<TraceVariable>{}) {
            json.key(variable.name);
            if (variable.in_hex) {
                json.text(variable.value);
            } else {
                json.decimal(variable.value);
            }
        }
        json.close('}').close('}');
    }
    json.close(']');

    // The x87 and float comparisons start from doubles; other formats get null under the same
    // keys.
    if (std::string_view(format.name) == binary64.name) {
        const int quantum = x86.exponent - (format.precision - 1);
        write_x87(json, first, second, finite_product, quantum, finite_product && gap_case(x86) == "tie", x86_bits);
        SoftTrace as_floats;
        // Both operands are rounded to float before the product is, so this answer can differ from
        // the double's through three roundings. Widening it afterwards is exact.
        const std::uint64_t float_bits = soft_multiply_traced(narrowed_to_float(first), narrowed_to_float(second),
                                                              binary32, x86_64_rules, as_floats);
        json.key("float").open('{');
        write_answer(json, float_bits, as_floats.raised, binary32, x86_64_rules);
        json.key("as_double").text(hex_text(widened_to_double(float_bits), 16));
        json.close('}');
    } else {
        json.key("x87").null();
        json.key("float").null();
    }

    json.key("machines").open('[');
    for (const NamedRules& named : every_machine_rules()) {
        // A fresh trace for each machine keeps one run's flags out of the next. Signalling is
        // asked again here because the answer depends on the machine's rules.
        SoftTrace trace;
        const std::uint64_t product = soft_multiply_traced(first, second, format, named.rules, trace);
        json.open('{');
        json.key("name").text(named.name);
        write_answer(json, product, trace.raised, format, named.rules);
        json.key("signalling").open('[').boolean(is_signalling_nan(first, format, named.rules));
        json.boolean(is_signalling_nan(second, format, named.rules)).close(']');
        json.close('}');
    }
    json.close(']');
    json.close('}');
}
