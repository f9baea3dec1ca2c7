/*
 * Parses the arguments after the program name and runs the app; a bad command line exits with 2,
 * --help with 0, both before RallyApp exists.
 */
#include <cstdio>

#include "app/RallyApp.h"

int main(int argc, char** argv) {
    RallyOptions options;
    try {
        options = RallyOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& e) {
        std::fprintf(stderr, "rally: %s\n%s", e.what(), RallyOptions::Usage());
        return 2;
    }
    if (options.help) {
        std::fputs(RallyOptions::Usage(), stdout);
        return 0;
    }
    return RallyApp(std::move(options)).Run();
}
