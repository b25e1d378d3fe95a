# The one way a test is registered with CTest, for every framework:
#
#   filecase_add_test(GTEST <file_test.cpp> [LABELS <label>...])
#   filecase_add_test(QTEST <file_test.cpp> [LABELS <label>...])
#   filecase_add_test(CHECK <name> COMMAND <command> [<arg>...] [LABELS <label>...])
#
# GTEST: a GoogleTest program of core/, forms/ or platform/ tests. On Linux every case becomes one
# CTest test named after the file's place in tests/ ("core.case_mapping_test.Suite.Case"); under
# Wine, where every start of Wine is costly, the whole program is one test ("<prefix>all").
# QTEST: a Qt Test program of ui/qt, run on the offscreen platform.
# CHECK: any other command, a shell script or a validator.
#
# Labels say where and how a test runs: `windows` (built and run by the Windows cross-build under
# Wine; a test without it is built for Linux only), `needs-root` (mounts file systems or starts
# servers, and skips itself with the reason when not root), `fault` (the fault suite), `qt`,
# `packaging`, `resources`, `sftp`. Select with `ctest -L <label>`.
function(filecase_add_test framework)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LABELS;COMMAND")
    list(GET arg_UNPARSED_ARGUMENTS 0 subject)
    if(WIN32 AND NOT "windows" IN_LIST arg_LABELS)
        return()
    endif()

    if(framework STREQUAL "CHECK")
        add_test(NAME ${subject} COMMAND ${arg_COMMAND})
        set_tests_properties(${subject} PROPERTIES LABELS "${arg_LABELS}")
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
