# Text that is to be split into a CMake list (of lines, of words) would lose
# its semicolons, which separate the items, and its brackets, which join
# them. quenor_list_characters(HIDE <var>) stands them aside as the control
# characters 1 to 3; quenor_list_characters(SHOW <var>) brings them back.
function(quenor_list_characters direction var)
    set(text "${${var}}")
    set(code 0)
    foreach(character ";" "[" "]")
        math(EXPR code "${code} + 1")
        string(ASCII ${code} stand_in)
        if(direction STREQUAL "HIDE")
            string(REPLACE "${character}" "${stand_in}" text "${text}")
        else()
            string(REPLACE "${stand_in}" "${character}" text "${text}")
        endif()
    endforeach()
    set(${var} "${text}" PARENT_SCOPE)
endfunction()
