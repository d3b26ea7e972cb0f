# Fills in a template at build time, with @SOURCE_DATE@ standing for the
# source date (source_date_epoch.cmake) in the given strftime format, in UTC,
# and any other @VARIABLE@ given with -D:
#
#   cmake -DINPUT=<template> -DOUTPUT=<file> -DSOURCE_DATE_FILE=<file>
#         -DDATE_FORMAT=<format> [-D<VARIABLE>=<value>...] -P configure_dated.cmake

file(READ "${SOURCE_DATE_FILE}" epoch)
string(STRIP "${epoch}" epoch)
# string(TIMESTAMP) gives the time of SOURCE_DATE_EPOCH when it is set.
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
string(TIMESTAMP SOURCE_DATE "${DATE_FORMAT}" UTC)
configure_file("${INPUT}" "${OUTPUT}" @ONLY)
