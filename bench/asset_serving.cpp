// The request handler over every file of the packed page, against a raw Brotli decode of
// the same streams. Results and the ratio are recorded in README.md.
//
// The raw decode is the least that any request must do: one-shot decoding into a buffer
// allocated for it, of the exact size (which the table does not keep, but the benchmark
// learns beforehand).
#include <benchmark/benchmark.h>
#include <brotli/decode.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/asset_handler.h"
#include "assets/packed_assets.h"

namespace {

constexpr std::string_view kOrigin = "vellmoor://localhost";

struct File {
  std::string url;
  std::span<const unsigned char> stream;
  std::size_t size;
};

std::vector<File> all_files() {
  std::vector<File> files;
  for (const vellmoor::AssetEntry& entry : vellmoor::packed_assets().entries) {
    const std::optional<std::string> bytes =
        vellmoor::lookup_asset(vellmoor::packed_assets(), entry.key);
    files.push_back({std::string(kOrigin) + std::string(entry.key), entry.compressed,
                     bytes ? bytes->size() : 0});
  }
  return files;
}

void raw_decode(const File& file) {
  std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[file.size]);
  std::size_t size = file.size;
  if (BrotliDecoderDecompress(file.stream.size(), file.stream.data(), &size, out.get()) !=
      BROTLI_DECODER_RESULT_SUCCESS) {
    std::abort();
  }
  benchmark::DoNotOptimize(out.get());
  benchmark::ClobberMemory();
}

void handle(const File& file) {
  vellmoor::AssetResponse response =
      vellmoor::handle_asset_request(vellmoor::packed_assets(), file.url, kOrigin, kOrigin);
  benchmark::DoNotOptimize(response.body.data());
  benchmark::ClobberMemory();
}

template <void (*serve)(const File&)>
void serve_files(benchmark::State& state, std::vector<File> files) {
  std::size_t bytes = 0;
  for (const File& file : files) bytes += file.size;
  for (auto _ : state) {
    for (const File& file : files) serve(file);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<File> files = all_files();
  benchmark::RegisterBenchmark("raw_decode/all_files", serve_files<raw_decode>, files);
  benchmark::RegisterBenchmark("handler/all_files", serve_files<handle>, files);
  for (const File& file : files) {
    const std::string name = file.url.substr(kOrigin.size());
    benchmark::RegisterBenchmark(("raw_decode" + name).c_str(), serve_files<raw_decode>,
                                 std::vector<File>{file});
    benchmark::RegisterBenchmark(("handler" + name).c_str(), serve_files<handle>,
                                 std::vector<File>{file});
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
