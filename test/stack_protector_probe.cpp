// What a stack protector is for: a function that reads into a local array,
// which a fault could overrun. The programs have no such array, so this probe
// is built as they are, and the test binary.stack_protector finds the call to
// the protector's failure routine in its object.
#include <array>
#include <cstdio>

int main()
{
    std::array<char, 64> line{};
    if (std::fgets(line.data(), static_cast<int>(line.size()), stdin) == nullptr) {
        return 1;
    }
    return std::fputs(line.data(), stdout) < 0 ? 1 : 0;
}
