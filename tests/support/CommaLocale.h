#pragma once

// A locale whose decimal separator is a comma, for proving that numbers are read and printed
// with '.' whatever the user's locale. No such locale need be installed: one is built with
// localedef into a private temporary folder the first time it is asked for. A test that needs
// it fails when none can be built (the locale sources come with the package "locales"); it is
// never skipped.

#include <gtest/gtest.h>

#include <memory>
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

// Each test of a fixture derived from this one runs under the comma locale.
class CommaLocaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        const CommaLocale& comma = commaLocale();
        ASSERT_FALSE(comma.name.empty()) << "no locale with a decimal comma: " << comma.problem;
        scoped = std::make_unique<ScopedLocale>(comma.name);
        ASSERT_TRUE(scoped->active()) << "setlocale refused " << comma.name;
    }
    void TearDown() override { scoped.reset(); }

private:
    std::unique_ptr<ScopedLocale> scoped;
};
