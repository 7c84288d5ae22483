// The commands in which a process behind the views fails, and a hung page answers again.
#include "commands.h"
#include "connection.h"
#include "controller.h"
#include "enum_names.h"
#include "environment.h"
#include "process_failed_args.h"
#include "web_view.h"

namespace stand_in {

namespace {

using vellmoor::win32::ComPtr;

// The arguments object is held here for the whole raise, so it outlives the handlers' calls.
void raise_process_failed(WebView& view, COREWEBVIEW2_PROCESS_FAILED_KIND kind,
                          COREWEBVIEW2_PROCESS_FAILED_REASON reason) {
  auto args = ComPtr<ProcessFailedArgs>::adopt(new ProcessFailedArgs(kind, reason));
  view.m_ProcessFailed.raise(static_cast<ICoreWebView2*>(&view), args.get());
}

}  // namespace

// Both names are checked before anything changes, so a command with an unknown kind or reason
// leaves the view as it was.
void command_process_failed(const nlohmann::json& command, Reply reply) {
  WebView* view = commanded_view(command, reply);
  if (!view) return;
  const auto kind = process_failed_kind(command.at("kind").get<std::string>());
  if (!kind) return reply.error("no such process failure: " + command.at("kind").dump());
  // The reason may be left out and then counts as UNEXPECTED; the kind may not, since `at` throws
  // when the key is absent.
  const auto reason = process_failed_reason(command.value("reason", "UNEXPECTED"));
  if (!reason) return reply.error("no such failure reason: " + command.at("reason").dump());
  switch (*kind) {
    case COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED: {
      // Every view of the browser process, in every environment of its data folder, hears of
      // it; then they and those environments are dead.
      std::vector<ComPtr<Environment>> held;
      // Views are remembered by number, not by pointer, because a handler run below may close any
      // of them. The environments are held by reference instead, so they still exist when they are
      // told to die at the end.
      std::vector<int> numbers;
      for (Environment* environment : environments_sharing(view->environment()->data_folder())) {
        held.emplace_back(environment);
        for (WebView* each : views_of(environment))
          if (each->alive()) numbers.push_back(each->number());
      }
      // All views are told before any is killed, so a handler for the first view still finds the
      // others alive. Each view is looked up again in case an earlier handler closed it.
      for (int each : numbers) {
        WebView* sharing = find_view(each);
        if (sharing && sharing->alive()) raise_process_failed(*sharing, *kind, *reason);
      }
      for (int each : numbers) {
        // A view with a controller dies through it; one without is told directly.
        if (Controller* controller = find_controller(each)) {
          controller->die();
        } else if (WebView* orphan = find_view(each)) {
          orphan->die();
        }
      }
      for (auto& environment : held) environment->die();
      // The reply lists the views that were alive when the command began, including any that a
      // handler closed before its own turn.
      return reply.done({{"views", numbers}});
    }
    case COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED:
      // The page is lost before the event is raised, so a handler already meets the view in its
      // failed state. The same order holds for a hang below.
      view->lose_page();
      break;
    case COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE:
      view->hang();
      break;
    default:
      // Other kinds leave the view untouched and only raise the event.
      break;
  }
  raise_process_failed(*view, *kind, *reason);
  reply.done();
}

// Counterpart of the unresponsive failure above; it raises no ProcessFailed event.
void command_responsive(const nlohmann::json& command, Reply reply) {
  WebView* view = commanded_view(command, reply);
  if (!view) return;
  view->answer();
  reply.done();
}

}  // namespace stand_in
