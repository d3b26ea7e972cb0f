# Writes a page with each of its scripts in place of the element that names
# it: <script src="NAME"></script> becomes <script> and the script's text.
#
#   cmake -DPAGE=<index.html> -DSCRIPTS=<script.js;...> -DOUTPUT=<index.html> -P inline_scripts.cmake

file(READ "${PAGE}" page)
foreach(script IN LISTS SCRIPTS)
    get_filename_component(name "${script}" NAME)
    set(element "<script src=\"${name}\"></script>")
    string(FIND "${page}" "${element}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "${PAGE} has no ${element}")
    endif()
    file(READ "${script}" text)
    string(REPLACE "${element}" "<script>\n${text}</script>" page "${page}")
endforeach()
file(WRITE "${OUTPUT}" "${page}")
