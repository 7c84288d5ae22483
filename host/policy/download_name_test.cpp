#include "policy/download_name.h"

#include <gtest/gtest.h>

#include <string>

namespace vellmoor {
namespace {

std::string repeat(std::string_view text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

TEST(DownloadName, ThePagesNameBecomesOnePlainFileName) {
  struct Case {
    std::string suggested;
    std::string proposed;
  } cases[] = {
      // Plain names stay as they are.
      {"export.json", "export.json"},
      {"save 1 (copy).json", "save 1 (copy).json"},
      {"caf\xc3\xa9 \xf0\x9f\x98\x80.txt", "caf\xc3\xa9 \xf0\x9f\x98\x80.txt"},
      {"archive.tar.gz", "archive.tar.gz"},
      // Never a path.
      {"../../etc/passwd", "_._etc_passwd"},
      {"..\\..\\Windows\\system32", "_._Windows_system32"},
      {"/etc/passwd", "_etc_passwd"},
      {"C:\\save.dat", "C__save.dat"},
      // Never ".." and never hidden.
      {"a..b.txt", "a.b.txt"},
      {".bashrc", "bashrc"},
      {"...hidden", "hidden"},
      {"  .profile", "profile"},
      // No dots or spaces at the end, where Windows drops them.
      {"report. . .", "report"},
      {"report.txt  ", "report.txt"},
      // Characters no file name should hold, or that hide what it is.
      {"tab\there\n.txt", "tab_here_.txt"},
      {std::string("nul\0byte.txt", 12), "nul_byte.txt"},
      {"del\x7f c1\xc2\x85.txt", "del_ c1_.txt"},
      {"\xff\xfe.txt", "__.txt"},
      {"\xc0\xaf.txt", "__.txt"},
      {"\xed\xa0\x80.txt", "___.txt"},
      {"photo\xe2\x80\xaegpj.exe", "photo_gpj.exe"},
      {"\xe2\x81\xa6x\xe2\x81\xa9\xd8\x9c", "_x__"},
      {"line\xe2\x80\xa8two\xe2\x80\xa9", "line_two_"},
      {"a:b*c?d\"e<f>g|h", "a_b_c_d_e_f_g_h"},
      // Windows' device names.
      {"CON", "_CON"},
      {"con.txt", "_con.txt"},
      {"Com1.tar.gz", "_Com1.tar.gz"},
      {"LPT9", "_LPT9"},
      {"NUL .txt", "_NUL .txt"},
      {"COM0", "COM0"},
      {"CONSOLE.txt", "CONSOLE.txt"},
      {"com10", "com10"},
      {"aux_", "aux_"},
      // Nothing left.
      {"", "download"},
      {".", "download"},
      {"..", "download"},
      {"   ", "download"},
      {". . .", "download"},
      // Long names, cut at a character's end, the extension kept when it is short.
      {repeat("x", 300) + ".json", repeat("x", 195) + ".json"},
      {repeat("y", 300), repeat("y", 200)},
      {"a." + repeat("z", 300), "a." + repeat("z", 198)},
      {repeat("\xc3\xa9", 150) + ".txt", repeat("\xc3\xa9", 98) + ".txt"},
      {"x" + repeat("\xc3\xa9", 150) + ".txt", "x" + repeat("\xc3\xa9", 97) + ".txt"},
      {"save" + repeat(" ", 300) + "x.json", "save.json"},
      {"a" + repeat(".", 300) + "b", "a.b"},
      // A cut that leaves a device name, and a device name at full length.
      {"CON" + repeat(" ", 300) + "x", "_CON"},
      {"con." + repeat("q", 250), "_con." + repeat("q", 195)},
  };
  for (const auto& c : cases) {
    const std::string proposed = safe_download_name(c.suggested);
    EXPECT_EQ(proposed, c.proposed) << c.suggested.substr(0, 60);
    EXPECT_LE(proposed.size(), kMaxDownloadNameBytes) << c.suggested.substr(0, 60);
    EXPECT_EQ(safe_download_name(proposed), proposed) << "made safe twice: " << proposed;
  }
}

}  // namespace
}  // namespace vellmoor
