# The npm packages that test and lint the page, at the versions that
# web/package-lock.json pins, installed by `npm ci` into npm/node_modules in
# the build tree; the page itself uses none of them. Sets
# MULSHOW_NODE_MODULES, and the target npm_packages that installs them.
# Node finds them there through NODE_PATH. A build that lints and tests the
# page includes this twice, and installs them once.

find_program(MULSHOW_NODE_EXECUTABLE node)
find_program(MULSHOW_NPM_EXECUTABLE npm)
if(NOT MULSHOW_NODE_EXECUTABLE OR NOT MULSHOW_NPM_EXECUTABLE)
    message(FATAL_ERROR "The page's tests and lint need Node.js and npm: install Debian's nodejs and npm")
endif()

set(npm_folder "${PROJECT_BINARY_DIR}/npm")
set(MULSHOW_NODE_MODULES "${npm_folder}/node_modules")

# The test that runs ESLint over every JavaScript file of the project, named
# `name`, with the settings of web/eslint.config.cjs.
function(mulshow_add_eslint_test name)
    file(GLOB_RECURSE scripts CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/web/*.js" "${PROJECT_SOURCE_DIR}/web/*.cjs"
         "${PROJECT_SOURCE_DIR}/bench/*.cjs")
    add_test(NAME ${name}
             COMMAND "${MULSHOW_NODE_EXECUTABLE}" "${MULSHOW_NODE_MODULES}/eslint/bin/eslint.js"
                     --config web/eslint.config.cjs --max-warnings 0 ${scripts}
             WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}")
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "NODE_PATH=${MULSHOW_NODE_MODULES}")
endfunction()

if(TARGET npm_packages)
    return()
endif()
file(MAKE_DIRECTORY "${npm_folder}")
# npm ci writes node_modules/.package-lock.json last; --ignore-scripts runs no
# package's install script, so that nothing is downloaded beside the packages.
add_custom_command(
    OUTPUT "${MULSHOW_NODE_MODULES}/.package-lock.json"
    COMMAND "${CMAKE_COMMAND}" -E copy "${PROJECT_SOURCE_DIR}/web/package.json"
            "${PROJECT_SOURCE_DIR}/web/package-lock.json" "${npm_folder}"
    COMMAND "${MULSHOW_NPM_EXECUTABLE}" ci --ignore-scripts --no-audit --no-fund --loglevel=error
    WORKING_DIRECTORY "${npm_folder}"
    DEPENDS "${PROJECT_SOURCE_DIR}/web/package.json" "${PROJECT_SOURCE_DIR}/web/package-lock.json"
    COMMENT "Installing the page's test and lint tools with npm ci"
    VERBATIM
)
add_custom_target(npm_packages ALL DEPENDS "${MULSHOW_NODE_MODULES}/.package-lock.json")
