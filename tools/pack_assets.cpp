// Packs a page folder into a C++ source holding the asset table as constant data: one
// Brotli stream per file (pack_streams.h) and a perfect hash over the keys (pack_hash.h). Run by
// the build (see vellmoor_pack_ui in tools/CMakeLists.txt), never at run time.
//
//   pack_assets --dir <folder> --output <file.cpp> --site <url> --default-site <url>
//               --partner <url> --default-partner <url>
//
// The text files of the page write the website addresses out in full with the default
// values; when the build sets other addresses, the packed copies carry those instead.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "assets/asset_key.h"
#include "assets/asset_table.h"
#include "assets/utf8.h"
#include "pack_hash.h"
#include "pack_streams.h"

namespace fs = std::filesystem;

namespace {

struct Options {
  fs::path dir;
  fs::path output;
  std::string site;
  std::string default_site;
  std::string partner;
  std::string default_partner;
};

struct PackedFile {
  std::string key;
  std::vector<unsigned char> compressed;
};

using vellmoor::packer::PerfectHash;

[[noreturn]] void fail(const std::string& text) {
  std::cerr << "pack_assets: " << text << "\n";
  std::exit(1);
}

std::optional<Options> parse_options(int argc, char** argv) {
  Options options;
  const std::map<std::string_view, std::string*> text_options = {
      {"--site", &options.site},
      {"--default-site", &options.default_site},
      {"--partner", &options.partner},
      {"--default-partner", &options.default_partner},
  };
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view name = argv[i];
    if (name == "--dir") {
      options.dir = argv[i + 1];
    } else if (name == "--output") {
      options.output = argv[i + 1];
    } else if (auto it = text_options.find(name); it != text_options.end()) {
      *it->second = argv[i + 1];
    } else {
      return std::nullopt;
    }
  }
  if (argc % 2 != 1 || options.dir.empty() || options.output.empty() || options.site.empty() ||
      options.default_site.empty() || options.partner.empty() || options.default_partner.empty()) {
    return std::nullopt;
  }
  return options;
}

// The address is pasted as it is into markup, style sheets, scripts and JSON strings, so
// it must be an absolute http(s) address of plain URL characters (no quotes, "\", "<",
// white space) and, being a base that paths follow, end with "/".
void check_address(std::string_view what, std::string_view address) {
  constexpr std::string_view kUrlCharacters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~:/?#[]@!$&()*+,;=%";
  const bool absolute = address.starts_with("https://") || address.starts_with("http://");
  if (!absolute || !address.ends_with('/') ||
      address.find_first_not_of(kUrlCharacters) != std::string_view::npos) {
    fail(std::string(what) + " must be an http:// or https:// address of URL characters " +
         "ending in \"/\", not \"" + std::string(address) + "\"");
  }
}

bool is_text_file(const fs::path& path) {
  const std::string extension = path.extension().string();
  return extension == ".html" || extension == ".css" || extension == ".js" || extension == ".json";
}

// One pass, so an address that holds the other default is not rewritten twice.
std::string rewrite_addresses(std::string_view text, const Options& options) {
  const std::pair<std::string_view, std::string_view> rewrites[] = {
      {options.default_site, options.site},
      {options.default_partner, options.partner},
  };
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    bool replaced = false;
    for (const auto& [from, to] : rewrites) {
      if (text.substr(i).starts_with(from)) {
        out.append(to);
        i += from.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) out.push_back(text[i++]);
  }
  return out;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail("cannot read " + path.string());
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!in && !in.eof()) fail("cannot read " + path.string());
  return std::move(bytes).str();
}

BrotliEncoderMode mode_for(const fs::path& path) {
  const std::string extension = path.extension().string();
  if (extension == ".ttf" || extension == ".otf") return BROTLI_MODE_FONT;
  if (is_text_file(path) || extension == ".txt" || extension == ".svg") return BROTLI_MODE_TEXT;
  return BROTLI_MODE_GENERIC;
}

std::vector<unsigned char> compress(std::string_view bytes, BrotliEncoderMode mode,
                                    const std::string& key) {
  std::optional<std::vector<unsigned char>> stream = vellmoor::packer::pack_stream(bytes, mode);
  if (!stream) fail("cannot compress " + key);
  // The run-time decoder is the judge of what was written.
  const std::optional<std::string> back = vellmoor::brotli_decompress(*stream);
  if (!back || *back != bytes) fail("compressed stream of " + key + " does not read back");
  return std::move(*stream);
}

// "/" and the path below the folder. The handler makes keys from request paths, so a
// name it could never produce (a "\" in it, or bytes that are not UTF-8) is refused
// here rather than packed unreachable.
std::string key_of(const fs::path& relative) {
  std::string key = "/" + relative.generic_string();
  if (vellmoor::asset_key(key) != key || vellmoor::valid_utf8_prefix(key) != key.size()) {
    fail("file name cannot be requested by URL: " + key);
  }
  return key;
}

