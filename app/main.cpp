// hexgun                      play the bundled scene in a window
// hexgun --scene PATH         play another scene
// hexgun headless [--seconds S] [--frame-time DT] [--seed N] [--bot idle|random|play]
//                 [--scene PATH] [--screenshot FILE.png] [--runs N] [--play-on]
//                 [--record FILE] [--hash-every N]
// hexgun headless --replay FILE [--seconds S] [--hash-every N]
// hexgun scenario FILE.json
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/PlayWindow.h"
#include "app/ScenarioRunner.h"
#include "platform/serial/SceneError.h"

int main(int argc, char** argv) {
    using namespace hex;
    try {
        const Command command = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
        switch (command.mode) {
        case Mode::Help:
            std::cout << usageText();
            return EXIT_SUCCESS;
        case Mode::Scenario:
            runScenario(command.scenario, std::cout);
            return EXIT_SUCCESS;
        case Mode::Headless:
            runHeadless(command.headless, std::cout);
            return EXIT_SUCCESS;
        case Mode::Play:
            return playInWindow(command.headless);
        }
    } catch (const UsageError& e) {
        std::cerr << "hexgun: " << e.what() << "\n" << usageText();
        return 2;
    } catch (const SceneError& e) {
        std::cerr << "hexgun: " << e.what() << '\n';
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "hexgun: " << e.what() << '\n';
        return 1;
    }
    return EXIT_FAILURE;
}
