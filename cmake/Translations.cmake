# SPDX-License-Identifier: GPL-3.0-or-later
# The program's translations: Qt Linguist's lrelease compiles each .ts file
# into a .qm file that is embedded in TARGET as the resource
# :/translations/NAME.qm, uncompressed so that it is read where it lies.
# The host's tools serve the cross build for Windows as well.
find_program(ILVOR_LRELEASE NAMES lrelease lrelease-qt6
    HINTS /usr/lib/qt6/bin ${QT_HOST_PATH}/lib/qt6/bin ${QT_HOST_PATH}/bin NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_program(ILVOR_LUPDATE NAMES lupdate lupdate-qt6
    HINTS /usr/lib/qt6/bin ${QT_HOST_PATH}/lib/qt6/bin ${QT_HOST_PATH}/bin NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# ilvor_add_translations(TARGET file.ts...)
function(ilvor_add_translations target)
    set(qm_files)
    foreach(ts IN LISTS ARGN)
        get_filename_component(ts ${ts} ABSOLUTE)
        get_filename_component(name ${ts} NAME_WE)
        set(qm ${CMAKE_CURRENT_BINARY_DIR}/translations/${name}.qm)
        add_custom_command(OUTPUT ${qm}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/translations
            COMMAND ${ILVOR_LRELEASE} -silent -nounfinished -removeidentical ${ts} -qm ${qm}
            DEPENDS ${ts}
            COMMENT "Compiling the translation ${name}"
            VERBATIM)
        list(APPEND qm_files ${qm})
    endforeach()
    qt_add_resources(${target} ${target}_translations
        PREFIX /translations
        BASE ${CMAKE_CURRENT_BINARY_DIR}/translations
        OPTIONS -no-compress
        FILES ${qm_files})
endfunction()

# The target ilvor_lupdate brings the .ts files up to date with the sources'
# texts (run it after changing a text, then translate what it added):
# ilvor_lupdate(TS all.ts PLURAL_TS plurals-only.ts SOURCES folder...)
function(ilvor_lupdate)
    cmake_parse_arguments(ARG "" "TS;PLURAL_TS" "SOURCES" ${ARGN})
    add_custom_target(ilvor_lupdate
        COMMAND ${ILVOR_LUPDATE} -silent -no-obsolete -locations none -source-language ru_RU
            -target-language en_US ${ARG_SOURCES} -ts ${ARG_TS}
        COMMAND ${ILVOR_LUPDATE} -silent -no-obsolete -locations none -pluralonly -source-language ru_RU
            -target-language ru_RU ${ARG_SOURCES} -ts ${ARG_PLURAL_TS}
        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
        COMMENT "Bringing the translations up to date with the sources"
        VERBATIM)
endfunction()
