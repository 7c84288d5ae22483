// page_scripts_tool bridge KEY LABEL | links | answer RESOLVE REJECT ok|error JSON
// Writes one script to stdout, as the host would inject or run it.
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "base/json_strict.h"
#include "bridge/page_scripts.h"

int main(int argc, char** argv) {
  using namespace vellmoor;
  const std::string_view what = argc > 1 ? argv[1] : "";
  if (what == "bridge" && argc == 4) {
    std::cout << bridge_script(argv[2], argv[3]);
  } else if (what == "links" && argc == 2) {
    std::cout << link_interception_script();
  } else if (what == "answer" && argc == 6) {
    const Continuation continuation{static_cast<std::uint32_t>(std::stoul(argv[2])),
                                    static_cast<std::uint32_t>(std::stoul(argv[3]))};
    auto value = parse_json_strict(argv[5]);
    if (!value) {
      std::cerr << value.error() << '\n';
      return 2;
    }
    Result<nlohmann::json> answer = *value;
    if (std::string_view(argv[4]) == "error") answer = Error{value->get<std::string>()};
    std::cout << answer_script(continuation, answer);
  } else {
    std::cerr << "usage: page_scripts_tool bridge KEY LABEL | links |"
                 " answer RESOLVE REJECT ok|error JSON\n";
    return 2;
  }
  return 0;
}
