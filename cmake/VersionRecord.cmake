# The program's names and texts in one place: the Windows version record (.rc), the version header
# that the windows and the about window read, the desktop entry, the AppStream metainfo and the
# Debian package all take them from here. Included once by the top-level CMakeLists.txt, right
# after project(), which gives the version.

set(FILECASE_RESOURCES_DIR "${PROJECT_SOURCE_DIR}/resources")

set(FILECASE_APP_ID "example.pelmarch.OrvantaFileCase")
set(FILECASE_PRODUCT_NAME "Orvanta文件名大小写转换工具")
set(FILECASE_TRADEMARKS "Orvanta")
set(FILECASE_COMMENTS "build 20021203")
set(FILECASE_COMPANY "Pelmarch Software")
set(FILECASE_COPYRIGHT_YEARS "2002-2026")
set(FILECASE_COPYRIGHT "Copyright (C) ${FILECASE_COPYRIGHT_YEARS} ${FILECASE_COMPANY}")
set(FILECASE_CONTACT "${FILECASE_COMPANY} <support@pelmarch.example>")
# The day this version was released: the manual page and the package's changelog carry it.
set(FILECASE_RELEASE_DATE "2026-12-13")
set(FILECASE_RELEASE_DATE_RFC2822 "Sun, 13 Dec 2026 12:00:00 +0000")
set(FILECASE_INTERNAL_NAME "orvanta-filecase")
set(FILECASE_PACKAGE_NAME "${FILECASE_INTERNAL_NAME}")
set(FILECASE_ORIGINAL_FILENAME "orvanta-filecase.exe")
set(FILECASE_WEBSITE "https://www.pelmarch.example/")

# What the desktop and the package managers show, in English and in Simplified Chinese.
set(FILECASE_ENGLISH_NAME "Orvanta File Name Case Converter")
set(FILECASE_SUMMARY "Rename the selected files of a folder to lower or upper case")
set(FILECASE_SUMMARY_ZH "把文件夹中选定文件的文件名转换为小写或大写")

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
