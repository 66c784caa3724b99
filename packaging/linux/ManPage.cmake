# Writes the manual page of a program from a template and the program's own
# --help (QCommandLineParser's layout): the description before "Options:"
# becomes @HELP_DESCRIPTION@, each option with its text @HELP_OPTIONS@.
#
# cmake -DPROGRAM=<program> -DTEMPLATE=<page.1.in> -DOUTPUT=<page.1>
#       -DQUENOR_RELEASE_DATE=<date> -DPROJECT_VERSION=<version> -P ManPage.cmake

include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/QuenorListText.cmake)

# text as roff: backslashes and hyphens escaped, <name> in italics, a line that
# would begin with a control character kept as text.
function(roff out text)
    string(REPLACE "\\" "\\e" text "${text}")
    string(REPLACE "-" "\\-" text "${text}")
    string(REGEX REPLACE "<([^>]+)>" "\\\\fI\\1\\\\fR" text "${text}")
    string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE help RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --help failed: ${result}")
endif()

string(FIND "${help}" "\nOptions:\n" at)
if(at LESS 0)
    message(FATAL_ERROR "${PROGRAM} --help lists no options")
endif()
string(SUBSTRING "${help}" 0 ${at} description)
math(EXPR at "${at} + 10")
string(SUBSTRING "${help}" ${at} -1 options)

# The description without the "Usage:" line, as one paragraph.
string(REGEX REPLACE "^Usage:[^\n]*\n" "" description "${description}")
string(STRIP "${description}" description)
roff(HELP_DESCRIPTION "${description}")

# "  -n, --name <arg>   Text" and the text's further lines, indented to its
# column: a tagged paragraph each, the names in bold and the argument in italics.
set(HELP_OPTIONS "")
set(entry "")
quenor_list_characters(HIDE options)
string(REPLACE "\n" ";" lines "${options}")
foreach(line IN LISTS lines)
    if(line MATCHES "^  (-[^ ]+( <[^>]+>)?(, -[^ ]+( <[^>]+>)?)*)  +(.*)$")
        set(names "${CMAKE_MATCH_1}")
        roff(text "${CMAKE_MATCH_5}")
        if(NOT entry STREQUAL "")
            string(APPEND HELP_OPTIONS "${entry}\n")
        endif()
        string(REGEX REPLACE "(-[^ ,]+)" "\\\\fB\\1\\\\fR" names "${names}")
        string(REPLACE "-" "\\-" names "${names}")
        string(REGEX REPLACE "<([^>]+)>" "\\\\fI\\1\\\\fR" names "${names}")
        set(entry ".TP\n${names}\n${text}")
    elseif(line MATCHES "^   +(.+)$" AND NOT entry STREQUAL "")
        roff(text "${CMAKE_MATCH_1}")
        string(APPEND entry " ${text}")
    elseif(line MATCHES "[^ ]")
        message(FATAL_ERROR "${PROGRAM} --help: neither an option nor its text: ${line}")
    endif()
endforeach()
string(APPEND HELP_OPTIONS "${entry}")
quenor_list_characters(SHOW HELP_OPTIONS)

configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
