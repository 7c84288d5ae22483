# Writes a C++ source that holds the page scripts' text, so the executable carries them.
#   cmake -DOUTPUT=file.cpp -DBRIDGE=bridge.js -DLINKS=link_interception.js -P embed_scripts.cmake
set(delimiter "vellmoor_js")

function(embed_literal variable path out)
  file(READ "${path}" text)
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${path} contains the raw string delimiter )${delimiter}\"")
  endif()
  set(${out} "extern const std::string_view ${variable} = R\"${delimiter}(${text})${delimiter}\";\n" PARENT_SCOPE)
endfunction()

file(READ "${BRIDGE}" bridge_text)
foreach(placeholder @HANDLER_NAME@ @ANSWER_FUNCTION@ @RUN_KEY@ @WINDOW_LABEL@)
  string(REPLACE "${placeholder}" "" without "${bridge_text}")
  string(LENGTH "${bridge_text}" before)
  string(LENGTH "${without}" after)
  string(LENGTH "${placeholder}" size)
  math(EXPR count "(${before} - ${after}) / ${size}")
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${BRIDGE} must hold ${placeholder} exactly once, holds it ${count} times")
  endif()
endforeach()

embed_literal(kBridgeScriptTemplate "${BRIDGE}" bridge)
embed_literal(kLinkInterceptionScript "${LINKS}" links)
file(WRITE "${OUTPUT}.tmp" "// Generated from host/bridge/scripts by embed_scripts.cmake; do not edit.
#include \"bridge/page_scripts_embedded.h\"

namespace vellmoor::embedded {
${bridge}${links}}  // namespace vellmoor::embedded
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
