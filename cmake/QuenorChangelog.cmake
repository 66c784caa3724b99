# quenor_changelog(<CHANGELOG.md> <package> <maintainer>
#                  DATE <var> DEBIAN <var> APPSTREAM <var>)
#
# Reads the project's changelog (Keep a Changelog: "## [version] - YYYY-MM-DD"
# headings, "### Category" subheadings, "- " items whose further lines are
# indented) and gives what is made from it, so that each release's date and
# notes are written once:
#   DATE       the date of PROJECT_VERSION's release; a version without an
#              entry stops the configuration.
#   DEBIAN     the Debian changelog of every release, newest first, its lines
#              at most 80 characters long.
#   APPSTREAM  the AppStream <release> elements of every release.
# An "Unreleased" section is left out. Items of a category other than "Added"
# begin with the category ("Fixed: ...").

include(${CMAKE_CURRENT_LIST_DIR}/QuenorListText.cmake)

# The day of the week, "Mon" to "Sun", of a date (Sakamoto's method).
function(_quenor_weekday out year month day)
    set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
    math(EXPR index "${month} - 1")
    list(GET offsets ${index} offset)
    if(month LESS 3)
        math(EXPR year "${year} - 1")
    endif()
    math(EXPR weekday
         "(${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${offset} + ${day}) % 7")
    set(names Sun Mon Tue Wed Thu Fri Sat)
    list(GET names ${weekday} name)
    set(${out} ${name} PARENT_SCOPE)
endfunction()

# "Sun, 13 Dec 2026 12:00:00 +0000" for 2026-12-13, as a Debian changelog dates an entry.
function(_quenor_rfc2822_date out date)
    string(REGEX MATCH "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$" parts "${date}")
    set(year ${CMAKE_MATCH_1})
    set(dd ${CMAKE_MATCH_3})
    math(EXPR month "1${CMAKE_MATCH_2} - 100")
    math(EXPR day "1${dd} - 100")
    set(lengths 31 28 31 30 31 30 31 31 30 31 30 31)
    math(EXPR by4 "${year} % 4")
    math(EXPR by100 "${year} % 100")
    math(EXPR by400 "${year} % 400")
    if(by400 EQUAL 0 OR (by4 EQUAL 0 AND NOT by100 EQUAL 0))
        list(REMOVE_AT lengths 1)
        list(INSERT lengths 1 29)
    endif()
    if(month LESS 1 OR month GREATER 12)
        message(FATAL_ERROR "${date} is not a date")
    endif()
    math(EXPR index "${month} - 1")
    list(GET lengths ${index} length)
    if(day LESS 1 OR day GREATER length)
        message(FATAL_ERROR "${date} is not a date")
    endif()
    _quenor_weekday(weekday ${year} ${month} ${day})
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(GET months ${index} month_name)
    set(${out} "${weekday}, ${dd} ${month_name} ${year} 12:00:00 +0000" PARENT_SCOPE)
endfunction()

# text as a Debian changelog item: "  * " and the words, wrapped at 80
# characters, further lines indented by four spaces.
function(_quenor_debian_item out text)
    quenor_list_characters(HIDE text)
    string(REGEX MATCHALL "[^ ]+" words "${text}")
    set(result "")
    set(line "  *")
    foreach(word IN LISTS words)
        string(LENGTH "${line} ${word}" length)
        if(length GREATER 80)
            string(APPEND result "${line}\n")
            set(line "   ")
        endif()
        string(APPEND line " ${word}")
    endforeach()
    set(result "${result}${line}\n")
    quenor_list_characters(SHOW result)
    set(${out} "${result}" PARENT_SCOPE)
endfunction()

