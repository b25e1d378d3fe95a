# Installing the program, the Debian package, and the tests that check the installed files.
# Included at the end of the top-level CMakeLists.txt, once every target exists.
include(GNUInstallDirs)

set(FILECASE_PACKAGE_NAME "orvanta-filecase")

if(TARGET orvanta-filecase)
    install(TARGETS orvanta-filecase RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    # The icon, the hand cursor and the version record go into the Windows program file.
    if(WIN32 AND DEFINED FILECASE_RC_FILE)
        enable_language(RC)
        target_sources(orvanta-filecase PRIVATE ${FILECASE_RC_FILE})
    endif()
endif()

set(CPACK_PACKAGE_NAME "${FILECASE_PACKAGE_NAME}")
set(CPACK_PACKAGE_VENDOR "Pelmarch Software")
set(CPACK_PACKAGE_CONTACT "Pelmarch Software <support@pelmarch.example>")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Renames the selected files of a folder to lower or upper case")
set(CPACK_PACKAGE_DESCRIPTION
    "Orvanta文件名大小写转换工具: pick a folder and some of its files, or all of them, and rename them to the lower-case or upper-case form of their names.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.pelmarch.example/")
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/packages")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR "DEB")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# Depends is computed by dpkg-shlibdeps from the libraries the program links against.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The website link goes to the desktop's handler for web addresses.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)

if(FILECASE_BUILD_TESTS AND FILECASE_BUILD_UI)
    set(resources_dir ${PROJECT_SOURCE_DIR}/resources)

    # Paths and the version number that the resources test compares against.
    if(TARGET ui_resources_test)
        target_compile_definitions(ui_resources_test PRIVATE
            FILECASE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
            FILECASE_RC_FILE="${FILECASE_RC_FILE}"
            FILECASE_PROJECT_VERSION="${PROJECT_VERSION}")
    endif()

    # The committed icon and cursor are exactly what their generator draws.
    find_program(FILECASE_PYTHON3 NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
    find_program(FILECASE_PYTHON3 NAMES python3)
    if(FILECASE_PYTHON3)
        add_test(NAME resources.images_match_generator
            COMMAND bash ${resources_dir}/check_images.sh ${FILECASE_PYTHON3} ${resources_dir})
    endif()

    # The desktop entry and the metainfo pass the freedesktop.org and AppStream validators.
    find_program(FILECASE_DESKTOP_FILE_VALIDATE desktop-file-validate)
    find_program(FILECASE_APPSTREAMCLI appstreamcli)
    if(FILECASE_DESKTOP_FILE_VALIDATE)
        add_test(NAME resources.desktop_entry_valid
            COMMAND ${FILECASE_DESKTOP_FILE_VALIDATE}
                ${resources_dir}/${FILECASE_APP_ID}.desktop)
    endif()
    if(FILECASE_APPSTREAMCLI)
        add_test(NAME resources.metainfo_valid
            COMMAND ${FILECASE_APPSTREAMCLI} validate --no-net
                ${FILECASE_RESOURCES_GENERATED_DIR}/${FILECASE_APP_ID}.metainfo.xml)
    endif()

    # The .deb: built with CPack from the finished build, unpacked into a scratch root (the Linux
    # program only).
    if(TARGET orvanta-filecase AND NOT WIN32)
        add_test(NAME packaging.deb_installs_every_file
            COMMAND bash ${resources_dir}/check_package.sh ${PROJECT_BINARY_DIR}
                ${FILECASE_APP_ID} ${FILECASE_PACKAGE_NAME} ${PROJECT_VERSION})
        set_tests_properties(packaging.deb_installs_every_file PROPERTIES
            TIMEOUT 600 RUN_SERIAL ON)
    endif()
endif()
