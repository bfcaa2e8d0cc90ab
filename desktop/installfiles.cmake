# Run at install time: the desktop entry and the D-Bus service file name the installed
# program by its full path, so they are written for the prefix actually installed to
# (cmake --install --prefix, or CPack's /usr), not the one configured.
# Set by the caller: MNSX_DESKTOP_SOURCE_DIR, MNSX_BINDIR, MNSX_DATADIR.

if(IS_ABSOLUTE "${MNSX_BINDIR}")
  set(program "${MNSX_BINDIR}/mnsx50")
else()
  set(program "${CMAKE_INSTALL_PREFIX}/${MNSX_BINDIR}/mnsx50")
endif()

# A desktop entry's Exec: one argument in double quotes, with ", `, $ and \ escaped
# by a backslash, every backslash then doubled by the string escapes, and % doubled.
string(REPLACE "\\" "\\\\\\\\" quoted "${program}")
string(REPLACE "\"" "\\\\\"" quoted "${quoted}")
string(REPLACE "`" "\\\\`" quoted "${quoted}")
string(REPLACE "$" "\\\\$" quoted "${quoted}")
string(REPLACE "%" "%%" quoted "${quoted}")
set(MNSX_DESKTOP_EXEC "\"${quoted}\"")

# The bus daemon reads its Exec with the string escapes of a desktop entry, then splits
# it as a shell would: single quotes keep everything but a single quote, which closes
# the quotes, is escaped and reopens them; then every backslash is doubled.
string(REPLACE "'" "'\\''" quoted "${program}")
string(REPLACE "\\" "\\\\" quoted "${quoted}")
set(MNSX_SERVICE_EXEC "'${quoted}'")

set(data "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${MNSX_DATADIR}")
if(IS_ABSOLUTE "${MNSX_DATADIR}")
  set(data "$ENV{DESTDIR}${MNSX_DATADIR}")
endif()
foreach(file applications/org.mensurix.MNSX50.desktop dbus-1/services/org.mensurix.MNSX50.service)
  get_filename_component(name "${file}" NAME)
  message(STATUS "Installing: ${data}/${file}")
  configure_file("${MNSX_DESKTOP_SOURCE_DIR}/${name}.in" "${data}/${file}" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${data}/${file}")
endforeach()
