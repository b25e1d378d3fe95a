# Installing the program, the Debian package, and the tests that check the installed files.
# Included at the end of the top-level CMakeLists.txt, once every target exists.
include(GNUInstallDirs)
# The names and texts come from cmake/VersionRecord.cmake.

if(TARGET orvanta-filecase)
    install(TARGETS orvanta-filecase RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# What Debian asks of every package besides the program: a manual page, the copyright file and
# the changelog, the compressed ones made reproducibly (gzip -n) at build time.
if(TARGET orvanta-filecase AND NOT WIN32)
    set(linux_resources ${PROJECT_SOURCE_DIR}/resources/linux)
    set(doc_dir ${PROJECT_BINARY_DIR}/debian-doc)
    configure_file(${linux_resources}/orvanta-filecase.1.in ${doc_dir}/orvanta-filecase.1 @ONLY)
    configure_file(${linux_resources}/copyright.in ${doc_dir}/copyright @ONLY)
    configure_file(${linux_resources}/changelog.in ${doc_dir}/changelog @ONLY)
    foreach(plain orvanta-filecase.1 changelog)
        add_custom_command(OUTPUT ${doc_dir}/${plain}.gz
            COMMAND gzip -n -9 -c ${doc_dir}/${plain} > ${doc_dir}/${plain}.gz
            DEPENDS ${doc_dir}/${plain}
            VERBATIM)
    endforeach()
    add_custom_target(debian_doc ALL
        DEPENDS ${doc_dir}/orvanta-filecase.1.gz ${doc_dir}/changelog.gz)
    # Building the program alone (scripts/run) leaves everything the package installs in place, so
    # cpack works right after it.
    add_dependencies(orvanta-filecase debian_doc)
    install(FILES ${doc_dir}/orvanta-filecase.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${doc_dir}/copyright ${doc_dir}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${FILECASE_PACKAGE_NAME})
endif()

set(CPACK_PACKAGE_NAME "${FILECASE_PACKAGE_NAME}")
set(CPACK_PACKAGE_VENDOR "${FILECASE_COMPANY}")
set(CPACK_PACKAGE_CONTACT "${FILECASE_CONTACT}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${FILECASE_SUMMARY}")
# Lines of the long description stay under 80 columns, as Debian's tools want them.
set(CPACK_PACKAGE_DESCRIPTION "${FILECASE_PRODUCT_NAME} is a desktop program, in Chinese, that
renames the selected files of a folder, or all of them, to the all-lower-case
or all-upper-case form of their whole names. Each file goes through a
temporary name, a rename never replaces an existing file, and files that could
not be renamed are listed with the reason.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${FILECASE_WEBSITE}")
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/packages")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR "DEB")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# Depends is computed by dpkg-shlibdeps from the libraries the program links against.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Every caption is Chinese: without a CJK font the window shows boxes, so one is a dependency.
# The rest make promises of the window work without being needed to start it: the website link
# (the desktop's handler for web addresses), the dialogs' Chinese buttons (Qt's translations) and
# mapping a network drive (GVfs with its FUSE bridge).
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-arphic-uming | fonts-noto-cjk | fonts-wqy-zenhei | fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "xdg-utils, qt6-translations-l10n, gvfs-backends, gvfs-fuse, libglib2.0-bin")
include(CPack)
