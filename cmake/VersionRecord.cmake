# The program's names and texts in one place: the Windows version record (.rc), the version header
# that the windows and the about window read, the desktop entry, the AppStream metainfo and the
# Debian package all take them from here. Included once by the top-level CMakeLists.txt, right
# after project(), which gives the version.

set(FILECASE_RESOURCES_DIR "${PROJECT_SOURCE_DIR}/resources")

set(FILECASE_APP_ID "example.pelmarch.OrvantaFileCase")
set(FILECASE_PRODUCT_NAME "Orvanta文件名大小写转换工具")
set(FILECASE_TRADEMARKS "Orvanta")
set(FILECASE_COMPANY "Pelmarch Software")
set(FILECASE_COPYRIGHT_YEARS "2002-2026")
set(FILECASE_COPYRIGHT "Copyright (C) ${FILECASE_COPYRIGHT_YEARS} ${FILECASE_COMPANY}")
set(FILECASE_CONTACT "${FILECASE_COMPANY} <support@pelmarch.example>")
# The day this version was released, the one date of the program: the version record's build
# ("build YYYYMMDD"), the manual page, the package's changelog and the AppStream release all take
# it from here, and the packaging test checks that they agree.
set(FILECASE_RELEASE_DATE "2002-12-03")
string(REGEX MATCH "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$" date_parts
    "${FILECASE_RELEASE_DATE}")
if(NOT date_parts)
    message(FATAL_ERROR "FILECASE_RELEASE_DATE must be YYYY-MM-DD: ${FILECASE_RELEASE_DATE}")
endif()
set(release_year ${CMAKE_MATCH_1})
math(EXPR release_month "1${CMAKE_MATCH_2} - 100")
math(EXPR release_day "1${CMAKE_MATCH_3} - 100")
set(FILECASE_COMMENTS "build ${CMAKE_MATCH_1}${CMAKE_MATCH_2}${CMAKE_MATCH_3}")
# The day of the week (Sakamoto's method, 0 = Sunday) for the changelog's RFC 2822 date.
math(EXPR month_index "${release_month} - 1")
set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
list(GET month_offsets ${month_index} month_offset)
set(weekday_year ${release_year})
if(release_month LESS 3)
    math(EXPR weekday_year "${release_year} - 1")
endif()
math(EXPR weekday "(${weekday_year} + ${weekday_year} / 4 - ${weekday_year} / 100 \
    + ${weekday_year} / 400 + ${month_offset} + ${release_day}) % 7")
set(weekday_names Sun Mon Tue Wed Thu Fri Sat)
list(GET weekday_names ${weekday} weekday_name)
set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET month_names ${month_index} month_name)
set(FILECASE_RELEASE_DATE_RFC2822
    "${weekday_name}, ${release_day} ${month_name} ${release_year} 12:00:00 +0000")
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

# The sizes of the icon's pictures (resources/generate_images.py draws them all from one drawing):
# the hicolor theme's folders on Linux, the .ico's images on Windows.
set(FILECASE_ICON_SIZES 16 24 32 48 64 128 256)
set(FILECASE_ICO_FILE "${FILECASE_RESOURCES_DIR}/icons/orvanta-filecase.ico")
set(FILECASE_CUR_FILE "${FILECASE_RESOURCES_DIR}/cursors/hand.cur")
