# Writes the desktop entry at install time rather than at configure time, so that its Path names the
# chime folder under the prefix really installed to: `cmake --install --prefix` may change it, and
# cpack stages the package under its own prefix.
if(IS_ABSOLUTE "${MORVANE_DATADIR}")
    set(datadir "${MORVANE_DATADIR}")
else()
    set(datadir "${CMAKE_INSTALL_PREFIX}/${MORVANE_DATADIR}")
endif()
set(MORVANE_CHIME_DIR "${datadir}/morvane")
# One staging folder per destination, so that installs to different places may run at once.
string(MD5 destination "$ENV{DESTDIR}${datadir}")
set(staged "${MORVANE_DESKTOP_STAGING}/${destination}/morvane.desktop")
configure_file("${MORVANE_DESKTOP_TEMPLATE}" "${staged}" @ONLY)
file(INSTALL DESTINATION "${datadir}/applications" TYPE FILE FILES "${staged}")
