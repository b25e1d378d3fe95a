# The Windows download: the portable zip and the NSIS installer, made by the windows-download
# target from the built program. scripts/package-windows builds it from a Release build into dist/.
# Included at the end of the top-level CMakeLists.txt on Windows, once the program's target exists.
if(NOT TARGET orvanta-filecase)
    return()
endif()

set(windows_resources ${FILECASE_RESOURCES_DIR}/windows)
set(download_dir ${PROJECT_BINARY_DIR}/download)
configure_file(${windows_resources}/installer.nsi.in ${download_dir}/installer.nsi @ONLY)
configure_file(${windows_resources}/readme.txt.in ${download_dir}/readme.txt @ONLY)

find_program(FILECASE_MAKENSIS makensis)
find_program(FILECASE_ZIP zip)
set(FILECASE_STRIP ${CMAKE_STRIP})
set(FILECASE_DOWNLOAD_DIR ${download_dir})
set(FILECASE_DOWNLOAD_ZIP ${download_dir}/${FILECASE_DIST_BASENAME}-win32.zip)
set(FILECASE_DOWNLOAD_SETUP ${download_dir}/${FILECASE_DIST_BASENAME}-setup.exe)

add_custom_target(windows-download
    COMMAND bash ${windows_resources}/make_download.sh ${FILECASE_STRIP}
        $<TARGET_FILE:orvanta-filecase> ${download_dir}/readme.txt ${download_dir}/installer.nsi
        ${download_dir} ${FILECASE_DIST_BASENAME}
    DEPENDS orvanta-filecase ${windows_resources}/make_download.sh
    BYPRODUCTS ${FILECASE_DOWNLOAD_ZIP} ${FILECASE_DOWNLOAD_SETUP}
    COMMENT "Making the portable zip and the installer"
    VERBATIM)
