# shellcheck shell=bash
# Sourced by the project's shell scripts, from the top of the repository:
#
#   read_list <list>
#
# reads one of the lists of cmake/scripts/list.cmake (programs, targets,
# workflows, ...) into the array `list`, one item an element, and ends the
# script with a message when the list cannot be read or is empty.

read_list() {
    local items
    if ! items=$(cmake -DLIST="$1" -P cmake/scripts/list.cmake); then
        echo "${0##*/}: cannot read the list '$1' from cmake/scripts/list.cmake" >&2
        exit 1
    fi
    if [ -z "$items" ]; then
        echo "${0##*/}: the list '$1' from cmake/scripts/list.cmake is empty" >&2
        exit 1
    fi
    # shellcheck disable=SC2034 # the array is for the script that sources this file
    mapfile -t list <<<"$items"
}
