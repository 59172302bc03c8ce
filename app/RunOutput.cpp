/*
 * Sends a run's text to two C streams and a debug file. The constructor hooks the engine's log to
 * Debug; the destructor unhooks it and wipes the progress line. One mutex guards the file, the
 * streams and the flag that says a progress line stands on err.
 */
#include "app/RunOutput.h"

#include <unistd.h>

#include "engine/util/Log.h"

namespace app {

RunOutput::RunOutput(std::FILE* out, std::FILE* err, const std::filesystem::path& debugLog, Settings settings)
    : out(out), err(err), settings(settings), debugFile(debugLog, std::ios::trunc) {
    engine::Log::SetSink([this](std::string_view line) { Debug(line); });
}

RunOutput::~RunOutput() {
    // The sink holds this, so it goes before the members it writes through are destroyed.
    engine::Log::SetSink({});
    EndProgress();
}

bool RunOutput::IsTerminal(std::FILE* file) {
    return file && ::isatty(::fileno(file)) == 1;
}

void RunOutput::Write(std::FILE* file, std::string_view line) {
    std::lock_guard lock(mutex);
    if (progressShown && file == err) {
        std::fputs("\r\033[K", err);
        progressShown = false;
    }
    std::fprintf(file, "%.*s\n", static_cast<int>(line.size()), line.data());
    std::fflush(file);
}

void RunOutput::Line(std::string_view line) {
    if (!settings.quiet) Write(out, line);
}

void RunOutput::Summary(std::string_view line) {
    Write(out, line);
}

void RunOutput::Debug(std::string_view line) {
    {
        std::lock_guard lock(mutex);
        // Flushed line by line, so a run that is killed keeps what it logged.
        if (debugFile.is_open()) debugFile << line << std::endl;
    }
    // Write takes the same non-recursive mutex, so the block above must have released it first.
    if (settings.verbose) Write(err, line);
}

void RunOutput::Progress(std::string_view status) {
    if (!settings.progress) return;
    std::lock_guard lock(mutex);
    std::fprintf(err, "\r\033[K%.*s", static_cast<int>(status.size()), status.data());
    std::fflush(err);
    progressShown = true;
}

void RunOutput::EndProgress() {
    std::lock_guard lock(mutex);
    if (!progressShown) return;
    std::fputs("\r\033[K", err);
    std::fflush(err);
    progressShown = false;
}

}  // namespace app
