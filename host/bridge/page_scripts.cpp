#include "bridge/page_scripts.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "bridge/page_scripts_embedded.h"

namespace vellmoor {

namespace {

// As a JS literal: JSON with everything outside ASCII escaped (so U+2028 and U+2029 too), and
// any byte that is not UTF-8 replaced rather than thrown over.
std::string js_literal(const nlohmann::json& value) {
  return value.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

std::string js_string(std::string_view text) {
  return js_literal(nlohmann::json(text));
}

struct Field {
  std::string_view placeholder;
  std::string text;
  std::size_t at = 0;
};

// Every placeholder is found in the template before anything is put in, so no inserted text
// can be taken for a placeholder. Each occurs once, in the template's last line.
template <std::size_t N>
std::string fill_in(std::string_view source, std::array<Field, N> fields) {
  for (auto& field : fields) {
    field.at = source.rfind(field.placeholder);
    if (field.at == std::string_view::npos) std::abort();
  }
  std::sort(fields.begin(), fields.end(),
            [](const Field& a, const Field& b) { return a.at < b.at; });
  std::string script;
  std::size_t copied = 0;
  for (const auto& field : fields) {
    script.append(source.substr(copied, field.at - copied)).append(field.text);
    copied = field.at + field.placeholder.size();
  }
  script.append(source.substr(copied));
  return script;
}

}  // namespace

std::string bridge_script(std::string_view run_key, std::string_view window_label) {
  return fill_in<3>(embedded::kBridgeScriptTemplate,
                    {{
                        {"@ANSWER_FUNCTION@", js_string(kAnswerFunctionName)},
                        {"@RUN_KEY@", js_string(run_key)},
                        {"@WINDOW_LABEL@", js_string(window_label)},
                    }});
}

std::string relay_script(RelayChannel channel) {
  return fill_in<2>(
      embedded::kRelayScriptTemplate,
      {{
          {"@HANDLER_NAME@",
           channel == RelayChannel::WebView2 ? std::string("null") : js_string(kBridgeHandlerName)},
          {"@MAX_CALL_LENGTH@", std::to_string(kMaxCallLength)},
      }});
}

std::string_view link_interception_script() {
  return embedded::kLinkInterceptionScript;
}

std::string answer_script(const Continuation& continuation, const Result<nlohmann::json>& answer) {
  const std::uint32_t id = answer.ok() ? continuation.resolve : continuation.reject;
  const std::string value = answer.ok() ? js_literal(*answer) : js_literal(answer.error());
  const std::string function = js_string(kAnswerFunctionName);
  return "(function(){var f=window[" + function + "];if(typeof f===\"function\")f(" +
         std::to_string(id) + "," + js_string(value) + ");})();";
}

}  // namespace vellmoor
