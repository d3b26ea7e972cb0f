# gzip_file(<file>) replaces <file> with <file>.gz, compressed as Debian wants
# documentation: at the best ratio, without the name or time stamp that gzip
# would otherwise store, so that two builds give the same bytes.

find_program(GZIP_EXECUTABLE gzip)

function(gzip_file file)
    if(NOT GZIP_EXECUTABLE)
        message(FATAL_ERROR "gzip not found: it compresses the changelog and the manual page")
    endif()
    execute_process(COMMAND "${GZIP_EXECUTABLE}" -9nf "${file}" COMMAND_ERROR_IS_FATAL ANY)
endfunction()
