# Writes a page with each of its scripts and style sheets in place of the
# element that names it: <script src="NAME"></script> becomes <script> and the
# script's text, <link rel="stylesheet" href="NAME"> becomes <style> and the
# style sheet's.
#
#   cmake -DPAGE=<index.html> -DSCRIPTS=<script.js;...> [-DSTYLES=<sheet.css;...>] -DOUTPUT=<index.html>
#         -P inline_scripts.cmake

cmake_minimum_required(VERSION 3.25)
file(READ "${PAGE}" page)
foreach(kind IN ITEMS SCRIPTS STYLES)
    foreach(file IN LISTS ${kind})
        get_filename_component(name "${file}" NAME)
        if(kind STREQUAL "SCRIPTS")
            set(element "<script src=\"${name}\"></script>")
            set(tag script)
        else()
            set(element "<link rel=\"stylesheet\" href=\"${name}\">")
            set(tag style)
        endif()
        string(FIND "${page}" "${element}" found)
        if(found EQUAL -1)
            message(FATAL_ERROR "${PAGE} has no ${element}")
        endif()
        file(READ "${file}" text)
        string(REPLACE "${element}" "<${tag}>\n${text}</${tag}>" page "${page}")
    endforeach()
endforeach()
file(WRITE "${OUTPUT}" "${page}")
