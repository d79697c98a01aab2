#pragma once

// A locale whose decimal separator is a comma, for proving that numbers are read and printed
// with '.' whatever the user's locale. No such locale need be installed: one is built with
// localedef into a private temporary folder the first time it is asked for. A test that needs
// it fails when none can be built (the locale sources come with the package "locales"); it is
// never skipped.

#include <string>

struct CommaLocale {
    std::string name;     // for setlocale; empty when none could be built
    std::string problem;  // why not, when name is empty
};

// Built once per process; LOCPATH points at its folder afterwards, which is removed at exit.
const CommaLocale& commaLocale();

// Puts the whole process under a locale for as long as it lives, then restores the previous one.
class ScopedLocale {
public:
    explicit ScopedLocale(const std::string& name);
    ~ScopedLocale();
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

    bool active() const { return active_; }

private:
    std::string previous_;
    bool active_ = false;
};
