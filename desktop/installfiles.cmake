# Run at install time: the desktop entry and the D-Bus service file name the installed
# program by its full path, so they are written for the prefix actually installed to
# (cmake --install --prefix, or CPack's /usr), not the one configured.
# Set by the caller: MNSX_DESKTOP_SOURCE_DIR, MNSX_BINDIR, MNSX_LIBEXECDIR, MNSX_DATADIR.

if(IS_ABSOLUTE "${MNSX_BINDIR}")
  set(program "${MNSX_BINDIR}/mnsx50")
else()
  set(program "${CMAKE_INSTALL_PREFIX}/${MNSX_BINDIR}/mnsx50")
endif()
if(IS_ABSOLUTE "${MNSX_LIBEXECDIR}")
  set(search_service "${MNSX_LIBEXECDIR}/mnsx-search-provider")
else()
  set(search_service "${CMAKE_INSTALL_PREFIX}/${MNSX_LIBEXECDIR}/mnsx-search-provider")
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
function(service_exec path variable)
  string(REPLACE "'" "'\\''" quoted "${path}")
  string(REPLACE "\\" "\\\\" quoted "${quoted}")
  set(${variable} "'${quoted}'" PARENT_SCOPE)
endfunction()
service_exec("${program}" MNSX_SERVICE_EXEC)
service_exec("${search_service}" MNSX_SEARCH_SERVICE_EXEC)

set(data "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${MNSX_DATADIR}")
if(IS_ABSOLUTE "${MNSX_DATADIR}")
  set(data "$ENV{DESTDIR}${MNSX_DATADIR}")
endif()
foreach(file applications/org.mensurix.MNSX50.desktop dbus-1/services/org.mensurix.MNSX50.service
    dbus-1/services/org.mensurix.MNSX50.SearchProvider.service)
  get_filename_component(name "${file}" NAME)
  message(STATUS "Installing: ${data}/${file}")
  configure_file("${MNSX_DESKTOP_SOURCE_DIR}/${name}.in" "${data}/${file}" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${data}/${file}")
endforeach()
