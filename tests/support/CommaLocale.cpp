/*
 * Compiles a comma-decimal locale at run time and switches the process into it for a scope. The
 * first commaLocale() call tries the sources in turn and keeps the first that loads with a comma;
 * the name or the collected failures stay in one static object that also owns the folder. That
 * call also sets LOCPATH, so it must come before a ScopedLocale that uses the built name.
 */
#include "CommaLocale.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// Locale sources that write numbers with a decimal comma, tried in turn.
const char* const SOURCES[] = {"de_DE", "hr_HR", "fr_FR"};

struct BuiltLocale {
    CommaLocale locale;
    std::filesystem::path folder;

    ~BuiltLocale() {
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
};

// Runs a shell command and returns what it printed.
std::string run(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return "cannot run: " + command;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    const int status = pclose(pipe);
    if (status != 0) output += " (exit status " + std::to_string(status) + ")";
    return output;
}

// Loads the locale into a separate object, so the process's current locale stays unchanged.
bool hasDecimalComma(const std::string& name) {
    const locale_t l = newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    if (l == static_cast<locale_t>(nullptr)) return false;
    const bool comma = std::strcmp(nl_langinfo_l(RADIXCHAR, l), ",") == 0;
    freelocale(l);
    return comma;
}

void build(BuiltLocale& built) {
    std::error_code error;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    if (error) {
        built.locale.problem = "no temporary folder: " + error.message();
        return;
    }
    // mkdtemp replaces the X's in place, so afterwards this string holds the real folder name.
    std::string folder = (temp / "comma-locale-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        built.locale.problem = "cannot create a folder in " + temp.string();
        return;
    }
    // Stored before the attempts, so the destructor removes the folder even if every source fails.
    built.folder = folder;
    // Both setlocale and newlocale look here first from now on.
    setenv("LOCPATH", folder.c_str(), 1);
    for (const char* source : SOURCES) {
        const std::string name = std::string(source) + ".UTF-8";
        const std::string target = (built.folder / name).string();
        const std::string output =
            run("localedef -i " + std::string(source) + " -f UTF-8 '" + target + "' 2>&1");
        // localedef exits non-zero on mere warnings; what counts is whether the locale loads.
        if (hasDecimalComma(name)) {
            built.locale.name = name;
            // Drops failures of earlier sources: if de_DE fails and hr_HR loads, problem ends up
            // empty.
            built.locale.problem.clear();
            return;
        }
        built.locale.problem += std::string(source) + ": " + output + "\n";
    }
}

}  // namespace

const CommaLocale& commaLocale() {
    static BuiltLocale built;
    // The static's initialiser runs build() once, even when first calls come from several threads.
    static const bool done = (build(built), true);
    (void)done;
    return built.locale;
}

ScopedLocale::ScopedLocale(const std::string& name) {
    const char* current = setlocale(LC_ALL, nullptr);
    // Copied because a later setlocale call may overwrite the returned string.
    previous_ = current != nullptr ? current : "C";
    // An empty name would make setlocale pick the environment's locale, so it leaves the scope
    // inactive instead.
    active_ = !name.empty() && setlocale(LC_ALL, name.c_str()) != nullptr;
}

ScopedLocale::~ScopedLocale() { setlocale(LC_ALL, previous_.c_str()); }
