# The core's libraries for the Windows build, compiled from the registries' own copies: none is
# vendored. tools/setup.sh fetches what the system's packages do not hold into
# VELLMOOR_WINDOWS_DEPS (outside the work tree).
if(DEFINED ENV{VELLMOOR_WINDOWS_DEPS})
  set(deps_default "$ENV{VELLMOOR_WINDOWS_DEPS}")
else()
  set(deps_default "$ENV{HOME}/.cache/vellmoor-launcher")
endif()
set(VELLMOOR_WINDOWS_DEPS "${deps_default}" CACHE PATH
    "Folder of the Windows build's fetched dependencies (tools/setup.sh)")

# nlohmann-json is header-only: Debian's headers, through a folder that holds nothing else, so
# that the cross compiler never sees the rest of the build machine's /usr/include.
set(json_include "${CMAKE_BINARY_DIR}/deps/json-include")
file(MAKE_DIRECTORY "${json_include}")
if(NOT EXISTS "/usr/include/nlohmann/json.hpp")
  message(FATAL_ERROR "nlohmann-json3-dev is not installed (tools/setup.sh)")
endif()
file(CREATE_LINK /usr/include/nlohmann "${json_include}/nlohmann" SYMBOLIC)
add_library(vellmoor_nlohmann_json INTERFACE)
target_include_directories(vellmoor_nlohmann_json SYSTEM INTERFACE "${json_include}")
add_library(nlohmann_json::nlohmann_json ALIAS vellmoor_nlohmann_json)

# Brotli from Debian's source package.
set(brotli_source "${VELLMOOR_WINDOWS_DEPS}/brotli")
if(NOT EXISTS "${brotli_source}/CMakeLists.txt")
  message(FATAL_ERROR "No Brotli sources in ${brotli_source} (tools/setup.sh fetches them)")
endif()
set(BROTLI_DISABLE_TESTS ON CACHE BOOL "" FORCE)
# Both projects still begin in the old way; their warnings are theirs, not this build's.
set(CMAKE_POLICY_DEFAULT_CMP0048 NEW)
add_subdirectory("${brotli_source}" "${CMAKE_BINARY_DIR}/deps/brotli" EXCLUDE_FROM_ALL SYSTEM)
foreach(library IN ITEMS brotlicommon-static brotlidec-static brotlienc-static)
  target_compile_options(${library} PRIVATE -w)
endforeach()
add_library(vellmoor_brotli INTERFACE)
target_link_libraries(vellmoor_brotli INTERFACE brotlidec-static brotlienc-static)
target_include_directories(vellmoor_brotli SYSTEM INTERFACE "${brotli_source}/c/include")
add_library(PkgConfig::BROTLI ALIAS vellmoor_brotli)

# GoogleTest from the sources Debian's googletest package ships.
if(VELLMOOR_BUILD_TESTS)
  set(gtest_source /usr/src/googletest)
  if(NOT EXISTS "${gtest_source}/CMakeLists.txt")
    message(FATAL_ERROR "No GoogleTest sources in ${gtest_source} (tools/setup.sh)")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory("${gtest_source}" "${CMAKE_BINARY_DIR}/deps/googletest" EXCLUDE_FROM_ALL SYSTEM)
  foreach(library IN ITEMS gtest gtest_main gmock gmock_main)
    if(NOT TARGET GTest::${library})
      add_library(GTest::${library} ALIAS ${library})
    endif()
  endforeach()
endif()

# The WebView2 SDK, restored from NuGet at the version tools/webview2/webview2-sdk.csproj pins.
file(STRINGS "${PROJECT_SOURCE_DIR}/tools/webview2/webview2-sdk.csproj" sdk_line
     REGEX "Include=\"Microsoft.Web.WebView2\"")
string(REGEX REPLACE ".*Version=\"\\[([^]]+)\\]\".*" "\\1" VELLMOOR_WEBVIEW2_VERSION "${sdk_line}")
set(VELLMOOR_WEBVIEW2_SDK
    "${VELLMOOR_WINDOWS_DEPS}/nuget/microsoft.web.webview2/${VELLMOOR_WEBVIEW2_VERSION}")
if(NOT EXISTS "${VELLMOOR_WEBVIEW2_SDK}/build/native/include/WebView2.h")
  message(FATAL_ERROR "No WebView2 SDK in ${VELLMOOR_WEBVIEW2_SDK} (tools/setup.sh fetches it)")
endif()
# Headers only: the loader DLL is loaded at run time from beside the executable, never imported.
add_library(vellmoor_webview2_sdk INTERFACE)
target_include_directories(vellmoor_webview2_sdk SYSTEM INTERFACE
  "${VELLMOOR_WEBVIEW2_SDK}/build/native/include")
# The oldest runtime this SDK works with, which environment options name.
file(STRINGS "${VELLMOOR_WEBVIEW2_SDK}/build/native/include/WebView2EnvironmentOptions.h" target_line
     REGEX "define CORE_WEBVIEW_TARGET_PRODUCT_VERSION")
string(REGEX REPLACE ".*L\"([0-9.]+)\".*" "\\1" target_version "${target_line}")
if(NOT target_version MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+$")
  message(FATAL_ERROR "No target runtime version in the WebView2 SDK's headers")
endif()
target_compile_definitions(vellmoor_webview2_sdk INTERFACE
  VELLMOOR_WEBVIEW2_TARGET_VERSION=L"${target_version}")
set(VELLMOOR_WEBVIEW2_LOADER "${VELLMOOR_WEBVIEW2_SDK}/build/native/x64/WebView2Loader.dll")
