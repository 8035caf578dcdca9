#pragma once
// The trace log: one line per message on standard output and on every sink.
// Thread-safe; a line is never interleaved with another.
#include <functional>
#include <string>
#include <string_view>

namespace Log {

// Writes one line exactly as given (no prefix).
void trace(std::string_view line);

// Writes an engine-own line, prefixed "[engine] ".
void engine(std::string_view line);

// Writes to standard output only (no sinks): Sys.print / Sys.println.
void print(std::string_view text);
void println(std::string_view text);

// Sinks receive every traced line; tests capture lines with them.
using SinkId = int;
SinkId addSink(std::function<void(const std::string&)> sink);
void removeSink(SinkId id);

// When false, lines go to the sinks only (tests keep their output quiet).
void setEcho(bool echo);

}  // namespace Log
