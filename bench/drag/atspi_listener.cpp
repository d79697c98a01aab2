// A client on the accessibility bus that listens to every event the editor sends, as a screen
// reader does, so that the drag benchmark can be run with the toolkit's accessibility bridge at
// work. Counts what it heard and prints the count when it is ended.
//
// Usage: atspi_listener (under a session bus with the accessibility bus started)

#include <atspi/atspi.h>

#include <csignal>
#include <cstdio>
#include <initializer_list>

namespace {

long heard = 0;

void onEvent(AtspiEvent* event, void*) {
    ++heard;
    g_boxed_free(atspi_event_get_type(), event);
}

void stop(int) { atspi_event_quit(); }

}  // namespace

int main() {
    if (atspi_init() > 1) {
        std::fprintf(stderr, "atspi_listener: no accessibility bus\n");
        return 2;
    }
    AtspiEventListener* listener = atspi_event_listener_new(onEvent, nullptr, nullptr);
    for (const char* kind : {"object:", "window:", "focus:", "document:"}) {
        atspi_event_listener_register(listener, kind, nullptr);
    }
    std::signal(SIGTERM, stop);
    std::signal(SIGINT, stop);
    atspi_event_main();
    std::printf("atspi_listener: %ld events heard\n", heard);
    g_object_unref(listener);
    return 0;
}
