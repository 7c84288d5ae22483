// DownloadStarting against stand-ins of the runtime's interfaces: the core's verdict carried out
// (refused, handed to the browser, or asked), the navigation trail fed by the real navigation
// guard and used up once, and the player's answer given back to the engine through the event's
// deferral. The save dialog is the test's: a question the test answers, or drops.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/downloads.h"
#include "platform/win32/navigation_guard.h"
#include "platform/win32/webview2_doubles.h"

namespace vellmoor::win32 {
namespace {

using namespace vellmoor::win32::testing;

constexpr const char* kBlob = "blob:https://vellmoor.example/6f1c2a80-8d3e-4b7a-9a55-0c1d2e3f4a5b";
constexpr const char* kData = "data:application/json;base64,eyJsZXZlbCI6M30=";
constexpr const char* kWeb = "https://vellmoor.example/files/patch.zip";
constexpr const char* kSuggested = "C:\\Users\\player\\Downloads\\vellmoor-save.json";
constexpr const char* kRefusedLine =
    "a download was refused: nothing is saved without the player\n";

// One window's downloads, as the shell wires them, with the test as the dialog and the browser.
class Window {
 public:
  explicit Window(WindowKind kind)
      : downloads{kind, navigations, std::make_shared<bool>(false),
                  [this](SaveQuestion question) { questions.push_back(std::move(question)); },
                  [this](std::string url) { handed.push_back(std::move(url)); }} {}

  // A navigation of the view, through the real navigation guard; the engine calls the host's
  // own loads user initiated.
  void navigate(const std::string& url, bool user, HostNavigations* own = nullptr) {
    FakeNavigationStarting args(url, user);
    EXPECT_EQ(on_navigation_starting(
                  downloads.kind, &args, navigations, [](std::string) {}, own),
              S_OK);
  }

  // The engine's DownloadStarting; what the adapter wrote to stderr is given back.
  std::string download(FakeDownloadStarting& args) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(on_download_starting(&args, downloads), S_OK);
    return ::testing::internal::GetCapturedStderr();
  }

  bool asking() const { return *downloads.asking; }