std::vector<PackedFile> pack_folder(const Options& options) {
  std::error_code error;
  if (!fs::is_directory(options.dir, error)) fail("not a folder: " + options.dir.string());
  const bool rewrite =
      options.site != options.default_site || options.partner != options.default_partner;

  std::vector<std::pair<std::string, fs::path>> files;
  for (auto it = fs::recursive_directory_iterator(options.dir, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_regular_file()) {
      files.emplace_back(key_of(it->path().lexically_relative(options.dir)), it->path());
    }
  }
  if (error) fail("cannot walk " + options.dir.string() + ": " + error.message());
  std::sort(files.begin(), files.end());

  std::vector<PackedFile> packed;
  for (const auto& [key, path] : files) {
    std::string bytes = read_file(path);
    if (rewrite && is_text_file(path)) bytes = rewrite_addresses(bytes, options);
    packed.push_back({key, compress(bytes, mode_for(path), key)});
  }
  return packed;
}

// A C++ string literal of the bytes, in lines. Bytes outside printable ASCII, the quote,
// the backslash and "?" (no trigraph warnings) are three-digit octal escapes, which cannot
// run into the next character.
// A string literal rather than a list of numbers: the compiler reads it several times
// faster and in a fraction of the memory.
std::string cpp_string(std::string_view bytes) {
  std::string out = "\"";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (i > 0 && i % 96 == 0) out += "\"\n    \"";
    if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\' && byte != '?') {
      out.push_back(static_cast<char>(byte));
    } else {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\%03o", byte);
      out.append(escape);
    }
  }
  return out + "\"";
}

std::string generate_source(const Options& options, const std::vector<PackedFile>& files,
                            const PerfectHash& hash) {
  std::ostringstream out;
  out << "// Generated by pack_assets from " << options.dir.generic_string() << ". Do not edit.\n"
      << "#include \"assets/packed_assets.h\"\n\n"
      << "namespace vellmoor {\nnamespace {\n\n"
      << "using namespace std::string_view_literals;\n\n";
  // An unsigned char array may take a string literal; its last byte is the literal's
  // terminating zero, which the entry leaves out.
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::vector<unsigned char>& bytes = files[i].compressed;
    out << "constexpr unsigned char kFile" << i << "[] =\n    "
        << cpp_string({reinterpret_cast<const char*>(bytes.data()), bytes.size()}) << ";\n\n";
  }
  if (files.empty()) {
    out << "constexpr AssetTable kTable{};\n";
  } else {
    std::vector<std::size_t> file_in_slot(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) file_in_slot[hash.slot_of_key[i]] = i;
    out << "constexpr AssetEntry kEntries[] = {\n";
    for (std::size_t file : file_in_slot) {
      out << "    {" << cpp_string(files[file].key) << "sv, {kFile" << file << ", "
          << files[file].compressed.size() << "}},\n";
    }
    out << "};\n\nconstexpr std::uint32_t kDisplacements[] = {";
    for (std::uint32_t d : hash.displacements) out << d << ", ";
    out << "};\n\nconstexpr AssetTable kTable{kEntries, kDisplacements, " << hash.seed << "ULL};\n";
  }
  out << "\n}  // namespace\n\nconst AssetTable& packed_assets() { return kTable; }\n\n"
      << "}  // namespace vellmoor\n";
  return std::move(out).str();
}

// The lookup of the run time finds every packed key in the slot the generated table gives
// it.
void check_lookup(const std::vector<PackedFile>& files, const PerfectHash& hash) {
  std::vector<vellmoor::AssetEntry> entries(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    entries[hash.slot_of_key[i]] = {files[i].key, files[i].compressed};
  }
  const vellmoor::AssetTable table{entries, hash.displacements, hash.seed};
  for (const PackedFile& file : files) {
    const vellmoor::AssetEntry* entry = vellmoor::find_asset(table, file.key);
    if (entry == nullptr || entry->key != file.key) fail("perfect hash misses " + file.key);
  }
}

void write_atomically(const fs::path& path, const std::string& text) {
  const fs::path temporary = path.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) fail("cannot write " + temporary.string());
  }
  std::error_code error;
  fs::rename(temporary, path, error);
  if (error) fail("cannot write " + path.string() + ": " + error.message());
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = parse_options(argc, argv);
  if (!options) {
    std::cerr << "usage: pack_assets --dir <folder> --output <file.cpp> --site <url> "
                 "--default-site <url> --partner <url> --default-partner <url>\n";
    return 2;
  }
  check_address("the site", options->site);
  check_address("the default site", options->default_site);
  check_address("the partner site", options->partner);
  check_address("the default partner site", options->default_partner);

  const std::vector<PackedFile> files = pack_folder(*options);
  std::vector<std::string> keys;
  for (const PackedFile& file : files) keys.push_back(file.key);
  const std::optional<PerfectHash> hash = vellmoor::packer::build_perfect_hash(keys);
  if (!hash) fail("no perfect hash found for the keys");
  check_lookup(files, *hash);
  write_atomically(options->output, generate_source(*options, files, *hash));
  return 0;
}
