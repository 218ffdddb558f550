#pragma once
// Runs the program's runner with its course printed into a string, as the playthrough tests read it.
#include <cstdio>
#include <string>

#include "app/Runner.h"

namespace nauro::test {

inline app::RunResult RunCapturingCourse(app::RunOptions options, std::string& course) {
    std::FILE* out = std::tmpfile();
    options.courseOut = out;
    const app::RunResult result = app::Run(options);
    if (!out) return result;
    std::rewind(out);
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0)
        course.append(buffer, n);
    std::fclose(out);
    return result;
}

} // namespace nauro::test
