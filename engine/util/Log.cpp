/*
 * Hands each line to one process-wide sink, or to stderr while none is installed. The sink is
 * called and swapped under the same mutex, so a sink must not log or call SetSink itself: that
 * would lock the mutex twice. LogCapture keeps the sink it replaced and puts it back, so nested
 * captures must end in reverse order.
 */
#include "engine/util/Log.h"

#include <cstdio>
#include <string>

namespace engine {
namespace {

std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

}  // namespace

void Log::Debug(std::string_view line) {
    std::lock_guard lock(SinkMutex());
    if (auto& sink = CurrentSink()) {
        sink(line);
        return;
    }
    // The view need not end in a null character, so its length is passed explicitly.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void Log::Error(std::string_view line) {
    std::string text = "error: ";
    text += line;
    Debug(text);
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

LogCapture::LogCapture() {
    previous = Log::SetSink([this](std::string_view line) {
        std::lock_guard lock(mutex);
        lines.emplace_back(line);
    });
}

LogCapture::~LogCapture() {
    // SetSink waits for a line in progress, so no thread is still inside the lambda when the
    // members it uses are destroyed.
    Log::SetSink(std::move(previous));
}

std::vector<std::string> LogCapture::Lines() const {
    std::lock_guard lock(mutex);
    return lines;
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

int LogCapture::Count(std::string_view fragment) const {
    std::lock_guard lock(mutex);
    int count = 0;
    for (const auto& line : lines) {
        if (line.find(fragment) != std::string::npos) ++count;
    }
    return count;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex);
    lines.clear();
}

}  // namespace engine
