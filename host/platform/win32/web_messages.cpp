/*
 * Turns one posted web message into a bridge call: the text and the engine's sender address must
 * both be read before the bridge sees anything.
 */
#include "platform/win32/web_messages.h"

#include "bridge/page_scripts.h"
#include "bridge/relayed_message.h"
#include "platform/win32/wide_text.h"

namespace vellmoor::win32 {

void on_web_message(ICoreWebView2WebMessageReceivedEventArgs* args, const std::string& label,
                    const std::string& shown_url, Bridge& bridge, const RunPageScript& run_script) {
  LPWSTR text = nullptr;
  if (FAILED(args->TryGetWebMessageAsString(&text)) || !text) return;  // the relay posts text only
  const std::string posted = take_string(text);
  LPWSTR source = nullptr;
  if (FAILED(args->get_Source(&source))) return;
  const std::string sender = take_string(source);
  bridge.handle_relayed(
      read_web_message(posted, sender, shown_url), label,
      [run_script](const Continuation& continuation, Result<nlohmann::json> answer) {
        // Both scripts carry the same continuation, so whichever reaches the page settles the same
        // call, and it settles even if the real answer is lost.
        run_script(answer_script(continuation, answer),
                   answer_script(continuation, Error{kLostAnswer}));
      });
}

}  // namespace vellmoor::win32
