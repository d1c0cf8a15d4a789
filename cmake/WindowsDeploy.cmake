# The files a Windows program needs beside it: Qt's DLLs, the platform plugin (platforms/), the
# native style (styles/), MinGW's C++ runtime and Qt's own translations (translations/).
# Copied after every link of TARGET, and listed, one path relative to the program's folder a line,
# in windows-dlls.txt beside it for the packages.
set(MORVANE_QT_TRANSLATIONS_DIR /usr/share/qt6/translations
    CACHE PATH "Where Qt's own translations are (qt6-translations-l10n)")
set(MORVANE_MINGW_RUNTIME_DIRS /usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib
    CACHE STRING "Where MinGW-w64's runtime DLLs are")

function(morvane_deploy_windows_dlls target)
    set(runtime "")
    foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
        find_file(MORVANE_DLL_${dll} ${dll} PATHS ${MORVANE_MINGW_RUNTIME_DIRS} NO_DEFAULT_PATH
            NO_CMAKE_FIND_ROOT_PATH)
        if(NOT MORVANE_DLL_${dll})
            message(FATAL_ERROR "${dll} not found in ${MORVANE_MINGW_RUNTIME_DIRS}")
        endif()
        list(APPEND runtime ${MORVANE_DLL_${dll}})
    endforeach()
    find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets PrintSupport)
    set(qt_dlls "")
    foreach(module Core Gui Widgets PrintSupport)
        list(APPEND qt_dlls $<TARGET_FILE:Qt6::${module}>)
    endforeach()
    set(out $<TARGET_FILE_DIR:${target}>)
    set(listing "")
    foreach(dll ${runtime})
        cmake_path(GET dll FILENAME name)
        string(APPEND listing "${name}\n")
    endforeach()
    foreach(module Core Gui Widgets PrintSupport)
        string(APPEND listing "Qt6${module}.dll\n")
    endforeach()
    string(APPEND listing "platforms/qwindows.dll\nstyles/qwindowsvistastyle.dll\n")
    # Qt's own texts (the standard buttons, the edit menu) in each language the program speaks,
    # from Debian's qt6-translations-l10n: the .qm files are the same on every platform. A Qt
    # whose DLLs lie beside the program takes the program's folder as its prefix, so translations/
    # there is where QLibraryInfo looks (checked under wine).
    file(GLOB ts_files ${PROJECT_SOURCE_DIR}/translations/morvane_*.ts)
    set(qt_translations "")
    foreach(ts ${ts_files})
        string(REGEX REPLACE ".*/morvane_(.*)\\.ts$" "\\1" language ${ts})
        set(qm ${MORVANE_QT_TRANSLATIONS_DIR}/qtbase_${language}.qm)
        if(EXISTS ${qm})
            list(APPEND qt_translations ${qm})
            string(APPEND listing "translations/qtbase_${language}.qm\n")
        endif()
    endforeach()
    set(copy_translations "")
    if(qt_translations)
        set(copy_translations COMMAND ${CMAKE_COMMAND} -E copy_if_different ${qt_translations}
            ${out}/translations)
    else()
        message(WARNING "No Qt translations in ${MORVANE_QT_TRANSLATIONS_DIR}: Qt's own texts "
            "stay in English (scripts/install-deps.sh installs qt6-translations-l10n)")
    endif()
    file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/windows-dlls.txt CONTENT "${listing}")
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E make_directory ${out}/platforms ${out}/styles
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${runtime} ${qt_dlls} ${out}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different
            $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> ${out}/platforms
        COMMAND ${CMAKE_COMMAND} -E copy_if_different
            $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> ${out}/styles
        COMMAND ${CMAKE_COMMAND} -E make_directory ${out}/translations
        ${copy_translations}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_BINARY_DIR}/windows-dlls.txt
            ${out}
        COMMENT "Copying the DLLs ${target} needs beside it" VERBATIM)
endfunction()
