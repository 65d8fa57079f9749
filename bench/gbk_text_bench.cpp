/*
 * Times the conversion between UTF-8 and GBK in both directions on about 8 MB of repeated pattern
 * rows, and reports throughput as well as time.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "files/gbk_text.h"

namespace {

// The all-patterns file of a long history: digits and "★" by the megabyte.
std::string legendLikeText() {
  std::string text;
  while (text.size() < 8'000'000) text += "|●不定位3码出1-1|0123|17|2★3★11★4★★7★12\r\n";
  // Whole rows are appended, so the text ends less than one row past 8,000,000 bytes and no
  // character is cut.
  return text;
}

void BM_EncodeLegendText(benchmark::State& state) {
  const std::string text = legendLikeText();
  for (auto _ : state) benchmark::DoNotOptimize(tolvane::utf8ToGbk(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_EncodeLegendText)->Unit(benchmark::kMillisecond);

void BM_DecodeLegendText(benchmark::State& state) {
  const std::string gbk = tolvane::utf8ToGbk(legendLikeText());
  for (auto _ : state) benchmark::DoNotOptimize(tolvane::gbkToUtf8(gbk));
  // Counts GBK input bytes, where "★" takes two instead of three.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * gbk.size()));
}
BENCHMARK(BM_DecodeLegendText)->Unit(benchmark::kMillisecond);

}  // namespace
