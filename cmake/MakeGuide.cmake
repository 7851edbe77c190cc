# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the user guide's HTML page from its text source:
#   cmake -DSOURCE=guide.txt -DOUTPUT=guide.html -DVERSION=1.16 -DLANGUAGE=ru -P MakeGuide.cmake
# LANGUAGE (ru, the default, or en) is the page's language.
# "# " starts the title, "## " a section, "- " an item of a list; other lines
# are paragraphs, one a line. The text is escaped for HTML.
if(LANGUAGE STREQUAL "en")
    set(version_word "Version")
else()
    set(LANGUAGE "ru")
    set(version_word "Версия")
endif()
file(READ "${SOURCE}" text)
string(REPLACE "&" "&amp;" text "${text}")
string(REPLACE "<" "&lt;" text "${text}")
string(REPLACE ">" "&gt;" text "${text}")
string(REPLACE "\"" "&quot;" text "${text}")
# A list's separator and its escape would split or join lines: held apart until the end.
string(REPLACE ";" "@SEMICOLON@" text "${text}")
string(REPLACE "\\" "@BACKSLASH@" text "${text}")
string(REPLACE "\r" "" text "${text}")
string(REPLACE "\n" ";" lines "${text}")

set(title "")
set(body "")
set(in_list FALSE)
foreach(line IN LISTS lines)
    if(line MATCHES "^- (.*)$")
        if(NOT in_list)
            string(APPEND body "<ul>\n")
            set(in_list TRUE)
        endif()
        string(APPEND body "<li>${CMAKE_MATCH_1}</li>\n")
        continue()
    endif()
    if(in_list)
        string(APPEND body "</ul>\n")
        set(in_list FALSE)
    endif()
    if(line MATCHES "^# (.*)$")
        set(title "${CMAKE_MATCH_1}")
        string(APPEND body "<h1>${CMAKE_MATCH_1}</h1>\n")
    elseif(line MATCHES "^## (.*)$")
        string(APPEND body "<h2>${CMAKE_MATCH_1}</h2>\n")
    elseif(NOT line STREQUAL "")
        string(APPEND body "<p>${line}</p>\n")
    endif()
endforeach()
if(in_list)
    string(APPEND body "</ul>\n")
endif()

string(REPLACE "@SEMICOLON@" ";" body "${body}")
string(REPLACE "@BACKSLASH@" "\\" body "${body}")
string(REPLACE "@SEMICOLON@" ";" title "${title}")
file(WRITE "${OUTPUT}" "<!DOCTYPE html>
<html lang=\"${LANGUAGE}\">
<head>
<meta charset=\"utf-8\">
<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">
<title>${title}</title>
<style>
body { font-family: sans-serif; max-width: 46em; margin: 1em auto; padding: 0 1em; line-height: 1.5; }
h1 { font-size: 1.5em; }
h2 { font-size: 1.2em; margin-top: 1.5em; }
</style>
</head>
<body>
${body}<p><small>${version_word} ${VERSION}</small></p>
</body>
</html>
")
