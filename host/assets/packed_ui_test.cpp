// The table packed into the executable against the page folder it was packed from.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "assets/asset_handler.h"
#include "assets/packed_assets.h"

namespace vellmoor {
namespace {

namespace fs = std::filesystem;

// Reads the whole page folder into memory, keyed the way the table is: a leading "/" and the path
// relative to the folder.
std::map<std::string, std::string> files_on_disk() {
  const fs::path dir = VELLMOOR_UI_DIR;
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
    // Directories are visited as well but have no bytes of their own; the files inside them come
    // up as later entries.
    if (!entry.is_regular_file()) continue;
    // Binary mode, or line ends would be converted on Windows and differ from the packed bytes.
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    // For an empty file this inserts nothing and sets the failure bit of `bytes`, but str() still
    // gives the empty string wanted here.
    bytes << in.rdbuf();
    // generic_string separates with "/" on every platform, so img/logo.png becomes "/img/logo.png"
    // on Windows too.
    files["/" + entry.path().lexically_relative(dir).generic_string()] = bytes.str();
  }
  return files;
}

// Tells which files may differ from disk: with other than the default addresses packed, the text
// files with these endings are not compared byte for byte.
bool is_rewritten(std::string_view key) {
  if (VELLMOOR_PACKED_WITH_DEFAULT_ADDRESSES) return false;
  for (std::string_view text : {".html", ".css", ".js", ".json"}) {
    if (key.ends_with(text)) return true;
  }
  return false;
}

TEST(PackedUi, HoldsExactlyTheFilesOfThePageFolder) {
  const std::map<std::string, std::string> on_disk = files_on_disk();
  std::map<std::string, std::string> packed;
  for (const AssetEntry& entry : packed_assets().entries) {
    const std::optional<std::string> bytes = lookup_asset(packed_assets(), entry.key);
    // Stops the test before the dereference below if an entry cannot be decompressed.
    ASSERT_TRUE(bytes.has_value()) << entry.key;
    packed[std::string(entry.key)] = *bytes;
  }
  // Equal counts, together with the check below that each file on disk is packed, leave no room
  // for an extra key in the table.
  ASSERT_EQ(packed.size(), on_disk.size());
  for (const auto& [key, bytes] : on_disk) {
    SCOPED_TRACE(key);
    // Has to come before packed[key], which would insert an empty entry for a missing key.
    ASSERT_TRUE(packed.contains(key));
    if (!is_rewritten(key)) {
      // EXPECT_TRUE on the comparison keeps whole files out of the failure message; the trace
      // names the key instead.
      EXPECT_TRUE(packed[key] == bytes);
    }
  }
}

// The types the page relies on, for those of its files that the folder holds already.
TEST(PackedUi, ServesThePageFilesWithTheirTypes) {
  const std::pair<std::string_view, std::string_view> page_files[] = {
      {"/index.html", "text/html"},
      {"/launcher.css", "text/css"},
      {"/launcher.js", "text/javascript"},
      {"/news.json", "application/json"},
      {"/img/mark.png", "image/png"},
      {"/img/logo.png", "image/png"},
      {"/img/a-world-awaits.webp", "image/webp"},
      {"/img/vellmoor-town.webp", "image/webp"},
      {"/img/blackwater-coast.webp", "image/webp"},
      {"/img/blackwater-vault.webp", "image/webp"},
      {"/img/briar-hollow.webp", "image/webp"},
      {"/img/emberwood.webp", "image/webp"},
      {"/img/lanternrest.webp", "image/webp"},
      {"/fonts/cinzel-700.ttf", "application/font-sfnt"},
      {"/fonts/cinzel-900.ttf", "application/font-sfnt"},
      {"/fonts/karla-400.ttf", "application/font-sfnt"},
      {"/fonts/karla-700.ttf", "application/font-sfnt"},
      {"/fonts/cinzel-OFL.txt", "text/plain"},
      {"/fonts/karla-OFL.txt", "text/plain"},
  };
  constexpr std::string_view kOrigin = "vellmoor://localhost";
  for (const auto& [key, type] : page_files) {
    // A listed file that is not in the table is passed over, so this test does not notice a
    // missing one.
    if (find_asset(packed_assets(), key) == nullptr) continue;
    SCOPED_TRACE(key);
    const AssetResponse response = handle_asset_request(
        packed_assets(), std::string(kOrigin) + std::string(key), kOrigin, kOrigin);
    EXPECT_EQ(response.status, 200);
    // Guards the index below. The content type is expected as the second header, so a change in
    // the handler's header order fails here.
    ASSERT_EQ(response.headers.size(), 2u);
    EXPECT_EQ(response.headers[1].second, type);
  }
}

}  // namespace
}  // namespace vellmoor
