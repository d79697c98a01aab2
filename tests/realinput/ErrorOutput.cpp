#include "ErrorOutput.h"

#include <unistd.h>

ErrorOutput::ErrorOutput() {
    std::fflush(stderr);
    file = std::tmpfile();
    saved = dup(STDERR_FILENO);
    if (file != nullptr && saved >= 0) dup2(fileno(file), STDERR_FILENO);
}

ErrorOutput::~ErrorOutput() {
    const std::string rest = fresh();
    std::fflush(stderr);
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    if (file == nullptr) return;
    std::rewind(file);
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) std::fwrite(buffer, 1, n, stderr);
    std::fclose(file);
}

std::string ErrorOutput::fresh() {
    std::fflush(stderr);
    if (file == nullptr) return {};
    std::string text;
    std::fseek(file, read, SEEK_SET);
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    read = std::ftell(file);
    std::fseek(file, 0, SEEK_END);
    return text;
}
