# Checks that the multiplication library for 32-bit x86 multiplies doubles with
# SSE2, which rounds each product once, and never with the x87 unit, which
# rounds it in an 80-bit register and again when it is stored.
#
#   cmake -DDISASSEMBLER=<objdump> -DLIBRARY=<static library> -P expect_sse2_product.cmake

execute_process(COMMAND "${DISASSEMBLER}" -d --no-show-raw-insn "${LIBRARY}" OUTPUT_VARIABLE code
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${DISASSEMBLER} could not disassemble ${LIBRARY}")
endif()
if(NOT code MATCHES "[ \t]mulsd[ \t]")
    message(FATAL_ERROR "${LIBRARY} has no SSE2 double multiply (mulsd)")
endif()
string(REGEX MATCH "[ \t]f(i?mul[a-z]*)[ \t][^\n]*" x87_multiply "${code}")
if(x87_multiply)
    message(FATAL_ERROR "${LIBRARY} multiplies with the x87 unit: ${x87_multiply}")
endif()
