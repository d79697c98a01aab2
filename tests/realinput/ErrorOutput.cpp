/*
 * Points descriptor 2 at a temporary file and keeps a duplicate of the old one, so stdio text and
 * direct writes both land in the file. fresh() reads on through the stream, while caught() and
 * writeThrough() use descriptors alone. The destructor restores the old descriptor, then copies
 * the whole file to it.
 */
#include "ErrorOutput.h"

#include <sys/stat.h>
#include <unistd.h>

ErrorOutput::ErrorOutput() {
    // Text buffered earlier must leave before the switch, or it would land in the file.
    std::fflush(stderr);
    file = std::tmpfile();
    saved = dup(STDERR_FILENO);
    if (file != nullptr && saved >= 0) dup2(fileno(file), STDERR_FILENO);
}

ErrorOutput::~ErrorOutput() {
    const std::string rest = fresh();
    std::fflush(stderr);
    if (saved >= 0) {
        // Restored before the copy below, which would otherwise write into the file it reads.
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
    // The redirected descriptor shares this offset, so later output must start at the end.
    std::fseek(file, 0, SEEK_END);
    return text;
}

std::string ErrorOutput::caught() const {
    if (file == nullptr) return {};
    const int fd = fileno(file);
    struct stat st {};
    if (fstat(fd, &st) != 0) return {};
    // pread leaves alone the offset that the error output shares with the stream.
    std::string text(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = pread(fd, &text[got], text.size() - got, static_cast<off_t>(got));
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    return text;
}

void ErrorOutput::writeThrough(const std::string& text) const {
    // When dup failed, saved is -1 and descriptor 2 was never redirected.
    const int fd = saved >= 0 ? saved : STDERR_FILENO;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
}
