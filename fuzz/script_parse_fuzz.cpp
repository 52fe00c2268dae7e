// The script parser on any text: it reports errors or commands, never both for one line, and a
// command it accepts carries the arguments its runner reads.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "script/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const script::Script parsed = script::Parse(text, "fuzz.txt");
  int last = 0;
  for (const script::Command& command : parsed.commands) {
    if (command.line <= last) std::abort();  // in file order, one a line
    last = command.line;
    const bool needsWords = command.op != script::Op::Wait && command.op != script::Op::Frames &&
                            command.op != script::Op::Clock && command.op != script::Op::DumpPrefs;
    if (needsWords && command.words.empty()) std::abort();
    (void)script::Where(parsed, command);
  }
  return 0;
}
