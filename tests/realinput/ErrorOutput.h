#pragma once

// The error output of this process caught in a file while the object lives, so that a test can
// tell what the toolkit printed (criticals and warnings) and when. What was caught is passed on
// to the real error output at the end.

#include <cstdio>
#include <string>

#include "ToolkitComplaints.h"

class ErrorOutput {
public:
    ErrorOutput();
    ~ErrorOutput();
    ErrorOutput(const ErrorOutput&) = delete;
    ErrorOutput& operator=(const ErrorOutput&) = delete;

    // Text written since the last call; toolkitComplaints picks out what the toolkit complained.
    std::string fresh();

    // For a test that must end its process at once, from any thread, while the thread that
    // uses this object may be stuck: everything caught so far, read without the stream, and a
    // text written straight to the error output as it was before this object caught it.
    std::string caught() const;
    void writeThrough(const std::string& text) const;

private:
    std::FILE* file = nullptr;
    int saved = -1;
    long read = 0;
};
