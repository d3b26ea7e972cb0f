#pragma once

// The record of one product that the page shows and puts into words, as
// JSON: every fact of it worked out here, from the lesson's routine and its
// trace, so that the page's scripts compute none of them again.

#include "json.hpp"
#include "soft_multiply.hpp"
#include "soft_trace.hpp"

#include <cstdint>
#include <vector>

// A format's or a machine's fields, as soft_product --list prints them.
void write_fields(Json& json, const std::vector<ListedField>& fields);

// Writes the record of the product of `first` and `second`, numbers of
// `format`, the chosen machine's answer under `rules`:
//   format      the format's fields, as soft_product --list formats prints them
//   operands    each operand's bits, sign, class (normal, subnormal, zero,
//               infinity, NaN), its e (1.f x 2^e, 0.f x 2^emin), the exponent
//               and significand the routine unpacks, and whether it signals
//               by the rules
//   special     why the product is no finite number: NaN operand, infinity
//               times zero, infinite operand; or null
//   exact       the exact product, significand x 2^exponent, or a NaN or
//               an infinity
//   rounding    under x86-64's rules: the case (exact, below half, tie,
//               above half), whether it rounds away from zero, the place
//               of the last bit kept (quantum), the carry,
//               the overflow (none, before rounding, after rounding), and
//               tininess before and after rounding
//   neighbours  the numbers nearer to and further from zero around the
//               exact product (past the range: the largest number and the
//               place past it, the line's end), each as its
//               bits and value, whether it is past the largest number,
//               and the exact product's distance from the one nearer zero,
//               in steps: numerator x 2^exponent
//   x86         x86-64's product: its bits and exceptions
//   bits, flags, signalling, steps   the chosen machine's: its product,
//               its exceptions (null where it reports none), whether each
//               operand signals by its rules, and the routine's steps
//   x87, float  for binary64 only: x87's product, rounded to a 64-bit
//               significand first, with what that first rounding left, and
//               the float product of the operands narrowed to floats, with
//               the double it widens to
//   machines    every machine's product and exceptions, and whether each
//               operand signals by its rules
void write_record(Json& json, std::uint64_t first, std::uint64_t second, const FloatFormat& format,
                  const MachineRules& rules);
