# Included by the scripts that check a built program: reads its headers into
# the variable `headers`, from the parameters FORMAT, DUMP_TOOL and PROGRAM.
#
# ELF programs are read with `readelf -W -h -l -d --dyn-syms` (file header,
# segments, dynamic section, dynamic symbols); PE programs with `objdump -p`;
# WebAssembly modules with `wasm-objdump -x -j Import` (the imports).

if(FORMAT STREQUAL "ELF")
    set(dump_options -W -h -l -d --dyn-syms)
elseif(FORMAT STREQUAL "PE")
    set(dump_options -p)
elseif(FORMAT STREQUAL "WASM")
    set(dump_options -x -j Import)
else()
    message(FATAL_ERROR "FORMAT must be ELF, PE or WASM, not '${FORMAT}'")
endif()
# The dump tools speak the user's language: their words are read in English.
execute_process(COMMAND "${CMAKE_COMMAND}" -E env LC_ALL=C LANGUAGE= "${DUMP_TOOL}" ${dump_options} "${PROGRAM}"
                OUTPUT_VARIABLE headers RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${DUMP_TOOL} could not read ${PROGRAM}")
endif()
