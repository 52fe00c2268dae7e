// The analytics event file's reader on any text: every line is an event, foreign, torn or
// oversized, the report prints in both forms, and reading the text in two pieces cut anywhere (with
// a line limit small enough to be reached) gives the report of reading it whole.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "app/analytics_report.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const app::AnalyticsReport report = app::BuildAnalyticsReport(text);
  if (report.events < 0 || report.tornLines < 0 || report.foreignLines < 0 || report.tornLines > 1)
    std::abort();
  std::ostringstream out;
  app::PrintAnalyticsReport(report, out);
  app::PrintAnalyticsReportJson(report, out);
  const std::size_t newline = text.find('\n');
  app::EventLine line;
  (void)app::ParseEventLine(text.substr(0, newline == std::string_view::npos ? text.size() : newline), line);

  if (size == 0) return 0;
  const std::size_t limit = 64 + data[0];
  const std::size_t cut = (size > 1 ? data[1] : 0) * size / 256;
  app::AnalyticsReportBuilder whole("", limit), pieces("", limit);
  whole.Add(text);
  pieces.Add(text.substr(0, cut));
  pieces.Add(text.substr(cut));
  if (!(whole.Finish() == pieces.Finish())) std::abort();
  return 0;
}
