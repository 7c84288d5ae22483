# Packs the Windows launcher into its per-user installer, signing it when a certificate is given.
#
#   cmake -DSETTINGS=<file> -DVERSION=<x.y.z> -DSTAGE=<folder> -DOUTPUT=<file.msi>
#         [-DSIGN_CERT=<cert.pem> -DSIGN_KEY=<key.pem> [-DSIGN_TIMESTAMP=<url>]]
#         -P pack_msi.cmake
#
# SETTINGS is written by this folder's CMakeLists.txt: the tools and the files of the build.
# The executable is copied into STAGE and signed there; Microsoft's WebView2 loader is copied as
# it is, keeping Microsoft's own signature. wixl then packs STAGE into OUTPUT, and the package is
# signed last, so that its signature covers everything in it.
cmake_minimum_required(VERSION 3.25)

foreach(required IN ITEMS SETTINGS VERSION STAGE OUTPUT)
  if(NOT ${required})
    message(FATAL_ERROR "pack_msi: ${required} is not given")
  endif()
endforeach()
include("${SETTINGS}")
if(NOT VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+$")
  message(FATAL_ERROR "pack_msi: the version must be major.minor.patch, not '${VERSION}'")
endif()
if(NOT WIXL)
  message(FATAL_ERROR "pack_msi: wixl is needed to make the installer (Debian's wixl package)")
endif()
if(NOT MSIBUILD)
  message(FATAL_ERROR "pack_msi: msibuild is needed to make the installer (Debian's msitools)")
endif()
set(signing FALSE)
if(SIGN_CERT OR SIGN_KEY)
  if(NOT SIGN_CERT OR NOT SIGN_KEY)
    message(FATAL_ERROR "pack_msi: signing needs both a certificate and its key")
  endif()
  if(NOT OSSLSIGNCODE)
    message(FATAL_ERROR "pack_msi: osslsigncode is needed to sign (Debian's osslsigncode package)")
  endif()
  set(signing TRUE)
endif()

# Authenticode with SHA-256, the publisher's name and address shown by the system's prompts,
# and a time stamp when a server is given, so that the signature outlives the certificate.
function(sign in out)
  set(command ${OSSLSIGNCODE} sign -certs ${SIGN_CERT} -key ${SIGN_KEY} -h sha256
      -n "Vellmoor Launcher" -i ${WEBSITE})
  if(SIGN_TIMESTAMP)
    list(APPEND command -ts ${SIGN_TIMESTAMP})
  endif()
  file(REMOVE "${out}")
  execute_process(COMMAND ${command} -in ${in} -out ${out}
    RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(failed)
    message(FATAL_ERROR "pack_msi: signing ${in} failed:\n${said}")
  endif()
endfunction()

file(REMOVE_RECURSE "${STAGE}")
file(MAKE_DIRECTORY "${STAGE}")
if(signing)
  sign("${LAUNCHER_EXE}" "${STAGE}/vellmoor-launcher.exe")
else()
  file(COPY_FILE "${LAUNCHER_EXE}" "${STAGE}/vellmoor-launcher.exe")
endif()
file(COPY_FILE "${LOADER_DLL}" "${STAGE}/WebView2Loader.dll")
file(COPY_FILE "${ICON}" "${STAGE}/launcher.ico")

# The product code follows from the upgrade code and the version: each version is one product.
file(READ "${WXS}" wxs)
string(REGEX MATCH "UpgradeCode=\"([0-9A-F-]+)\"" _ "${wxs}")
if(NOT CMAKE_MATCH_1)
  message(FATAL_ERROR "pack_msi: no UpgradeCode in ${WXS}")
endif()
string(UUID product_code NAMESPACE ${CMAKE_MATCH_1} NAME "${VERSION}" TYPE SHA1 UPPER)

# wixl reads the files by names relative to the folder it runs in, and reports an attribute it
# does not know only as a warning: any word from it fails the build.
get_filename_component(output "${OUTPUT}" ABSOLUTE)
set(unsigned "${STAGE}/package.msi")
execute_process(
  COMMAND ${WIXL} --arch x64 --output ${unsigned}
          -D ProductCode=${product_code} -D Version=${VERSION} -D Website=${WEBSITE}
          -D LauncherExe=vellmoor-launcher.exe -D LoaderDll=WebView2Loader.dll
          -D IconFile=launcher.ico ${WXS}
  WORKING_DIRECTORY "${STAGE}"
  RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(failed OR NOT said STREQUAL "")
  message(FATAL_ERROR "pack_msi: wixl did not pack the installer cleanly:\n${said}")
endif()

# The Start menu shortcut's properties (its Application User Model ID, the same as the running
# launcher's, so that a pinned shortcut and the launcher's windows are one taskbar button): wixl
# writes no MsiShortcutProperty table, so it is added to what wixl packed, before the signature.
execute_process(COMMAND ${MSIBUILD} ${unsigned} -i ${SHORTCUT_PROPERTIES}
  RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(failed OR NOT said STREQUAL "")
  message(FATAL_ERROR "pack_msi: msibuild did not add the shortcut's properties:\n${said}")
endif()

if(signing)
  sign("${unsigned}" "${output}")
  file(REMOVE "${unsigned}")
else()
  file(RENAME "${unsigned}" "${output}")
  get_filename_component(name "${output}" NAME)
  message(STATUS "${name} is unsigned: no VELLMOOR_SIGN_CERT and VELLMOOR_SIGN_KEY were given")
endif()
