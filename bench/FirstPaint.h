#pragma once

// Reports the moment a window's first paint is finished, with the process's resident memory at
// that moment, then closes the program. Both start-up programs use it alike.

#include <GL/gl.h>
#include <wx/wx.h>

#include <cstdio>
#include <cstring>
#include <ctime>

class FirstPaintWatch : public wxEvtHandler {
public:
    FirstPaintWatch(wxWindow* window, wxWindow* frame) : watched(window), top(frame) {}

    // Pushed in front of the watched window, it sees each event before the window's own
    // handlers and regains control once they are done with it.
    bool ProcessEvent(wxEvent& event) override {
        const bool handled = wxEvtHandler::ProcessEvent(event);
        if (event.GetEventType() == wxEVT_PAINT && !reported) {
            reported = true;
            // The paint's GL work counts: the context it used is still current.
            glFinish();
            report();
            wxWindow* w = watched;
            wxWindow* t = top;
            wxTheApp->CallAfter([w, t] {
                w->PopEventHandler(true);
                t->Close(true);
            });
        }
        return handled;
    }

    static void watch(wxWindow* watched, wxWindow* top) {
        watched->PushEventHandler(new FirstPaintWatch(watched, top));
    }

    // Notes the moment a start-up phase ends; the report lists them after the first paint.
    static void mark(const char* phase) {
        if (markCount() < MAX_MARKS) marks()[markCount()++] = {phase, now()};
    }

private:
    static long statusKb(const char* field) {
        std::FILE* f = std::fopen("/proc/self/status", "r");
        if (f == nullptr) return -1;
        char line[256];
        long value = -1;
        const std::size_t len = std::strlen(field);
        while (std::fgets(line, sizeof line, f) != nullptr) {
            if (std::strncmp(line, field, len) == 0) {
                std::sscanf(line + len, "%ld", &value);
                break;
            }
        }
        std::fclose(f);
        return value;
    }

    struct Mark {
        const char* phase;
        long ns;
    };
    static constexpr int MAX_MARKS = 8;
    static Mark* marks() {
        static Mark m[MAX_MARKS];
        return m;
    }
    static int& markCount() {
        static int count = 0;
        return count;
    }

    static long now() {
        timespec t;
        clock_gettime(CLOCK_MONOTONIC, &t);
        return t.tv_sec * 1000000000L + t.tv_nsec;
    }

    // One line: the first paint's moment, VmRSS and VmHWM in kB, then each phase and its moment.
    static void report() {
        std::printf("first-paint %ld %ld %ld", now(), statusKb("VmRSS:"), statusKb("VmHWM:"));
        for (int i = 0; i < markCount(); ++i) {
            std::printf(" %s %ld", marks()[i].phase, marks()[i].ns);
        }
        std::printf("\n");
        std::fflush(stdout);
    }

    wxWindow* watched;
    wxWindow* top;
    bool reported = false;
};
