#include "format_routes.hpp"

#include <array>
#include <bit>
#include <cstdint>
#include <span>

#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__)
#include <cpuid.h>
// NOLINTNEXTLINE(cppcoreguidelines-macro-usage): x86-64's routes exist only where its instructions do
#define HAS_X86_64_ROUTES 1
#endif
#if defined(__aarch64__) && defined(__linux__) && defined(__GNUC__)
#include <sys/auxv.h>
// NOLINTNEXTLINE(cppcoreguidelines-macro-usage): as above, arm64's
#define HAS_ARM64_ROUTES 1
#endif
#if defined(__riscv) && __riscv_xlen == 64 && defined(__linux__) && defined(__GNUC__)
// NOLINTNEXTLINE(cppcoreguidelines-macro-usage): as above, riscv64's
#define HAS_RISCV64_ROUTE 1
#endif

namespace {

bool always()
{
    return true;
}

// The machine's float multiplication, as polsmos2 is its double one: a
// function of its own, so that the compiler keeps the operands' order.
[[gnu::noinline]] float float_product(float first, float second)
{
    return first * second;
}

std::uint64_t binary32_product(std::uint64_t first, std::uint64_t second)
{
    return std::bit_cast<std::uint32_t>(float_product(std::bit_cast<float>(static_cast<std::uint32_t>(first)),
                                                      std::bit_cast<float>(static_cast<std::uint32_t>(second))));
}

#ifdef HAS_X86_64_ROUTES
bool has_f16c()
{
    unsigned eax = 0;
    unsigned ebx = 0;
    unsigned ecx = 0;
    unsigned edx = 0;
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (ecx & bit_F16C) != 0;
}

// A binary16 number widened to a float by vcvtph2ps, exactly.
float widened(std::uint64_t half)
{
    float single = 0;
    asm volatile("vmovd %k1, %0\n\tvcvtph2ps %0, %0" : "=x"(single) : "r"(static_cast<std::uint32_t>(half)));
    return single;
}

// A float narrowed to binary16 by vcvtps2ph, to nearest, ties to even.
std::uint64_t narrowed(float single)
{
    std::uint32_t half = 0;
    asm volatile("vcvtps2ph $0, %1, %1\n\tvmovd %1, %0" : "=r"(half), "+x"(single));
    return half & 0xFFFF;
}

// Each operand widened, their float product, and that narrowed back.
std::uint64_t f16c_product(std::uint64_t first, std::uint64_t second)
{
    return narrowed(float_product(widened(first), widened(second)));
}

bool has_avx512_bf16()
{
    unsigned eax = 0;
    unsigned ebx = 0;
    unsigned ecx = 0;
    unsigned edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0 || (ecx & bit_OSXSAVE) == 0) {
        return false;
    }
    unsigned enabled_low = 0;
    unsigned enabled_high = 0;
    asm("xgetbv" : "=a"(enabled_low), "=d"(enabled_high) : "c"(0));
    // The kernel saves the AVX-512 registers: the opmask, ZMM_Hi256 and Hi16_ZMM states.
    const unsigned avx512_states = 0xE6;
    if ((enabled_low & avx512_states) != avx512_states) {
        return false;
    }
    const bool has_vl = __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) != 0 && (ebx & bit_AVX512VL) != 0;
    return has_vl && __get_cpuid_count(7, 1, &eax, &ebx, &ecx, &edx) != 0 && (eax & bit_AVX512BF16) != 0;
}

// vcvtneps2bf16 of the float product of two bfloat16 numbers, which is
// exact: a bfloat16 number is a float's top half.
std::uint64_t avx512_bf16_product(std::uint64_t first, std::uint64_t second)
{
    float single = float_product(std::bit_cast<float>(static_cast<std::uint32_t>(first << 16)),
                                 std::bit_cast<float>(static_cast<std::uint32_t>(second << 16)));
    std::uint32_t half = 0;
    asm volatile("vcvtneps2bf16 %1, %1\n\tvmovd %1, %0" : "=r"(half), "+v"(single));
    return half & 0xFFFF;
}
#endif

