# The Windows resources of a program (icon, hand cursor, version record) as a .rc file generated
# from resources/orvanta-filecase.rc.in with the values of VersionRecord.cmake.
include(${PROJECT_SOURCE_DIR}/cmake/VersionRecord.cmake)

# GNU windres drops a string whose UTF-8 bytes stand in the file as they are, but converts the same
# bytes written as octal escapes with the file's code page (65001). So the .rc gets every text
# value in that form: bytes from 0x80 up, quotes and backslashes escaped, ASCII as it is.
function(filecase_rc_escape_text input output)
    string(HEX "${input}" hex)
    string(LENGTH "${hex}" hex_length)
    set(escaped "")
    set(position 0)
    while(position LESS hex_length)
        string(SUBSTRING "${hex}" ${position} 2 byte_hex)
        math(EXPR byte "0x${byte_hex}")
        if(byte GREATER_EQUAL 128 OR byte EQUAL 34 OR byte EQUAL 92)
            math(EXPR high "${byte} / 64")
            math(EXPR middle "(${byte} / 8) % 8")
            math(EXPR low "${byte} % 8")
            string(APPEND escaped "\\${high}${middle}${low}")
        else()
            string(ASCII ${byte} character)
            string(APPEND escaped "${character}")
        endif()
        math(EXPR position "${position} + 2")
    endwhile()
    set(${output} "${escaped}" PARENT_SCOPE)
endfunction()

# Writes the program's .rc to `rc_file`.
function(filecase_generate_windows_rc rc_file)
    foreach(text_value PRODUCT_NAME TRADEMARKS COMMENTS COMPANY COPYRIGHT INTERNAL_NAME
            ORIGINAL_FILENAME VERSION_TEXT)
        filecase_rc_escape_text("${FILECASE_${text_value}}" FILECASE_${text_value})
    endforeach()
    configure_file(${FILECASE_RESOURCES_DIR}/orvanta-filecase.rc.in ${rc_file} @ONLY)
endfunction()