# text with XML's special characters escaped and `code` marked as <code>.
function(_quenor_appstream_text out text)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    string(REGEX REPLACE "`([^`]*)`" "<code>\\1</code>" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(quenor_changelog file package maintainer)
    cmake_parse_arguments(ARG "" "DATE;DEBIAN;APPSTREAM" "" ${ARGN})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
    file(READ "${file}" text)
    # Lines one by one, without turning the text into a list: an item may hold
    # semicolons and brackets.
    string(APPEND text "\n## end\n")
    set(debian "")
    set(appstream "")
    set(version "")
    set(version_date "")
    set(item "")
    set(items_debian "")
    set(items_appstream "")
    set(category "")
    set(number 0)
    while(NOT text STREQUAL "")
        string(FIND "${text}" "\n" end)
        string(SUBSTRING "${text}" 0 ${end} line)
        math(EXPR next "${end} + 1")
        string(SUBSTRING "${text}" ${next} -1 text)
        math(EXPR number "${number} + 1")

        # A line that does not carry the current item on ends it.
        if(NOT item STREQUAL "" AND NOT line MATCHES "^  +[^ ]")
            if(NOT category STREQUAL "Added")
                set(item "${category}: ${item}")
            endif()
            string(REPLACE "`" "" plain "${item}")
            _quenor_debian_item(entry "${plain}")
            string(APPEND items_debian "${entry}")
            _quenor_appstream_text(entry "${item}")
            string(APPEND items_appstream "          <li>${entry}</li>\n")
            set(item "")
        endif()

        if(line MATCHES "^## ")
            if(NOT version STREQUAL "" AND NOT version STREQUAL "skip")
                if(items_debian STREQUAL "")
                    message(FATAL_ERROR "${file}: release ${version} lists no changes")
                endif()
                _quenor_rfc2822_date(stamp "${date}")
                string(APPEND debian "${package} (${version}) unstable; urgency=medium\n\n"
                       "${items_debian}\n -- ${maintainer}  ${stamp}\n\n")
                string(APPEND appstream
                       "    <release version=\"${version}\" date=\"${date}\">\n"
                       "      <description>\n        <ul>\n${items_appstream}"
                       "        </ul>\n      </description>\n    </release>\n")
            endif()
            set(items_debian "")
            set(items_appstream "")
            set(category "")
            if(line MATCHES "^## end$")
                break()
            elseif(line MATCHES "^## \\[?[Uu]nreleased\\]?")
                set(version skip)
            elseif(line MATCHES "^## \\[([0-9][0-9.]*)\\] - ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])$")
                set(version ${CMAKE_MATCH_1})
                set(date ${CMAKE_MATCH_2})
                if(version STREQUAL PROJECT_VERSION)
                    set(version_date ${date})
                endif()
            else()
                message(FATAL_ERROR
                        "${file}:${number}: a release is \"## [version] - YYYY-MM-DD\": ${line}")
            endif()
        elseif(version STREQUAL "" OR version STREQUAL "skip")
            # The introduction, or a section that is not a release.
        elseif(line MATCHES "^### (.+)$")
            set(category ${CMAKE_MATCH_1})
        elseif(line MATCHES "^- (.+)$")
            if(category STREQUAL "")
                message(FATAL_ERROR "${file}:${number}: an item before its \"### Category\"")
            endif()
            set(item "${CMAKE_MATCH_1}")
        elseif(line MATCHES "^  +(.+)$" AND NOT item STREQUAL "")
            string(APPEND item " ${CMAKE_MATCH_1}")
        elseif(NOT line STREQUAL "")
            message(FATAL_ERROR "${file}:${number}: neither a heading nor an item: ${line}")
        endif()
    endwhile()

    if(version_date STREQUAL "")
        message(FATAL_ERROR "${file} has no entry \"## [${PROJECT_VERSION}] - YYYY-MM-DD\" "
                            "for this version")
    endif()
    # One blank line between entries, none after the last.
    string(REGEX REPLACE "\n\n$" "\n" debian "${debian}")
    set(${ARG_DATE} "${version_date}" PARENT_SCOPE)
    set(${ARG_DEBIAN} "${debian}" PARENT_SCOPE)
    set(${ARG_APPSTREAM} "${appstream}" PARENT_SCOPE)
endfunction()