#ifdef HAS_ARM64_ROUTES
bool has_fp16()
{
    return (getauxval(AT_HWCAP) & HWCAP_FPHP) != 0;
}

bool has_bf16()
{
    return (getauxval(AT_HWCAP2) & HWCAP2_BF16) != 0;
}

// fmul on two half-precision registers.
std::uint64_t fp16_product(std::uint64_t first, std::uint64_t second)
{
    std::uint32_t product = 0;
    asm volatile(".arch_extension fp16\n\t"
                 "ins v16.h[0], %w1\n\t"
                 "ins v17.h[0], %w2\n\t"
                 "fmul h16, h16, h17\n\t"
                 "umov %w0, v16.h[0]"
                 : "=r"(product)
                 : "r"(static_cast<std::uint32_t>(first)), "r"(static_cast<std::uint32_t>(second))
                 : "v16", "v17");
    return product;
}

// bfmlalb multiplies two bfloat16 numbers into a float exactly, added to
// -0, which keeps a zero product's sign; bfcvt rounds the float to
// bfloat16.
std::uint64_t bf16_product(std::uint64_t first, std::uint64_t second)
{
    std::uint32_t product = 0;
    asm volatile(".arch_extension bf16\n\t"
                 "movi v16.4s, #0x80, lsl #24\n\t"
                 "ins v17.h[0], %w1\n\t"
                 "ins v18.h[0], %w2\n\t"
                 "bfmlalb v16.4s, v17.8h, v18.8h\n\t"
                 "bfcvt h16, s16\n\t"
                 "umov %w0, v16.h[0]"
                 : "=r"(product)
                 : "r"(static_cast<std::uint32_t>(first)), "r"(static_cast<std::uint32_t>(second))
                 : "v16", "v17", "v18");
    return product;
}
#endif

#ifdef HAS_RISCV64_ROUTE
// fmul.h, which the assembler takes here whatever the build's -march says.
std::uint64_t zfh_product(std::uint64_t first, std::uint64_t second)
{
    std::uint64_t product = 0;
    asm volatile(".option push\n\t"
                 ".option arch, +zfh\n\t"
                 "fmv.h.x ft0, %1\n\t"
                 "fmv.h.x ft1, %2\n\t"
                 "fmul.h ft0, ft0, ft1\n\t"
                 "fmv.x.h %0, ft0\n\t"
                 ".option pop"
                 : "=r"(product)
                 : "r"(first), "r"(second)
                 : "ft0", "ft1");
    return product & 0xFFFF;
}

constexpr FormatRoute zfh{"binary16", "riscv64's Zfh fmul.h", "zfh", always, answered<zfh_product>};
#endif

constexpr std::array routes{
    FormatRoute{"binary32", "float's multiplication", "float", always, answered<binary32_product>},
#ifdef HAS_X86_64_ROUTES
    FormatRoute{"binary16", "F16C's conversions around float's multiplication", "f16c", has_f16c,
                answered<f16c_product>},
#endif
#ifdef HAS_ARM64_ROUTES
    FormatRoute{"binary16", "arm64's FP16 fmul", "fp16", has_fp16, answered<fp16_product>},
    FormatRoute{"bfloat16", "arm64's bfmlalb and bfcvt", "bf16", has_bf16, answered<bf16_product>},
#endif
};

#ifdef HAS_X86_64_ROUTES
constexpr FormatRoute vcvtneps2bf16{"bfloat16", "x86-64's vcvtneps2bf16", "avx512-bf16", has_avx512_bf16,
                                    answered<avx512_bf16_product>};
#endif

} // namespace

std::span<const FormatRoute> format_routes()
{
    return routes;
}

const FormatRoute* zfh_route()
{
#ifdef HAS_RISCV64_ROUTE
    return &zfh;
#else
    return nullptr;
#endif
}

const FormatRoute* differing_bfloat16_route()
{
#ifdef HAS_X86_64_ROUTES
    return &vcvtneps2bf16;
#else
    return nullptr;
#endif
}
