# The one way a test is registered with CTest, for every framework, called from the one list in
# tests/CMakeLists.txt:
#
#   filecase_add_test(GTEST <file_test.cpp> [LABELS <label>...] [LINKS <target>...]
#                     [DEFINES <definition>...] [DEPENDS <target>...])
#   filecase_add_test(QTEST <file_test.cpp> [LABELS ...] [LINKS ...] [DEFINES ...] [DEPENDS ...])
#   filecase_add_test(CHECK <name> COMMAND <command> [<arg>...] [LABELS <label>...])
#
# GTEST: a GoogleTest program. On Linux every case becomes one CTest test named after the file's
# place in tests/ ("core.case_mapping_test.Suite.Case"); under Wine, where every start of Wine is
# costly, the whole program is one test ("<prefix>all"). A test under ui/win32/ is a test program
# of the Windows windows and links them.
# QTEST: a Qt Test program of ui/qt, run on the offscreen platform.
# CHECK: any other command, a shell script or a validator.
#
# Where a test runs follows from its folder and its labels: a file under a posix/ or win32/ folder
# is built only for that system, ui/qt/ and ui/win32/ only with that front end; on Windows only
# what is labelled `windows` is built (and run under Wine). The labels: `windows`, `needs-root`
# (mounts file systems or starts servers, and skips itself with the reason when not root), `fault`
# (the fault suite), `qt`, `packaging`, `resources`, `sftp`, `accessibility`. Select with
# `ctest -L <label>`.
function(filecase_add_test framework)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LABELS;COMMAND;LINKS;DEFINES;DEPENDS")
    list(GET arg_UNPARSED_ARGUMENTS 0 subject)
    if(WIN32 AND NOT "windows" IN_LIST arg_LABELS)
        return()
    endif()
    # The system and the front end a test is for, from its folder.
    if(subject MATCHES "(^|/)posix/" AND NOT FILECASE_PLATFORM STREQUAL "posix")
        return()
    endif()
    if(subject MATCHES "(^|/)win32/" AND NOT FILECASE_PLATFORM STREQUAL "win32")
        return()
    endif()
    if(subject MATCHES "^ui/" AND NOT FILECASE_BUILD_UI)
        return()
    endif()
    if(framework STREQUAL "QTEST" AND WIN32)
        return()
    endif()

    if(framework STREQUAL "CHECK")
        add_test(NAME ${subject} COMMAND ${arg_COMMAND})
        # A check skips itself with exit status 77 where the machine cannot run it.
        set_tests_properties(${subject} PROPERTIES LABELS "${arg_LABELS}" SKIP_RETURN_CODE 77)
        return()
    endif()

    # The test's name and target follow its place under tests/: tests/platform/win32/x_test.cpp is
    # "platform.win32.x_test", target platform_win32_x_test.
    get_filename_component(test_file ${subject} ABSOLUTE)
    file(RELATIVE_PATH relative ${FILECASE_TESTS_DIR} ${test_file})
    string(REGEX REPLACE "\\.cpp$" "" relative "${relative}")
    string(REPLACE "/" "." test_name "${relative}")
    string(REPLACE "/" "_" target "${relative}")

    add_executable(${target} ${test_file})
    if(subject MATCHES "^ui/win32/")
        target_link_libraries(${target} PRIVATE ui_win32)
    endif()
    if(arg_LINKS)
        target_link_libraries(${target} PRIVATE ${arg_LINKS})
    endif()
    if(arg_DEFINES)
        target_compile_definitions(${target} PRIVATE ${arg_DEFINES})
    endif()
    if(arg_DEPENDS)
        add_dependencies(${target} ${arg_DEPENDS})
    endif()
    if(framework STREQUAL "GTEST")
        target_link_libraries(${target} PRIVATE test_support GTest::gtest_main GTest::gmock
            project_options)
        if(WIN32)
            add_test(NAME ${test_name}.all COMMAND ${target})
            set_tests_properties(${test_name}.all PROPERTIES TIMEOUT 300 LABELS "${arg_LABELS}")
        else()
            # The discovered tests' properties pass through a generated script as one list, so
            # the separators of a list of labels are escaped to keep it one value.
            string(REPLACE ";" "\\;" labels "${arg_LABELS}")
            gtest_discover_tests(${target} TEST_PREFIX "${test_name}." DISCOVERY_MODE PRE_TEST
                PROPERTIES TIMEOUT 300 LABELS "${labels}")
        endif()
    elseif(framework STREQUAL "QTEST")
        target_link_libraries(${target} PRIVATE ui_qt test_support Qt6::Test project_options)
        set(labels qt ${arg_LABELS})
        add_test(NAME ${test_name} COMMAND ${target})
        # A run keeps its journal in the user's state folder: the tests' windows keep theirs in
        # the build folder, never in the home of whoever runs the tests.
        set_tests_properties(${test_name} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_STATE_HOME=${PROJECT_BINARY_DIR}/test-state"
            TIMEOUT 300 LABELS "${labels}")
    else()
        message(FATAL_ERROR "filecase_add_test: unknown framework ${framework}")
    endif()
endfunction()