  NavigationTrail navigations;
  DownloadWindow downloads;
  std::vector<SaveQuestion> questions;
  std::vector<std::string> handed;
};

enum class Before { Nothing, PagesNavigation, PlayersNavigation };
enum class Outcome { Refused, ToTheBrowser, Asked };

TEST(DownloadStarting, CarriesOutTheRulesVerdictForWhatSetTheDownloadOff) {
  const struct {
    const char* name;
    WindowKind window;
    Before before;
    std::string url;
    Outcome outcome;
  } cases[] = {
      {"the game's export after the player's click", WindowKind::Game, Before::PlayersNavigation,
       kBlob, Outcome::Asked},
      {"a data: export after the player's click", WindowKind::Game, Before::PlayersNavigation,
       kData, Outcome::Asked},
      {"an export a script set off", WindowKind::Game, Before::PagesNavigation, kBlob,
       Outcome::Refused},
      // WebView2's way with a link that has `download`: nothing says who clicked, so the save
      // dialog asks the player.
      {"an export with no navigation before it", WindowKind::Game, Before::Nothing, kData,
       Outcome::Asked},
      {"a blob export with no navigation before it", WindowKind::Game, Before::Nothing, kBlob,
       Outcome::Asked},
      {"an export with no navigation in the launcher", WindowKind::Main, Before::Nothing, kBlob,
       Outcome::Refused},
      {"a web address with no navigation before it", WindowKind::Game, Before::Nothing, kWeb,
       Outcome::Refused},
      {"an export in the launcher window", WindowKind::Main, Before::PlayersNavigation, kBlob,
       Outcome::Refused},
      {"an export in another window", WindowKind::Other, Before::PlayersNavigation, kBlob,
       Outcome::Refused},
      {"a followed web link in the game", WindowKind::Game, Before::PlayersNavigation, kWeb,
       Outcome::ToTheBrowser},
      {"a followed web link in the launcher", WindowKind::Main, Before::PlayersNavigation, kWeb,
       Outcome::ToTheBrowser},
      {"a web address a script set off", WindowKind::Game, Before::PagesNavigation, kWeb,
       Outcome::Refused},
      {"an address the engine did not give", WindowKind::Game, Before::PlayersNavigation, "",
       Outcome::Refused},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The engine's arguments outlive the window's question, which holds them.
    FakeDownloadStarting args(c.url, kSuggested);
    Window window(c.window);
    if (c.before != Before::Nothing) window.navigate(c.url, c.before == Before::PlayersNavigation);
    const std::string said = window.download(args);

    const bool asked = c.outcome == Outcome::Asked;
    EXPECT_EQ(window.questions.size(), asked ? 1u : 0u);
    EXPECT_EQ(window.asking(), asked);
    // Asked: the engine waits, with nothing decided yet. Otherwise cancelled before anything is
    // written, without the engine's download bar.
    EXPECT_EQ(args.cancel, asked ? FALSE : TRUE);
    EXPECT_EQ(args.handled, asked ? FALSE : TRUE);
    EXPECT_EQ(args.result_path, kSuggested);
    EXPECT_EQ(args.deferral.held(), asked ? 1u : 0u);
    EXPECT_EQ(args.deferral.completions.load(), 0);
    EXPECT_EQ(window.handed, c.outcome == Outcome::ToTheBrowser ? std::vector<std::string>{c.url}
                                                                : std::vector<std::string>{});
    EXPECT_EQ(said, c.outcome == Outcome::Refused ? kRefusedLine : "");
    if (asked) {
      EXPECT_EQ(window.questions[0].proposed_name(), "vellmoor-save.json");
    }
  }
}

TEST(DownloadStarting, ThePlayersAnswerReachesTheEngineThroughTheDeferralOnce) {
  enum class Answer { Save, Cancel, SaveWhereTheEngineRefuses, NoneBeforeTheWindowWent };
  const struct {
    const char* name;
    Answer answer;
    BOOL cancel;
    BOOL handled;
    std::string path;
    bool said;
  } cases[] = {
      {"saved", Answer::Save, FALSE, TRUE, "C:\\Users\\player\\Documents\\run-2.json", false},
      {"cancelled", Answer::Cancel, TRUE, TRUE, kSuggested, false},
      {"a path the engine refuses", Answer::SaveWhereTheEngineRefuses, TRUE, TRUE, kSuggested,
       true},
      {"dropped unanswered", Answer::NoneBeforeTheWindowWent, TRUE, TRUE, kSuggested, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Window window(WindowKind::Game);
    window.navigate(kBlob, true);
    FakeDownloadStarting args(kBlob, kSuggested);
    args.refuse_path = c.answer == Answer::SaveWhereTheEngineRefuses;
    window.download(args);
    ASSERT_EQ(window.questions.size(), 1u);

    ::testing::internal::CaptureStderr();
    if (c.answer == Answer::NoneBeforeTheWindowWent) {
      window.questions.clear();
    } else {
      const bool save = c.answer != Answer::Cancel;
      window.questions[0].answer(save ? std::optional<std::wstring>(L"C:\\Users\\player\\"
                                                                    L"Documents\\run-2.json")
                                      : std::nullopt);
      window.questions[0].answer(std::nullopt);  // a second answer changes nothing
    }
    const std::string said = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(args.cancel, c.cancel);
    EXPECT_EQ(args.handled, c.handled);
    EXPECT_EQ(args.result_path, c.path);
    EXPECT_EQ(args.deferral.completions.load(), 1);
    EXPECT_EQ(args.deferral.completed_on, std::this_thread::get_id());
    EXPECT_EQ(args.late_answers, 0) << "everything is put before the deferral completes";
    EXPECT_EQ(said.find("a download was not saved") != std::string::npos, c.said) << said;
    EXPECT_FALSE(window.asking());
    window.questions.clear();
    // Every reference the adapter took is given back once the question is answered.
    EXPECT_EQ(args.held(), 0u);
    EXPECT_EQ(args.deferral.held(), 0u);
  }
}

TEST(DownloadStarting, OneQuestionAtATimeAndOneDownloadForEachClick) {
  Window window(WindowKind::Game);
  window.navigate(kBlob, true);
  FakeDownloadStarting first(kBlob, kSuggested);
  window.download(first);
  ASSERT_EQ(window.questions.size(), 1u);

  // While the player answers, another export of the player's is refused.
  window.navigate(kData, true);
  FakeDownloadStarting second(kData, kSuggested);
  EXPECT_EQ(window.download(second), kRefusedLine);
  EXPECT_EQ(second.cancel, TRUE);

  // Nor does one with no navigation before it, which would otherwise be asked.
  FakeDownloadStarting unsaid(kBlob, kSuggested);
  EXPECT_EQ(window.download(unsaid), kRefusedLine);
  EXPECT_EQ(unsaid.cancel, TRUE);
  EXPECT_EQ(window.questions.size(), 1u);

  window.questions[0].answer(std::nullopt);
  EXPECT_FALSE(window.asking());
  // The click was used: after the page's own navigation of the address, the download is refused.
  window.navigate(kBlob, false);
  FakeDownloadStarting again(kBlob, kSuggested);
  EXPECT_EQ(window.download(again), kRefusedLine);
  // A new click asks again, and so does a download with no navigation at all.
  window.navigate(kBlob, true);
  FakeDownloadStarting clicked(kBlob, kSuggested);
  EXPECT_EQ(window.download(clicked), "");
  EXPECT_EQ(window.questions.size(), 2u);
  window.questions[1].answer(std::nullopt);
  FakeDownloadStarting bare(kBlob, kSuggested);
  EXPECT_EQ(window.download(bare), "");
  EXPECT_EQ(window.questions.size(), 3u);
  window.questions.clear();
}

// The website answers the host's own load of the game page with a file: no link of the player's
// was followed, so it is neither handed to the browser nor saved.
TEST(DownloadStarting, AFileThatAnswersTheHostsOwnLoadIsRefused) {
  Window window(WindowKind::Game);
  HostNavigations own;
  own.started(kWeb);
  window.navigate(kWeb, true, &own);
  FakeDownloadStarting args(kWeb, kSuggested);
  EXPECT_EQ(window.download(args), kRefusedLine);
  EXPECT_EQ(args.cancel, TRUE);
  EXPECT_EQ(window.handed, std::vector<std::string>{});
  EXPECT_EQ(window.questions.size(), 0u);
}

TEST(DownloadStarting, ProposesOnlyTheFileNameOfTheEnginesSuggestionMadeSafe) {
  const struct {
    std::string suggested;
    std::string proposed;
  } cases[] = {
      {"C:\\Users\\player\\Downloads\\save.json", "save.json"},
      {"C:\\Users\\player\\Downloads\\CON.txt", "_CON.txt"},
      {"C:\\Users\\player\\Downloads\\.hidden.", "hidden"},
      {"C:\\Users\\player\\Downloads\\gdr\xe2\x80\xaeoc.exe", "gdr_oc.exe"},
      {"save.json", "save.json"},
      {"", "download"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.suggested);
    Window window(WindowKind::Game);
    window.navigate(kBlob, true);
    FakeDownloadStarting args(kBlob, c.suggested);
    window.download(args);
    ASSERT_EQ(window.questions.size(), 1u);
    EXPECT_EQ(window.questions[0].proposed_name(), c.proposed);
    window.questions.clear();
  }
}

}  // namespace
}  // namespace vellmoor::win32
