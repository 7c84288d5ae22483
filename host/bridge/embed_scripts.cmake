# Writes a C++ source that holds the page scripts' text, so the executable carries them.
#   cmake -DOUTPUT=file.cpp -DBRIDGE=bridge.js -DRELAY=relay.js -DLINKS=link_interception.js
#         -P embed_scripts.cmake
set(delimiter "vellmoor_js")

function(embed_literal variable path out)
  file(READ "${path}" text)
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${path} contains the raw string delimiter )${delimiter}\"")
  endif()
  set(${out} "extern const std::string_view ${variable} = R\"${delimiter}(${text})${delimiter}\";\n" PARENT_SCOPE)
endfunction()

# Each placeholder must occur exactly once in its script, which fills it in at the end.
function(check_placeholders path)
  file(READ "${path}" text)
  foreach(placeholder IN LISTS ARGN)
    string(REPLACE "${placeholder}" "" without "${text}")
    string(LENGTH "${text}" before)
    string(LENGTH "${without}" after)
    string(LENGTH "${placeholder}" size)
    math(EXPR count "(${before} - ${after}) / ${size}")
    if(NOT count EQUAL 1)
      message(FATAL_ERROR "${path} must hold ${placeholder} exactly once, holds it ${count} times")
    endif()
  endforeach()
endfunction()

check_placeholders("${BRIDGE}" @ANSWER_FUNCTION@ @RUN_KEY@ @WINDOW_LABEL@)
check_placeholders("${RELAY}" @HANDLER_NAME@ @MAX_CALL_LENGTH@)

embed_literal(kBridgeScriptTemplate "${BRIDGE}" bridge)
embed_literal(kRelayScriptTemplate "${RELAY}" relay)
embed_literal(kLinkInterceptionScript "${LINKS}" links)
file(WRITE "${OUTPUT}.tmp" "// Generated from host/bridge/scripts by embed_scripts.cmake; do not edit.
#include \"bridge/page_scripts_embedded.h\"

namespace vellmoor::embedded {
${bridge}${relay}${links}}  // namespace vellmoor::embedded
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
