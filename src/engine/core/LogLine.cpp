#include "engine/core/LogLine.h"

#include <memory>
#include <vector>

namespace engine {
namespace {
// One buffer per line being built at once on this thread (lines nest when a log call builds another).
struct LineBuffers {
    std::vector<std::unique_ptr<std::string>> buffers;
    size_t inUse = 0;
};
thread_local LineBuffers t_lines;
} // namespace

LogLine::LogLine() {
    LineBuffers& lines = t_lines;
    if (lines.inUse == lines.buffers.size()) lines.buffers.push_back(std::make_unique<std::string>());
    _text = lines.buffers[lines.inUse++].get();
    _text->clear();
}

LogLine::~LogLine() { --t_lines.inUse; }

} // namespace engine
