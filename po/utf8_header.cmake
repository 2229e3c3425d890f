# cmake -DFILE=... -P utf8_header.cmake: a new template's header names its texts' charset, UTF-8
# (xgettext leaves the word CHARSET there for the translator, and reading it back warns).
file(READ "${FILE}" text)
string(REPLACE "charset=CHARSET" "charset=UTF-8" text "${text}")
file(WRITE "${FILE}" "${text}")
