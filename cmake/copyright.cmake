# The copyright line of LICENSE, read once for every file that names the
# holder: the version resource of each .exe and the .deb's copyright file.
#   MULSHOW_COPYRIGHT_YEARS   2026
#   MULSHOW_COPYRIGHT_HOLDER  The mulshow developers

block(SCOPE_FOR VARIABLES PROPAGATE MULSHOW_COPYRIGHT_YEARS MULSHOW_COPYRIGHT_HOLDER)
set(pattern "^Copyright \\(c\\) ([0-9, -]+) (.+)$")
file(STRINGS "${PROJECT_SOURCE_DIR}/LICENSE" copyright_line REGEX "${pattern}" LIMIT_COUNT 1)
if(NOT copyright_line)
    message(FATAL_ERROR "LICENSE has no line of the form 'Copyright (c) <years> <holder>'")
endif()
string(REGEX REPLACE "${pattern}" "\\1" MULSHOW_COPYRIGHT_YEARS "${copyright_line}")
string(REGEX REPLACE "${pattern}" "\\2" MULSHOW_COPYRIGHT_HOLDER "${copyright_line}")
endblock()
