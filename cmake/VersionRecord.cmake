# The values of the version record, the version header and the desktop metadata, in one place:
# resources/CMakeLists.txt (the program) and tests/platform/win32/CMakeLists.txt (the version
# record test) both include this file. The version comes from project().

set(FILECASE_RESOURCES_DIR "${PROJECT_SOURCE_DIR}/resources")

set(FILECASE_APP_ID "example.pelmarch.OrvantaFileCase")
set(FILECASE_PRODUCT_NAME "Orvanta文件名大小写转换工具")
set(FILECASE_TRADEMARKS "Orvanta")
set(FILECASE_COMMENTS "build 20021203")
set(FILECASE_COMPANY "Pelmarch Software")
set(FILECASE_COPYRIGHT_YEARS "2002-2026")
set(FILECASE_COPYRIGHT "Copyright (C) ${FILECASE_COPYRIGHT_YEARS} ${FILECASE_COMPANY}")
set(FILECASE_CONTACT "${FILECASE_COMPANY} <support@pelmarch.example>")
set(FILECASE_PACKAGE_NAME "orvanta-filecase")
# The day this version was released: the manual page and the package's changelog carry it.
set(FILECASE_RELEASE_DATE "2026-12-13")
set(FILECASE_RELEASE_DATE_RFC2822 "Sun, 13 Dec 2026 12:00:00 +0000")
set(FILECASE_INTERNAL_NAME "orvanta-filecase")
set(FILECASE_ORIGINAL_FILENAME "orvanta-filecase.exe")
set(FILECASE_WEBSITE "https://www.pelmarch.example/")

# The version as the version labels write it: major "." minor revision, each plain decimal
# ("1.00" for 1.0.0); the numeric record has four parts, the last one the tweak (0 when absent).
set(FILECASE_VERSION_TEXT
    "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}${PROJECT_VERSION_PATCH}")
set(version_tweak "${PROJECT_VERSION_TWEAK}")
if(version_tweak STREQUAL "")
    set(version_tweak 0)
endif()
set(FILECASE_VERSION_COMMAS
    "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},${version_tweak}")
set(FILECASE_VERSION_DOTS
    "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.${version_tweak}")

# The Windows download: where the installer puts the program, and the key of its entry in
# Add/Remove Programs.
set(FILECASE_INSTALL_FOLDER "Orvanta FileCase")
set(FILECASE_UNINSTALL_KEY "OrvantaFileCase")
set(FILECASE_DIST_BASENAME "orvanta-filecase-${PROJECT_VERSION}")

set(FILECASE_ICO_FILE "${FILECASE_RESOURCES_DIR}/icons/orvanta-filecase.ico")
set(FILECASE_CUR_FILE "${FILECASE_RESOURCES_DIR}/cursors/hand.cur")
